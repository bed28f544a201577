#include "uFronta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace {

// A node that counts its living instances, so a test sees which nodes a queue released.
struct tUzelTestu {
  explicit tUzelTestu(int id) : id(id) { ++zivych; }
  ~tUzelTestu() { --zivych; }
  int id;
  static inline int zivych = 0;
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
  const char* kroky; // "V<id>": Vloz of a new node; "X": Vyjmi; separated by spaces
};

void PrintTo(const tPripadFronty& p, std::ostream* os) {
  *os << p.nazev << ": " << p.kroky;
}

class Fronta : public ::testing::TestWithParam<tPripadFronty> {};

// Each case runs its steps against the queue and against std::deque, and at the end destroys
// the queue with whatever it still holds.
TEST_P(Fronta, JakoDeque) {
  ASSERT_EQ(tUzelTestu::zivych, 0);
  {
    tFrontaTestu fronta;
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
        fronta.Vloz(std::make_unique<tUzelTestu>(id), KlicPro(id));
        vzor.push_back(id);
      } else {
        ASSERT_FALSE(vzor.empty()) << "chybný případ";
        std::unique_ptr<tUzelTestu> uzel;
        std::int32_t klic = 0;
        fronta.Vyjmi(uzel, klic);
        ASSERT_NE(uzel, nullptr);
        EXPECT_EQ(uzel->id, vzor.front());
        EXPECT_EQ(klic, KlicPro(vzor.front()));
        vzor.pop_front();
      }
      EXPECT_EQ(fronta.JePrazdna(), vzor.empty());
      EXPECT_EQ(fronta.DejPocet(), static_cast<std::int32_t>(vzor.size()));
      // Taken-out nodes are released here, queued ones are not.
      EXPECT_EQ(tUzelTestu::zivych, static_cast<int>(vzor.size()));
    }
  }
  EXPECT_EQ(tUzelTestu::zivych, 0); // a destroyed queue releases the nodes it still held
}

INSTANTIATE_TEST_SUITE_P(
    Fronta, Fronta,
    ::testing::Values(tPripadFronty{"Prazdna", ""},
                      tPripadFronty{"TriDovnitrTriVen", "V1 V2 V3 X X X"},
                      // The one-element path of Vyjmi resets the back to the sentinel; the
                      // next Vloz must hang off the sentinel again.
                      tPripadFronty{"JedenPrvekOpakovane", "V1 X V2 X V3 X"},
                      tPripadFronty{"PoVyprazdneniZnovu", "V1 V2 X X V3 V4 V5 X X X"},
                      tPripadFronty{"Stridave", "V1 V2 X V3 X V4 V5 X X X"},
                      tPripadFronty{"ZnicenaSUzly", "V1 V2 V3 X"},
                      tPripadFronty{"ZnicenaPoJednomPrvku", "V1 X V2"}),
    [](const auto& info) { return std::string(info.param.nazev); });

TEST(FrontaDeathTest, VyjmiZPrazdneZastavi) {
  tFrontaTestu fronta;
  std::unique_ptr<tUzelTestu> uzel;
  std::int32_t klic = 0;
  EXPECT_DEATH(fronta.Vyjmi(uzel, klic), "pocet > 0");
}

} // namespace
