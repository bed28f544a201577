// Running out of memory anywhere in a build or a query must release everything allocated so far
// and leave the input list and the tree whole. Each test fails every allocation in turn
// (testAlokator.h), the arenas' chunks among them, and counts what is left alive.
#include "body.h"
#include "hlaseni.h"
#include "orakulum.h"
#include "testAlokator.h"
#include "u2Strom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using alokator::dovoleno;
using alokator::Zivych;

// Five distinct x with repeated points: a single-child node over the odd leaf, a node promoted
// unchanged on level 2, runs of equal x that the build gathers with copies.
const std::vector<tBod> body = {{5, 3}, {1, 1}, {2, 9}, {3, 3}, {5, 7}, {4, 5}, {4, 5},
                                {3, 2}, {1, 8}, {5, 3}, {2, 4}, {1, 1}, {5, 9}};

// The points of a list in (x, y) order, whatever order it holds them in.
std::vector<tBod> Serazene(const tSeznam& s) {
  return testy::SeradXY(testy::Body(s));
}

// How many allocations pass through this program's allocator while `akce` runs.
template <class F> long Alokaci(F akce) {
  const long pred = alokator::Celkem();
  akce();
  return alokator::Celkem() - pred;
}

// On one thread (the pieces in order, on the calling thread) and on several: whichever thread's
// allocation fails, the build ends with std::bad_alloc and nothing left behind.
class Strom2PametVlakna : public ::testing::TestWithParam<unsigned> {};

TEST_P(Strom2PametVlakna, SelhaniKdekolivPriStavbeNicNeztrati) {
  t2Stavba stavba;
  stavba.vlakna = GetParam();
  tSeznam s;
  for (tBod b : body) s.Pridej(b);
  const std::vector<tBod> puvodni = Serazene(s);
  const long alokaci = Alokaci([&] { t2Strom strom(s, stavba); });
  // The sort's arrays, the crew, the runs, the queue and the pairs of a level, and the chunks
  // of the threads' arenas.
  EXPECT_GE(alokaci, 7);

  // On several threads the chunks mapped depend on which thread makes which piece: the count
  // of allocations varies from build to build, and a build may succeed before the k-th.
  const bool jedno = stavba.vlakna == 1;
  bool postaven = false;
  for (long k = 0; !postaven || k <= alokaci; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " fails");
    const long pred = Zivych();
    dovoleno = k;
    try {
      t2Strom strom(s, stavba);
      dovoleno = -1;
      postaven = true;
      if (jedno) {
        EXPECT_EQ(k, alokaci) << "the build did not need every allocation it made before";
      }
      EXPECT_EQ(Serazene(*strom.Hledej(0, 9, 0, 9)), puvodni);
    } catch (const std::bad_alloc&) {
      dovoleno = -1;
      if (jedno) {
        EXPECT_LT(k, alokaci);
      }
    }
    EXPECT_EQ(Zivych(), pred) << "the build left allocations behind";
    EXPECT_EQ(Serazene(s), puvodni) << "the input list lost points";
  }
}

INSTANTIATE_TEST_SUITE_P(, Strom2PametVlakna, ::testing::Values(1u, 4u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return "vlakna" + std::to_string(info.param);
                         });

TEST(Strom2Pamet, SelhaniKdekolivPriDotazuNicNeztrati) {
  tSeznam s;
  for (tBod b : body) s.Pridej(b);
  t2Strom strom(s);
  const std::vector<tBod> puvodni = Serazene(s);
  strom.Hledej(0, 9, 0, 9); // its elements are kept for reuse: every round needs the same
  const long alokaci = Alokaci([&] { strom.Hledej(0, 9, 0, 9); });
  // Nothing but the result: the list object (its sentinels are part of it) and its runs of
  // elements (8, then 16 for the 13 points).
  EXPECT_EQ(alokaci, 3);

  for (long k = 0; k <= alokaci; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " fails");
    const long pred = Zivych();
    dovoleno = k;
    try {
      auto r = strom.Hledej(0, 9, 0, 9);
      dovoleno = -1;
      EXPECT_EQ(k, alokaci);
    } catch (const std::bad_alloc&) {
      dovoleno = -1;
      EXPECT_LT(k, alokaci);
    }
    EXPECT_EQ(Zivych(), pred) << "the query left allocations behind";
    // An interrupted query has only moved cursors: the tree answers in full again.
    EXPECT_EQ(Serazene(*strom.Hledej(0, 9, 0, 9)), puvodni);
  }
}

// A build large enough that its progress is reported many times on the way.
std::vector<tBod> Nahodne(std::size_t n, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<std::int32_t> d(0, 999);
  std::vector<tBod> v(n);
  for (tBod& b : v) b = {d(gen), d(gen)};
  return v;
}

TEST(Strom2Prubeh, HotovoRosteAzKCelku) {
  for (unsigned vlakna : {1u, 4u}) {
    SCOPED_TRACE("threads " + std::to_string(vlakna));
    tSeznam s;
    for (tBod b : Nahodne(20000, 7)) s.Pridej(b);
    std::vector<std::pair<std::int64_t, std::int64_t>> hlaseni;
    const auto vlakno = std::this_thread::get_id();
    testy::tHlaseniFunkci zapis(
        [&](std::int64_t hotovo, std::int64_t celkem) {
          EXPECT_EQ(std::this_thread::get_id(), vlakno) << "reported on another thread";
          hlaseni.emplace_back(hotovo, celkem);
          return true;
        },
        1000);
    t2Strom strom(s, t2Stavba{.vlakna = vlakna, .prubeh = &zapis});
    ASSERT_GE(hlaseni.size(), 3u);
    const std::int64_t celkem = hlaseni.front().second;
    EXPECT_GT(celkem, 0);
    for (std::size_t i = 0; i < hlaseni.size(); ++i) {
      EXPECT_EQ(hlaseni[i].second, celkem) << "report " << i;
      EXPECT_GE(hlaseni[i].first, 0);
      EXPECT_LE(hlaseni[i].first, celkem);
      if (i > 0) {
        EXPECT_GE(hlaseni[i].first, hlaseni[i - 1].first) << "report " << i;
      }
    }
    EXPECT_EQ(hlaseni.back().first, celkem);
    EXPECT_EQ(strom.Hledej(0, 999, 0, 999)->DejPocet(), 20000);
  }
}

// Stopped at the first report that has reached a share of the work: from the first report
// (before any node is built) to the last (the whole tree built), the build throws tZruseno,
// makes no report after it, and leaves nothing behind; the input list holds its points.
TEST(Strom2Prubeh, ZastavenaStavbaNicNeztrati) {
  for (unsigned vlakna : {1u, 4u}) {
    tSeznam s;
    for (tBod b : Nahodne(5000, 11)) s.Pridej(b);
    const std::vector<tBod> puvodni = Serazene(s);
    for (double podil : {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0}) {
      SCOPED_TRACE("threads " + std::to_string(vlakna) + ", stopped at " + std::to_string(podil));
      const long pred = Zivych();
      bool zastaveno = false;
      testy::tHlaseniFunkci zastav([&](std::int64_t hotovo, std::int64_t celkem) {
        EXPECT_FALSE(zastaveno) << "a report after the build was stopped";
        zastaveno = static_cast<double>(hotovo) >= podil * static_cast<double>(celkem);
        return !zastaveno;
      });
      EXPECT_THROW(t2Strom strom(s, t2Stavba{.vlakna = vlakna, .prubeh = &zastav}), tZruseno);
      EXPECT_TRUE(zastaveno);
      EXPECT_EQ(Zivych(), pred) << "the stopped build left allocations behind";
      EXPECT_EQ(Serazene(s), puvodni) << "the input list lost points";
    }
  }
}

// A hook that stops at its k-th report only, for every k a build makes: each build throws the
// stop (the one stop of a report in the sort among them, which the sort keeps until it has
// ended), leaves nothing behind, and leaves the list holding its points, sorted once the sort
// has begun (from the second report on). On several threads the count of reports varies from
// build to build: a build that ends without a stop never came to its k-th report.
TEST(Strom2Prubeh, ZastaveniNaKazdemHlaseni) {
  constexpr std::int64_t krok = 2000;
  for (unsigned vlakna : {1u, 4u}) {
    tSeznam s;
    for (tBod b : Nahodne(20000, 13)) s.Pridej(b);
    const std::vector<tBod> puvodni = testy::Body(s);
    const std::vector<tBod> serazene = testy::SeradXY(puvodni);
    std::int64_t hlaseni = 0;
    {
      tSeznam kopie;
      for (tBod b : puvodni) kopie.Pridej(b);
      testy::tZastavPri nikdy(0, krok);
      t2Strom strom(kopie, t2Stavba{.vlakna = vlakna, .prubeh = &nikdy});
      hlaseni = nikdy.hlaseni;
    }
    ASSERT_GE(hlaseni, 10);
    for (std::int64_t kdy = 1; kdy <= hlaseni; ++kdy) {
      SCOPED_TRACE("threads " + std::to_string(vlakna) + ", stopped at report " +
                   std::to_string(kdy) + " of " + std::to_string(hlaseni));
      tSeznam kopie;
      for (tBod b : puvodni) kopie.Pridej(b);
      const long pred = Zivych();
      testy::tZastavPri zastav(kdy, krok);
      bool zastaveno = false;
      try {
        t2Strom strom(kopie, t2Stavba{.vlakna = vlakna, .prubeh = &zastav});
      } catch (const tZruseno&) {
        zastaveno = true;
      }
      if (!zastaveno) {
        EXPECT_EQ(vlakna, 4u) << "a stop on one thread ignored";
        EXPECT_LT(zastav.hlaseni, kdy) << "a stop ignored";
        continue;
      }
      EXPECT_EQ(Zivych(), pred) << "the stopped build left allocations behind";
      EXPECT_EQ(testy::Body(kopie), kdy == 1 ? puvodni : serazene);
    }
  }
}

// On one thread, a stop asked for in the middle of the sort lets its remaining parts run: the
// list ends whole and sorted, as on a crew.
TEST(Strom2Prubeh, JednoVlaknoDoKonceRazeni) {
  std::mt19937 nahoda(17);
  std::vector<tBod> body(2'000'000);
  for (tBod& b : body)
    b = {static_cast<std::int32_t>(nahoda()), static_cast<std::int32_t>(nahoda())};
  tSeznam s;
  for (tBod b : body) s.Pridej(b);
  testy::tZastavPri zastav(2); // the start, then the end of the sort's first piece
  EXPECT_THROW(t2Strom strom(s, t2Stavba{.vlakna = 1, .prubeh = &zastav}), tZruseno);
  EXPECT_EQ(zastav.hlaseni, 2) << "a report after the stop";
  EXPECT_EQ(s.DejPocet(), 2'000'000);
  EXPECT_EQ(testy::Body(s), testy::SeradXY(body));
}

} // namespace
