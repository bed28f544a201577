// The tree's estimate against the bytes its build really takes at the peak, over trees of many
// shapes: never below, and at most 5 % above plus the last chunk of each build thread's arena
// (mereni.h). The estimate must also come out the same whether it reads a list already in (x, y)
// order or sorts a copy of its keys. And the estimate's count of nodes and list elements against
// those of the real tree.
#include "body.h"
#include "hlaseni.h"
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
#include <utility>
#include <vector>

namespace {
// The sanitizer build is many times slower: smaller inputs.
constexpr std::int32_t Velky(std::int32_t n) {
  return testy::podSanitizerem ? n / 5 : n;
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
  // The same points in (x, y) order: the estimate reads them without sorting.
  const std::unique_ptr<tSeznam> serazene = testy::NovySeznam(testy::SeradXY(body));
  const std::uint64_t zeSerazeneho = t2Strom::Odhad(*serazene, 1).Bajty();
  std::uint64_t odhad = 0;
  const std::int64_t pomocna = testy::Spicka([&] { odhad = t2Strom::Odhad(seznam, 1).Bajty(); });
  EXPECT_EQ(odhad, zeSerazeneho);
  // Asked to report, the estimate sorts the keys in parts of its own: the same estimate.
  testy::tHlaseniFunkci dal([](std::int64_t, std::int64_t) { return true; }, 4);
  EXPECT_EQ(t2Strom::Odhad(seznam, 1, nullptr, &dal).Bajty(), zeSerazeneho) << "reporting";
  // The scratch the estimate says it takes, and the account's own bookkeeping.
  EXPECT_LE(pomocna,
            static_cast<std::int64_t>(t2Strom::PomocnaPametOdhadu(seznam.DejPocet()) + 4 * 4096));

  // The build on 4 threads: never below the estimate for it, and within its bounds. (The
  // threads' stacks, which the C library maps, are not counted by the allocator here.)
  {
    tSeznam kopie;
    testy::Napln(kopie, body);
    const tOdhadPameti odhadCtyr = t2Strom::Odhad(kopie, 4);
    std::unique_ptr<t2Strom> ctyr;
    const std::int64_t stavbaCtyr = testy::Spicka(
        [&] { ctyr = std::make_unique<t2Strom>(kopie, t2Stavba{.vlakna = 4, .prubeh = nullptr}); });
    EXPECT_GE(static_cast<std::int64_t>(odhadCtyr.BajtyPameti()), stavbaCtyr) << "on 4 threads";
    EXPECT_LE(static_cast<double>(odhadCtyr.BajtyPameti()), testy::Nejvyse(stavbaCtyr, 4))
        << "on 4 threads, measured " << stavbaCtyr;
  }

  std::unique_ptr<t2Strom> strom;
  const std::int64_t stavba = testy::Spicka(
      [&] { strom = std::make_unique<t2Strom>(seznam, t2Stavba{.vlakna = 1, .prubeh = nullptr}); });
  RecordProperty("odhad", std::to_string(odhad));
  RecordProperty("stavba", std::to_string(stavba));
  EXPECT_GE(static_cast<std::int64_t>(odhad), stavba);
  EXPECT_LE(static_cast<double>(odhad), testy::Nejvyse(stavba, 1)) << "measured " << stavba;

  // A query over everything: the largest result there can be.
  const std::uint64_t hledani = strom->OdhadHledani().Bajty();
  std::unique_ptr<tSeznam> vysledek;
  const std::int64_t dotaz =
      testy::Spicka([&] { vysledek = strom->Hledej(INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX); });
  EXPECT_EQ(vysledek->DejPocet(), seznam.DejPocet());
  EXPECT_GE(static_cast<std::int64_t>(hledani), dotaz);
  EXPECT_LE(static_cast<double>(hledani), testy::Nejvyse(dotaz, 0));
}

INSTANTIATE_TEST_SUITE_P(, Odhad, ::testing::ValuesIn(Tvary()),
                         [](const auto& info) { return info.param.jmeno; });

// What the real tree holds, counted by walking it.
void Spocitej(const t2Uzel* n, t2Strom::tObsah& obsah) {
  if (n == nullptr) return;
  ++obsah.uzlu;
  obsah.prvku += n->strom->DejSeznam().DejPocet();
  std::vector<const tUzel*> y{n->strom->DejKoren()};
  while (!y.empty()) {
    const tUzel* u = y.back();
    y.pop_back();
    if (u == nullptr) continue;
    ++obsah.uzluY;
    y.push_back(u->levy.get());
    y.push_back(u->pravy.get());
  }
  Spocitej(n->levy.get(), obsah);
  Spocitej(n->pravy.get(), obsah);
}

struct tMalyTvar {
  const char* jmeno;
  std::vector<tBod> body;
};

std::vector<tMalyTvar> MaleTvary() {
  std::vector<tMalyTvar> tvary = {
      {"JedenBod", {{4, 4}}},
      {"TriX", {{1, 5}, {2, 5}, {3, 1}, {1, 2}, {3, 3}}},
      {"PetX", {{5, 3}, {1, 1}, {2, 9}, {3, 3}, {5, 7}, {4, 5}, {4, 5}, {3, 2}, {1, 8}}},
      {"VseStejne", std::vector<tBod>(50, tBod{7, 7})},
  };
  tMalyTvar tisic{"TisicRuznychX", {}};
  for (std::int32_t i = 0; i < 1000; ++i) tisic.body.push_back({i * 7 % 1000, i % 13});
  tvary.push_back(tisic);
  return tvary;
}

class ObsahStromu : public ::testing::TestWithParam<tMalyTvar> {};

// The estimate's count of nodes and list elements is the tree's, exactly; its count of the
// secondary trees' nodes is never below the tree's.
TEST_P(ObsahStromu, OdhadPocitaPrvkyStromu) {
  tSeznam s;
  testy::Napln(s, GetParam().body);
  t2Strom::tObsah odhad;
  t2Strom::Odhad(s, 1, &odhad);
  const t2Strom strom(s);
  t2Strom::tObsah skutecne;
  Spocitej(strom.DejKoren(), skutecne);
  EXPECT_EQ(odhad.uzlu, skutecne.uzlu);
  EXPECT_EQ(odhad.prvku, skutecne.prvku);
  EXPECT_GE(odhad.uzluY, skutecne.uzluY);
}

INSTANTIATE_TEST_SUITE_P(, ObsahStromu, ::testing::ValuesIn(MaleTvary()),
                         [](const auto& info) { return std::string(info.param.jmeno); });

// Asked to report, the estimate over unsorted points reports as its sort goes, in growing shares
// of the whole, and comes to the plain estimate; stopped at any of those reports, it throws
// tZruseno and leaves the list's points in their order. Sorted points are not sorted again.
// Narrow y, whose distinct values a bitmap counts, and y over the whole range, which the estimate
// sorts as well: both sorts report and stop.
class OdhadPrubeh : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(OdhadPrubeh, ZastavenyOdhadNechaSeznam) {
  const std::int32_t y = GetParam();
  std::mt19937 nahoda(5);
  std::vector<tBod> body(20'000);
  for (tBod& b : body) b = {Mezi(nahoda, 0, 999), Mezi(nahoda, -y, y)};
  tSeznam s;
  testy::Napln(s, body);
  std::vector<std::pair<std::int64_t, std::int64_t>> hlaseni;
  testy::tHlaseniFunkci zapis(
      [&](std::int64_t hotovo, std::int64_t celkem) {
        hlaseni.emplace_back(hotovo, celkem);
        return true;
      },
      1000);
  EXPECT_EQ(t2Strom::Odhad(s, 1, nullptr, &zapis).Bajty(), t2Strom::Odhad(s, 1).Bajty());
  ASSERT_GE(hlaseni.size(), 3u);
  for (std::size_t i = 0; i < hlaseni.size(); ++i) {
    EXPECT_LE(hlaseni[i].first, hlaseni[i].second) << "report " << i;
    if (i > 0) {
      EXPECT_GE(hlaseni[i].first, hlaseni[i - 1].first) << "report " << i;
    }
  }
  for (const std::size_t kdy : {std::size_t{0}, hlaseni.size() / 2, hlaseni.size() - 1}) {
    SCOPED_TRACE("stopped at report " + std::to_string(kdy));
    std::size_t hlaseno = 0;
    testy::tHlaseniFunkci zastav([&](std::int64_t, std::int64_t) { return hlaseno++ != kdy; },
                                 1000);
    EXPECT_THROW(t2Strom::Odhad(s, 1, nullptr, &zastav), tZruseno);
    EXPECT_EQ(hlaseno, kdy + 1) << "a report after the stop";
    EXPECT_EQ(std::vector<tBod>(s.begin(), s.end()), body);
  }
  const std::unique_ptr<tSeznam> serazene = testy::NovySeznam(testy::SeradXY(body));
  // A list in (x, y) order has no sort of its keys to stop; y over the whole range still takes
  // the sort of the distinct y.
  testy::tHlaseniFunkci vzdyStop([](std::int64_t, std::int64_t) { return false; });
  if (y == 50) {
    EXPECT_NO_THROW(t2Strom::Odhad(*serazene, 1, nullptr, &vzdyStop));
  } else {
    EXPECT_THROW(t2Strom::Odhad(*serazene, 1, nullptr, &vzdyStop), tZruseno);
  }
}

INSTANTIATE_TEST_SUITE_P(Rozpeti, OdhadPrubeh, ::testing::Values(50, INT32_MAX),
                         [](const auto& info) { return info.param == 50 ? "uzke" : "cele"; });

// The tree's own count, which the query's estimate rests on.
TEST(OdhadHledani, PocetBoduStromu) {
  for (const std::int32_t n : {0, 1, 2, 7, 100}) {
    tSeznam s;
    for (std::int32_t i = 0; i < n; ++i) s.Pridej({i % 3, i});
    EXPECT_EQ(t2Strom(s).DejPocet(), n);
  }
}
// The figure a refused build reports: for budgets of a fraction of a tree's estimate, the points
// it says would fit (the first so many of the same random points) are estimated within that
// budget, and not far below what the budget holds: 15 % more of them no longer fit.
TEST(VejdeBodu, OdhadVejdeDoRozpoctu) {
  const unsigned seme = 515;
  SCOPED_TRACE("seed " + std::to_string(seme));
  std::mt19937 nahoda(seme);
  std::uniform_int_distribution<std::int32_t> r(0, 1 << 30);
  std::vector<tBod> body(static_cast<std::size_t>(Velky(400'000)));
  for (tBod& b : body) b = {r(nahoda), r(nahoda)};
  auto odhadPrvnich = [&](std::int64_t k) {
    const std::vector<tBod> prvni(body.begin(), body.begin() + k);
    return t2Strom::Odhad(*testy::NovySeznam(prvni), 4);
  };
  const auto n = static_cast<std::int64_t>(body.size());
  const tOdhadPameti cely = odhadPrvnich(n);
  EXPECT_EQ(t2Strom::VejdeBodu(n, cely, cely.Bajty()), n) << "everything fits";
  EXPECT_EQ(t2Strom::VejdeBodu(n, cely, 0), 0);
  for (const double podil : {0.2, 0.5, 0.9}) {
    SCOPED_TRACE("a budget of " + std::to_string(podil) + " of the estimate");
    const auto rozpocet = static_cast<std::uint64_t>(static_cast<double>(cely.Bajty()) * podil);
    const std::int64_t k = t2Strom::VejdeBodu(n, cely, rozpocet);
    ASSERT_GT(k, 0);
    ASSERT_LT(k, n);
    EXPECT_LE(odhadPrvnich(k).Bajty(), rozpocet) << k << " points";
    const std::int64_t vic = std::min(n, k + k * 15 / 100);
    EXPECT_GT(odhadPrvnich(vic).Bajty(), rozpocet) << vic << " points";
  }
}
} // namespace
