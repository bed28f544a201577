// A build that runs out of memory half-way must release everything it allocated and leave the
// list whole. Each test fails every allocation of a build in turn (testAlokator.h) and counts what
// is left alive.
#include "kontrolaStromu.h"
#include "testAlokator.h"
#include "uStrom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
using alokator::dovoleno;
using alokator::Zivych;

// Nine distinct y values with repeats: five leaves, an odd node on two levels, and runs that
// the build skips with copies it then throws away.
const std::vector<tBod> body = {{5, 3}, {1, 1}, {2, 9}, {0, 3}, {7, 7}, {4, 5}, {4, 5},
                                {3, 2}, {8, 8}, {6, 6}, {9, 4}, {1, 1}, {0, 9}};

std::vector<tBod> Serazene(tSeznam& s) {
  std::vector<tBod> v;
  std::vector<tPrvek*> prvky;
  EXPECT_TRUE(kontrola::KontrolujSeznam(s, prvky));
  for (const tPrvek* p : prvky) v.push_back(p->bod);
  std::sort(v.begin(), v.end(), [](tBod a, tBod b) { return Porovnej(a, b, true) < 0; });
  return v;
}

TEST(StromPamet, SelhaniKdekolivPriStavbeNicNeztrati) {
  tSeznam s;
  for (tBod b : body) s.Pridej(b);
  const std::vector<tBod> puvodni = Serazene(s);

  bool postaven = false;
  long selhani = 0;
  for (long k = 0; !postaven; ++k) {
    SCOPED_TRACE("selže alokace " + std::to_string(k));
    const long pred = Zivych();
    dovoleno = k;
    try {
      tStrom strom(s);
      dovoleno = -1;
      postaven = true;
      EXPECT_TRUE(kontrola::KontrolujStrom(strom));
    } catch (const std::bad_alloc&) {
      dovoleno = -1;
      ++selhani;
    }
    EXPECT_EQ(Zivych(), pred) << "stavba nechala neuvolněné alokace";
    EXPECT_EQ(Serazene(s), puvodni) << "seznam nezůstal celý";
  }
  // The build really was interrupted at every point it allocates: the tree's arena object, the
  // sort's array, the queue, the arena's chunk.
  EXPECT_GE(selhani, 4);
}

TEST(StromPamet, SelhaniStromuSVlastnimSeznamemUvolniISeznam) {
  bool postaven = false;
  for (long k = 0; !postaven; ++k) {
    SCOPED_TRACE("selže alokace " + std::to_string(k));
    const long pred = Zivych();
    {
      auto s = std::make_unique<tSeznam>();
      for (tBod b : body) s->Pridej(b);
      dovoleno = k;
      try {
        tStrom strom(std::move(s));
        dovoleno = -1;
        postaven = true;
      } catch (const std::bad_alloc&) {
        dovoleno = -1;
      }
    }
    EXPECT_EQ(Zivych(), pred);
  }
}

} // namespace
