// The one-dimensional tree's estimates, beside the tree (see uOdhad.h).
#include "uStrom.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
// A bitmap of the span of y is used while it takes no more than a copy of the y values would
// (4 bytes a point): a span of up to 32 values a point.
constexpr std::uint64_t bituNaBod = 8 * sizeof(std::int32_t);
} // namespace

tOdhadPameti tStrom::OdhadUzlu(std::int64_t ruznychY, std::size_t velkyOd, bool sloty) {
  tOdhadPameti odhad;
  if (ruznychY <= 0) return odhad;
  const std::uint64_t bajtu = tArena::Zaokrouhli(BajtuUzlu(Tvar(ruznychY), sloty));
  if (bajtu <= velkyOd) {
    odhad.VArene(bajtu);
  } else if (sloty || bajtu > tArena::velikostKusu - tArena::hlavickaKusu) {
    // A tree's own arena, whose block is its first request, or a block larger than any chunk:
    // a mapping of its own.
    odhad.Mapovani(tArena::hlavickaKusu + bajtu);
  } else {
    // In the chunk where it fits, else a mapping of its own: counted as in the chunks (the
    // two-dimensional estimate adds the pages' rounding of the few that go apart).
    odhad.VArene(bajtu);
  }
  return odhad;
}

std::uint64_t tStrom::PomocnaPametOdhadu(std::int64_t pocet) {
  if (pocet <= 0) return 0;
  return tOdhadPameti::BlokHaldy(static_cast<std::uint64_t>(pocet) * sizeof(std::int32_t) + 8);
}

std::int64_t tStrom::RuznychY(const tSeznam& seznam) {
  if (const std::optional<std::int64_t> ruznych = RuznychYBezRazeni(seznam)) return *ruznych;
  std::vector<std::int32_t> y;
  y.reserve(static_cast<std::size_t>(seznam.DejPocet()));
  for (const tBod bod : seznam) y.push_back(bod.y);
  std::sort(y.begin(), y.end());
  return std::unique(y.begin(), y.end()) - y.begin();
}

std::optional<std::int64_t> tStrom::RuznychYBezRazeni(const tSeznam& seznam) {
  if (seznam.JePrazdny()) return 0;
  std::int32_t minY = seznam.begin()->y;
  std::int32_t maxY = minY;
  std::int32_t predchozi = minY;
  bool vPoradi = true;
  std::int64_t zmen = 0; // places where y changes, walking the list
  for (const tBod bod : seznam) {
    if (bod.y != predchozi) ++zmen;
    if (bod.y < predchozi) vPoradi = false;
    predchozi = bod.y;
    minY = std::min(minY, bod.y);
    maxY = std::max(maxY, bod.y);
  }
  if (vPoradi) return zmen + 1;

  const auto n = static_cast<std::uint64_t>(seznam.DejPocet());
  const std::uint64_t rozpeti = static_cast<std::uint64_t>(std::int64_t{maxY} - minY) + 1;
  if (rozpeti <= bituNaBod * n) {
    std::vector<std::uint64_t> mapa((rozpeti + 63) / 64);
    std::int64_t ruznych = 0;
    for (const tBod bod : seznam) {
      const auto i = static_cast<std::uint64_t>(std::int64_t{bod.y} - minY);
      const std::uint64_t bit = std::uint64_t{1} << (i % 64);
      ruznych += (mapa[i / 64] & bit) == 0;
      mapa[i / 64] |= bit;
    }
    return ruznych;
  }
  return std::nullopt;
}

tOdhadPameti tStrom::Odhad(const tSeznam& seznam) {
  tOdhadPameti odhad;
  // The sort's arrays are unmapped before the first node is made.
  odhad.Objekty<tStrom>(1);
  odhad.Objekty<tVlastni>(1);
  odhad.Predem(tSeznam::OdhadRazeni(seznam.DejPocet()).Bajty() + odhad.Bajty());
  const std::int64_t ruznych = RuznychY(seznam);
  // Over a list of the caller's: a slot for each leaf's elements (tPrvekListu).
  odhad += OdhadUzlu(ruznych, tArena::nejvetsiVKusu, true);
  if (ruznych > 0) odhad.Halda(BajtuFronty(ruznych));
  return odhad;
}
