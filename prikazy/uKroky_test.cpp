#include "body.h"
#include "orakulum.h"
#include "uKroky.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();

// Random points: x and y from a small span (duplicates, shared x) or from the whole 32-bit
// range, its ends included.
std::vector<tBod> Nahodne(std::mt19937& g, int pocet, bool siroke) {
  std::vector<tBod> body;
  std::uniform_int_distribution<std::int32_t> male(-20, 20);
  std::uniform_int_distribution<std::int32_t> cele(MIN, MAX);
  std::uniform_int_distribution<int> kraj(0, 9);
  for (int i = 0; i < pocet; ++i) {
    auto souradnice = [&] {
      if (!siroke) return male(g);
      const int k = kraj(g);
      return k == 0 ? MIN : k == 1 ? MAX : cele(g);
    };
    const std::int32_t x = souradnice();
    body.push_back({x, souradnice()});
  }
  return body;
}

tObdelnik NahodnyObdelnik(std::mt19937& g, const std::vector<tBod>& body, bool siroke) {
  std::uniform_int_distribution<int> druh(0, 5);
  if (druh(g) == 0) return {MIN, MAX, MIN, MAX};
  auto mez = [&](bool x) -> std::int32_t {
    if (!body.empty() && druh(g) < 3) {
      const tBod b = body[std::uniform_int_distribution<std::size_t>(0, body.size() - 1)(g)];
      return x ? b.x : b.y;
    }
    return siroke ? std::uniform_int_distribution<std::int32_t>(MIN, MAX)(g)
                  : std::uniform_int_distribution<std::int32_t>(-25, 25)(g);
  };
  std::int32_t x1 = mez(true), x2 = mez(true), y1 = mez(false), y2 = mez(false);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  return {x1, x2, y1, y2};
}

// The node a path names, read from the root.
const t2Uzel* PodleCesty(const t2Uzel* koren, const std::string& cesta) {
  const t2Uzel* u = koren;
  for (char c : cesta) {
    if (u == nullptr || u->JeList()) return nullptr;
    u = c == 'L' ? u->levy.get() : c == 'R' ? u->pravy.get() : nullptr;
  }
  return u;
}

struct tSada {
  int pocet;
  bool siroke;
};

class KrokyDotazu : public ::testing::TestWithParam<tSada> {};

// Every step against the tree's own nodes and a scan: the path names the node, the x-range is
// that of the points below it, each contribution gives exactly the points of its x-range in the
// y-interval, in the answer's order, and the found count grows to the answer's size.
TEST_P(KrokyDotazu, SedeSeSkenemAPozorovatelem) {
  const tSada sada = GetParam();
  for (std::uint32_t seme = 1; seme <= 40; ++seme) {
    SCOPED_TRACE("seme " + std::to_string(seme) + ", bodu " + std::to_string(sada.pocet));
    std::mt19937 g(seme);
    const std::vector<tBod> body = Nahodne(g, sada.pocet, sada.siroke);
    tSeznam seznam;
    testy::Napln(seznam, body);
    const t2Strom strom(seznam);
    for (int dotaz = 0; dotaz < 5; ++dotaz) {
      const tObdelnik r = NahodnyObdelnik(g, body, sada.siroke);
      SCOPED_TRACE("obdélník " + std::to_string(r.x1) + " " + std::to_string(r.x2) + " " +
                   std::to_string(r.y1) + " " + std::to_string(r.y2));
      std::vector<tBod> nalezene;
      const std::vector<tKrok> kroky = KrokyHledani(strom, r, nalezene);
      // The observer's own record, for the replay.
      tZapisKroku zapis;
      std::vector<tBod> znovu;
      strom.Hledej(r.x1, r.x2, r.y1, r.y2, znovu, zapis);
      ASSERT_EQ(znovu, nalezene);
      if (body.empty()) {
        EXPECT_TRUE(kroky.empty());
        continue;
      }
      const std::vector<tBod> ocekavane = testy::HrubouSilou(body, r.x1, r.x2, r.y1, r.y2);
      ASSERT_EQ(nalezene.size(), ocekavane.size());

      int rozdeleni = 0;
      std::size_t prispevek = 0;
      std::int64_t nalezeno = 0;
      std::string cestaRozdeleni;
      std::int64_t poslednyNalezeno = 0;
      std::vector<std::pair<std::int32_t, std::int32_t>> rozsahy;
      for (std::size_t i = 0; i < kroky.size(); ++i) {
        const tKrok& k = kroky[i];
        SCOPED_TRACE("krok " + std::to_string(i + 1) + " " + JmenoDruhu(k.druh) + " " + k.cesta);
        ASSERT_EQ(PodleCesty(strom.DejKoren(), k.cesta), k.uzel);
        // The x-range against the points below the node, which its list holds.
        std::int32_t nejmensi = MAX, nejvetsi = MIN;
        for (const tBod b : k.uzel->strom->DejSeznam()) {
          nejmensi = std::min(nejmensi, b.x);
          nejvetsi = std::max(nejvetsi, b.x);
        }
        EXPECT_EQ(k.odX, nejmensi);
        EXPECT_EQ(k.doX, nejvetsi);
        if (k.druh == tDruhKroku::rozdeleni) {
          ++rozdeleni;
          cestaRozdeleni = k.cesta;
        }
        if (k.druh == tDruhKroku::cesta) {
          EXPECT_EQ(rozdeleni, 0);
          EXPECT_EQ(k.cesta.size(), i);
        }
        if (k.druh == tDruhKroku::vlevo || k.druh == tDruhKroku::vpravo) {
          ASSERT_EQ(rozdeleni, 1);
          EXPECT_EQ(k.cesta.substr(0, cestaRozdeleni.size() + 1),
                    cestaRozdeleni + (k.druh == tDruhKroku::vlevo ? 'L' : 'R'));
        }
        if (!k.JePrispevek()) {
          EXPECT_EQ(k.pocet, 0);
          EXPECT_EQ(k.nalezeno, poslednyNalezeno);
          continue;
        }
        // The replay: the observer's contribution at this place, and the count so far.
        ASSERT_LT(prispevek, zapis.prispevky.size());
        const tZapisKroku::tPrispevek& p = zapis.prispevky[prispevek++];
        EXPECT_EQ(p.uzel, k.uzel);
        EXPECT_EQ(p.pocet, k.pocet);
        EXPECT_EQ(k.od, nalezeno);
        nalezeno += k.pocet;
        EXPECT_EQ(k.nalezeno, nalezeno);
        poslednyNalezeno = k.nalezeno;
        // Wholly inside the x-range, apart from every other contribution, and giving exactly
        // the points of its x-range in the y-interval, those that follow in the answer.
        EXPECT_LE(r.x1, k.odX);
        EXPECT_LE(k.doX, r.x2);
        // An end leaf is a node of the walks (or the split leaf); a subtree hangs off them.
        const bool naCeste =
            std::any_of(kroky.begin(), kroky.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const tKrok& j) { return j.uzel == k.uzel; });
        EXPECT_EQ(k.druh == tDruhKroku::list, naCeste);
        rozsahy.push_back({k.odX, k.doX});
        const auto sken = testy::HrubouSilou(body, k.odX, k.doX, r.y1, r.y2);
        EXPECT_EQ(static_cast<std::int64_t>(sken.size()), k.pocet);
        for (std::int64_t j = k.od; j < k.od + k.pocet; ++j) {
          const tBod b = nalezene.at(static_cast<std::size_t>(j));
          EXPECT_TRUE(k.odX <= b.x && b.x <= k.doX && r.Obsahuje(b));
        }
      }
      EXPECT_EQ(rozdeleni, 1);
      std::sort(rozsahy.begin(), rozsahy.end());
      for (std::size_t j = 1; j < rozsahy.size(); ++j)
        EXPECT_LT(rozsahy[j - 1].second, rozsahy[j].first) << "příspěvky se překrývají";
      EXPECT_EQ(prispevek, zapis.prispevky.size());
      EXPECT_EQ(nalezeno, static_cast<std::int64_t>(nalezene.size()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Velikosti, KrokyDotazu,
                         ::testing::Values(tSada{0, false}, tSada{1, false}, tSada{2, false},
                                           tSada{3, false}, tSada{5, false}, tSada{9, false},
                                           tSada{17, false}, tSada{64, false}, tSada{200, false},
                                           tSada{1, true}, tSada{4, true}, tSada{33, true},
                                           tSada{300, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.pocet) +
                                  (info.param.siroke ? "_siroke" : "_male");
                         });

// The CSV as --explain writes it: its header, one row a step, the fields of each.
TEST(KrokyCSV, RadekZaKrokem) {
  tSeznam seznam;
  testy::Napln(seznam, {{1, 1}, {2, 5}, {3, 3}, {4, 4}, {MAX, MIN}});
  const t2Strom strom(seznam);
  std::vector<tBod> nalezene;
  const std::vector<tKrok> kroky = KrokyHledani(strom, {2, MAX, MIN, 4}, nalezene);
  std::istringstream csv(KrokyCSV(kroky));
  std::string radek;
  std::getline(csv, radek);
  EXPECT_EQ(radek, "krok,druh,uzel,x_od,x_do,pocet");
  for (std::size_t i = 0; i < kroky.size(); ++i) {
    ASSERT_TRUE(std::getline(csv, radek));
    const tKrok& k = kroky[i];
    EXPECT_EQ(radek, std::to_string(i + 1) + "," + JmenoDruhu(k.druh) + "," + k.cesta + "," +
                         std::to_string(k.odX) + "," + std::to_string(k.doX) + "," +
                         std::to_string(k.pocet));
  }
  EXPECT_FALSE(std::getline(csv, radek));
  EXPECT_EQ(kroky.back().nalezeno, 3); // (3,3), (4,4), (MAX,MIN)
}

// A record that does not hang together is refused, not turned into steps.
TEST(KrokyZaznamu, ChybnyZaznamOdmitnut) {
  tSeznam seznam;
  testy::Napln(seznam, {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  const t2Strom strom(seznam);
  tZapisKroku zapis;
  std::vector<tBod> nalezene;
  strom.Hledej(2, 3, 0, 9, nalezene, zapis);
  ASSERT_FALSE(zapis.prispevky.empty());
  tZapisKroku bezKorene = zapis;
  bezKorene.sestup.erase(bezKorene.sestup.begin());
  EXPECT_THROW(SestavKroky(strom.DejKoren(), bezKorene, {2, 3, 0, 9}), std::logic_error);
  tZapisKroku cizi = zapis;
  cizi.prispevky.push_back({strom.DejKoren(), 1, 4, 0});
  EXPECT_THROW(SestavKroky(strom.DejKoren(), cizi, {2, 3, 0, 9}), std::logic_error);
}

// The build's steps over every size up to beyond the limit: each level's queue as the shape
// says, each pair joined under its parent with the left one's largest x as key and both lists
// merged, the odd node carried (or, on the first level, under a node of its own), the root last.
TEST(KrokyStavby, HladinyPodleTvaru) {
  for (int listu = 1; listu <= 70; ++listu) {
    SCOPED_TRACE("listů " + std::to_string(listu));
    std::vector<tBod> body;
    for (int x = 0; x < listu; ++x)
      for (int k = 0; k <= x % 3; ++k) body.push_back({x * 10, k});
    tSeznam seznam;
    testy::Napln(seznam, body);
    const t2Strom strom(seznam);
    ASSERT_EQ(PocetListu(strom), listu);
    const tTvarStromu tvar = t2Strom::Tvar(listu);
    const std::vector<tKrokStavby> kroky = KrokyStavby(strom);
    const std::vector<tHladinaStavby> hladiny = HladinyStavby(strom);
    ASSERT_EQ(hladiny.size(), static_cast<std::size_t>(tvar.Urovni() + 1));
    for (const tHladinaStavby& h : hladiny) {
      EXPECT_EQ(h.uzlu, tvar.Uzlu(h.hladina));
      EXPECT_EQ(h.bodu, static_cast<std::int64_t>(body.size()));
    }
    if (listu > nejviceListuStavby) {
      EXPECT_TRUE(kroky.empty());
      continue;
    }
    std::vector<std::int64_t> naHladine(static_cast<std::size_t>(tvar.Urovni() + 1), 0);
    for (const tKrokStavby& k : kroky) {
      SCOPED_TRACE("hladina " + std::to_string(k.hladina) + ", " + std::to_string(k.index));
      ASSERT_EQ(k.index, naHladine[static_cast<std::size_t>(k.hladina)]++);
      EXPECT_EQ(k.klic, k.uzel->klic);
      EXPECT_EQ(k.bodu, k.uzel->strom->DejSeznam().DejPocet());
      const bool posledni = k.index + 1 == tvar.Uzlu(k.hladina);
      switch (k.druh) {
      case tDruhStavby::list:
        EXPECT_EQ(k.hladina, 0);
        EXPECT_EQ(k.klic, k.index * 10);
        break;
      case tDruhStavby::par:
        EXPECT_EQ(k.uzel->levy.get(), k.levy);
        EXPECT_EQ(k.uzel->pravy.get(), k.pravy);
        EXPECT_EQ(k.klic, NejpravejsiX(*k.levy));
        EXPECT_EQ(k.bodu,
                  k.levy->strom->DejSeznam().DejPocet() + k.pravy->strom->DejSeznam().DejPocet());
        break;
      case tDruhStavby::jediny:
        EXPECT_EQ(k.hladina, 1);
        EXPECT_TRUE(tvar.Jediny() && posledni);
        EXPECT_EQ(k.uzel->levy.get(), k.levy);
        break;
      case tDruhStavby::neseny:
        EXPECT_TRUE(tvar.Neseny(k.hladina) && posledni);
        break;
      }
    }
    for (int j = 0; j <= tvar.Urovni(); ++j)
      EXPECT_EQ(naHladine[static_cast<std::size_t>(j)], tvar.Uzlu(j));
    EXPECT_EQ(kroky.back().uzel, strom.DejKoren());
  }
}

} // namespace
