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

std::uint64_t tOdhadPameti::DeskyBazenu(const tBazen& bazen, std::uint64_t velikost,
                                        std::uint64_t bloku) {
  // The blocks a slab holds behind its header, as tBazen cuts them. A pool takes a new slab only
  // when every slab it has is full (the empty one it keeps included): the room in them comes
  // first.
  const std::uint64_t kapacita = (tBazen::velikostDesky - tBazen::hlavicka) / velikost;
  const std::uint64_t misto = bazen.DejDesek() * kapacita - bazen.DejZivych();
  if (bloku <= misto) return 0;
  return (bloku - misto + kapacita - 1) / kapacita * tBazen::velikostDesky;
}

void tOdhadPameti::Halda(std::uint64_t bajty, std::uint64_t pocet) {
  halda += pocet * BlokHaldy(bajty);
}

void tOdhadPameti::VeSdilenemBazenu(std::size_t velikost, std::uint64_t pocet) {
  // As VezmiZBazenu: the size classes up to the largest, the heap above it or with pools off.
  if (!bazenZapnut || velikost - 1 >= nejvetsiVBazenu) return Halda(velikost, pocet);
  sdilene[(velikost - 1) / 8] += pocet;
}

void tOdhadPameti::VKratkemBazenu(std::size_t velikost, std::uint64_t pocet) {
  if (!bazenZapnut) return Halda(velikost, pocet);
  kratke[(velikost - 1) / 8] += pocet;
}

tOdhadPameti& tOdhadPameti::operator+=(const tOdhadPameti& jiny) {
  for (std::size_t i = 0; i < sdilene.size(); ++i) sdilene[i] += jiny.sdilene[i];
  for (std::size_t i = 0; i < kratke.size(); ++i) kratke[i] += jiny.kratke[i];
  halda += jiny.halda;
  vlaken = std::max(vlaken, jiny.vlaken);
  return *this;
}

std::uint64_t tOdhadPameti::Bajty() const {
  std::uint64_t bajty = halda;
#ifndef BAZEN_VYPNUT
  std::uint64_t desky = 0;
  std::uint64_t trid = 0; // size classes in use
  // On one thread the objects go into the calling thread's pools, room left first. On several,
  // the calling thread only waits: the workers allocate from pools of their own, whose room is
  // not counted, and each may leave a slab of every class it uses part full.
  const tSadaBazenu& sada = MojeSada();
  const tBazen prazdny(8);
  for (std::size_t i = 0; i < sdilene.size(); ++i) {
    const std::uint64_t velikost = 8 * (i + 1);
    desky += DeskyBazenu(vlaken > 1 ? prazdny : sada.trvale[i], velikost, sdilene[i]);
    desky += DeskyBazenu(vlaken > 1 ? prazdny : sada.kratke[i], velikost, kratke[i]);
    trid += sdilene[i] > 0; // a parallel build makes no short-lived objects
  }
  if (vlaken > 1) desky += std::uint64_t{vlaken} * trid * tBazen::velikostDesky;
  // A new slab is mapped twice as large and trimmed to its alignment: one slab more, for that
  // moment.
  if (desky > 0) desky += tBazen::velikostDesky;
  bajty += desky;
#endif
  return bajty;
}
