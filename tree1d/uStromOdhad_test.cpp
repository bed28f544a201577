// The one-dimensional tree's estimate against the bytes its build really takes at the peak (the
// sort of the list and the nodes): never below, at most 5 % above plus the arena's last chunk
// (see mereni.h); and the count of distinct y it rests on against a set, by each of its
// three ways (a list in y order, a bitmap over a narrow span, a sorted copy over a wide one).
#include "body.h"
#include "mereni.h"
#include "uStrom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr std::int32_t Velky(std::int32_t n) {
  return testy::podSanitizerem ? n / 5 : n;
}

struct tTvar {
  std::string jmeno;
  std::int32_t pocet;
  std::function<tBod(std::int32_t i, std::mt19937& nahoda)> bod;
  bool podleY = false; // the list is given in (y, x) order
};

void PrintTo(const tTvar& tvar, std::ostream* os) {
  *os << tvar.jmeno << ", " << tvar.pocet << " points";
}

std::int32_t Mezi(std::mt19937& nahoda, std::int32_t od, std::int32_t po) {
  return std::uniform_int_distribution<std::int32_t>(od, po)(nahoda);
}

std::vector<tTvar> Tvary() {
  const auto ruzna = [](std::int32_t, std::mt19937& r) {
    return tBod{Mezi(r, 0, 9), Mezi(r, INT32_MIN, INT32_MAX)};
  };
  const auto uzka = [](std::int32_t, std::mt19937& r) {
    return tBod{Mezi(r, 0, 9), Mezi(r, -50, 50)};
  };
  const auto krajni = [](std::int32_t i, std::mt19937&) {
    return tBod{i, i % 3 == 0 ? INT32_MIN : INT32_MAX};
  };
  std::vector<tTvar> tvary = {
      {"RuznaY", Velky(1'000'000), ruzna},
      {"RuznaYSerazena", Velky(1'000'000), ruzna, true},
      {"UzkeRozpeti", Velky(1'000'000), uzka},
      {"UzkeRozpetiSerazene", Velky(1'000'000), uzka, true},
      {"KrajniY", Velky(1'000'000), krajni},
      {"StejneBody", Velky(1'000'000),
       [](std::int32_t, std::mt19937&) {
         return tBod{1, 1};
       }},
      // Each y twice, spread over a span wider than a bitmap may cover.
      {"DvakratKazde", Velky(600'000),
       [](std::int32_t i, std::mt19937&) {
         return tBod{i, (i / 2) * 1000 - 300'000'000};
       }},
  };
  for (const std::int32_t n : {0, 1, 2, 3, 5, 8, 9, 1000})
    tvary.push_back({"Maly" + std::to_string(n), n, ruzna});
  return tvary;
}

class Odhad1 : public ::testing::TestWithParam<tTvar> {};

TEST_P(Odhad1, RuznychYJakoMnozina) {
  const unsigned seme = 7;
  SCOPED_TRACE("seed " + std::to_string(seme));
  std::mt19937 nahoda(seme);
  std::vector<tBod> body;
  for (std::int32_t i = 0; i < GetParam().pocet; ++i) body.push_back(GetParam().bod(i, nahoda));
  std::set<std::int32_t> y;
  for (const tBod b : body) y.insert(b.y);
  if (GetParam().podleY) {
    std::sort(body.begin(), body.end(), [](tBod a, tBod b) { return Porovnej(a, b, podleY) < 0; });
  } else {
    std::shuffle(body.begin(), body.end(), nahoda);
  }
  tSeznam seznam;
  testy::Napln(seznam, body);

  std::int64_t ruznych = 0;
  const std::int64_t pomocna = testy::Spicka([&] { ruznych = tStrom::RuznychY(seznam); });
  EXPECT_EQ(ruznych, static_cast<std::int64_t>(y.size()));
  EXPECT_LE(pomocna, static_cast<std::int64_t>(tStrom::PomocnaPametOdhadu(seznam.DejPocet())));
  EXPECT_EQ(testy::Body(seznam), body); // only read

  std::uint64_t odhad = 0;
  testy::Spicka([&] { odhad = tStrom::Odhad(seznam).Bajty(); });
  std::unique_ptr<tStrom> strom;
  const std::int64_t stavba = testy::Spicka([&] { strom = std::make_unique<tStrom>(seznam); });
  RecordProperty("odhad", std::to_string(odhad));
  RecordProperty("stavba", std::to_string(stavba));
  EXPECT_GE(static_cast<std::int64_t>(odhad), stavba);
  EXPECT_LE(static_cast<double>(odhad), testy::Nejvyse(stavba, 1)) << "measured " << stavba;
}

INSTANTIATE_TEST_SUITE_P(, Odhad1, ::testing::ValuesIn(Tvary()),
                         [](const auto& info) { return info.param.jmeno; });
} // namespace
