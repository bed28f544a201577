// Test-only check of a list's links, both ways, and of its walks. A results-only comparison
// cannot see a backward link that nothing follows yet.
#pragma once

#include "uSeznam.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace kontrola {

inline bool JeStrazce(const tPrvek* p) {
  constexpr std::int32_t nejvic = std::numeric_limits<std::int32_t>::max();
  return p->bod.x == nejvic && p->bod.y == nejvic;
}

// Walks the list forwards by `dalsi` and backwards by `predchozi` and checks that both walks see
// the same `DejPocet()` elements, that the read-only walk (both ways) and the cursor walk agree,
// and that the sentinels close the chain. The elements, in order, go to `prvky`. Moves the list's
// cursor.
inline ::testing::AssertionResult KontrolujSeznam(tSeznam& s, std::vector<tPrvek*>& prvky) {
  prvky.clear();
  const std::int32_t pocet = s.DejPocet();
  if (pocet < 0) return ::testing::AssertionFailure() << "záporný počet " << pocet;

  tPrvek* prvni = s.Prvni();
  if (prvni == nullptr) return ::testing::AssertionFailure() << "Prvni() je null";
  tPrvek* hlava = prvni->predchozi;
  if (hlava == nullptr) return ::testing::AssertionFailure() << "první prvek nemá předchůdce";
  if (hlava->predchozi != nullptr || !JeStrazce(hlava))
    return ::testing::AssertionFailure() << "hlava není strážce";

  tPrvek* p = hlava;
  for (std::int32_t i = 0; i < pocet; ++i) {
    tPrvek* dalsi = p->dalsi;
    if (dalsi == nullptr) return ::testing::AssertionFailure() << "řetěz končí po " << i;
    if (dalsi->predchozi != p)
      return ::testing::AssertionFailure() << "odkaz zpět nesedí u prvku " << i;
    prvky.push_back(dalsi);
    p = dalsi;
  }
  tPrvek* ocas = p->dalsi;
  if (ocas == nullptr || ocas->dalsi != nullptr || ocas->predchozi != p || !JeStrazce(ocas))
    return ::testing::AssertionFailure() << "za " << pocet << " prvky nestojí ocas";

  p = ocas;
  for (std::int32_t i = pocet - 1; i >= 0; --i) {
    p = p->predchozi;
    if (p != prvky[static_cast<std::size_t>(i)])
      return ::testing::AssertionFailure() << "zpětný průchod nesedí u prvku " << i;
  }
  if (p->predchozi != hlava) return ::testing::AssertionFailure() << "zpětný průchod mine hlavu";

  std::size_t k = 0;
  for (auto it = s.begin(); it != s.end(); ++it, ++k) {
    if (k >= prvky.size() || s.Prvek(it) != prvky[k] || &*it != &prvky[k]->bod)
      return ::testing::AssertionFailure() << "iterátor nesedí u prvku " << k;
  }
  if (k != prvky.size()) return ::testing::AssertionFailure() << "iterátor skončil po " << k;
  for (auto it = s.end(); it != s.begin();) {
    if (s.Prvek(--it) != prvky[--k])
      return ::testing::AssertionFailure() << "iterátor zpět nesedí u prvku " << k;
  }

  if (s.JePrazdny() != (pocet == 0)) return ::testing::AssertionFailure() << "JePrazdny lže";
  if (pocet > 0) {
    std::size_t i = 0;
    if (s.Prvni() != prvky[0]) return ::testing::AssertionFailure() << "kurzor: Prvni";
    while (!s.JeKonec()) {
      if (++i >= prvky.size() || s.Dalsi() != prvky[i])
        return ::testing::AssertionFailure() << "kurzor: Dalsi u prvku " << i;
    }
    if (i + 1 != prvky.size()) return ::testing::AssertionFailure() << "kurzor: JeKonec brzy";
  }
  return ::testing::AssertionSuccess();
}

} // namespace kontrola
