#include "uBazen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

// Takes and returns blocks in a random order, writing a pattern into every block held, and
// checks that no two live blocks overlap, that a block's contents survive other traffic, and
// that slabs go back to the system once their blocks are all returned.
TEST(Bazen, BlokySeNeprekryvajiAVraceneDeskyOdchazeji) {
  for (std::size_t velikost : {std::size_t{8}, std::size_t{24}, std::size_t{48}}) {
    SCOPED_TRACE(testing::Message() << "block size " << velikost);
    tBazen bazen(velikost);
    std::mt19937 gen(static_cast<std::uint32_t>(velikost));
    std::vector<std::pair<unsigned char*, unsigned char>> zive;
    std::set<unsigned char*> adresy;
    const std::size_t naDesku = (tBazen::velikostDesky - tBazen::hlavicka) / velikost;

    for (int krok = 0; krok < 600000; ++krok) {
      const bool ber = zive.empty() || gen() % 3 != 0 || krok < 200000;
      if (ber) {
        auto* b = static_cast<unsigned char*>(bazen.Vezmi());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % 8, 0u);
        ASSERT_TRUE(adresy.insert(b).second) << "a live block was handed out twice";
        const auto vzor = static_cast<unsigned char>(gen());
        std::memset(b, vzor, velikost);
        zive.emplace_back(b, vzor);
      } else {
        const std::size_t i = gen() % zive.size();
        auto [b, vzor] = zive[i];
        for (std::size_t k = 0; k < velikost; ++k) ASSERT_EQ(b[k], vzor) << "block overwritten";
        bazen.Vrat(b);
        adresy.erase(b);
        zive[i] = zive.back();
        zive.pop_back();
      }
      ASSERT_EQ(bazen.DejZivych(), zive.size());
    }
    EXPECT_GE(bazen.DejDesek(), zive.size() / naDesku);

    std::shuffle(zive.begin(), zive.end(), gen);
    for (auto [b, vzor] : zive) bazen.Vrat(b);
    EXPECT_EQ(bazen.DejZivych(), 0u);
    EXPECT_LE(bazen.DejDesek(), 2u); // at most the current slab and the kept empty one
  }
}

TEST(Bazen, PoVyprazdneniZacinaZnovaPoSobe) {
  tBazen bazen(24);
  std::vector<void*> prvni;
  for (int i = 0; i < 1000; ++i) prvni.push_back(bazen.Vezmi());
  for (int i = 1; i < 1000; ++i)
    EXPECT_EQ(static_cast<char*>(prvni[i]) - static_cast<char*>(prvni[i - 1]), 24);
  for (void* b : prvni) bazen.Vrat(b);
  EXPECT_EQ(bazen.DejDesek(), 1u);
}

} // namespace
