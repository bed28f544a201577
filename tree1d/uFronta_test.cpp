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

// The levels as the shape describes them: Koren over n leaves makes the shape's inner nodes,
// and the root covers them all.
TEST(FrontaKoren, UrovneJakoTvar) {
  for (const int n : {1, 2, 3, 5, 8, 9, 1000}) {
    SCOPED_TRACE(n);
    std::vector<tUzelTestu> uzly(static_cast<std::size_t>(2 * n));
    tFrontaTestu fronta(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) fronta.Vloz(&uzly[static_cast<std::size_t>(i)], i);
    int novych = 0;
    tUzelTestu* koren = Koren(fronta, [&](tUzelTestu*, std::int32_t, tUzelTestu*) {
      return &uzly[static_cast<std::size_t>(n + novych++)];
    });
    const tTvarStromu tvar(n, false);
    EXPECT_EQ(novych, tvar.Vnitrnich());
    EXPECT_EQ(koren, n == 1 ? &uzly[0] : &uzly[static_cast<std::size_t>(n + novych - 1)]);
  }
}

} // namespace
