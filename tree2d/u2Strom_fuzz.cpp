// libFuzzer target: the bytes become a point set and a series of rectangles; every answer of the
// tree must equal a brute-force scan as a multiset, keep the points of each x column in y order,
// and split into no more (y, x)-sorted runs than the walks can contribute. A mismatch aborts.
//
// Coordinates come mostly from small ranges (so that points repeat and columns fill up) and from
// both ends of the 32-bit range, where a comparison that subtracts or a bound that is off by one
// shows itself; the rest are raw 32-bit values.
#include "u2Strom.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <vector>

namespace {

constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();

std::int32_t Souradnice(FuzzedDataProvider& d) {
  const std::uint8_t b = d.ConsumeIntegral<std::uint8_t>();
  const std::int32_t v = b >> 2; // 0 ... 63
  switch (b & 3) {
  case 0:
    return v % 8 - 4;
  case 1:
    return v - 32;
  case 2:
    return (v & 1) ? MIN + (v >> 1) % 4 : MAX - (v >> 1) % 4;
  default:
    return d.ConsumeIntegral<std::int32_t>();
  }
}

[[noreturn]] void Chyba(const char* co, std::int32_t x1, std::int32_t x2, std::int32_t y1,
                        std::int32_t y2) {
  std::fprintf(stderr, "%s: x %d .. %d, y %d .. %d\n", co, x1, x2, y1, y2);
  std::abort();
}

bool PredXY(tBod a, tBod b) {
  return Porovnej(a, b, false) < 0;
}
bool PredYX(tBod a, tBod b) {
  return Porovnej(a, b, true) < 0;
}

// The points of a list, read with its cursor; the count must agree.
std::vector<tBod> Body(tSeznam& s) {
  std::vector<tBod> v;
  if (!s.JePrazdny()) {
    tBod b;
    s.PrvniBod(b);
    v.push_back(b);
    while (!s.JeKonec()) {
      s.DalsiBod(b);
      v.push_back(b);
    }
  }
  if (static_cast<std::int64_t>(v.size()) != s.DejPocet()) Chyba("count of a list", 0, 0, 0, 0);
  return v;
}

int Vyska(const t2Uzel* n) {
  if (n == nullptr || n->JeList()) return 0;
  return 1 + std::max(Vyska(n->levy.get()), Vyska(n->pravy.get()));
}

void Over(t2Strom& strom, const std::vector<tBod>& serazene, int vyska, std::int32_t x1,
          std::int32_t x2, std::int32_t y1, std::int32_t y2) {
  std::vector<tBod> nalezene = Body(*strom.Hledej(x1, x2, y1, y2));

  int behu = nalezene.empty() ? 0 : 1;
  std::map<std::int32_t, std::int32_t> posledniY;
  for (std::size_t i = 0; i < nalezene.size(); ++i) {
    const tBod b = nalezene[i];
    if (i > 0 && PredYX(b, nalezene[i - 1])) ++behu;
    auto [it, novy] = posledniY.try_emplace(b.x, b.y);
    if (!novy && it->second > b.y) Chyba("a column out of y order", x1, x2, y1, y2);
    it->second = b.y;
  }
  if (behu > 2 * vyska + 2) Chyba("more runs than contributions", x1, x2, y1, y2);

  std::vector<tBod> ocekavane;
  for (tBod b : serazene)
    if (x1 <= b.x && b.x <= x2 && y1 <= b.y && b.y <= y2) ocekavane.push_back(b);
  std::sort(nalezene.begin(), nalezene.end(), PredXY);
  if (nalezene != ocekavane) Chyba("not the brute-force answer", x1, x2, y1, y2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider d(data, size);
  const std::size_t pocet = d.ConsumeIntegralInRange<std::size_t>(0, 600);
  std::vector<tBod> body;
  while (body.size() < pocet && d.remaining_bytes() > 0) {
    const std::int32_t x = Souradnice(d);
    body.push_back({x, Souradnice(d)});
  }

  std::vector<tBod> serazene = body;
  std::sort(serazene.begin(), serazene.end(), PredXY);

  auto vstup = std::make_unique<tSeznam>();
  for (tBod b : body) vstup->Pridej(b);
  t2Strom strom(*vstup);
  if (Body(*vstup) != serazene) Chyba("the input list is not sorted by (x, y)", 0, 0, 0, 0);
  vstup.reset(); // the tree must not need it any more

  if ((strom.DejKoren() == nullptr) != body.empty()) Chyba("root", 0, 0, 0, 0);
  const int vyska = Vyska(strom.DejKoren());

  Over(strom, serazene, vyska, MIN, MAX, MIN, MAX);
  for (int i = 0; i < 64 && d.remaining_bytes() > 0; ++i) {
    const std::int32_t x1 = Souradnice(d);
    const std::int32_t x2 = Souradnice(d);
    const std::int32_t y1 = Souradnice(d);
    const std::int32_t y2 = Souradnice(d);
    Over(strom, serazene, vyska, x1, x2, y1, y2);
  }
  return 0;
}
