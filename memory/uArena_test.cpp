// The arena against what it really maps (the counting allocator sees every chunk): neighbouring
// requests side by side, chunks growing to their largest size, large requests mapped apart, the
// chunks of another arena taken over, work memory given back, and everything let go at once;
// under the address sanitizer, the bytes not handed out are reported when read.
#include "testMerak.h"
#include "uArena.h"
#include "uOdhad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(Arena, SousedniPozadavkyVedleSebeAVseJednimKrokem) {
  const std::int64_t pred = merak::Drzeno();
  {
    tArena arena;
    EXPECT_EQ(arena.DejNamapovano(), 0u) << "an arena maps nothing before its first request";
    char* a = static_cast<char*>(arena.Vezmi(24));
    char* b = static_cast<char*>(arena.Vezmi(20)); // rounded to 24
    char* c = static_cast<char*>(arena.Vezmi(8));
    EXPECT_EQ(b - a, 24);
    EXPECT_EQ(c - b, 24);
    EXPECT_EQ(arena.DejNamapovano(), tArena::prvniKus);
    EXPECT_EQ(merak::Drzeno() - pred, static_cast<std::int64_t>(tArena::prvniKus));
    std::memset(a, 1, 56); // the memory is really there
  }
  EXPECT_EQ(merak::Drzeno(), pred) << "the chunks did not go back to the system";
}

// Filling arenas with requests of one size: they map exactly what Namapuje says, chunks of
// 64 KiB doubling up to 2 MiB; and a large request gets a mapping of its own.
TEST(Arena, NamapujeKolikOdhadRika) {
  for (const std::uint64_t bajtu : {1ull, 1000ull, 70'000ull, 5'000'000ull, 40'000'000ull}) {
    for (const std::size_t velikost : {8u, 24u, 48u, 88u, 256u}) {
      SCOPED_TRACE(std::to_string(bajtu) + " bytes in requests of " + std::to_string(velikost));
      tArena arena;
      std::uint64_t vzato = 0;
      while (vzato < bajtu) {
        arena.Vezmi(velikost);
        vzato += velikost;
      }
      EXPECT_LE(arena.DejNamapovano(), tArena::Namapuje(vzato));
      EXPECT_GE(arena.DejNamapovano() + tArena::velikostKusu, tArena::Namapuje(vzato));
      EXPECT_LE(arena.DejNamapovano(), tArena::NamapujeNejvys(vzato, 1) + tArena::velikostKusu);
    }
  }
  tArena arena;
  char* const prvni = static_cast<char*>(arena.Vezmi(8));
  const std::uint64_t pred = arena.DejNamapovano();
  arena.Vezmi(100'000);
  EXPECT_EQ(arena.DejNamapovano() - pred, tArena::Mapovani(100'000 + tArena::hlavickaKusu));
  // The current chunk stays current: the next small request comes right after the first.
  EXPECT_EQ(static_cast<char*>(arena.Vezmi(8)), prvni + tArena::zarovnani);
}

// Records taken a row at a time lie where the same records taken one by one would: the same
// breaks between chunks (and between mappings of their own, in an arena whose every request is
// large), the same bytes mapped, and each row side by side inside one chunk.
TEST(Arena, RadaJakoZaznamyJedenPoDruhem) {
  struct tPripad {
    std::size_t velkyOd;
    std::size_t kus;
    std::size_t zaznamu;
    std::size_t naRadu; // the most records asked for in one row
  };
  for (const tPripad p : std::vector<tPripad>{{tArena::nejvetsiVKusu, 24, 1, 1},
                                              {tArena::nejvetsiVKusu, 24, 300'000, 2048},
                                              {tArena::nejvetsiVKusu, 24, 300'000, 1'000'000},
                                              {16 * 1024, 88, 100'000, 777},
                                              {16 * 1024, 8, 1'000'000, 5},
                                              {0, 24, 300, 7}}) {
    SCOPED_TRACE(std::to_string(p.zaznamu) + " records of " + std::to_string(p.kus) + ", rows of " +
                 std::to_string(p.naRadu) + ", large from " + std::to_string(p.velkyOd));
    // Where one by one the next record does not follow the last: the starts of chunks.
    tArena poJednom(p.velkyOd);
    std::vector<std::size_t> zlomy;
    char* minuly = nullptr;
    for (std::size_t i = 0; i < p.zaznamu; ++i) {
      char* z = static_cast<char*>(poJednom.Vezmi(p.kus));
      if (minuly == nullptr || z != minuly + p.kus) zlomy.push_back(i);
      minuly = z;
    }
    tArena radami(p.velkyOd);
    std::vector<std::size_t> zlomyRad;
    minuly = nullptr;
    for (std::size_t i = 0; i < p.zaznamu;) {
      std::size_t dostal = 0;
      char* z = static_cast<char*>(radami.VezmiRadu(p.kus, std::min(p.naRadu, p.zaznamu - i), dostal));
      ASSERT_GE(dostal, 1u);
      ASSERT_LE(dostal, std::min(p.naRadu, p.zaznamu - i));
      if (minuly == nullptr || z != minuly + p.kus) zlomyRad.push_back(i);
      std::memset(z, 1, dostal * p.kus); // the row is really there, all of it
      minuly = z + (dostal - 1) * p.kus;
      i += dostal;
    }
    EXPECT_EQ(zlomyRad, zlomy);
    EXPECT_EQ(radami.DejNamapovano(), poJednom.DejNamapovano());
  }
}

// Requests that fill each chunk up to less than one more of them: every chunk leaves the most room
// at its end that such requests can. Checked after every request, so also right after each new
// chunk, where an estimate that forgets that room is a chunk short from the third chunk on.
TEST(Arena, NamapujePocitaMistoNaKoncichKusu) {
  for (const std::size_t velikost : {256u, 248u, 136u}) {
    SCOPED_TRACE("requests of " + std::to_string(velikost));
    tArena arena;
    std::uint64_t vzato = 0;
    while (arena.DejNamapovano() < 12 * tArena::velikostKusu) {
      arena.Vezmi(velikost);
      vzato += velikost;
      ASSERT_LE(arena.DejNamapovano(), tArena::Namapuje(vzato)) << "after " << vzato << " bytes";
    }
  }
}

TEST(Arena, PripojPrevezmeKusyAZnackaVratiPraci) {
  const std::int64_t pred = merak::Drzeno();
  {
    tArena a;
    tArena b;
    a.Vezmi(16);
    b.Vezmi(16);
    b.Vezmi(300'000);
    const std::uint64_t obe = a.DejNamapovano() + b.DejNamapovano();
    a.Pripoj(std::move(b));
    EXPECT_EQ(a.DejNamapovano(), obe);
    EXPECT_EQ(b.DejNamapovano(), 0u);
    EXPECT_EQ(merak::Drzeno() - pred, static_cast<std::int64_t>(obe));

    tArena prace(32 * 1024);
    char* prvni = static_cast<char*>(prace.Vezmi(1));
    const tArena::tZnacka znacka = prace.Znacka();
    const std::uint64_t predPraci = prace.DejNamapovano();
    for (int kolo = 0; kolo < 3; ++kolo) {
      char* p = static_cast<char*>(prace.Vezmi(20'000)); // in the chunk
      EXPECT_EQ(p, prvni + tArena::zarovnani) << "round " << kolo;
      prace.Vezmi(1'000'000); // mapped apart
      prace.VratK(znacka);
      EXPECT_EQ(prace.DejNamapovano(), predPraci) << "round " << kolo;
    }
  }
  EXPECT_EQ(merak::Drzeno(), pred);
}

// A read one byte past a record, inside the chunk, and a read of room a mark gave back: both
// reported by the sanitizer as reads of poisoned memory.
TEST(ArenaPodSanitizerem, CteniMimoZaznamJeHlaseno) {
  if (!tOdhadPameti::podSanitizerem) GTEST_SKIP() << "only the address sanitizer sees poisoning";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto cti = [](const void* p) {
    const volatile char* c = static_cast<const volatile char*>(p);
    return *c;
  };
  tArena arena;
  char* zaznam = static_cast<char*>(arena.Vezmi(20));
  char* soused = static_cast<char*>(arena.Vezmi(24));
  EXPECT_EQ(soused - zaznam, 24) << "the neighbour must be in the same chunk";
  zaznam[19] = 1;
  soused[23] = 2;
  EXPECT_EQ(cti(zaznam + 19) + cti(soused + 23), 3) << "what was handed out is readable";
  // A granule only partly handed out reads as "unknown-crash" in the sanitizer's words.
  EXPECT_DEATH(cti(zaznam + 20), "AddressSanitizer: (use-after-poison|unknown-crash)")
      << "the record's rounding";
  EXPECT_DEATH(cti(soused + 24), "use-after-poison") << "past the last record of the chunk";
  // A row: every record of it readable, the first byte after it not.
  std::size_t dostal = 0;
  char* rada = static_cast<char*>(arena.VezmiRadu(24, 3, dostal));
  ASSERT_EQ(dostal, 3u);
  EXPECT_EQ(rada, soused + 24);
  std::memset(rada, 3, 72);
  EXPECT_EQ(cti(rada + 71), 3);
  EXPECT_DEATH(cti(rada + 72), "use-after-poison") << "past a row";

  tArena prace(32 * 1024);
  prace.Vezmi(8);
  const tArena::tZnacka znacka = prace.Znacka();
  char* docasny = static_cast<char*>(prace.Vezmi(64));
  docasny[0] = 1;
  prace.VratK(znacka);
  EXPECT_DEATH(cti(docasny), "use-after-poison") << "room given back by VratK";
}

} // namespace
