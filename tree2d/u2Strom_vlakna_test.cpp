// The build on many threads makes the very tree the build on one thread makes: every node's key,
// every secondary tree's shape, every list and its order, and the input list's order afterwards.
// Both run the same code, but on several threads the pieces of each step end in another order,
// each thread in an arena of its own: anything that came to depend on which thread made what, or
// when, shows here as a different tree.
#include "body.h"
#include "u2Strom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();

// A secondary tree against another: keys, leaves, and where each leaf points in its list.
::testing::AssertionResult StejneStromy(const tUzel* a, const tUzel* b,
                                        const std::unordered_map<const tPrvek*, int>& poradiA,
                                        const std::unordered_map<const tPrvek*, int>& poradiB,
                                        const std::string& kde) {
  if ((a == nullptr) != (b == nullptr))
    return ::testing::AssertionFailure() << kde << ": a child in one tree only";
  if (a == nullptr) return ::testing::AssertionSuccess();
  if (a->JeList() != b->JeList() || a->klic != b->klic)
    return ::testing::AssertionFailure() << kde << ": node " << a->klic << " against " << b->klic;
  if (a->JeList()) {
    const auto* la = static_cast<const tList*>(a);
    const auto* lb = static_cast<const tList*>(b);
    auto misto = [](const std::unordered_map<const tPrvek*, int>& m, const tPrvek* p) {
      return p == nullptr ? -1 : m.at(p);
    };
    if (misto(poradiA, la->prvni) != misto(poradiB, lb->prvni) ||
        misto(poradiA, la->druhy) != misto(poradiB, lb->druhy))
      return ::testing::AssertionFailure() << kde << ": leaf " << a->klic << " points elsewhere";
    return ::testing::AssertionSuccess();
  }
  if (auto r = StejneStromy(a->levy.get(), b->levy.get(), poradiA, poradiB, kde + "L"); !r)
    return r;
  return StejneStromy(a->pravy.get(), b->pravy.get(), poradiA, poradiB, kde + "R");
}

std::unordered_map<const tPrvek*, int> Poradi(tSeznam& s) {
  std::unordered_map<const tPrvek*, int> m;
  int i = 0;
  for (auto it = s.begin(); it != s.end(); ++it) m[s.Prvek(it)] = i++;
  return m;
}

::testing::AssertionResult StejneUzly(const t2Uzel* a, const t2Uzel* b, const std::string& kde) {
  if ((a == nullptr) != (b == nullptr))
    return ::testing::AssertionFailure() << kde << ": a child in one tree only";
  if (a == nullptr) return ::testing::AssertionSuccess();
  if (a->JeList() != b->JeList() || a->klic != b->klic)
    return ::testing::AssertionFailure() << kde << ": node " << a->klic << " against " << b->klic;
  tSeznam& sa = a->strom->DejSeznam();
  tSeznam& sb = b->strom->DejSeznam();
  if (testy::Body(sa) != testy::Body(sb))
    return ::testing::AssertionFailure() << kde << ": the lists of node " << a->klic << " differ";
  if (auto r = StejneStromy(a->strom->DejKoren(), b->strom->DejKoren(), Poradi(sa), Poradi(sb),
                            kde + " y:");
      !r)
    return r;
  if (auto r = StejneUzly(a->levy.get(), b->levy.get(), kde + "L"); !r) return r;
  return StejneUzly(a->pravy.get(), b->pravy.get(), kde + "R");
}

struct Pripad {
  const char* nazev;
  int pocet;
  // x drawn from [0, rozsahX], the whole range when 0, always 7 when -1, from a few values at
  // and near the ends of the range and 0 when -2
  std::int32_t rozsahX;
  std::int32_t rozsahY;
};

void PrintTo(const Pripad& p, std::ostream* os) {
  *os << p.nazev << " " << p.pocet;
}

class Vlakna : public ::testing::TestWithParam<Pripad> {};

TEST_P(Vlakna, StromJeTentyzNaKolikakoliVlaknech) {
  const Pripad p = GetParam();
  const std::uint32_t seminko = 4242u + static_cast<std::uint32_t>(p.pocet);
  SCOPED_TRACE("seed " + std::to_string(seminko));
  std::mt19937 nahoda(seminko);
  auto souradnice = [&](std::int32_t rozsah) {
    if (rozsah == -1) return 7;
    if (rozsah == -2) {
      constexpr std::int32_t krajni[] = {MIN, MIN + 1, -1, 0, 1, MAX - 1, MAX};
      return krajni[std::uniform_int_distribution<int>(0, 6)(nahoda)];
    }
    return rozsah == 0 ? std::uniform_int_distribution<std::int32_t>(MIN, MAX)(nahoda)
                       : std::uniform_int_distribution<std::int32_t>(0, rozsah)(nahoda);
  };
  std::vector<tBod> body(static_cast<std::size_t>(p.pocet));
  for (tBod& b : body) b = {souradnice(p.rozsahX), souradnice(p.rozsahY)};

  auto vzor = testy::NovySeznam(body);
  t2Stavba jedno;
  jedno.vlakna = 1;
  const t2Strom ocekavany(*vzor, jedno);
  for (unsigned vlakna : {2u, 3u, 8u, 16u}) {
    SCOPED_TRACE("threads " + std::to_string(vlakna));
    auto s = testy::NovySeznam(body);
    t2Stavba stavba;
    stavba.vlakna = vlakna;
    const t2Strom strom(*s, stavba);
    EXPECT_EQ(testy::Body(*s), testy::Body(*vzor)) << "the input list is ordered differently";
    EXPECT_TRUE(StejneUzly(ocekavany.DejKoren(), strom.DejKoren(), "root"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    , Vlakna,
    ::testing::Values(Pripad{"prazdny", 0, 0, 0}, Pripad{"jeden", 1, 0, 0}, Pripad{"dva", 2, 0, 0},
                      Pripad{"tri", 3, 0, 0}, Pripad{"ctyri", 4, 0, 0}, Pripad{"pet", 5, 0, 0},
                      Pripad{"sedm", 7, 0, 0}, Pripad{"osm", 8, 0, 0}, Pripad{"devet", 9, 0, 0},
                      Pripad{"mocnina", 1023, 0, 0}, Pripad{"mocninaPlus", 1025, 0, 0},
                      Pripad{"mnohoX", 6000, 0, 0}, Pripad{"maloX", 5000, 40, 0},
                      Pripad{"duplicity", 5000, 30, 30}, Pripad{"vseStejne", 3000, -1, -1},
                      Pripad{"jedinyX", 3000, -1, 0}, Pripad{"krajni", 3000, -2, -2}),
    [](const ::testing::TestParamInfo<Pripad>& info) { return std::string(info.param.nazev); });

} // namespace
