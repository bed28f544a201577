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

// Squares of side w = rozsah * sqrt(podil) (at least one coordinate value), at uniformly random
// places inside the point range: over uniform points each holds about podil * n of them.
std::vector<tObdelnik> Obdelniky(const tSada& s, double podil, std::size_t pocet,
                                 std::uint64_t seminko) {
  const auto w = static_cast<std::int32_t>(
      std::clamp(std::llround(s.rozsah * std::sqrt(podil)), 1LL, static_cast<long long>(s.rozsah)));
  std::mt19937_64 gen(seminko);
  std::uniform_int_distribution<std::int32_t> kde(0, s.rozsah - w);
  std::vector<tObdelnik> v(pocet);
  for (tObdelnik& o : v) {
    o.x1 = kde(gen);
    o.y1 = kde(gen);
    o.x2 = o.x1 + (w - 1);
    o.y2 = o.y1 + (w - 1);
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
  d.obdelniky[0] = Obdelniky(s, 10.0 / s.n, pocetMalych, s.seminko + 1);
  d.obdelniky[1] = Obdelniky(s, 0.01, pocetVelkych, s.seminko + 2);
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
