// The sort's guarantees beyond its order: a crafted input cannot make it quadratic, and on
// every ordinary input it re-links the very elements the plain quicksort would, in the very
// order.
#include "body.h"
#include "uSeznam.h"
#include "uSeznam_razeni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace {

// The plain sort: Hoare partitions around the middle slot's point, compared with Porovnej,
// recursing left then right with no bound on the depth. Counts the comparisons in `porovnani`.
void SeradPlne(tA& a, std::int64_t l, std::int64_t r, bool podleY, std::uint64_t& porovnani) {
  auto at = [&a](std::int64_t i) -> tPrvek*& { return a[static_cast<std::size_t>(i)]; };
  std::int64_t i = l, j = r;
  const tBod pivot = at(l + (r - l) / 2)->bod;
  do {
    while (++porovnani, Porovnej(at(i)->bod, pivot, podleY) < 0) ++i;
    while (++porovnani, Porovnej(at(j)->bod, pivot, podleY) > 0) --j;
    if (i <= j) std::swap(at(i++), at(j--));
  } while (i <= j);
  if (l < j) SeradPlne(a, l, j, podleY, porovnani);
  if (i < r) SeradPlne(a, i, r, podleY, porovnani);
}

// An order of the ranks 0..n-1 that drives the middle-pivot Hoare quicksort to its worst: the
// middle slot of every part holds the part's smallest key. The partition then scans the whole
// part, swaps that key into the first slot and leaves it alone as the left part, so each pass
// over m slots removes just one of them. Built by running those partitions on the slots'
// contents (who stands where) and handing out ranks in the order the pivots are taken: every
// key not yet handed out is larger than every pivot so far, which is all the scans ask of it.
std::vector<std::int32_t> Protivnik(std::int32_t n) {
  std::vector<std::int32_t> kdo(static_cast<std::size_t>(n)); // who stands in each slot
  std::iota(kdo.begin(), kdo.end(), 0);
  std::vector<std::int32_t> poradi(static_cast<std::size_t>(n)); // each one's rank
  std::int32_t dalsi = 0;
  for (std::int32_t l = 0; l < n; ++l) {
    const std::int32_t stred = l + (n - 1 - l) / 2;
    poradi[static_cast<std::size_t>(kdo[static_cast<std::size_t>(stred)])] = dalsi++;
    std::swap(kdo[static_cast<std::size_t>(l)], kdo[static_cast<std::size_t>(stred)]);
  }
  return poradi; // who started in slot s is whom the ranks are given to, so slot s gets poradi[s]
}

using testy::Prvky;

// What a correct sort leaves: keys ascending, each reference still beside its own key, and the
// references a permutation of those given.
void OverSerazene(const tA& a, const std::vector<std::uint64_t>& k, std::vector<tPrvek*> pred) {
  ASSERT_EQ(a.size(), k.size());
  EXPECT_TRUE(std::is_sorted(k.begin(), k.end()));
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(static_cast<std::uint64_t>(a[i]->bod.x), k[i]) << "slot " << i;
  }
  std::vector<tPrvek*> po(a.begin(), a.end());
  std::sort(pred.begin(), pred.end());
  std::sort(po.begin(), po.end());
  EXPECT_EQ(po, pred);
}

class RazeniProtivnik : public testing::TestWithParam<std::int32_t> {};

// The crafted order costs the plain sort about n^2 / 2 comparisons; the list's sort must stay
// within a small multiple of n log2 n on it, and still sort.
TEST_P(RazeniProtivnik, ZustavaNLogN) {
  const std::int32_t n = GetParam();
  const std::vector<std::int32_t> poradi = Protivnik(n);
  std::vector<tPrvek> prvky(static_cast<std::size_t>(n));
  tA a;
  std::vector<std::uint64_t> k;
  for (std::size_t s = 0; s < prvky.size(); ++s) {
    prvky[s].bod = {poradi[s], 0};
    a.push_back(&prvky[s]);
    k.push_back(static_cast<std::uint64_t>(poradi[s]));
  }

  // The input is what it claims to be: quadratic for the sort without a bound (checked where
  // that sort still finishes quickly).
  if (n <= 5000) {
    tA plne = a;
    std::uint64_t porovnani = 0;
    SeradPlne(plne, 0, n - 1, false, porovnani);
    EXPECT_GE(porovnani, std::uint64_t(n) * std::uint64_t(n) / 4);
  }

  const std::vector<tPrvek*> pred(a.begin(), a.end());
  const std::uint64_t porovnani = seznam_detail::SeradSPocitanim(a, k);
  const std::uint64_t log2n = std::bit_width(static_cast<std::uint64_t>(n));
  EXPECT_LE(porovnani, 8 * std::uint64_t(n) * log2n + 16);
  OverSerazene(a, k, pred);
}

INSTANTIATE_TEST_SUITE_P(Velikosti, RazeniProtivnik,
                         testing::Values(1, 2, 3, 4, 5, 64, 1000, 4097, 100000, 300000),
                         testing::PrintToStringParamName());

// The same crafted order through the list itself: the points come out sorted, made of the same
// elements, linked both ways.
TEST(RazeniSeznamu, ProtivnikovoPoradiSeradi) {
  constexpr std::int32_t n = 300000;
  const std::vector<std::int32_t> poradi = Protivnik(n);
  tSeznam s;
  for (std::int32_t r : poradi) s.Pridej({r - n / 2, r % 7});
  const std::vector<tPrvek*> pred = Prvky(s);

  s.Serad(podleX);

  const std::vector<tPrvek*> po = Prvky(s);
  ASSERT_EQ(po.size(), pred.size());
  for (std::size_t i = 0; i < po.size(); ++i) {
    ASSERT_EQ(po[i]->bod.x, static_cast<std::int32_t>(i) - n / 2) << "position " << i;
    ASSERT_EQ(po[i]->dalsi->predchozi, po[i]);
  }
  std::vector<tPrvek*> a = pred, b = po;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
}

// Ordinary inputs: the bound on the depth is never reached, so the list's sort makes exactly
// the plain sort's partitions. Equal points are distinct elements, and which of them comes
// first is decided by the partitions alone (a tree's leaves point at the first of each run),
// so the elements are compared by identity, not by value.
enum class tDruh {
  nahodneMnohoStejnych,
  nahodneNekolikStejnych,
  nahodne,
  vzestupne,
  sestupne,
  stejne
};

struct tObycejny {
  tDruh druh;
  std::int32_t n;
};

std::vector<tBod> Vstup(tObycejny p, std::uint32_t seminko) {
  std::mt19937 gen(seminko);
  std::vector<tBod> body(static_cast<std::size_t>(p.n));
  for (std::int32_t i = 0; i < p.n; ++i) {
    auto nahodne = [&gen](std::uint32_t rozsah) {
      return static_cast<std::int32_t>(gen() % rozsah) - static_cast<std::int32_t>(rozsah / 2);
    };
    tBod& b = body[static_cast<std::size_t>(i)];
    switch (p.druh) {
    case tDruh::nahodneMnohoStejnych:
      b = {nahodne(4), nahodne(3)};
      break;
    case tDruh::nahodneNekolikStejnych:
      b = {nahodne(40), nahodne(25)};
      break;
    case tDruh::nahodne:
      b = {static_cast<std::int32_t>(gen()), static_cast<std::int32_t>(gen())};
      break;
    case tDruh::vzestupne:
      b = {i, i % 3};
      break;
    case tDruh::sestupne:
      b = {p.n - i, 0};
      break;
    case tDruh::stejne:
      b = {-7, 7};
      break;
    }
  }
  return body;
}

void PrintTo(const tObycejny& p, std::ostream* os) {
  static constexpr const char* jmena[] = {"random, many equal", "random, some equal", "random",
                                          "ascending",          "descending",         "all equal"};
  *os << jmena[static_cast<int>(p.druh)] << ", n " << p.n;
}

class RazeniObycejne : public testing::TestWithParam<tObycejny> {};

TEST_P(RazeniObycejne, PrvkyVPoradiPlnehoQuicksortu) {
  for (std::uint32_t seminko = 1; seminko <= 3; ++seminko) {
    SCOPED_TRACE(testing::Message() << "seed " << seminko);
    tSeznam s;
    for (tBod b : Vstup(GetParam(), seminko)) s.Pridej(b);
    for (tPoradi podle : {podleX, podleY}) {
      tA ocekavane = Prvky(s);
      std::uint64_t porovnani = 0;
      SeradPlne(ocekavane, 0, static_cast<std::int64_t>(ocekavane.size()) - 1, podle != podleX,
                porovnani);
      s.Serad(podle);
      ASSERT_EQ(Prvky(s), ocekavane) << "by " << (podle == podleX ? "x" : "y");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Vstupy, RazeniObycejne,
                         testing::Values(tObycejny{tDruh::nahodneMnohoStejnych, 1000},
                                         tObycejny{tDruh::nahodneMnohoStejnych, 100000},
                                         tObycejny{tDruh::nahodneNekolikStejnych, 1000},
                                         tObycejny{tDruh::nahodneNekolikStejnych, 100000},
                                         tObycejny{tDruh::nahodne, 1000},
                                         tObycejny{tDruh::nahodne, 300000},
                                         tObycejny{tDruh::vzestupne, 100000},
                                         tObycejny{tDruh::sestupne, 100000},
                                         tObycejny{tDruh::stejne, 100000}));

// Small lists full of duplicates and of the smallest value, sorted by x, y and x again.
constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();

TEST(Serad, PrestavujeStejnePrvkyJakoDoslovnyQuicksort) {
  for (std::uint32_t seminko = 1; seminko <= 40; ++seminko) {
    SCOPED_TRACE(testing::Message() << "seed " << seminko);
    std::mt19937 gen(seminko);
    const int n = static_cast<int>(gen() % 600) + 1;
    const std::int32_t rozsah = static_cast<std::int32_t>(gen() % 6) + 1; // heavy duplicates
    tSeznam s;
    for (int i = 0; i < n; ++i) {
      const std::int32_t x = static_cast<std::int32_t>(gen() % rozsah) - rozsah / 2;
      const std::int32_t y = gen() % 5 == 0 ? MIN : static_cast<std::int32_t>(gen() % rozsah);
      s.Pridej({x, y});
    }
    for (tPoradi podle : {podleX, podleY, podleX}) {
      tA ocekavane = Prvky(s);
      std::uint64_t porovnani = 0;
      SeradPlne(ocekavane, 0, static_cast<std::int64_t>(ocekavane.size()) - 1, podle == podleY,
                porovnani);
      s.Serad(podle);
      EXPECT_EQ(Prvky(s), ocekavane);
    }
  }
}


} // namespace
