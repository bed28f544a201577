#include "uBazen.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {
// A slab aligned to its size: map twice as much and give back the excess on both sides. Huge
// pages, where the system has them, make the whole slab one page.
void* Namapuj() {
  constexpr std::size_t v = tBazen::velikostDesky;
  void* p = mmap(nullptr, 2 * v, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const auto zacatek = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t zarovnany = (zacatek + v - 1) & ~(std::uintptr_t{v} - 1);
  if (zarovnany > zacatek) munmap(p, zarovnany - zacatek);
  const std::uintptr_t konec = zacatek + 2 * v;
  if (konec > zarovnany + v) munmap(reinterpret_cast<void*>(zarovnany + v), konec - zarovnany - v);
#ifdef MADV_HUGEPAGE
  madvise(reinterpret_cast<void*>(zarovnany), v, MADV_HUGEPAGE); // a hint: failure is harmless
#endif
  return reinterpret_cast<void*>(zarovnany);
}
} // namespace

// The current slab is full: continue in a slab with returned blocks, the kept empty one, or a
// new one. The full slab joins the list of slabs with room once one of its blocks comes back.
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

// A block came back and left its slab empty, or gave room to a slab other than the current one
// that had none. An empty slab starts again as new, so that the blocks of the next list lie in
// address order again; the current one stays current, another is kept or goes back to the system.
// A slab that has room again joins the list of such slabs.
void tBazen::VratDoDesky(tDeska* d) noexcept {
  if (d == aktualni) { // empty: the only reason the current slab comes here
    d->volne = nullptr;
    d->vydano = 0;
    return;
  }
  if (d->zivych == 0) {
    OdeberZVolnych(d);
    if (rezerva == nullptr) {
      // Kept as new: the next slab is filled from its beginning, in address order.
      *d = tDeska{nullptr, nullptr, nullptr, 0, 0, false};
      rezerva = d;
    } else {
      munmap(d, velikostDesky);
      --desek;
    }
    return;
  }
  d->predchozi = nullptr;
  d->dalsi = sVolnem;
  if (sVolnem != nullptr) sVolnem->predchozi = d;
  sVolnem = d;
  d->meziVolnymi = true;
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

#ifndef BAZEN_VYPNUT
// Constant-initialised and never destroyed (a pool has no destructor of its own), so every object
// may use them, before main and after it.
constinit tBazen bazeny[nejvetsiVBazenu / 8] = {tBazen(8),  tBazen(16), tBazen(24), tBazen(32),
                                                tBazen(40), tBazen(48), tBazen(56), tBazen(64)};

std::size_t ZivychVBazenech() noexcept {
  std::size_t celkem = 0;
  for (const tBazen& b : bazeny) celkem += b.DejZivych();
  return celkem;
}
#else
std::size_t ZivychVBazenech() noexcept {
  return 0;
}
#endif
