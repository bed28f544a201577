#include "body.h"
#include "kontrolaStromu.h"
#include "orakulum.h"
#include "u2Strom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();

using testy::HrubouSilou;
using testy::NovySeznam;
using testy::SeradXY;

// The points of a list in order, after checking its links both ways and its walks.
std::vector<tBod> Body(tSeznam& s) {
  std::vector<tPrvek*> prvky;
  EXPECT_TRUE(kontrola::KontrolujSeznam(s, prvky));
  return testy::Body(s);
}

// The primary tree written out: a leaf as its x, an inner node as [klic: left right], a
// single-child node as [klic: left].
void Vypis(const t2Uzel* n, std::ostream& os) {
  if (n == nullptr) {
    os << '-';
  } else if (n->JeList()) {
    os << n->klic;
  } else {
    os << '[' << n->klic << ": ";
    Vypis(n->levy.get(), os);
    if (n->pravy) {
      os << ' ';
      Vypis(n->pravy.get(), os);
    }
    os << ']';
  }
}

std::string Tvar(const t2Uzel* n) {
  std::ostringstream os;
  Vypis(n, os);
  return os.str();
}

// The height the level-by-level build must give over `listu` leaves: the first level is always
// built, then every level halves the count, rounding up.
int OcekavanaVyska(std::int64_t listu) {
  int vyska = 1;
  for (std::int64_t n = (listu + 1) / 2; n > 1; n = (n + 1) / 2) ++vyska;
  return vyska;
}

int Vyska(const t2Uzel* n) {
  if (n == nullptr || n->JeList()) return 0;
  return 1 + std::max(Vyska(n->levy.get()), Vyska(n->pravy.get()));
}

// Checks the node and everything below it; returns the points below it, sorted by (x, y), and
// appends its leaves' keys in order.
//
// For every node: its secondary tree is sound, its list holds exactly the points below the node,
// and the tree reports all of them for an unbounded y-range.
// For inner nodes: `klic` is the largest x on the left, everything on the right is larger, and a
// single-child node sits right above its leaf.
std::vector<tBod> OverUzel(const t2Uzel* n, std::vector<std::int32_t>& listy, int hloubka,
                           int& nejhlubsiList) {
  if (n == nullptr) {
    ADD_FAILURE() << "a missing child";
    return {};
  }
  if (!n->strom) {
    ADD_FAILURE() << "node " << n->klic << " has no secondary tree";
    return {};
  }
  tStrom& strom = *n->strom;
  EXPECT_EQ(n->korenY, strom.DejKoren()) << "node " << n->klic << " keeps another tree's root";
  // Its own shape: the list linked and sorted by (y, x), every leaf at the first element of a run
  // (a tree whose list was sorted again behind its back fails here).
  EXPECT_TRUE(kontrola::KontrolujStrom(strom)) << "node " << n->klic;
  const std::vector<tBod> body = Body(strom.DejSeznam());
  EXPECT_EQ(Body(*strom.Interval(MIN, MAX)), body) << "node " << n->klic;

  std::vector<tBod> pod;
  if (n->JeList()) {
    EXPECT_EQ(n->levy, nullptr);
    EXPECT_EQ(n->pravy, nullptr);
    EXPECT_FALSE(body.empty()) << "leaf " << n->klic;
    for (tBod b : body) EXPECT_EQ(b.x, n->klic) << "leaf " << n->klic;
    listy.push_back(n->klic);
    nejhlubsiList = std::max(nejhlubsiList, hloubka);
    pod = body;
  } else {
    pod = OverUzel(n->levy.get(), listy, hloubka + 1, nejhlubsiList);
    if (!pod.empty()) {
      EXPECT_EQ(n->klic, pod.back().x) << "klic is not the largest x on the left";
    }
    if (n->pravy == nullptr) {
      EXPECT_TRUE(n->levy && n->levy->JeList()) << "single-child node " << n->klic;
    } else {
      const std::vector<tBod> vpravo = OverUzel(n->pravy.get(), listy, hloubka + 1, nejhlubsiList);
      if (!vpravo.empty()) {
        EXPECT_GT(vpravo.front().x, n->klic) << "node " << n->klic;
      }
      pod.insert(pod.end(), vpravo.begin(), vpravo.end());
    }
  }
  pod = SeradXY(pod);
  EXPECT_EQ(SeradXY(body), pod) << "node " << n->klic << " does not hold the points below it";
  return pod;
}

// The whole shape against the points the tree was built from.
void OverStrom(const t2Strom& strom, const std::vector<tBod>& body) {
  const t2Uzel* koren = strom.DejKoren();
  if (body.empty()) {
    EXPECT_EQ(koren, nullptr);
    return;
  }
  ASSERT_NE(koren, nullptr);
  EXPECT_FALSE(koren->JeList()) << "the root must be an inner node";
  std::vector<std::int32_t> listy;
  int nejhlubsi = 0;
  EXPECT_EQ(OverUzel(koren, listy, 0, nejhlubsi), SeradXY(body));

  std::vector<std::int32_t> x;
  for (tBod b : SeradXY(body))
    if (x.empty() || x.back() != b.x) x.push_back(b.x);
  EXPECT_EQ(listy, x) << "one leaf per distinct x, in ascending order";
  EXPECT_EQ(nejhlubsi, OcekavanaVyska(static_cast<std::int64_t>(x.size())));
}

// A node as the tables write it: a leaf as its x, an inner node as [klic].
std::string Jmeno(const t2Uzel& n) {
  std::string s = std::to_string(n.klic);
  return n.JeList() ? s : '[' + s + ']';
}

struct Prispevek {
  const t2Uzel* uzel;
  std::int32_t odX, doX;
  std::int64_t pocet;
};

// Everything an observer is told, as it is told: the nodes, and all calls written out in order.
class Zaznam : public t2Pozorovatel {
public:
  void Sestup(const t2Uzel& u) override { Pripis(sestup, 'S', u); }
  void LevaCesta(const t2Uzel& u) override { Pripis(vlevo, 'L', u); }
  void PravaCesta(const t2Uzel& u) override { Pripis(vpravo, 'P', u); }
  void Prispevek(const t2Uzel& u, std::int32_t odX, std::int32_t doX, std::int64_t pocet) override {
    prispevky.push_back({&u, odX, doX, pocet});
    Pripis(nic, 'C', u);
    std::ostringstream os;
    os << '(' << odX << ".." << doX << ")=" << pocet;
    text += os.str();
  }

  std::vector<const t2Uzel*> sestup, vlevo, vpravo, nic;
  std::vector<::Prispevek> prispevky;
  std::string text;

private:
  void Pripis(std::vector<const t2Uzel*>& kam, char druh, const t2Uzel& u) {
    kam.push_back(&u);
    if (!text.empty()) text += ' ';
    text += druh;
    text += Jmeno(u);
  }
};

// Where the cursor of every secondary list stands (on its last element or not, and its point),
// node by node in a fixed order: what a query may or may not move.
void Kurzory(const t2Uzel* n, std::vector<std::pair<bool, tBod>>& kam) {
  if (n == nullptr) return;
  const tSeznam& s = n->strom->DejSeznam();
  tBod b{};
  s.AktualniBod(b);
  kam.emplace_back(s.JeKonec(), b);
  Kurzory(n->levy.get(), kam);
  Kurzory(n->pravy.get(), kam);
}

std::vector<std::pair<bool, tBod>> Kurzory(const t2Strom& strom) {
  std::vector<std::pair<bool, tBod>> v;
  Kurzory(strom.DejKoren(), v);
  return v;
}

// ---------------------------------------------------------------------------------------------
// Shapes

struct TvarPripad {
  const char* nazev;
  std::vector<tBod> body;
  const char* tvar;
};

void PrintTo(const TvarPripad& p, std::ostream* os) {
  *os << p.nazev;
}

class Tvary : public ::testing::TestWithParam<TvarPripad> {};

TEST_P(Tvary, StavbaDavaTvarASeradiVstup) {
  const TvarPripad& p = GetParam();
  auto vstup = NovySeznam(p.body);
  t2Strom strom(*vstup);
  EXPECT_EQ(Tvar(strom.DejKoren()), p.tvar);
  EXPECT_EQ(Body(*vstup), SeradXY(p.body)) << "the input ends sorted by (x, y)";
  OverStrom(strom, p.body);
}

INSTANTIATE_TEST_SUITE_P(
    , Tvary,
    ::testing::Values(
        TvarPripad{"JedenBod", {{5, 5}}, "[5: 5]"},
        TvarPripad{"DvaStejne", {{7, 1}, {7, 1}}, "[7: 7]"},
        TvarPripad{"DveX", {{2, 1}, {1, 1}}, "[1: 1 2]"},
        TvarPripad{"TriX", {{3, 0}, {1, 0}, {2, 0}}, "[2: [1: 1 2] [3: 3]]"},
        TvarPripad{"CtyriX", {{4, 0}, {3, 0}, {2, 0}, {1, 0}}, "[2: [1: 1 2] [3: 3 4]]"},
        // The single-child node of level 1 goes up a level unchanged.
        TvarPripad{
            "PetX", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, "[4: [2: [1: 1 2] [3: 3 4]] [5: 5]]"},
        TvarPripad{"SestX",
                   {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}},
                   "[4: [2: [1: 1 2] [3: 3 4]] [5: 5 6]]"},
        TvarPripad{"PetBodu", {{3, 7}, {1, 2}, {3, 1}, {2, 9}, {1, 5}}, "[2: [1: 1 2] [3: 3]]"},
        // Repeated points in the odd leaf: its tree and the single-child node's tree must each
        // keep to their own list.
        TvarPripad{"OpakovaneVLicheListu",
                   {{3, 3}, {1, 1}, {3, 3}, {2, 2}, {3, 0}, {3, 3}, {3, 0}},
                   "[2: [1: 1 2] [3: 3]]"},
        TvarPripad{"Krajni",
                   {{MAX, MIN}, {MIN, MAX}, {0, 0}, {MIN, MIN}, {MAX, MAX}},
                   "[0: [-2147483648: -2147483648 0] [2147483647: 2147483647]]"}),
    [](const auto& info) { return std::string(info.param.nazev); });

TEST(Stavba, PetBoduListyAKoren) {
  auto vstup = NovySeznam({{3, 7}, {1, 2}, {3, 1}, {2, 9}, {1, 5}});
  t2Strom strom(*vstup);
  const t2Uzel* koren = strom.DejKoren();
  ASSERT_NE(koren, nullptr);
  const t2Uzel* list1 = koren->levy->levy.get();
  ASSERT_TRUE(list1->JeList());
  EXPECT_EQ(Body(list1->strom->DejSeznam()), (std::vector<tBod>{{1, 2}, {1, 5}}));
  EXPECT_EQ(Body(koren->strom->DejSeznam()),
            (std::vector<tBod>{{3, 1}, {1, 2}, {1, 5}, {3, 7}, {2, 9}}));
}

TEST(PrazdnyStrom, NemaKorenANicNenajde) {
  tSeznam vstup;
  t2Strom strom(vstup);
  EXPECT_EQ(strom.DejKoren(), nullptr);
  EXPECT_EQ(strom.NajdiRozdeleni(MIN, MAX), nullptr);
  for (auto [x1, x2, y1, y2] : std::vector<std::array<std::int32_t, 4>>{
           {MIN, MAX, MIN, MAX}, {0, 0, 0, 0}, {5, 1, 0, 10}, {0, 10, 5, 1}}) {
    auto r = strom.Hledej(x1, x2, y1, y2);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->JePrazdny());
  }
}

// ---------------------------------------------------------------------------------------------
// Queries with their exact result order: the left walk's contributions from the top down and its
// leaf, then the right walk's from the top down and its leaf, each in (y, x) order.

struct DotazPripad {
  const char* nazev;
  std::vector<tBod> body;
  std::int32_t x1, x2, y1, y2;
  std::vector<tBod> vysledek;
};

void PrintTo(const DotazPripad& p, std::ostream* os) {
  *os << p.nazev;
}

class Dotazy : public ::testing::TestWithParam<DotazPripad> {};

TEST_P(Dotazy, VracejiBodyVPoradiNalezeni) {
  const DotazPripad& p = GetParam();
  auto vstup = NovySeznam(p.body);
  t2Strom strom(*vstup);
  vstup.reset(); // the tree must not need its input any more
  // The vector form first: after the build every cursor stands on its list's last element, and
  // the vector form moves none of them.
  const auto poStavbe = Kurzory(strom);
  for (const auto& [naKonci, bod] : poStavbe) EXPECT_TRUE(naKonci);
  std::vector<tBod> v;
  std::as_const(strom).Hledej(p.x1, p.x2, p.y1, p.y2, v);
  EXPECT_EQ(v, p.vysledek);
  EXPECT_EQ(Kurzory(strom), poStavbe) << "the vector form moved a cursor";

  EXPECT_EQ(Body(*strom.Hledej(p.x1, p.x2, p.y1, p.y2)), p.vysledek);
  // Asking again gives the same: a query changes nothing but the secondary lists' cursors.
  EXPECT_EQ(Body(*strom.Hledej(p.x1, p.x2, p.y1, p.y2)), p.vysledek);
}

const std::vector<tBod> tri{{1, 0}, {2, 0}, {3, 0}};
const std::vector<tBod> pet{{3, 7}, {1, 2}, {3, 1}, {2, 9}, {1, 5}};
const std::vector<tBod> jeden{{5, 5}};

INSTANTIATE_TEST_SUITE_P(
    , Dotazy,
    ::testing::Values(
        DotazPripad{"Tri_X2az3", tri, 2, 3, 0, 0, {{2, 0}, {3, 0}}},
        DotazPripad{"Tri_Vse", tri, 0, 10, 0, 0, {{2, 0}, {1, 0}, {3, 0}}},
        DotazPripad{"Tri_VpravoOdVseho", tri, 5, 9, 0, 0, {}},
        DotazPripad{"Tri_VlevoOdVseho", tri, -5, 0, 0, 0, {}},
        DotazPripad{"Tri_ListJakoRozdeleni", tri, 2, 2, 0, 0, {{2, 0}}},
        DotazPripad{"Tri_JinaY", tri, 0, 10, 1, 5, {}},
        DotazPripad{"Pet_Vyrez", pet, 1, 3, 2, 7, {{1, 2}, {1, 5}, {3, 7}}},
        DotazPripad{"Pet_Vse", pet, 0, 100, 0, 100, {{2, 9}, {1, 2}, {1, 5}, {3, 1}, {3, 7}}},
        DotazPripad{"Pet_Sloupec1", pet, 1, 1, 3, 6, {{1, 5}}},
        DotazPripad{"Pet_Sloupec3", pet, 3, 3, 0, 5, {{3, 1}}},
        DotazPripad{"Pet_ObracenaY", pet, 0, 100, 7, 2, {}},
        DotazPripad{"Pet_ObracenaX", pet, 3, 1, 0, 100, {}},
        DotazPripad{"Jeden_Okoli", jeden, 3, 7, 0, 9, {{5, 5}}},
        DotazPripad{"Jeden_Presne", jeden, 5, 5, 5, 5, {{5, 5}}},
        DotazPripad{"Jeden_Vpravo", jeden, 6, 9, 0, 9, {}},
        DotazPripad{"Jeden_Vlevo", jeden, 0, 4, 0, 9, {}},
        DotazPripad{"Jeden_Nad", jeden, 0, 9, 6, 9, {}},
        // Repeated points are reported as often as they occur, also from the odd leaf.
        DotazPripad{"Opakovane",
                    {{3, 3}, {1, 1}, {3, 3}, {2, 2}, {3, 0}, {3, 3}, {2, 2}},
                    0,
                    10,
                    0,
                    10,
                    {{2, 2}, {2, 2}, {1, 1}, {3, 0}, {3, 3}, {3, 3}, {3, 3}}},
        DotazPripad{"Krajni_Vse",
                    {{MAX, MIN}, {MIN, MAX}, {0, 0}, {MIN, MIN}, {MAX, MAX}},
                    MIN,
                    MAX,
                    MIN,
                    MAX,
                    {{0, 0}, {MIN, MIN}, {MIN, MAX}, {MAX, MIN}, {MAX, MAX}}},
        DotazPripad{"Krajni_Rohy",
                    {{MAX, MIN}, {MIN, MAX}, {0, 0}, {MIN, MIN}, {MAX, MAX}},
                    MAX,
                    MAX,
                    MAX,
                    MAX,
                    {{MAX, MAX}}},
        // Over x = 1 ... 8, y = 9 - x, a query from 1 to 6: the right walk meets the node over
        // 5 to 8 with klic 6 = x2, goes left and reports the leaf 5 and then the leaf 6.
        DotazPripad{"OsmX_1az6",
                    {{1, 8}, {2, 7}, {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {8, 1}},
                    1,
                    6,
                    MIN,
                    MAX,
                    {{4, 5}, {3, 6}, {2, 7}, {1, 8}, {5, 4}, {6, 3}}},
        // The same points, x from 1 to 4: x2 equals the root's klic 4, so both bounds lie left
        // of it and the split is the node over 1 to 4 (klic 2), whose left walk reports the leaf
        // 2 before the leaf 1. A split test that took x2 = klic for the right side would split
        // at the root and give the points in another order.
        DotazPripad{"OsmX_1az4",
                    {{1, 8}, {2, 7}, {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {8, 1}},
                    1,
                    4,
                    MIN,
                    MAX,
                    {{2, 7}, {1, 8}, {3, 6}, {4, 5}}},
        DotazPripad{"OsmX_5az8",
                    {{1, 8}, {2, 7}, {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {8, 1}},
                    5,
                    8,
                    MIN,
                    MAX,
                    {{6, 3}, {5, 4}, {7, 2}, {8, 1}}},
        // Over x = 1 ... 5 (see the shape above) a query from 2 to 5 splits at the root: the left
        // walk reports the node over 3 and 4, then the leaf 2; the right walk reaches the leaf 5
        // through the promoted single-child node.
        DotazPripad{"PetX_2az5",
                    {{5, 1}, {4, 2}, {3, 3}, {2, 4}, {1, 5}},
                    2,
                    5,
                    MIN,
                    MAX,
                    {{4, 2}, {3, 3}, {2, 4}, {5, 1}}}),
    [](const auto& info) { return std::string(info.param.nazev); });

struct RozdeleniPripad {
  std::int32_t x1, x2;
  const char* tvar; // the shape of the subtree at the split node
};

TEST(Rozdeleni, KdeSeCestyRozchazeji) {
  // [4: [2: [1: 1 2] [3: 3 4]] [5: 5]]
  auto vstup = NovySeznam({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  t2Strom strom(*vstup);
  for (const RozdeleniPripad& p :
       std::vector<RozdeleniPripad>{{MIN, MAX, "[4: [2: [1: 1 2] [3: 3 4]] [5: 5]]"},
                                    {1, 4, "[2: [1: 1 2] [3: 3 4]]"},
                                    {2, 3, "[2: [1: 1 2] [3: 3 4]]"},
                                    {3, 4, "[3: 3 4]"},
                                    {3, 3, "3"},
                                    {5, 9, "[5: 5]"},
                                    {6, MAX, "5"},
                                    {MIN, 0, "1"},
                                    {MAX, MAX, "5"},
                                    {MIN, MIN, "1"}}) {
    SCOPED_TRACE(std::to_string(p.x1) + " .. " + std::to_string(p.x2));
    EXPECT_EQ(Tvar(strom.NajdiRozdeleni(p.x1, p.x2)), p.tvar);
  }
}

// ---------------------------------------------------------------------------------------------
// The observer: exactly the nodes and contributions a query visits. S a node of the descent to
// the split node, L and P the walks towards x1 and x2, C a contribution (odX..doX)=points.

struct PozorovaniPripad {
  const char* nazev;
  std::vector<tBod> body;
  std::int32_t x1, x2, y1, y2;
  const char* zaznam;
};

void PrintTo(const PozorovaniPripad& p, std::ostream* os) {
  *os << p.nazev;
}

class Pozorovani : public ::testing::TestWithParam<PozorovaniPripad> {};

TEST_P(Pozorovani, HlasiNavstiveneUzlyAPrispevky) {
  const PozorovaniPripad& p = GetParam();
  auto vstup = NovySeznam(p.body);
  const t2Strom strom(*vstup);
  Zaznam z;
  std::vector<tBod> v;
  strom.Hledej(p.x1, p.x2, p.y1, p.y2, v, z);
  EXPECT_EQ(z.text, p.zaznam);
  std::vector<tBod> bez;
  strom.Hledej(p.x1, p.x2, p.y1, p.y2, bez);
  EXPECT_EQ(v, bez) << "an observer changed the answer";
}

const std::vector<tBod> ctyri{{1, 1}, {2, 2}, {3, 3}, {4, 4}}; // [2: [1: 1 2] [3: 3 4]]
const std::vector<tBod> osm{{1, 8}, {2, 7}, {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {8, 1}};

INSTANTIATE_TEST_SUITE_P(
    , Pozorovani,
    ::testing::Values(
        PozorovaniPripad{"Ctyri_Vse", ctyri, 0, 10, MIN, MAX,
                         "S[2] L[1] L1 P[3] P4 C2(2..2)=1 C1(1..1)=1 C3(3..3)=1 C4(4..4)=1"},
        // Contributions that give nothing are told too.
        PozorovaniPripad{"Ctyri_JenY2az3", ctyri, 1, 4, 2, 3,
                         "S[2] L[1] L1 P[3] P4 C2(2..2)=1 C1(1..1)=0 C3(3..3)=1 C4(4..4)=0"},
        PozorovaniPripad{"Ctyri_2az3", ctyri, 2, 3, MIN, MAX,
                         "S[2] L[1] L2 P[3] P3 C2(2..2)=1 C3(3..3)=1"},
        PozorovaniPripad{"Ctyri_ListJakoRozdeleni", ctyri, 3, 3, MIN, MAX,
                         "S[2] S[3] S3 C3(3..3)=1"},
        // The end leaf outside the range is visited but not asked.
        PozorovaniPripad{"Ctyri_Vpravo", ctyri, 5, 9, MIN, MAX, "S[2] S[3] S4"},
        PozorovaniPripad{"Ctyri_VlevoOdX1", ctyri, 2, 9, MIN, MAX,
                         "S[2] L[1] L2 P[3] P4 C2(2..2)=1 C3(3..3)=1 C4(4..4)=1"},
        // [2: [1: 1 2] [3: 3]]: the walk towards x2 ends at the single-child node.
        PozorovaniPripad{"Pet_Vse", pet, 0, 100, 0, 100,
                         "S[2] L[1] L1 P[3] C2(2..2)=1 C1(1..1)=2 C3(3..3)=2"},
        PozorovaniPripad{"Pet_Vyrez", pet, 1, 3, 2, 7,
                         "S[2] L[1] L1 P[3] P3 C2(2..2)=0 C1(1..1)=2 C3(3..3)=1"},
        PozorovaniPripad{"Pet_Sloupec3", pet, 3, 3, 0, 5, "S[2] S[3] S3 C3(3..3)=1"},
        PozorovaniPripad{"Pet_ObracenaY", pet, 0, 100, 7, 2,
                         "S[2] L[1] L1 P[3] C2(2..2)=0 C1(1..1)=0 C3(3..3)=0"},
        PozorovaniPripad{"Jeden_Okoli", jeden, 3, 7, 0, 9, "S[5] L5 C5(5..5)=1"},
        PozorovaniPripad{"Jeden_Presne", jeden, 5, 5, 6, 9, "S[5] S5 C5(5..5)=0"},
        PozorovaniPripad{"Jeden_Vpravo", jeden, 6, 9, 0, 9, "S[5] S5"},
        // A whole inner subtree as a contribution: [3: 3 4] gives x 3 to 4.
        PozorovaniPripad{"Osm_1az6", osm, 1, 6, MIN, MAX,
                         "S[4] L[2] L[1] L1 P[6] P[5] P6 C[3](3..4)=2 C2(2..2)=1 C1(1..1)=1 "
                         "C5(5..5)=1 C6(6..6)=1"}),
    [](const auto& info) { return std::string(info.param.nazev); });

// ---------------------------------------------------------------------------------------------
// The oracle: random point sets and rectangles against a brute-force scan.

enum class Rozlozeni { MnohoX, MaloX, Duplicity, Krajni, VseStejne, Mrizka };

constexpr std::array<const char*, 6> nazvyRozlozeni{"MnohoX", "MaloX",     "Duplicity",
                                                    "Krajni", "VseStejne", "Mrizka"};

void PrintTo(Rozlozeni r, std::ostream* os) {
  *os << nazvyRozlozeni[static_cast<std::size_t>(r)];
}

struct Generator {
  std::mt19937 nahoda;

  std::int32_t Libovolne() { return std::uniform_int_distribution<std::int32_t>(MIN, MAX)(nahoda); }
  std::int32_t Mezi(std::int32_t a, std::int32_t b) {
    return std::uniform_int_distribution<std::int32_t>(a, b)(nahoda);
  }
  std::size_t Index(std::size_t velikost) {
    return std::uniform_int_distribution<std::size_t>(0, velikost - 1)(nahoda);
  }
  std::int32_t Krajni() {
    static constexpr std::array<std::int32_t, 9> hodnoty{MIN, MIN + 1, MIN + 2, -1, 0,
                                                         1,   MAX - 2, MAX - 1, MAX};
    if (Mezi(0, 3) == 0) return Libovolne();
    return hodnoty[Index(hodnoty.size())];
  }

  std::vector<tBod> Body(Rozlozeni r, int pocet) {
    std::vector<tBod> body;
    std::vector<std::int32_t> sloupce;
    for (int i = Mezi(1, 4); i > 0; --i) sloupce.push_back(Libovolne());
    std::vector<tBod> zasoba;
    for (int i = Mezi(1, 3); i > 0; --i) zasoba.push_back({Krajni(), Krajni()});
    const tBod stejny{Krajni(), Krajni()};
    for (int i = 0; i < pocet; ++i) {
      switch (r) {
      case Rozlozeni::MnohoX:
        body.push_back({Libovolne(), Libovolne()});
        break;
      case Rozlozeni::MaloX:
        body.push_back({sloupce[Index(sloupce.size())], Mezi(-5, 5)});
        break;
      case Rozlozeni::Duplicity:
        body.push_back(zasoba[Index(zasoba.size())]);
        break;
      case Rozlozeni::Krajni:
        body.push_back({Krajni(), Krajni()});
        break;
      case Rozlozeni::VseStejne:
        body.push_back(stejny);
        break;
      case Rozlozeni::Mrizka:
        body.push_back({Mezi(0, 20), Mezi(0, 20)});
        break;
      }
    }
    return body;
  }

  // A bound near the points (one of their coordinates, or one off), at or near an end of the
  // range, or anywhere.
  std::int32_t Mez(const std::vector<tBod>& body, bool x) {
    switch (Mezi(0, 3)) {
    case 0:
    case 1:
      if (!body.empty()) {
        const tBod b = body[Index(body.size())];
        const std::int64_t v = static_cast<std::int64_t>(x ? b.x : b.y) + Mezi(-1, 1);
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, MIN, MAX));
      }
      return Mezi(-25, 25);
    case 2:
      return Krajni();
    default:
      return Mezi(0, 1) ? Libovolne() : Mezi(-25, 25);
    }
  }

  std::array<std::int32_t, 4> Obdelnik(const std::vector<tBod>& body) {
    std::int32_t x1 = Mez(body, true), x2 = Mez(body, true);
    std::int32_t y1 = Mez(body, false), y2 = Mez(body, false);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    switch (Mezi(0, 9)) {
    case 0:
      return {MIN, MAX, MIN, MAX}; // everything
    case 1:
      return {x1, x1, y1, y2}; // one column
    case 2:
      return {x1, x2, y1, y1}; // one row
    case 3:
      return {x1, x1, y1, y1}; // one point
    case 4:
      return {MIN, MAX, y1, y2}; // every column
    case 5:
      return {x1, x2, y2, y1}; // inverted y
    case 6:
      return {x2, x1, y1, y2}; // inverted x
    default:
      return {x1, x2, y1, y2};
    }
  }
};

// What the observer was told against the answer `v` and the tree: the descent runs from the root
// to the split node, each walk from a child of the split node down a node a step; the
// contributions' x-ranges are those of their nodes, lie inside the query and apart, and each gave
// exactly the scan's points of its x-range in (y, x) order, together the whole answer in order.
// The list form moved the cursor of each list that gave points onto the last of them.
void OverPozorovani(const t2Strom& strom, const std::vector<tBod>& body,
                    const std::array<std::int32_t, 4>& o, const std::vector<tBod>& v,
                    const Zaznam& z) {
  const auto [x1, x2, y1, y2] = o;
  EXPECT_TRUE(z.nic.empty() || z.text.find_first_of("SLP", z.text.find('C')) == std::string::npos)
      << "a contribution told before a node of the walks: " << z.text;
  const t2Uzel* s = strom.NajdiRozdeleni(x1, x2);
  if (s == nullptr) {
    EXPECT_EQ(z.text, "");
    return;
  }
  ASSERT_FALSE(z.sestup.empty());
  EXPECT_EQ(z.sestup.front(), strom.DejKoren());
  EXPECT_EQ(z.sestup.back(), s);
  auto jePotomek = [](const t2Uzel* rodic, const t2Uzel* dite) {
    return rodic->levy.get() == dite || rodic->pravy.get() == dite;
  };
  for (std::size_t i = 1; i < z.sestup.size(); ++i)
    EXPECT_TRUE(jePotomek(z.sestup[i - 1], z.sestup[i])) << "descent step " << i;
  for (const auto* cesta : {&z.vlevo, &z.vpravo}) {
    if (cesta->empty()) continue;
    EXPECT_TRUE(jePotomek(s, cesta->front()));
    for (std::size_t i = 1; i < cesta->size(); ++i)
      EXPECT_TRUE(jePotomek((*cesta)[i - 1], (*cesta)[i])) << "walk step " << i;
  }

  std::int64_t soucet = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> rozsahy;
  for (const Prispevek& c : z.prispevky) {
    // Read with the iterators: the checking walk of Body() would move the cursor looked at below.
    const std::vector<tBod> pod = SeradXY(testy::Body(c.uzel->strom->DejSeznam()));
    ASSERT_FALSE(pod.empty());
    EXPECT_EQ(c.odX, pod.front().x);
    EXPECT_EQ(c.doX, pod.back().x);
    EXPECT_LE(x1, c.odX);
    EXPECT_LE(c.doX, x2);
    rozsahy.emplace_back(c.odX, c.doX);

    ASSERT_LE(soucet + c.pocet, static_cast<std::int64_t>(v.size()));
    std::vector<tBod> jeho = HrubouSilou(body, c.odX, c.doX, y1, y2);
    std::sort(jeho.begin(), jeho.end(), testy::PredYX);
    EXPECT_EQ(std::vector<tBod>(v.begin() + soucet, v.begin() + soucet + c.pocet), jeho)
        << "contribution x " << c.odX << " .. " << c.doX;
    soucet += c.pocet;
    if (c.pocet > 0) {
      tBod kurzor{};
      c.uzel->strom->DejSeznam().AktualniBod(kurzor);
      EXPECT_EQ(kurzor, v[static_cast<std::size_t>(soucet) - 1]) << "cursor of " << c.odX;
    }
  }
  EXPECT_EQ(soucet, static_cast<std::int64_t>(v.size()));
  std::sort(rozsahy.begin(), rozsahy.end());
  for (std::size_t i = 1; i < rozsahy.size(); ++i)
    EXPECT_LT(rozsahy[i - 1].second, rozsahy[i].first) << "x-ranges overlap";
}

// The result is the brute-force answer, in the shape the walks give it (see ChybaOdpovedi), and
// every link of it is sound.
void OverDotaz(t2Strom& strom, const std::vector<tBod>& body, int vyska,
               const std::array<std::int32_t, 4>& o) {
  const auto [x1, x2, y1, y2] = o;
  SCOPED_TRACE("x " + std::to_string(x1) + " .. " + std::to_string(x2) + ", y " +
               std::to_string(y1) + " .. " + std::to_string(y2));
  // The vector form appends behind what the vector holds and moves no cursor; observed, it gives
  // the same.
  const auto kurzory = Kurzory(strom);
  const tBod predtim{7, -7};
  std::vector<tBod> v{predtim};
  std::as_const(strom).Hledej(x1, x2, y1, y2, v);
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.front(), predtim);
  v.erase(v.begin());
  EXPECT_EQ(Kurzory(strom), kurzory) << "the vector form moved a cursor";
  Zaznam z;
  std::vector<tBod> pozorovane;
  std::as_const(strom).Hledej(x1, x2, y1, y2, pozorovane, z);
  EXPECT_EQ(pozorovane, v);

  // The list form: the same sequence.
  auto r = strom.Hledej(x1, x2, y1, y2);
  const std::vector<tBod> vysledek = Body(*r);
  ASSERT_EQ(testy::ChybaOdpovedi(body, vyska, vysledek, x1, x2, y1, y2), "");
  EXPECT_EQ(vysledek, v) << "the two forms differ";
  OverPozorovani(strom, body, o, v, z);

  // Every point of the x-range lies below the split node.
  if (x1 <= x2 && !body.empty()) {
    const t2Uzel* s = strom.NajdiRozdeleni(x1, x2);
    ASSERT_NE(s, nullptr);
    std::int64_t pod = 0;
    for (tBod b : Body(s->strom->DejSeznam())) pod += (x1 <= b.x && b.x <= x2);
    EXPECT_EQ(pod, static_cast<std::int64_t>(HrubouSilou(body, x1, x2, MIN, MAX).size()));
  }
}

class Orakulum : public ::testing::TestWithParam<Rozlozeni> {};

TEST_P(Orakulum, HledejJakoHrubaSila) {
  static constexpr std::array<int, 32> velikosti{
      0,  1,  2,   3,   4,   5,   7,   8,   9,   15,  16,   17,   31,   32,   33,   63,
      64, 65, 127, 128, 129, 255, 256, 257, 511, 513, 1023, 1025, 2047, 2049, 3071, 4097};
  for (int n : velikosti) {
    const std::uint32_t semeno =
        1000u * static_cast<std::uint32_t>(GetParam()) + static_cast<std::uint32_t>(n);
    SCOPED_TRACE("seed " + std::to_string(semeno) + ", " + std::to_string(n) + " points");
    Generator g{std::mt19937(semeno)};
    const std::vector<tBod> body = g.Body(GetParam(), n);

    auto vstup = NovySeznam(body);
    t2Strom strom(*vstup);
    ASSERT_EQ(Body(*vstup), SeradXY(body));
    vstup.reset(); // queries must not reach into the input list

    OverStrom(strom, body);
    if (HasFatalFailure() || HasNonfatalFailure()) return;

    const int vyska = Vyska(strom.DejKoren());
    const int dotazu = n > 1000 ? 60 : 200;
    for (int i = 0; i < dotazu; ++i) {
      OverDotaz(strom, body, vyska, g.Obdelnik(body));
      if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
  }
}

std::string NazevRozlozeni(const ::testing::TestParamInfo<Rozlozeni>& info) {
  return nazvyRozlozeni[static_cast<std::size_t>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(, Orakulum,
                         ::testing::Values(Rozlozeni::MnohoX, Rozlozeni::MaloX,
                                           Rozlozeni::Duplicity, Rozlozeni::Krajni,
                                           Rozlozeni::VseStejne, Rozlozeni::Mrizka),
                         NazevRozlozeni);

} // namespace
