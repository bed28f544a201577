// Running out of memory anywhere in a build or a query must release everything allocated so far
// and leave the input list and the tree whole. Each test fails every allocation in turn
// (testAlokator.h) and counts what is left alive: under the address sanitizer, where the pools
// are off, every allocation of the tree fails in turn, and the optimised build still checks that
// the pools get back every block.
#include "body.h"
#include "orakulum.h"
#include "testAlokator.h"
#include "u2Strom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
constexpr bool VidiVse = !bazenZapnut; // the pools are off under the address sanitizer

using alokator::dovoleno;
using alokator::Zivych;

// Five distinct x with repeated points: a single-child node over the odd leaf, a node promoted
// unchanged on level 2, runs of equal x that the build gathers with copies.
const std::vector<tBod> body = {{5, 3}, {1, 1}, {2, 9}, {3, 3}, {5, 7}, {4, 5}, {4, 5},
                                {3, 2}, {1, 8}, {5, 3}, {2, 4}, {1, 1}, {5, 9}};

// The points of a list in (x, y) order, whatever order it holds them in.
std::vector<tBod> Serazene(const tSeznam& s) {
  return testy::SeradXY(testy::Body(s));
}

// How many allocations pass through this program's allocator while `akce` runs.
template <class F> long Alokaci(F akce) {
  const long pred = alokator::Celkem();
  akce();
  return alokator::Celkem() - pred;
}

TEST(Strom2Pamet, SelhaniKdekolivPriStavbeNicNeztrati) {
  tSeznam s;
  for (tBod b : body) s.Pridej(b);
  const std::vector<tBod> puvodni = Serazene(s);
  const long alokaci = Alokaci([&] { t2Strom strom(s); });
  if (VidiVse) {
    EXPECT_GT(alokaci, 100); // every element, list, node, tree and queue element
  }

  for (long k = 0; k <= alokaci; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " fails");
    const long pred = Zivych();
    dovoleno = k;
    try {
      t2Strom strom(s);
      dovoleno = -1;
      EXPECT_EQ(k, alokaci) << "the build did not need every allocation it made before";
      EXPECT_EQ(Serazene(*strom.Hledej(0, 9, 0, 9)), puvodni);
    } catch (const std::bad_alloc&) {
      dovoleno = -1;
      EXPECT_LT(k, alokaci);
    }
    EXPECT_EQ(Zivych(), pred) << "the build left allocations behind";
    EXPECT_EQ(Serazene(s), puvodni) << "the input list lost points";
  }
}

TEST(Strom2Pamet, SelhaniKdekolivPriDotazuNicNeztrati) {
  tSeznam s;
  for (tBod b : body) s.Pridej(b);
  t2Strom strom(s);
  const std::vector<tBod> puvodni = Serazene(s);
  const long alokaci = Alokaci([&] { strom.Hledej(0, 9, 0, 9); });
  if (VidiVse) {
    // Nothing but the result: the list object, its two sentinels and one element a point.
    EXPECT_EQ(alokaci, 3 + static_cast<long>(puvodni.size()));
  }

  for (long k = 0; k <= alokaci; ++k) {
    SCOPED_TRACE("allocation " + std::to_string(k) + " fails");
    const long pred = Zivych();
    dovoleno = k;
    try {
      auto r = strom.Hledej(0, 9, 0, 9);
      dovoleno = -1;
      EXPECT_EQ(k, alokaci);
    } catch (const std::bad_alloc&) {
      dovoleno = -1;
      EXPECT_LT(k, alokaci);
    }
    EXPECT_EQ(Zivych(), pred) << "the query left allocations behind";
    // An interrupted query has only moved cursors: the tree answers in full again.
    EXPECT_EQ(Serazene(*strom.Hledej(0, 9, 0, 9)), puvodni);
  }
}

} // namespace
