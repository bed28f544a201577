#include "uFronta.h"
#include "uTvar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The queue refers to its nodes and owns none: the test's nodes live in an array.
struct tUzelTestu {
  int id;
};

using tFrontaTestu = tFrontaObecna<tUzelTestu>;

// Keys differ from the ids and reach both ends of the range, so a mixed-up pair shows.
std::int32_t KlicPro(int id) {
  if (id == 1) return std::numeric_limits<std::int32_t>::min();
  if (id == 2) return std::numeric_limits<std::int32_t>::max();
  return -7 * id;
}

struct tPripadFronty {
  const char* nazev;
  const char* kroky;    // "V<id>": Vloz of node <id>; "X": Vyjmi; separated by spaces
  std::size_t kapacita; // the most pairs the queue is made for
  bool mimo = false;    // its ring in the caller's room instead of on the heap
};

void PrintTo(const tPripadFronty& p, std::ostream* os) {
  *os << p.nazev << ": " << p.kroky;
}

class Fronta : public ::testing::TestWithParam<tPripadFronty> {};

// Each case runs its steps against the queue and against std::deque; a ring just large enough
// wraps round.
TEST_P(Fronta, JakoDeque) {
  std::vector<tUzelTestu> uzly(10);
  for (int i = 0; i < 10; ++i) uzly[static_cast<std::size_t>(i)].id = i;
  std::vector<tFrontaTestu::tPrvekFronty> misto(std::max<std::size_t>(GetParam().kapacita, 1));
  tFrontaTestu fronta(GetParam().kapacita, GetParam().mimo ? misto.data() : nullptr);
  std::deque<int> vzor;
  const std::string kroky = GetParam().kroky;
  std::size_t i = 0;
  while (i < kroky.size()) {
    const std::size_t konec = std::min(kroky.find(' ', i), kroky.size());
    const std::string krok = kroky.substr(i, konec - i);
    i = konec + 1;
    SCOPED_TRACE("krok " + krok);
    if (krok[0] == 'V') {
      const int id = std::stoi(krok.substr(1));
      fronta.Vloz(&uzly[static_cast<std::size_t>(id)], KlicPro(id));
      vzor.push_back(id);
    } else {
      ASSERT_FALSE(vzor.empty()) << "chybný případ";
      tUzelTestu* uzel = nullptr;
      std::int32_t klic = 0;
      fronta.Vyjmi(uzel, klic);
      ASSERT_NE(uzel, nullptr);
      EXPECT_EQ(uzel->id, vzor.front());
      EXPECT_EQ(klic, KlicPro(vzor.front()));
      vzor.pop_front();
    }
    EXPECT_EQ(fronta.JePrazdna(), vzor.empty());
    EXPECT_EQ(fronta.DejPocet(), static_cast<std::int32_t>(vzor.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fronta, Fronta,
    ::testing::Values(tPripadFronty{"Prazdna", "", 0},
                      tPripadFronty{"TriDovnitrTriVen", "V1 V2 V3 X X X", 3},
                      tPripadFronty{"JedenPrvekOpakovane", "V1 X V2 X V3 X", 1},
                      tPripadFronty{"PoVyprazdneniZnovu", "V1 V2 X X V3 V4 V5 X X X", 3},
                      // A level drained in pairs while its parents go in at the back.
                      tPripadFronty{"DokolaKruhu", "V1 V2 V3 V4 X X V5 X X V6 V7 X X X", 4},
                      tPripadFronty{"DokolaKruhuMimo", "V1 V2 V3 V4 X X V5 X X V6 V7 X X X", 4,
                                    true},
                      tPripadFronty{"Stridave", "V1 V2 X V3 X V4 V5 X X X", 3}),
    [](const auto& info) { return std::string(info.param.nazev); });

TEST(FrontaDeathTest, VyjmiZPrazdneZastavi) {
  tFrontaTestu fronta(2);
  tUzelTestu* uzel = nullptr;
  std::int32_t klic = 0;
  EXPECT_DEATH(fronta.Vyjmi(uzel, klic), "pocet > 0");
}

TEST(FrontaDeathTest, VlozNadKapacituZastavi) {
  tUzelTestu u{1};
  tFrontaTestu fronta(1);
  fronta.Vloz(&u, 1);
  EXPECT_DEATH(fronta.Vloz(&u, 1), "pocet < kapacita");
}

// The levels as the shape describes them: Koren over n leaves makes each level's nodes in order,
// each over the children the shape names (the single-child node over one), carried nodes paired
// where they stand; every node covers the leaves the shape says, and the root all of them.
TEST(FrontaKoren, UrovneJakoTvar) {
  for (const bool prvniVzdy : {false, true}) {
    for (const int n : {1, 2, 3, 5, 6, 7, 8, 9, 11, 1000, 1025}) {
      SCOPED_TRACE(std::to_string(n) + (prvniVzdy ? " leaves, the first level in full" : " leaves"));
      const tTvarStromu tvar(n, prvniVzdy);
      // Each test node: the level layout's index; its leaves, [od, po).
      struct tUzelTvaru {
        std::int64_t od;
        std::int64_t po;
      };
      std::vector<tUzelTvaru> uzly(static_cast<std::size_t>(tvar.VsechUzlu()));
      std::vector<tUzelTestu> mista(uzly.size());
      auto index = [&](tTvarStromu::tMisto m) {
        return static_cast<std::size_t>(tvar.PredUrovni(m.j) + m.i);
      };
      tFrontaTestu fronta(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        uzly[static_cast<std::size_t>(i)] = {i, i + 1};
        mista[static_cast<std::size_t>(i)].id = i;
        fronta.Vloz(&mista[static_cast<std::size_t>(i)], i);
      }
      int urovenTed = 0;
      std::int64_t ocekavany = 0;
      auto rodic = [&](std::int64_t i, tUzelTestu* a, std::int32_t klicA, tUzelTestu* b) {
        EXPECT_EQ(i, ocekavany++) << "level " << urovenTed;
        const tTvarStromu::tMisto m{urovenTed, i};
        EXPECT_FALSE(tvar.JeNeseny(m));
        EXPECT_EQ(a, &mista[index(tvar.Levy(m))]) << "node " << i << " of level " << urovenTed;
        EXPECT_EQ(b == nullptr, !tvar.MaPraveho(m));
        if (b != nullptr) {
          EXPECT_EQ(b, &mista[index(tvar.Pravy(m))]);
        }
        // The key that came with the left child: the largest leaf below it.
        EXPECT_EQ(klicA, uzly[static_cast<std::size_t>(a->id)].po - 1);
        const std::size_t kam = index(m);
        uzly[kam] = {uzly[static_cast<std::size_t>(a->id)].od,
                     uzly[static_cast<std::size_t>(b != nullptr ? b->id : a->id)].po};
        EXPECT_EQ(uzly[kam].od, tvar.Od(m.j, m.i));
        EXPECT_EQ(uzly[kam].po, tvar.Po(m.j, m.i));
        mista[kam].id = static_cast<int>(kam);
        return &mista[kam];
      };
      for (urovenTed = 1; urovenTed <= tvar.Urovni(); ++urovenTed) {
        ocekavany = 0;
        DalsiUroven(tvar, urovenTed, fronta, rodic);
        EXPECT_EQ(ocekavany, tvar.Novych(urovenTed));
        EXPECT_EQ(fronta.DejPocet(), tvar.Uzlu(urovenTed));
      }
      ASSERT_EQ(fronta.DejPocet(), 1);
      tUzelTestu* koren = nullptr;
      std::int32_t klic = 0;
      fronta.Vyjmi(koren, klic);
      EXPECT_EQ(koren, &mista[index(tvar.Vytvoren(tvar.Koren()))]);
      EXPECT_EQ(uzly[static_cast<std::size_t>(koren->id)].od, 0);
      EXPECT_EQ(uzly[static_cast<std::size_t>(koren->id)].po, n);
      EXPECT_EQ(prvniVzdy && n % 2 == 1, tvar.Jediny());

      // Koren pairs the same levels.
      tFrontaTestu znovu(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) znovu.Vloz(&mista[static_cast<std::size_t>(i)], i);
      std::int64_t novych = 0;
      tUzelTestu* jinyKoren = Koren(tvar, znovu, [&](std::int64_t, tUzelTestu*, std::int32_t,
                                                     tUzelTestu*) {
        return &mista[static_cast<std::size_t>(n + novych++)];
      });
      EXPECT_EQ(novych, tvar.Vnitrnich());
      EXPECT_EQ(jinyKoren, n == 1 && !prvniVzdy ? &mista[0] : &mista[static_cast<std::size_t>(n + novych - 1)]);
    }
  }
}

} // namespace
