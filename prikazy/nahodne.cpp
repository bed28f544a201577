#include "nahodne.h"

#include <algorithm>

std::vector<tBod> NahodneBody(std::int32_t pocet, std::mt19937& nahoda,
                              std::optional<tPoradi> poradi, tHlaseni& hlaseni) {
  constexpr std::int32_t strana = stranaNahodnych;
  const std::int64_t n = std::max(pocet, 0);
  std::vector<tBod> body;
  body.reserve(static_cast<std::size_t>(n));
  std::uniform_int_distribution<std::int32_t> souradnice(0, strana - 1);
  // Drawing, then counting for the order: the reports run over both passes.
  tOdpocet odpocet(hlaseni, poradi ? 2 * n : n);
  odpocet.PoKrocich(n, [&](std::int64_t od, std::int64_t po) {
    for (std::int64_t i = od; i < po; ++i) {
      const std::int32_t x = souradnice(nahoda); // x first, then y
      const std::int32_t y = souradnice(nahoda);
      body.push_back({x, y});
    }
  });
  if (!poradi) return body;
  const bool podleXY = *poradi == podleX;

  // Over 0..99 the order is the order of the grid's cells, the coordinate compared first
  // choosing the row: counting the points of each cell and writing them out cell by cell gives
  // what sorting them would, in one pass instead of n log n comparisons.
  std::vector<std::int32_t> vBunce(strana * strana);
  odpocet.PoKrocich(n, [&](std::int64_t od, std::int64_t po) {
    for (std::int64_t i = od; i < po; ++i) {
      const tBod b = body[static_cast<std::size_t>(i)];
      ++vBunce[podleXY ? b.x * strana + b.y : b.y * strana + b.x];
    }
  });
  auto kam = body.begin();
  for (std::int32_t bunka = 0; bunka < strana * strana; ++bunka) {
    const std::int32_t prvni = bunka / strana;
    const std::int32_t druha = bunka % strana;
    kam = std::fill_n(kam, vBunce[bunka], podleXY ? tBod{prvni, druha} : tBod{druha, prvni});
  }
  return body;
}
