// The account's heap block against what glibc really gives for a request: its usable size plus
// the 8-byte size word for a block from the heap, whole pages for a block mapped on its own.
#include "uOdhad.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

TEST(OdhadPameti, BlokHaldyJakoGlibc) {
  // The sanitizer's allocator stands in for glibc's there.
  if (tOdhadPameti::podSanitizerem) GTEST_SKIP() << "not glibc's heap under the address sanitizer";
  std::vector<std::size_t> velikosti;
  for (std::size_t b = 1; b <= 600; ++b) velikosti.push_back(b);
  for (std::size_t b = 600; b < 300'000; b = b * 5 / 4 + 3) velikosti.push_back(b);
  for (std::size_t b : {131'071u, 131'072u, 131'073u, 1u << 20, 10'000'000u})
    velikosti.push_back(b);
  for (const std::size_t b : velikosti) {
    void* p = std::malloc(b);
    ASSERT_NE(p, nullptr);
    const std::uint64_t uzitecnych = malloc_usable_size(p);
    std::free(p);
    const std::uint64_t odhad = tOdhadPameti::BlokHaldy(b);
    // A mapped block: usable size and its two header words make whole pages.
    const bool namapovany = (uzitecnych + 16) % 4096 == 0 && b >= 128 * 1024;
    const std::uint64_t skutecne = namapovany ? uzitecnych + 16 : uzitecnych + 8;
    if (namapovany || b < 128 * 1024) {
      EXPECT_EQ(odhad, skutecne) << b << " bytes";
    } else {
      // glibc's mapping threshold has risen past this size: the block came from the heap,
      // smaller than the mapping counted.
      EXPECT_GE(odhad, skutecne) << b << " bytes";
    }
  }
}

TEST(OdhadPameti, VlaknaAArena) {
  tOdhadPameti jedno;
  jedno.VArene(1000);
  EXPECT_EQ(jedno.Bajty(), tArena::prvniKus);
  tOdhadPameti vic = jedno;
  vic.NaVlaknech(4);
  EXPECT_EQ(vic.BajtyVlaken(), 4 * (tOdhadPameti::zasobnikVlakna + tOdhadPameti::strazVlakna));
  EXPECT_GE(vic.BajtyPameti(), 4 * tArena::velikostKusu);
}

} // namespace
