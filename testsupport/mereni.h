// Test-only: what an action takes at its peak, measured by the counting allocator (testMerak.h),
// and how far above that an estimate may lie.
#pragma once

#include "testMerak.h"
#include "uBazen.h"

#include <cstdint>

namespace testy {

// The most bytes held at once while `akce` runs, beyond those held when it began.
template <class F> std::int64_t Spicka(F&& akce) {
  merak::OdTed();
  const std::int64_t pred = merak::Drzeno();
  akce();
  return merak::Spicka() - pred;
}

// An estimate takes off the room left in each pool's slabs and counts whole slabs for the rest,
// while the measurement sees only the slabs really mapped: over a small tree the estimate may
// lie up to a slab a pool above it, whatever the factor. With the pools off there are no slabs;
// a few heap pages remain.
inline std::int64_t Zaokrouhleni(int bazenu) {
  constexpr std::int64_t stranky = 4 * 4096;
  return bazenZapnut ? bazenu * static_cast<std::int64_t>(tBazen::velikostDesky) + stranky
                     : stranky;
}

} // namespace testy
