// libFuzzer target: the bytes become a point set and a series of rectangles; every answer of the
// tree must equal a brute-force scan as a multiset, keep the points of each x column in y order,
// and split into no more (y, x)-sorted runs than the walks can contribute. The vector form, plain
// and observed, must give the list form's answer point for point, the observed contributions must
// add up to it, their x-ranges inside the query and apart. A mismatch aborts.
//
// Coordinates come mostly from small ranges (so that points repeat and columns fill up) and from
// both ends of the 32-bit range, where a comparison that subtracts or a bound that is off by one
// shows itself; the rest are raw 32-bit values.
#include "body.h"
#include "orakulum.h"
#include "u2Strom.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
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

// The points of a list; the count must agree.
std::vector<tBod> Body(const tSeznam& s) {
  std::vector<tBod> v = testy::Body(s);
  if (static_cast<std::int64_t>(v.size()) != s.DejPocet()) Chyba("count of a list", 0, 0, 0, 0);
  return v;
}

int Vyska(const t2Uzel* n) {
  if (n == nullptr || n->JeList()) return 0;
  return 1 + std::max(Vyska(n->levy.get()), Vyska(n->pravy.get()));
}

// Counts what an observer is told of the contributions and checks their x-ranges: inside the
// query, in no particular order but apart.
class tSoucet : public t2Pozorovatel {
public:
  void Prispevek(const t2Uzel& /*uzel*/, std::int32_t odX, std::int32_t doX,
                 std::int64_t pocet) override {
    soucet += pocet;
    rozsahy.emplace_back(odX, doX);
  }
  std::int64_t soucet = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> rozsahy;
};

void Over(t2Strom& strom, const std::vector<tBod>& body, int vyska, std::int32_t x1,
          std::int32_t x2, std::int32_t y1, std::int32_t y2) {
  const std::vector<tBod> seznam = Body(*strom.Hledej(x1, x2, y1, y2));
  const std::string chyba = testy::ChybaOdpovedi(body, vyska, seznam, x1, x2, y1, y2);
  if (!chyba.empty()) Chyba(chyba.c_str(), x1, x2, y1, y2);

  // The vector form appends the same sequence; observed, it gives it again.
  std::vector<tBod> v{{1, 2}};
  std::as_const(strom).Hledej(x1, x2, y1, y2, v);
  if (v.front() != tBod{1, 2} || !std::equal(v.begin() + 1, v.end(), seznam.begin(), seznam.end()))
    Chyba("the vector form differs from the list", x1, x2, y1, y2);
  tSoucet soucet;
  std::vector<tBod> w;
  std::as_const(strom).Hledej(x1, x2, y1, y2, w, soucet);
  if (w != seznam) Chyba("the observed query differs from the list", x1, x2, y1, y2);
  if (soucet.soucet != static_cast<std::int64_t>(w.size()))
    Chyba("the contributions do not add up to the answer", x1, x2, y1, y2);
  std::sort(soucet.rozsahy.begin(), soucet.rozsahy.end());
  for (std::size_t i = 0; i < soucet.rozsahy.size(); ++i) {
    const auto [od, po] = soucet.rozsahy[i];
    if (od < x1 || po > x2 || od > po || (i > 0 && soucet.rozsahy[i - 1].second >= od))
      Chyba("a contribution's x-range", x1, x2, y1, y2);
  }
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

  const std::vector<tBod> serazene = testy::SeradXY(body);

  auto vstup = std::make_unique<tSeznam>();
  for (tBod b : body) vstup->Pridej(b);
  t2Strom strom(*vstup);
  if (Body(*vstup) != serazene) Chyba("the input list is not sorted by (x, y)", 0, 0, 0, 0);
  vstup.reset(); // the tree must not need it any more

  if ((strom.DejKoren() == nullptr) != body.empty()) Chyba("root", 0, 0, 0, 0);
  const int vyska = Vyska(strom.DejKoren());

  Over(strom, body, vyska, MIN, MAX, MIN, MAX);
  for (int i = 0; i < 64 && d.remaining_bytes() > 0; ++i) {
    const std::int32_t x1 = Souradnice(d);
    const std::int32_t x2 = Souradnice(d);
    const std::int32_t y1 = Souradnice(d);
    const std::int32_t y2 = Souradnice(d);
    Over(strom, body, vyska, x1, x2, y1, y2);
  }
  return 0;
}
