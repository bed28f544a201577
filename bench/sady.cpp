#include "sady.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>

namespace {

const tSada sady[] = {
    {"uniform", 1'000, 1 << 30, 1001},   {"uniform", 10'000, 1 << 30, 1002},
    {"uniform", 100'000, 1 << 30, 1003}, {"uniform", 1'000'000, 1 << 30, 1004},
    {"grid100", 100'000, 100, 2001},     {"grid100", 1'000'000, 100, 2002},
};

// The largest value in `serazene` (ascending) that is at most `mez`; `serazene` holds one.
std::int32_t NejvetsiNejvys(const std::vector<std::int32_t>& serazene, std::int32_t mez) {
  return *(std::upper_bound(serazene.begin(), serazene.end(), mez) - 1);
}

// Squares of side w = rozsah * sqrt(podil) (at least one coordinate value) at uniformly random
// places inside the point range: over uniform points each holds about podil * n of them. Every
// bound is moved onto a coordinate that some point has (the lower bounds onto a random point's,
// the upper ones inwards, onto the largest coordinate not past the square), so that even among
// sparse uniform coordinates each query tests that all four sides are closed.
std::vector<tObdelnik> Obdelniky(const tSada& s, const std::vector<tBod>& body, double podil,
                                 std::size_t pocet, std::uint64_t seminko) {
  const auto w = static_cast<std::int32_t>(
      std::clamp(std::llround(s.rozsah * std::sqrt(podil)), 1LL, static_cast<long long>(s.rozsah)));
  std::vector<std::int32_t> xs, ys;
  for (tBod b : body) {
    xs.push_back(b.x);
    ys.push_back(b.y);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  std::mt19937_64 gen(seminko);
  std::uniform_int_distribution<std::size_t> ktery(0, body.size() - 1);
  // A lower bound: a random point's coordinate, drawn again while the square would leave the
  // range (at least one coordinate, the smallest, always fits).
  auto dolni = [&](const std::vector<std::int32_t>& serazene) {
    for (;;) {
      const std::int32_t v = serazene[ktery(gen)];
      if (v <= s.rozsah - w) return v;
    }
  };
  std::vector<tObdelnik> v(pocet);
  for (tObdelnik& o : v) {
    o.x1 = dolni(xs);
    o.y1 = dolni(ys);
    o.x2 = NejvetsiNejvys(xs, o.x1 + (w - 1));
    o.y2 = NejvetsiNejvys(ys, o.y1 + (w - 1));
  }
  return v;
}

} // namespace

std::span<const tSada> Sady() {
  return sady;
}

std::string JmenoSady(const tSada& s) {
  return std::string(s.druh) + "/" + std::to_string(s.n);
}

tData VytvorData(const tSada& s, bool sOdpovedmi) {
  tData d;
  std::mt19937_64 gen(s.seminko);
  std::uniform_int_distribution<std::int32_t> souradnice(0, s.rozsah - 1);
  d.body.resize(static_cast<std::size_t>(s.n));
  for (tBod& b : d.body) {
    b.x = souradnice(gen);
    b.y = souradnice(gen);
  }
  d.obdelniky[0] = Obdelniky(s, d.body, 10.0 / s.n, pocetMalych, s.seminko + 1);
  d.obdelniky[1] = Obdelniky(s, d.body, 0.01, pocetVelkych, s.seminko + 2);
  if (!sOdpovedmi) return d;
  for (int k = 0; k < 2; ++k) {
    for (const tObdelnik& o : d.obdelniky[k]) {
      std::vector<tBod> odpoved;
      for (tBod b : d.body)
        if (o.Obsahuje(b)) odpoved.push_back(b);
      std::sort(odpoved.begin(), odpoved.end(), Mensi);
      d.odpovedi[k].push_back(std::move(odpoved));
    }
  }
  return d;
}
