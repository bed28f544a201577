#include "uOdhad.h"

#include <algorithm>

std::uint64_t tOdhadPameti::BlokHaldy(std::uint64_t bajty) {
  // glibc: a chunk is the request plus its 8-byte size word, rounded up to 16, at least 32.
  // From the mapping threshold up (128 KiB by default; it moves up, never below that) a block
  // is a mapping of its own, rounded to pages, with a 16-byte header.
  constexpr std::uint64_t prah = 128 * 1024;
  constexpr std::uint64_t stranka = 4096;
  if (bajty >= prah) return (bajty + 16 + stranka - 1) / stranka * stranka;
  return std::max<std::uint64_t>(32, (bajty + 8 + 15) / 16 * 16);
}

void tOdhadPameti::Halda(std::uint64_t bajty, std::uint64_t pocet) {
  halda += pocet * BlokHaldy(bajty);
}

void tOdhadPameti::Mapovani(std::uint64_t bajty) {
  mapovani += tArena::Mapovani(bajty);
}

tOdhadPameti& tOdhadPameti::operator+=(const tOdhadPameti& jiny) {
  halda += jiny.halda;
  mapovani += jiny.mapovani;
  arena += jiny.arena;
  predem += jiny.predem;
  vlaken = std::max(vlaken, jiny.vlaken);
  velkyOdAreny = std::max(velkyOdAreny, jiny.velkyOdAreny);
  return *this;
}

std::uint64_t tOdhadPameti::BajtyPameti() const {
  // On several threads, each thread's arena may end in a chunk part full.
  const std::uint64_t areny =
      vlaken <= 1 || arena == 0
          ? tArena::Namapuje(arena, velkyOdAreny)
          : tArena::NamapujeNejvys(arena, vlaken, velkyOdAreny) + std::uint64_t{vlaken} * tArena::velikostKusu;
  return std::max(predem, halda + mapovani + areny);
}

std::uint64_t tOdhadPameti::BajtyVlaken() const {
  return vlaken > 1 ? std::uint64_t{vlaken} * (zasobnikVlakna + strazVlakna) : 0;
}
