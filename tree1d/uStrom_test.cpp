#include "body.h"
#include "kontrolaStromu.h"
#include "uStrom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t nejmene = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t nejvic = std::numeric_limits<std::int32_t>::max();

using testy::Body;
using testy::Napln;

std::string Text(tBod b) {
  return "(" + std::to_string(b.x) + "," + std::to_string(b.y) + ")";
}

// The shape as text: a leaf as [prvni druhy], an inner node as <levy klic pravy>.
std::string Tvar(const tUzel* n) {
  if (n == nullptr) return "";
  if (n->JeList()) {
    const auto* list = static_cast<const tList*>(n);
    std::string t = "[" + Text(list->prvni->bod);
    if (list->druhy != nullptr) t += " " + Text(list->druhy->bod);
    return t + "]";
  }
  return "<" + Tvar(n->levy.get()) + " " + std::to_string(n->klic) + " " + Tvar(n->pravy.get()) +
         ">";
}

struct tDotazIntervalu {
  std::int32_t a;
  std::int32_t b;
  std::vector<tBod> ocekavane;
};

struct tNalez {
  std::int32_t a;
  std::optional<tBod> ocekavany; // nullopt: Najdi gives null
};

struct tPripadTvaru {
  const char* nazev;
  std::vector<tBod> body;
  std::string tvar;
  std::vector<tNalez> nalezy;
  std::vector<tDotazIntervalu> dotazy;
};

void PrintTo(const tPripadTvaru& p, std::ostream* os) {
  *os << p.nazev;
}

class TvarStromu : public ::testing::TestWithParam<tPripadTvaru> {};

TEST_P(TvarStromu, TvarNalezyAIntervaly) {
  const tPripadTvaru& p = GetParam();
  tSeznam s;
  Napln(s, p.body);
  tStrom strom(s);

  EXPECT_EQ(&strom.DejSeznam(), &s); // refers to the list, never a copy
  EXPECT_TRUE(kontrola::KontrolujStrom(strom));
  EXPECT_EQ(Tvar(strom.DejKoren()), p.tvar);

  for (const tNalez& n : p.nalezy) {
    SCOPED_TRACE("Najdi(" + std::to_string(n.a) + ")");
    const tPrvek* e = strom.Najdi(n.a);
    if (!n.ocekavany) {
      EXPECT_EQ(e, nullptr);
    } else {
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->bod, *n.ocekavany);
    }
  }
  for (const tDotazIntervalu& d : p.dotazy) {
    SCOPED_TRACE("Interval(" + std::to_string(d.a) + ", " + std::to_string(d.b) + ")");
    auto r = strom.Interval(d.a, d.b);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Body(*r), d.ocekavane);
  }
  // Queries move only the cursor: the shape is as it was.
  EXPECT_TRUE(kontrola::KontrolujStrom(strom));
}

std::vector<tPripadTvaru> PripadyTvaru() {
  std::vector<tPripadTvaru> v;
  v.push_back({"Prazdny", {}, "", {{0, std::nullopt}, {nejmene, std::nullopt}}, {{0, 10, {}}}});
  v.push_back({"JedenBod",
               {{4, 7}},
               "[(4,7)]",
               {{7, tBod{4, 7}}, {nejmene, tBod{4, 7}}, {8, std::nullopt}},
               {{7, 7, {{4, 7}}}, {8, 9, {}}, {0, 6, {}}, {nejmene, nejvic, {{4, 7}}}}});
  v.push_back({"TriBody",
               {{0, 1}, {0, 3}, {0, 5}},
               "<[(0,1) (0,3)] 3 [(0,5)]>",
               {{2, tBod{0, 3}}, {4, tBod{0, 5}}, {6, std::nullopt}, {1, tBod{0, 1}}},
               {{2, 5, {{0, 3}, {0, 5}}}, {5, 2, {}}, {4, 4, {}}, {6, nejvic, {}}}});
  // Two points share y = 2: one leaf holds both values, and its first run starts at (1, 2).
  v.push_back({"BehStejnehoY",
               {{9, 2}, {1, 2}, {5, 4}},
               "[(1,2) (5,4)]",
               {{2, tBod{1, 2}}, {3, tBod{5, 4}}, {5, tBod{5, 4}}}, // past the end: y < a
               {{2, 2, {{1, 2}, {9, 2}}}, {3, 4, {{5, 4}}}, {5, 3, {}}, {5, 9, {}}}});
  v.push_back({"PetHodnot",
               {{0, 3}, {0, 1}, {0, 5}, {0, 2}, {0, 4}},
               "<<[(0,1) (0,2)] 2 [(0,3) (0,4)]> 4 [(0,5)]>",
               {{3, tBod{0, 3}}, {5, tBod{0, 5}}},
               {{0, 0, {}},
                {1, 1, {{0, 1}}},
                {2, 2, {{0, 2}}},
                {3, 3, {{0, 3}}},
                {4, 4, {{0, 4}}},
                {5, 5, {{0, 5}}},
                {6, 6, {}},
                {2, 4, {{0, 2}, {0, 3}, {0, 4}}}}});
  // Repeated points are reported as often as they occur, however the sort placed them.
  v.push_back({"OpakovaneBody",
               {{3, 1}, {0, 2}, {1, 1}, {0, 2}, {2, 1}, {0, 2}},
               "[(1,1) (0,2)]",
               {{2, tBod{0, 2}}},
               {{1, 2, {{1, 1}, {2, 1}, {3, 1}, {0, 2}, {0, 2}, {0, 2}}},
                {2, 2, {{0, 2}, {0, 2}, {0, 2}}}}});
  // The sentinels hold (INT32_MAX, INT32_MAX); a point with that y must not let the walk past
  // the last element.
  v.push_back({"KrajeRozsahu",
               {{nejvic, nejvic}, {0, nejmene}, {nejvic, nejvic}, {nejmene, nejvic}},
               "[(0,-2147483648) (-2147483648,2147483647)]",
               {{nejvic, tBod{nejmene, nejvic}}, {nejmene, tBod{0, nejmene}}},
               {{nejvic, nejvic, {{nejmene, nejvic}, {nejvic, nejvic}, {nejvic, nejvic}}},
                {nejmene, nejmene, {{0, nejmene}}},
                {nejmene + 1, nejvic - 1, {}},
                {nejvic, nejmene, {}}}});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Strom, TvarStromu, ::testing::ValuesIn(PripadyTvaru()),
                         [](const auto& info) { return std::string(info.param.nazev); });

TEST(Strom, StavbaSeradiSeznamNaMiste) {
  tSeznam s;
  Napln(s, {{5, 1}, {3, 9}, {3, 2}, {7, 2}});
  std::vector<tPrvek*> pred;
  ASSERT_TRUE(kontrola::KontrolujSeznam(s, pred));
  tStrom strom(s);
  EXPECT_EQ(Body(s), (std::vector<tBod>{{5, 1}, {3, 2}, {7, 2}, {3, 9}}));
  std::vector<tPrvek*> po;
  ASSERT_TRUE(kontrola::KontrolujSeznam(s, po));
  std::sort(pred.begin(), pred.end());
  std::sort(po.begin(), po.end());
  EXPECT_EQ(po, pred); // the same element objects, only re-linked
}

TEST(Strom, VlastniSeznamPostaviAUvolniSeStromem) {
  auto s = std::make_unique<tSeznam>();
  Napln(*s, {{2, 3}, {1, 3}, {0, 1}});
  const tSeznam* adresa = s.get();
  tStrom strom(std::move(s));
  EXPECT_EQ(&strom.DejSeznam(), adresa);
  EXPECT_TRUE(kontrola::KontrolujStrom(strom));
  EXPECT_EQ(Body(*strom.Interval(2, 3)), (std::vector<tBod>{{1, 3}, {2, 3}}));
  // The leak checker of the sanitizer build sees whether the list goes with the tree.
}

TEST(Strom, VlastniPrazdnySeznam) {
  tStrom strom(std::make_unique<tSeznam>());
  EXPECT_EQ(strom.DejKoren(), nullptr);
  EXPECT_TRUE(strom.Interval(nejmene, nejvic)->JePrazdny());
}

TEST(Strom, BezSeznamuOdmitne) {
  EXPECT_THROW(tStrom(std::unique_ptr<tSeznam>{}), std::invalid_argument);
  EXPECT_THROW(tStrom(std::unique_ptr<tSeznam>{}, tStrom::tSerazeny{}), std::invalid_argument);
}

// A list said to be sorted that is not: the order breaks inside a run, at the step from one run
// to the next, or at the very end. The build refuses it (and releases what it made).
TEST(Strom, NeserazenySeznamOdmitne) {
  const std::vector<std::vector<tBod>> pripady = {
      {{0, 2}, {0, 1}},
      {{1, 1}, {0, 1}},
      {{0, 1}, {0, 1}, {0, 3}, {0, 2}, {0, 4}},
      {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {5, 5}, {4, 5}},
      {{0, 1}, {0, 2}, {0, 3}, {0, nejmene}}};
  for (const auto& body : pripady) {
    auto s = std::make_unique<tSeznam>();
    Napln(*s, body);
    EXPECT_THROW(tStrom(std::move(s), tStrom::tSerazeny{}), std::invalid_argument)
        << ::testing::PrintToString(body.size());
  }
}

// The oracle: the points of the list sorted by (y, x) and filtered by a linear scan.
std::vector<tBod> Hrubou(const std::vector<tBod>& serazene, std::int32_t a, std::int32_t b) {
  std::vector<tBod> v;
  for (tBod p : serazene)
    if (a <= p.y && p.y <= b) v.push_back(p);
  return v;
}

enum class tRozdeleni { Male, Kraje, Siroke };

struct tGenerator {
  std::mt19937 nahoda;
  tRozdeleni rozdeleni;

  std::int32_t Hodnota() {
    switch (rozdeleni) {
    case tRozdeleni::Male: // few distinct values: long runs, many repeated points
      return std::uniform_int_distribution<std::int32_t>(-3, 3)(nahoda);
    case tRozdeleni::Kraje: { // both ends of the range, the sentinels' value included
      static constexpr std::int32_t kraje[] = {nejmene, nejmene + 1, nejmene + 2, -1,    0,
                                               1,       nejvic - 2,  nejvic - 1,  nejvic};
      return kraje[std::uniform_int_distribution<int>(0, 8)(nahoda)];
    }
    case tRozdeleni::Siroke:
      break;
    }
    return std::uniform_int_distribution<std::int32_t>(nejmene, nejvic)(nahoda);
  }

  // A query bound: an extreme, a stored y or its neighbour, or anything.
  std::int32_t Mez(const std::vector<tBod>& body) {
    const int druh = std::uniform_int_distribution<int>(0, 5)(nahoda);
    if (druh == 0) return std::uniform_int_distribution<int>(0, 1)(nahoda) ? nejmene : nejvic;
    if (druh <= 3 && !body.empty()) {
      const std::int64_t y =
          body[std::uniform_int_distribution<std::size_t>(0, body.size() - 1)(nahoda)].y;
      const std::int64_t posun = std::uniform_int_distribution<int>(-1, 1)(nahoda);
      return static_cast<std::int32_t>(std::clamp<std::int64_t>(y + posun, nejmene, nejvic));
    }
    return Hodnota();
  }
};

void PrintTo(tRozdeleni r, std::ostream* os) {
  *os << static_cast<int>(r);
}

class StromProtiOrakulu : public ::testing::TestWithParam<tRozdeleni> {};

TEST_P(StromProtiOrakulu, IntervalJakoHrubaSila) {
  std::vector<int> velikosti = {0, 1, 2, 3, 4, 5, 7, 8, 9};
  for (int n = 16; n <= 4096; n *= 2) {
    velikosti.push_back(n - 1);
    velikosti.push_back(n + 1);
  }
  for (int n : velikosti) {
    for (unsigned opakovani = 0; opakovani < 2; ++opakovani) {
      const unsigned seminko =
          static_cast<unsigned>(GetParam()) * 1000003u + static_cast<unsigned>(n) * 7u + opakovani;
      SCOPED_TRACE("seminko " + std::to_string(seminko) + ", bodu " + std::to_string(n));
      tGenerator g{std::mt19937(seminko), GetParam()};

      std::vector<tBod> body;
      for (int i = 0; i < n; ++i) body.push_back({g.Hodnota(), g.Hodnota()});
      tSeznam s;
      Napln(s, body);
      tStrom strom(s);
      ASSERT_TRUE(kontrola::KontrolujStrom(strom));

      std::vector<tBod> serazene = body;
      std::sort(serazene.begin(), serazene.end(),
                [](tBod a, tBod b) { return Porovnej(a, b, true) < 0; });
      ASSERT_EQ(Body(s), serazene);

      // Built over a list that is sorted already: the same tree, without the sort.
      auto kopie = std::make_unique<tSeznam>();
      Napln(*kopie, serazene);
      // The cursor away from the end first (filling the list leaves it there anyway): the build
      // leaves it on the last element, as the sort does for a list it sorts.
      if (!kopie->JePrazdny()) kopie->Prvni();
      tStrom bezRazeni(std::move(kopie), tStrom::tSerazeny{});
      if (!serazene.empty()) { // checked first: the checks below walk the list with the cursor
        tBod kurzor{};
        bezRazeni.DejSeznam().AktualniBod(kurzor);
        ASSERT_EQ(kurzor, serazene.back()) << "the cursor after a build from a sorted list";
        ASSERT_TRUE(bezRazeni.DejSeznam().JeKonec());
      }
      ASSERT_TRUE(kontrola::KontrolujStrom(bezRazeni));
      ASSERT_EQ(Tvar(bezRazeni.DejKoren()), Tvar(strom.DejKoren()));

      std::vector<std::pair<std::int32_t, std::int32_t>> dotazy = {
          {nejmene, nejvic}, {nejmene, nejmene}, {nejvic, nejvic}, {nejvic, nejmene}};
      const int nahodnych = n <= 257 ? 200 : 50;
      for (int i = 0; i < nahodnych; ++i) {
        const std::int32_t a = g.Mez(body);
        const std::int32_t b = i % 5 == 0 ? a : g.Mez(body); // some degenerate a == b
        dotazy.emplace_back(a, b);
      }
      for (auto [a, b] : dotazy) {
        auto r = strom.Interval(a, b);
        std::vector<tPrvek*> prvky;
        ASSERT_TRUE(kontrola::KontrolujSeznam(*r, prvky));
        ASSERT_EQ(Body(*r), Hrubou(serazene, a, b)) << "Interval(" << a << ", " << b << ")";
        tSeznam pripojene;
        pripojene.Pridej({7, 7});
        bezRazeni.PridejInterval(a, b, pripojene);
        std::vector<tBod> ocekavane{{7, 7}};
        for (tBod p : Body(*r)) ocekavane.push_back(p);
        ASSERT_EQ(Body(pripojene), ocekavane);

        // Najdi: the first element of the first run with y >= a, when there is one.
        const tPrvek* e = strom.Najdi(a);
        auto prvni =
            std::find_if(serazene.begin(), serazene.end(), [a = a](tBod p) { return p.y >= a; });
        if (prvni == serazene.end()) {
          ASSERT_TRUE(e == nullptr || e->bod.y < a) << "Najdi(" << a << ")";
        } else {
          ASSERT_NE(e, nullptr) << "Najdi(" << a << ")";
          ASSERT_EQ(e->bod, *prvni) << "Najdi(" << a << ")";
          // Only the head sentinel has no predecessor.
          ASSERT_TRUE(e->predchozi->predchozi == nullptr || e->predchozi->bod.y != e->bod.y)
              << "Najdi(" << a << ") není na začátku běhu";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Strom, StromProtiOrakulu,
                         ::testing::Values(tRozdeleni::Male, tRozdeleni::Kraje, tRozdeleni::Siroke),
                         [](const auto& info) {
                           switch (info.param) {
                           case tRozdeleni::Male:
                             return std::string("MaleHodnoty");
                           case tRozdeleni::Kraje:
                             return std::string("KrajeRozsahu");
                           case tRozdeleni::Siroke:
                             return std::string("CelyRozsah");
                           }
                           return std::string();
                         });

// Many trees reporting together append what each would append alone, tree after tree: also
// across the batches the descents are made in, with empty trees and trees of one point among
// them, and with the same tree asked twice.
TEST(StromyNajednou, JakoKazdyZvlast) {
  tGenerator g{std::mt19937(4242), tRozdeleni::Kraje};
  std::vector<std::unique_ptr<tSeznam>> seznamy;
  std::vector<std::unique_ptr<tStrom>> stromy;
  for (int i = 0; i < 150; ++i) {
    const int n = i % 7 == 0   ? 0
                  : i % 5 == 0 ? 1
                               : std::uniform_int_distribution<int>(2, 300)(g.nahoda);
    std::vector<tBod> body;
    for (int j = 0; j < n; ++j) body.push_back({g.Hodnota(), g.Hodnota()});
    seznamy.push_back(std::make_unique<tSeznam>());
    Napln(*seznamy.back(), body);
    stromy.push_back(std::make_unique<tStrom>(*seznamy.back()));
  }
  std::vector<tBod> vse;
  for (const auto& s : seznamy)
    for (tBod p : Body(*s)) vse.push_back(p);

  for (int dotaz = 0; dotaz < 100; ++dotaz) {
    const std::int32_t a = g.Mez(vse);
    const std::int32_t b = dotaz % 4 == 0 ? a : g.Mez(vse);
    std::vector<tStrom*> vybrane;
    const auto kolik = std::uniform_int_distribution<std::size_t>(0, 140)(g.nahoda);
    for (std::size_t i = 0; i < kolik; ++i)
      vybrane.push_back(
          stromy[std::uniform_int_distribution<std::size_t>(0, stromy.size() - 1)(g.nahoda)].get());

    std::vector<tBod> ocekavane{{7, 7}};
    for (tStrom* s : vybrane)
      for (tBod p : Body(*s->Interval(a, b))) ocekavane.push_back(p);
    tSeznam cil;
    cil.Pridej({7, 7});
    tStrom::PridejIntervaly(vybrane.data(), vybrane.size(), a, b, cil);
    std::vector<tPrvek*> prvky;
    ASSERT_TRUE(kontrola::KontrolujSeznam(cil, prvky));
    ASSERT_EQ(Body(cil), ocekavane) << "[" << a << ", " << b << "], stromu " << vybrane.size();
  }
}

// The search a round at a time (by the sampled keys from 9 leaves on, by the nodes below) finds
// what Najdi finds: for trees on both sides of every sampling step, each y present, the values
// between and around them, and both ends of the range; the same run twice per y (repeated
// points).
TEST(HledaniY, JakoNajdi) {
  std::mt19937 nahoda(8080);
  SCOPED_TRACE("seed 8080");
  for (const std::int32_t ruznych : {1, 2, 3, 15, 16, 17, 18, 19, 33, 255, 256, 257, 258, 2049, 4500,
                                     40'000}) {
    SCOPED_TRACE(std::to_string(ruznych) + " distinct y");
    std::vector<std::int32_t> y(static_cast<std::size_t>(ruznych));
    std::uniform_int_distribution<std::int32_t> krok(1, 5);
    std::int32_t v = std::numeric_limits<std::int32_t>::min() + 3;
    for (std::int32_t& h : y) h = v += krok(nahoda);
    if (ruznych > 3) y.back() = std::numeric_limits<std::int32_t>::max();
    tSeznam seznam;
    for (const std::int32_t h : y) {
      seznam.Pridej({1, h});
      if (h % 3 == 0) seznam.Pridej({2, h});
    }
    tStrom strom(seznam);
    EXPECT_EQ(strom.DejKoren()->MaVzorky(), (ruznych + 1) / 2 > tStrom::listuBezVzorku);
    auto over = [&](std::int32_t a) {
      tStrom::tHledaniY h;
      h.Zacni(strom.DejKoren());
      int kol = 0;
      while (h.Krok(a)) ASSERT_LT(++kol, 64) << "a search that does not end";
      EXPECT_EQ(h.Nalezeny(a), strom.Najdi(a)) << "y >= " << a;
    };
    over(std::numeric_limits<std::int32_t>::min());
    for (const std::int32_t h : y) {
      over(h);
      if (h > std::numeric_limits<std::int32_t>::min()) over(h - 1);
      if (h < std::numeric_limits<std::int32_t>::max()) over(h + 1);
    }
  }
}

// A node's mark lives in the lowest bit of its child's handle: setting a child, to any distance
// either way or to none, keeps the mark, and setting the mark keeps the child, in both orders.
TEST(Potomek, ZnackaAPotomekSiNevadi) {
  struct alignas(4) tBlok {
    tPotomek<tBlok, 1> h;
    std::int32_t nic = 0;
  };
  std::vector<tBlok> bloky(4096);
  tBlok& stred = bloky[2048];
  for (const std::ptrdiff_t kam : {-2048, -1, 1, 2047}) {
    for (const bool znacka : {false, true}) {
      SCOPED_TRACE(std::to_string(kam) + (znacka ? ", marked" : ", unmarked"));
      tBlok* cil = &stred + kam;
      stred.h = nullptr;
      stred.h.NastavZnacku(znacka);
      stred.h = cil;
      EXPECT_EQ(stred.h.get(), cil);
      EXPECT_EQ(stred.h.Znacka(), znacka);
      stred.h.NastavZnacku(!znacka);
      EXPECT_EQ(stred.h.get(), cil);
      stred.h = nullptr;
      EXPECT_EQ(stred.h.get(), nullptr);
      EXPECT_FALSE(stred.h);
      EXPECT_EQ(stred.h.Znacka(), !znacka);
    }
  }
}

} // namespace
