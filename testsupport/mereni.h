// Test-only: what an action takes at its peak, measured by the counting allocator (testMerak.h),
// and how far above that an estimate may lie.
#pragma once

#include "testMerak.h"
#include "uArena.h"
#include "uOdhad.h"

#include <cstdint>

namespace testy {

// Under the address sanitizer every test runs many times slower: smaller inputs there.
inline constexpr bool podSanitizerem = tOdhadPameti::podSanitizerem;

// The most bytes held at once while `akce` runs, beyond those held when it began.
template <class F> std::int64_t Spicka(F&& akce) {
  merak::OdTed();
  const std::int64_t pred = merak::Drzeno();
  akce();
  return merak::Spicka() - pred;
}

// The most an estimate may lie above the measured peak `spicka` of a build on `vlaken` threads:
// 5 %, the last chunk of each thread's arena, which may stay part full (or not be mapped at all,
// when a thread got no work), and a few heap pages.
inline double Nejvyse(std::int64_t spicka, unsigned vlaken) {
  constexpr double stranky = 4 * 4096;
  return 1.05 * static_cast<double>(spicka) +
         static_cast<double>(vlaken) * static_cast<double>(tArena::velikostKusu) + stranky;
}

} // namespace testy
