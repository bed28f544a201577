// The tree's estimate against the bytes its build really takes at the peak, over trees of many
// shapes: never below, and at most 1.5 times above (plus the pools' slab rounding, see
// mereni.h). The estimate must also come out the same whether it reads a list already in (x, y)
// order or sorts a copy of its keys.
#include "body.h"
#include "mereni.h"
#include "orakulum.h"
#include "u2Strom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {
// With the pools off (the sanitizer build) the queue's elements are heap blocks too, freed while
// the build goes on; the estimate keeps them and the sort's arrays as held, which the
// sanitizer's quarantine really does but the counting allocator does not see.
constexpr double nejvyseKrat = bazenZapnut ? 1.5 : 2.5;
// The pools a build fills: the size classes of its elements, lists and nodes, and the two
// queues' own pools.
constexpr int bazenuStromu = 5;

// The sanitizer build, with every object on the heap, is many times slower: smaller inputs.
constexpr std::int32_t Velky(std::int32_t n) {
  return bazenZapnut ? n : n / 5;
}

struct tTvar {
  std::string jmeno;
  std::int32_t pocet;
  std::function<tBod(std::int32_t i, std::mt19937& nahoda)> bod;
};

void PrintTo(const tTvar& tvar, std::ostream* os) {
  *os << tvar.jmeno << ", " << tvar.pocet << " points";
}

std::int32_t Mezi(std::mt19937& nahoda, std::int32_t od, std::int32_t po) {
  return std::uniform_int_distribution<std::int32_t>(od, po)(nahoda);
}

std::vector<tBod> Body(const tTvar& tvar, unsigned seme) {
  std::mt19937 nahoda(seme);
  std::vector<tBod> body;
  for (std::int32_t i = 0; i < tvar.pocet; ++i) body.push_back(tvar.bod(i, nahoda));
  return body;
}

std::vector<tTvar> Tvary() {
  const auto ctverec = [](std::int32_t, std::mt19937& r) {
    return tBod{Mezi(r, 0, 99), Mezi(r, 0, 99)};
  };
  std::vector<tTvar> tvary = {
      // The window's random points, and the same with one point far off in x.
      {"Ctverec100", Velky(1'000'000), ctverec},
      {"Ctverec100ADaleky", Velky(1'000'000),
       [&](std::int32_t i, std::mt19937& r) {
         return i == 0 ? tBod{INT32_MAX, 0} : ctverec(i, r);
       }},
      // Every x distinct, y over the whole range.
      {"RuznaX", Velky(300'000),
       [](std::int32_t i, std::mt19937& r) {
         return tBod{i, Mezi(r, INT32_MIN, INT32_MAX)};
       }},
      // Every x distinct, y only at both ends of the range: few distinct y over a wide span.
      {"KrajniY", Velky(300'000),
       [](std::int32_t i, std::mt19937& r) {
         return tBod{i, Mezi(r, 0, 1) == 0 ? INT32_MIN : INT32_MAX};
       }},
      // x only at both ends, y anywhere.
      {"KrajniX", Velky(1'000'000),
       [](std::int32_t, std::mt19937& r) {
         return tBod{Mezi(r, 0, 1) == 0 ? INT32_MIN : INT32_MAX, Mezi(r, INT32_MIN, INT32_MAX)};
       }},
      {"TriX", Velky(1'000'000),
       [](std::int32_t, std::mt19937& r) {
         return tBod{Mezi(r, -1, 1), Mezi(r, 0, 999)};
       }},
      {"StejneBody", Velky(1'000'000),
       [](std::int32_t, std::mt19937&) {
         return tBod{5, 5};
       }},
      // Each point a hundred times.
      {"Duplicity", Velky(500'000),
       [](std::int32_t i, std::mt19937&) {
         return tBod{i / 100 * 7, (i / 100) % 1000};
       }},
      {"Mrizka", Velky(1'000'000),
       [](std::int32_t i, std::mt19937&) {
         return tBod{i / 1000, i % 1000};
       }},
      // A band: the y under a node lie close together, whatever its width.
      {"Pas", Velky(600'000),
       [](std::int32_t i, std::mt19937& r) {
         return tBod{i / 3, i / 3 + Mezi(r, 0, 9)};
       }},
      // Counts where the odd nodes of the levels appear, and the last leaf heavier than the
      // rest: its node is carried up unchanged over many levels.
      {"TezkyPosledni", Velky(400'000),
       [](std::int32_t i, std::mt19937& r) {
         return i < 1025 ? tBod{i, Mezi(r, 0, 50)} : tBod{1024, Mezi(r, 0, 1'000'000)};
       }},
  };
  for (const std::int32_t n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 17, 1000})
    tvary.push_back({"Maly" + std::to_string(n), n, [](std::int32_t, std::mt19937& r) {
                       return tBod{Mezi(r, -3, 3), Mezi(r, INT32_MIN, INT32_MAX)};
                     }});
  return tvary;
}

class Odhad : public ::testing::TestWithParam<tTvar> {};

TEST_P(Odhad, JeNadSpickouStavbyANejvyseOPadesatProcent) {
  const unsigned seme = 20240607;
  SCOPED_TRACE("seed " + std::to_string(seme));
  const std::vector<tBod> body = Body(GetParam(), seme);

  tSeznam seznam;
  testy::Napln(seznam, body);
  // The same points in (x, y) order: the estimate reads them without sorting. (Made before
  // either estimate: an estimate takes off the room the pools have left.)
  const std::unique_ptr<tSeznam> serazene = testy::NovySeznam(testy::SeradXY(body));
  const std::uint64_t zeSerazeneho = t2Strom::Odhad(*serazene, 1).Bajty();
  std::uint64_t odhad = 0;
  const std::int64_t pomocna = testy::Spicka([&] { odhad = t2Strom::Odhad(seznam, 1).Bajty(); });
  EXPECT_EQ(odhad, zeSerazeneho);
  // The scratch the estimate says it takes, and the account's own bookkeeping.
  EXPECT_LE(pomocna, static_cast<std::int64_t>(t2Strom::PomocnaPametOdhadu(seznam.DejPocet())) +
                         testy::Zaokrouhleni(0));

  // The build on every core: never above the estimate for it. (How far below depends on the
  // room the worker threads' own pools have left from earlier builds in this process, so only
  // the one-thread build below is held to a factor.)
  {
    tSeznam kopie;
    testy::Napln(kopie, body);
    const std::uint64_t odhadVsech = t2Strom::Odhad(kopie).Bajty();
    std::unique_ptr<t2Strom> vsech;
    const std::int64_t stavbaVsech =
        testy::Spicka([&] { vsech = std::make_unique<t2Strom>(kopie); });
    EXPECT_GE(static_cast<std::int64_t>(odhadVsech), stavbaVsech) << "on every core";
  }

  std::unique_ptr<t2Strom> strom;
  const std::int64_t stavba = testy::Spicka(
      [&] { strom = std::make_unique<t2Strom>(seznam, t2Stavba{.vlakna = 1, .prubeh = {}}); });
  RecordProperty("odhad", std::to_string(odhad));
  RecordProperty("stavba", std::to_string(stavba));
  EXPECT_GE(static_cast<std::int64_t>(odhad), stavba);
  EXPECT_LE(static_cast<double>(odhad), nejvyseKrat * static_cast<double>(stavba) +
                                            static_cast<double>(testy::Zaokrouhleni(bazenuStromu)))
      << "measured " << stavba;

  // A query over everything: the largest result there can be.
  const std::uint64_t hledani = strom->OdhadHledani().Bajty();
  std::unique_ptr<tSeznam> vysledek;
  const std::int64_t dotaz =
      testy::Spicka([&] { vysledek = strom->Hledej(INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX); });
  EXPECT_EQ(vysledek->DejPocet(), seznam.DejPocet());
  EXPECT_GE(static_cast<std::int64_t>(hledani), dotaz);
  EXPECT_LE(static_cast<double>(hledani),
            nejvyseKrat * static_cast<double>(dotaz) + static_cast<double>(testy::Zaokrouhleni(2)));
}

INSTANTIATE_TEST_SUITE_P(, Odhad, ::testing::ValuesIn(Tvary()),
                         [](const auto& info) { return info.param.jmeno; });

// The tree's own count, which the query's estimate rests on.
TEST(OdhadHledani, PocetBoduStromu) {
  for (const std::int32_t n : {0, 1, 2, 7, 100}) {
    tSeznam s;
    for (std::int32_t i = 0; i < n; ++i) s.Pridej({i % 3, i});
    EXPECT_EQ(t2Strom(s).DejPocet(), n);
  }
}
} // namespace
