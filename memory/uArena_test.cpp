// The arena against what it really maps (the counting allocator sees every chunk): neighbouring
// requests side by side, chunks growing to their largest size, large requests mapped apart, the
// chunks of another arena taken over, work memory given back, and everything let go at once;
// under the address sanitizer, the bytes not handed out are reported when read.
#include "testMerak.h"
#include "uArena.h"
#include "uOdhad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

  tArena prace(32 * 1024);
  prace.Vezmi(8);
  const tArena::tZnacka znacka = prace.Znacka();
  char* docasny = static_cast<char*>(prace.Vezmi(64));
  docasny[0] = 1;
  prace.VratK(znacka);
  EXPECT_DEATH(cti(docasny), "use-after-poison") << "room given back by VratK";
}

} // namespace
