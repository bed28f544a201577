#include "uBazen.h"

#include "uSeznam.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <new>

// The header at the start of every slab; a block finds its slab by rounding its address down to
// the slab size, which is why slabs are aligned to their size.
struct tBazen::tDeska {
  tDeska* predchozi; // neighbours in the list of slabs with returned blocks
  tDeska* dalsi;
  void* volne;          // returned blocks, each holding the address of the next
  std::uint32_t zivych; // blocks handed out and not returned
  std::uint32_t vydano; // blocks ever cut from the untouched end of the slab
  bool meziVolnymi;     // in the list `sVolnem`
};

namespace {
constexpr std::size_t hlavicka = 64; // room for tDeska; blocks stay 8-byte aligned

// A slab aligned to its size: map twice as much and give back the excess on both sides.
void* Namapuj() {
  constexpr std::size_t v = tBazen::velikostDesky;
  void* p = mmap(nullptr, 2 * v, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const auto zacatek = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t zarovnany = (zacatek + v - 1) & ~(std::uintptr_t{v} - 1);
  if (zarovnany > zacatek) munmap(p, zarovnany - zacatek);
  const std::uintptr_t konec = zacatek + 2 * v;
  if (konec > zarovnany + v) munmap(reinterpret_cast<void*>(zarovnany + v), konec - zarovnany - v);
  return reinterpret_cast<void*>(zarovnany);
}
} // namespace

tBazen::tBazen(std::size_t velikost_)
    : velikost(velikost_),
      kapacita(static_cast<std::uint32_t>((velikostDesky - hlavicka) / velikost_)) {
  static_assert(sizeof(tDeska) <= hlavicka);
  SEZNAM_OVER(velikost_ >= sizeof(void*) && velikost_ % 8 == 0 && velikost_ <= 256);
}

tBazen::~tBazen() {
  // Blocks still handed out (objects that live to the end of the program) keep their slabs.
  if (rezerva != nullptr) munmap(rezerva, velikostDesky);
  if (aktualni != nullptr && aktualni->zivych == 0) munmap(aktualni, velikostDesky);
}

void* tBazen::Vezmi() {
  if (aktualni == nullptr || (aktualni->volne == nullptr && aktualni->vydano == kapacita))
    DalsiDeska();
  tDeska* d = aktualni;
  void* blok;
  if (d->volne != nullptr) {
    blok = d->volne;
    d->volne = *static_cast<void**>(blok);
  } else {
    blok = reinterpret_cast<char*>(d) + hlavicka + std::size_t{d->vydano} * velikost;
    ++d->vydano;
  }
  ++d->zivych;
  ++zivych;
  return blok;
}

void tBazen::Vrat(void* blok) noexcept {
  auto* d = reinterpret_cast<tDeska*>(reinterpret_cast<std::uintptr_t>(blok) &
                                      ~(std::uintptr_t{velikostDesky} - 1));
  *static_cast<void**>(blok) = d->volne;
  d->volne = blok;
  --d->zivych;
  --zivych;
  if (d == aktualni) return;
  if (d->zivych == 0) {
    OdeberZVolnych(d);
    Uvolni(d);
  } else if (!d->meziVolnymi) {
    d->predchozi = nullptr;
    d->dalsi = sVolnem;
    if (sVolnem != nullptr) sVolnem->predchozi = d;
    sVolnem = d;
    d->meziVolnymi = true;
  }
}

// The current slab is full: continue in a slab with returned blocks, the kept empty one, or a
// new one. The full slab joins the list again once one of its blocks comes back.
void tBazen::DalsiDeska() {
  tDeska* d;
  if (sVolnem != nullptr) {
    d = sVolnem;
    OdeberZVolnych(d);
  } else if (rezerva != nullptr) {
    d = rezerva;
    rezerva = nullptr;
  } else {
    d = static_cast<tDeska*>(Namapuj());
    *d = tDeska{nullptr, nullptr, nullptr, 0, 0, false};
    ++desek;
  }
  aktualni = d;
}

void tBazen::OdeberZVolnych(tDeska* d) noexcept {
  if (!d->meziVolnymi) return;
  if (d->predchozi != nullptr)
    d->predchozi->dalsi = d->dalsi;
  else
    sVolnem = d->dalsi;
  if (d->dalsi != nullptr) d->dalsi->predchozi = d->predchozi;
  d->predchozi = d->dalsi = nullptr;
  d->meziVolnymi = false;
}

void tBazen::Uvolni(tDeska* d) noexcept {
  if (rezerva == nullptr) {
    // Keep it, as new: the next slab starts from its beginning, in address order.
    *d = tDeska{nullptr, nullptr, nullptr, 0, 0, false};
    rezerva = d;
    return;
  }
  munmap(d, velikostDesky);
  --desek;
}

#ifndef BAZEN_VYPNUT
namespace {
constexpr std::size_t nejvetsiVBazenu = 64;

// One pool per multiple of 8 bytes up to 64; built on first use, so objects allocated while
// other static objects are constructed find them ready, and never destroyed, so objects that
// outlive static destruction can still be returned.
tBazen& BazenPro(std::size_t velikost) {
  alignas(tBazen) static unsigned char misto[nejvetsiVBazenu / 8][sizeof(tBazen)];
  static const bool hotovo = [] {
    for (std::size_t i = 0; i < nejvetsiVBazenu / 8; ++i) new (misto[i]) tBazen((i + 1) * 8);
    return true;
  }();
  (void)hotovo;
  return *std::launder(reinterpret_cast<tBazen*>(misto[(velikost + 7) / 8 - 1]));
}
} // namespace

void* VezmiZBazenu(std::size_t velikost) {
  if (velikost != 0 && velikost <= nejvetsiVBazenu) return BazenPro(velikost).Vezmi();
  return ::operator new(velikost);
}

void VratDoBazenu(void* blok, std::size_t velikost) noexcept {
  if (blok == nullptr) return;
  if (velikost != 0 && velikost <= nejvetsiVBazenu)
    BazenPro(velikost).Vrat(blok);
  else
    ::operator delete(blok);
}

std::size_t ZivychVBazenech() noexcept {
  std::size_t celkem = 0;
  for (std::size_t v = 8; v <= nejvetsiVBazenu; v += 8) celkem += BazenPro(v).DejZivych();
  return celkem;
}

#else // the sanitizer watches every object on the general heap

void* VezmiZBazenu(std::size_t velikost) {
  return ::operator new(velikost);
}

void VratDoBazenu(void* blok, std::size_t) noexcept {
  ::operator delete(blok);
}

std::size_t ZivychVBazenech() noexcept {
  return 0;
}

#endif
