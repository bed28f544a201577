// The thread count a build takes from ROZSAH_VLAKNA: a whole number from 1 to the machine's
// cores; anything else refused with a message, a number above the cores lowered with one.
#include "uPrace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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
    std::size_t ohlaseno = 0;
    auto hlas = [&](std::size_t hotovych) {
      EXPECT_GT(hotovych, ohlaseno) << "a report of no new piece";
      EXPECT_LE(hotovych, kolikrat.size());
      ohlaseno = hotovych;
    };
    posadka.Rozdel(kolikrat.size(), 3, prace, hlas);
    for (int k : kolikrat) EXPECT_EQ(k, 1);
  }
}

// A stop (a throw out of the report) on a crew of any size: without `doKonce` no piece starts
// after it, with it every piece still runs, and either way the stop comes out once they have
// ended, the report not asked again. On a crew every piece but the first waits for the report
// and then takes a while, so that the pieces cannot all end before the stop.
TEST(Posadka, ZastaveniDoKonceABezNej) {
  for (unsigned vlakna : {1u, 2u, 7u}) {
    for (bool doKonce : {false, true}) {
      SCOPED_TRACE("threads " + std::to_string(vlakna) + (doKonce ? ", to the end" : ""));
      tPosadka posadka(vlakna);
      std::atomic<std::size_t> hotovych{0};
      std::atomic<bool> ohlaseno{false};
      auto prace = [&](std::size_t od, std::size_t po, unsigned) {
        if (od > 0 && posadka.Mist() > 1) {
          while (!ohlaseno) std::this_thread::yield();
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        hotovych += po - od;
      };
      int hlaseni = 0;
      auto hlas = [&](std::size_t) {
        ++hlaseni;
        ohlaseno = true;
        throw std::runtime_error("stop");
      };
      EXPECT_THROW(posadka.Rozdel(200, 1, prace, hlas, doKonce), std::runtime_error);
      EXPECT_EQ(hlaseni, 1);
      if (doKonce) {
        EXPECT_EQ(hotovych.load(), 200u);
      } else {
        // The first piece, and those that had started when the stop came (a few rounds of the
        // crew at most, on a busy machine).
        EXPECT_LE(hotovych.load(), 1u + 3 * posadka.Mist());
      }
    }
  }
}

// A count asked for is taken as it is up to the most threads, and capped there.
TEST(PocetVlaken, PozadovanyPocetAzPoStrop) {
  for (const unsigned pozadovano : {1u, 2u, 7u, nejviceVlaken - 1, nejviceVlaken})
    EXPECT_EQ(PocetVlaken(pozadovano, 10), pozadovano) << pozadovano;
  for (const unsigned pozadovano : {nejviceVlaken + 1, 1000u, 1u << 31})
    EXPECT_EQ(PocetVlaken(pozadovano, 10), nejviceVlaken) << pozadovano;
}
} // namespace
