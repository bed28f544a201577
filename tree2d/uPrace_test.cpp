// The thread count a build takes from ROZSAH_VLAKNA: a whole number from 1 to the machine's
// cores; anything else refused with a message, a number above the cores lowered with one.
#include "uPrace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {
struct tPripad {
  const char* hodnota; // null: not set
  unsigned vlaken;     // 0: refused, the default used
  bool zprava;
};

class VlaknaZProstredi_ : public ::testing::TestWithParam<tPripad> {};

TEST_P(VlaknaZProstredi_, PrijmeJenPocetDoPoctuJader) {
  const tPripad p = GetParam();
  const char* zprava = nullptr;
  char text[256];
  EXPECT_EQ(VlaknaZProstredi(p.hodnota, 15, zprava, text), p.vlaken);
  EXPECT_EQ(zprava != nullptr, p.zprava);
  if (zprava != nullptr) {
    // In the form of every message of the program: its prefix, the value in „…“.
    EXPECT_EQ(std::string(zprava).rfind("rangetree: ROZSAH_VLAKNA=„", 0), 0u) << zprava;
  }
}

INSTANTIATE_TEST_SUITE_P(
    , VlaknaZProstredi_,
    ::testing::Values(tPripad{nullptr, 0, false}, tPripad{"1", 1, false}, tPripad{"15", 15, false},
                      tPripad{"16", 15, true}, tPripad{"1000", 15, true},
                      tPripad{"99999999999999999999", 0, true}, tPripad{"0", 0, true},
                      tPripad{"-3", 0, true}, tPripad{"", 0, true}, tPripad{"4x", 0, true},
                      tPripad{"dva", 0, true}, tPripad{" 4", 4, false},
                      // the one number syntax: spaces and a sign
                      tPripad{"4 ", 4, false}, tPripad{"+4", 4, false}, tPripad{"\t2\t", 2, false},
                      tPripad{"4 4", 0, true}, tPripad{"0x4", 0, true}));

TEST(Posadka, KazdyKusJednouAMistaSeNeprekryvaji) {
  for (unsigned vlakna : {1u, 2u, 7u}) {
    tPosadka posadka(vlakna);
    std::vector<int> kolikrat(1000, 0);
    // A place runs one piece at a time: a second piece on a taken place is a fault.
    std::vector<std::atomic<int>> obsazeno(posadka.Mist());
    auto prace = [&](std::size_t od, std::size_t po, unsigned misto) {
      ASSERT_LT(misto, posadka.Mist());
      EXPECT_EQ(obsazeno[misto].exchange(1), 0) << "two pieces on place " << misto;
      for (std::size_t i = od; i < po; ++i) ++kolikrat[i];
      obsazeno[misto] = 0;
    };
    auto hlas = [] { return true; };
    EXPECT_TRUE(posadka.Rozdel(kolikrat.size(), 3, prace, hlas));
    for (int k : kolikrat) EXPECT_EQ(k, 1);
  }
}
} // namespace
