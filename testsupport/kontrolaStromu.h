// Test-only check of the shape of a one-dimensional tree. A results-only comparison cannot see a
// leaf that points into the middle of a run, or a key that is one value off where no query
// happens to look.
#pragma once

#include "kontrolaSeznamu.h"
#include "uSeznam.h"
#include "uStrom.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kontrola {

namespace detail {
struct tStav {
  std::vector<const tPrvek*> behy; // prvni, druhy of the leaves, left to right
  std::vector<int> hloubky;        // depth of each leaf
  bool druhyChybel = false;        // a leaf without a second value was met
  ::testing::AssertionResult chyba = ::testing::AssertionSuccess();
};

// Returns the largest y below `n`; records failures in `stav.chyba`.
inline std::int32_t Projdi(const tUzel* n, int hloubka, tStav& stav) {
  if (n == nullptr) {
    stav.chyba = ::testing::AssertionFailure() << "chybějící potomek v hloubce " << hloubka;
    return 0;
  }
  const auto* list = n->JeList() ? static_cast<const tList*>(n) : nullptr;
  if (list != nullptr) {
    if (list->levy || list->pravy) stav.chyba = ::testing::AssertionFailure() << "list s potomky";
    if (list->prvni == nullptr) {
      stav.chyba = ::testing::AssertionFailure() << "list bez prvního prvku";
      return 0;
    }
    if (list->klic != list->prvni->bod.y)
      stav.chyba = ::testing::AssertionFailure() << "klíč listu " << list->klic << " není y "
                                                 << list->prvni->bod.y << " jeho prvního prvku";
    if (stav.druhyChybel)
      stav.chyba = ::testing::AssertionFailure() << "list bez druhé hodnoty není poslední";
    stav.behy.push_back(list->prvni);
    stav.hloubky.push_back(hloubka);
    if (list->druhy == nullptr) {
      stav.druhyChybel = true;
      return list->prvni->bod.y;
    }
    stav.behy.push_back(list->druhy);
    return list->druhy->bod.y;
  }
  const std::int32_t vlevo = Projdi(n->levy.get(), hloubka + 1, stav);
  if (n->levy && n->klic != vlevo)
    stav.chyba = ::testing::AssertionFailure() << "klíč vnitřního uzlu " << n->klic
                                               << " není největší y levého podstromu " << vlevo;
  return Projdi(n->pravy.get(), hloubka + 1, stav);
}
} // namespace detail

// The list is linked soundly and sorted by (y, x); the leaves, left to right, point at the first
// element of every run of equal y exactly once; each leaf's key is its first y; each inner key is
// the largest y of its left subtree; the tree is as deep as the level-by-level pairing makes it.
inline ::testing::AssertionResult KontrolujStrom(tStrom& strom) {
  std::vector<tPrvek*> prvky;
  if (auto r = KontrolujSeznam(strom.DejSeznam(), prvky); !r) return r;

  std::vector<const tPrvek*> behy;
  for (std::size_t i = 0; i < prvky.size(); ++i) {
    if (i > 0 && Porovnej(prvky[i - 1]->bod, prvky[i]->bod, podleY) > 0)
      return ::testing::AssertionFailure() << "seznam není seřazen podle (y, x) u prvku " << i;
    if (i == 0 || prvky[i - 1]->bod.y != prvky[i]->bod.y) behy.push_back(prvky[i]);
  }

  const tUzel* koren = strom.DejKoren();
  if (prvky.empty())
    return koren == nullptr ? ::testing::AssertionSuccess()
                            : ::testing::AssertionFailure() << "prázdný seznam, a přesto kořen";
  if (koren == nullptr) return ::testing::AssertionFailure() << "neprázdný seznam bez kořene";

  detail::tStav stav;
  detail::Projdi(koren, 0, stav);
  if (!stav.chyba) return stav.chyba;
  if (stav.behy != behy)
    return ::testing::AssertionFailure()
           << "listy ukazují na " << stav.behy.size() << " začátků běhů místo " << behy.size()
           << " (nebo jinam než na první prvek běhu)";

  // Each level halves the node count, rounding up, so the first leaf (always paired) lies
  // ceil(log2(leaves)) deep and no leaf deeper.
  int urovni = 0;
  for (std::size_t n = stav.hloubky.size(); n > 1; n = (n + 1) / 2) ++urovni;
  if (stav.hloubky.front() != urovni)
    return ::testing::AssertionFailure()
           << "první list v hloubce " << stav.hloubky.front() << " místo " << urovni;
  for (int h : stav.hloubky)
    if (h > urovni) return ::testing::AssertionFailure() << "list v hloubce " << h;
  return ::testing::AssertionSuccess();
}

} // namespace kontrola
