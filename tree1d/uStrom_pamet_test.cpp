// A build that runs out of memory half-way must release everything it allocated and leave the
// list whole. The allocator of this test program can be told to fail the k-th allocation from
// now; each test fails every allocation of a build in turn and counts what is left alive.
// Objects from the pools do not pass through operator new: the pools count their own live blocks,
// and the sanitizer build, where the pools are off, fails those allocations too.
#include "uStrom.h"
#include "uStrom_kontrola.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
long dovoleno = -1; // allocations still allowed; -1: no limit
long zivych_ = 0;   // allocations not yet released

void* Alokuj(std::size_t velikost) {
  if (dovoleno == 0) throw std::bad_alloc();
  if (dovoleno > 0) --dovoleno;
  void* p = std::malloc(velikost == 0 ? 1 : velikost);
  if (p == nullptr) throw std::bad_alloc();
  ++zivych_;
  return p;
}

void Uvolni(void* p) noexcept {
  if (p == nullptr) return;
  --zivych_;
  std::free(p);
}
} // namespace

void* operator new(std::size_t velikost) {
  return Alokuj(velikost);
}
void* operator new[](std::size_t velikost) {
  return Alokuj(velikost);
}
void operator delete(void* p) noexcept {
  Uvolni(p);
}
void operator delete[](void* p) noexcept {
  Uvolni(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Uvolni(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Uvolni(p);
}

namespace {

long Zivych() {
  return zivych_ + static_cast<long>(ZivychVBazenech());
}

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
  EXPECT_GT(selhani, bazenZapnut ? 1 : 10); // the build really was interrupted at many points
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
