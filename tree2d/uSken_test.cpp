// The scan every answer is checked against, itself checked against a second, plainer one: a
// count of each point written out coordinate by coordinate, compared entry by entry. Everything
// else in the program that says "agrees with the scan" rests on this check.
#include "uSken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();

// A point as a pair in the order compared: (x, y) or (y, x).
using tPar = std::pair<std::int32_t, std::int32_t>;
tPar Par(tBod b, tPoradi poradi) {
  return poradi == podleY ? tPar{b.y, b.x} : tPar{b.x, b.y};
}
tBod ZPar(tPar p, tPoradi poradi) {
  return poradi == podleY ? tBod{p.second, p.first} : tBod{p.first, p.second};
}

// What the plain comparison expects of the scan.
tOvereni Ocekavane(const std::vector<tBod>& body, tObdelnik r, const std::vector<tBod>& odpoved,
                   tPoradi poradi) {
  std::map<tPar, std::int64_t> uvnitr, dane;
  tOvereni o;
  o.poradi = poradi;
  o.vsech = static_cast<std::int64_t>(body.size());
  o.nalezeno = static_cast<std::int64_t>(odpoved.size());
  for (const tBod b : body)
    if (b.x >= r.x1 && b.x <= r.x2 && b.y >= r.y1 && b.y <= r.y2) {
      ++uvnitr[Par(b, poradi)];
      ++o.ocekavano;
    }
  for (const tBod b : odpoved) ++dane[Par(b, poradi)];
  for (const auto& [p, kolik] : uvnitr) {
    const auto i = dane.find(p);
    const std::int64_t ma = i == dane.end() ? 0 : i->second;
    if (ma < kolik) {
      o.chybiCelkem += kolik - ma;
      if (!o.chybi) o.chybi = ZPar(p, poradi);
    }
  }
  for (const auto& [p, kolik] : dane) {
    const auto i = uvnitr.find(p);
    const std::int64_t ma = i == uvnitr.end() ? 0 : i->second;
    if (kolik > ma) {
      o.navicCelkem += kolik - ma;
      if (!o.navic) o.navic = ZPar(p, poradi);
    }
  }
  return o;
}

void Stejne(const tOvereni& o, const tOvereni& cekane) {
  EXPECT_EQ(o.vsech, cekane.vsech);
  EXPECT_EQ(o.ocekavano, cekane.ocekavano);
  EXPECT_EQ(o.nalezeno, cekane.nalezeno);
  EXPECT_EQ(o.chybiCelkem, cekane.chybiCelkem);
  EXPECT_EQ(o.navicCelkem, cekane.navicCelkem);
  EXPECT_EQ(o.chybi, cekane.chybi);
  EXPECT_EQ(o.navic, cekane.navic);
  EXPECT_EQ(o.poradi, cekane.poradi);
  EXPECT_EQ(o.Shodne(), cekane.chybiCelkem == 0 && cekane.navicCelkem == 0);
}

// Coordinates from a small range, so that points and their coordinates repeat, or at both ends
// of the 32-bit range.
std::int32_t Souradnice(std::mt19937& nahoda, bool okraje) {
  if (okraje && nahoda() % 3 == 0) {
    const std::int32_t kraj[] = {MIN, MIN + 1, -1, 0, 1, MAX - 1, MAX};
    return kraj[nahoda() % 7];
  }
  return static_cast<std::int32_t>(nahoda() % 24) - 12;
}

tObdelnik Obdelnik(std::mt19937& nahoda, bool okraje) {
  tObdelnik r{Souradnice(nahoda, okraje), Souradnice(nahoda, okraje), Souradnice(nahoda, okraje),
              Souradnice(nahoda, okraje)};
  // Mostly the right way round; now and then inverted, which holds no point.
  if (nahoda() % 8 != 0) {
    if (r.x1 > r.x2) std::swap(r.x1, r.x2);
    if (r.y1 > r.y2) std::swap(r.y1, r.y2);
  }
  return r;
}

// The answers a tree could give, right and wrong: the scan's own (shuffled, or in runs as a tree
// gives it), with a point taken out, one twice, one from outside, one moved, or nothing.
std::vector<tBod> Odpoved(std::mt19937& nahoda, const std::vector<tBod>& body, tObdelnik r,
                          int pripad) {
  std::vector<tBod> v;
  for (const tBod b : body)
    if (b.x >= r.x1 && b.x <= r.x2 && b.y >= r.y1 && b.y <= r.y2) v.push_back(b);
  std::shuffle(v.begin(), v.end(), nahoda);
  switch (pripad) {
  case 1:
    if (!v.empty()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(nahoda() % v.size()));
    break;
  case 2:
    if (!v.empty()) v.push_back(v[nahoda() % v.size()]);
    break;
  case 3:
    v.push_back({r.x2 == MAX ? MIN : r.x2 + 1, r.y1});
    break;
  case 4:
    if (!v.empty()) {
      tBod& b = v[nahoda() % v.size()];
      b.y = b.y == MAX ? MIN : b.y + 1;
    }
    break;
  case 5:
    v.clear();
    break;
  case 6: // a few (y, x)-sorted runs, as the tree's contributions come
    for (std::size_t k = 0; k < v.size(); k += 5)
      std::sort(v.begin() + static_cast<std::ptrdiff_t>(k),
                v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), k + 5)),
                [](tBod a, tBod b) { return Porovnej(a, b, podleY) < 0; });
    break;
  }
  return v;
}

TEST(Sken, SouhlasiSObycejnymPrepoctem) {
  for (std::uint32_t seminko = 1; seminko <= 120; ++seminko) {
    SCOPED_TRACE("seed " + std::to_string(seminko));
    std::mt19937 nahoda(seminko);
    const bool okraje = seminko % 2 == 0;
    std::vector<tBod> body(nahoda() % 60);
    for (tBod& b : body) b = {Souradnice(nahoda, okraje), Souradnice(nahoda, okraje)};
    const tSken jednaOsa(body);
    const tSken obeOsy(body, true);
    tSeznam podleYSeznam;
    std::vector<tBod> podleYBody = body;
    std::sort(podleYBody.begin(), podleYBody.end(),
              [](tBod a, tBod b) { return Porovnej(a, b, podleY) < 0; });
    for (const tBod b : podleYBody) podleYSeznam.Pridej(b);
    tOverovac overovac;
    for (int i = 0; i < 20; ++i) {
      const tObdelnik r = Obdelnik(nahoda, okraje);
      SCOPED_TRACE("x " + std::to_string(r.x1) + ".." + std::to_string(r.x2) + ", y " +
                   std::to_string(r.y1) + ".." + std::to_string(r.y2));

      // The scan itself: the points inside, in the order of the input.
      std::vector<tBod> uvnitr;
      for (const tBod b : body)
        if (b.x >= r.x1 && b.x <= r.x2 && b.y >= r.y1 && b.y <= r.y2) uvnitr.push_back(b);
      EXPECT_EQ(Sken(body, r), uvnitr);
      // The held set's walks find the same multiset.
      std::vector<tBod> prosle;
      obeOsy.Projdi(r, [&](tBod b) { prosle.push_back(b); });
      Stejne(Over(body, r, prosle), Ocekavane(body, r, uvnitr, podleY));

      for (int pripad = 0; pripad <= 6; ++pripad) {
        SCOPED_TRACE("answer case " + std::to_string(pripad));
        const std::vector<tBod> odpoved = Odpoved(nahoda, body, r, pripad);
        for (tPoradi poradi : {podleX, podleY})
          Stejne(Over(body, r, odpoved, poradi), Ocekavane(body, r, odpoved, poradi));
        std::vector<tBod> kopie = odpoved;
        Stejne(jednaOsa.Over(r, kopie), Ocekavane(body, r, odpoved, podleX));
        EXPECT_TRUE(std::is_permutation(kopie.begin(), kopie.end(), odpoved.begin()));
        kopie = odpoved;
        const tOvereni o = obeOsy.Over(r, kopie);
        Stejne(o, Ocekavane(body, r, odpoved, o.poradi));
        Stejne(overovac.Over(podleYSeznam, r, odpoved, podleY),
               Ocekavane(body, r, odpoved, podleY));
        // The first deviation of either kind, in the order compared.
        const tOvereni x = Ocekavane(body, r, odpoved, podleX);
        const std::optional<tNeshoda> prvni = x.Prvni();
        EXPECT_EQ(prvni.has_value(), !x.Shodne());
        if (prvni) {
          EXPECT_EQ(prvni->bod, prvni->chybi ? *x.chybi : *x.navic);
          if (x.chybi && x.navic) {
            EXPECT_EQ(prvni->chybi, Porovnej(*x.chybi, *x.navic, podleX) < 0);
          }
        }
      }
    }
  }
}

// The sort of an answer, against the general sort: any number of runs, either order.
TEST(Sken, SeradBehyJakoObecneRazeni) {
  std::vector<tBod> pomocne;
  for (std::uint32_t seminko = 1; seminko <= 60; ++seminko) {
    SCOPED_TRACE("seed " + std::to_string(seminko));
    std::mt19937 nahoda(seminko);
    const std::size_t n = nahoda() % 300;
    const std::size_t behu = 1 + nahoda() % (seminko % 3 == 0 ? 200 : 12);
    for (tPoradi poradi : {podleX, podleY}) {
      const auto mensi = [poradi](tBod a, tBod b) { return Porovnej(a, b, poradi) < 0; };
      std::vector<tBod> v(n);
      for (tBod& b : v) b = {Souradnice(nahoda, true), Souradnice(nahoda, true)};
      for (std::size_t k = 0; k < behu; ++k)
        std::sort(v.begin() + static_cast<std::ptrdiff_t>(n * k / behu),
                  v.begin() + static_cast<std::ptrdiff_t>(n * (k + 1) / behu), mensi);
      std::vector<tBod> cekane = v;
      std::sort(cekane.begin(), cekane.end(), mensi);
      SeradBehy(v, pomocne, mensi);
      EXPECT_EQ(v, cekane);
    }
  }
}

} // namespace
