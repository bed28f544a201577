#include "uBazen.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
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
  // Blocks returned on other threads first: they may make room in the current slab or another.
  if (cizi.load(std::memory_order_relaxed) != nullptr) {
    PrevezmiCizi();
    if (aktualni != nullptr && (aktualni->volne != nullptr || aktualni->vydano < kapacita)) return;
  }
  tDeska* d;
  if (sVolnem != nullptr) {
    d = sVolnem;
    OdeberZVolnych(d);
  } else if (rezerva != nullptr) {
    d = rezerva;
    rezerva = nullptr;
  } else {
    d = static_cast<tDeska*>(Namapuj());
    *d = tDeska{nullptr, nullptr, nullptr, 0, 0, false, this, sada};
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
      *d = tDeska{nullptr, nullptr, nullptr, 0, 0, false, this, sada};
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

void tBazen::PrevezmiCizi() noexcept {
  void* blok = cizi.exchange(nullptr, std::memory_order_acquire);
  while (blok != nullptr) {
    void* dalsi = *static_cast<void**>(blok); // Vrat writes over it
    Vrat(blok);
    blok = dalsi;
  }
}

tSadaBazenu::tSadaBazenu()
    : trvale{tBazen(8, this),  tBazen(16, this), tBazen(24, this), tBazen(32, this),
             tBazen(40, this), tBazen(48, this), tBazen(56, this), tBazen(64, this)},
      kratke{tBazen(8, this),  tBazen(16, this), tBazen(24, this), tBazen(32, this),
             tBazen(40, this), tBazen(48, this), tBazen(56, this), tBazen(64, this)} {}

constinit thread_local tSadaBazenu* mojeSada = nullptr;

namespace {
// Every set ever made, newest first; a set is never removed, so the list is walked without a lock.
std::atomic<tSadaBazenu*> vsechnySady = nullptr;
std::mutex zamekSad; // for adding a set

thread_local tSadaBazenu* naposledy = nullptr; // the set this thread held last

// Puts the set down when the thread ends, so that the next thread takes it over.
struct tOdhlaseni {
  tOdhlaseni() = default;
  tOdhlaseni(const tOdhlaseni&) = delete;
  tOdhlaseni& operator=(const tOdhlaseni&) = delete;
  ~tOdhlaseni() { OdlozBazeny(); }
};
thread_local tOdhlaseni odhlaseni;

bool Vezmi(tSadaBazenu& s) noexcept {
  bool drzena = false;
  return s.drzena.compare_exchange_strong(drzena, true, std::memory_order_acquire,
                                          std::memory_order_relaxed);
}

void Pust(tSadaBazenu& s) noexcept {
  s.drzena.store(false, std::memory_order_release);
}

void Prevezmi(tSadaBazenu& s) noexcept {
  for (tBazen* skupina : {s.trvale, s.kratke})
    for (std::size_t i = 0; i < nejvetsiVBazenu / 8; ++i) skupina[i].PrevezmiCizi();
}

tSadaBazenu* NovaSada() {
  constexpr std::size_t stranka = 4096;
  constexpr std::size_t velikost = (sizeof(tSadaBazenu) + stranka - 1) / stranka * stranka;
  void* p = mmap(nullptr, velikost, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  auto* s = new (p) tSadaBazenu;
  s->drzena.store(true, std::memory_order_relaxed);
  const std::lock_guard<std::mutex> zamek(zamekSad);
  s->dalsi = vsechnySady.load(std::memory_order_relaxed);
  vsechnySady.store(s, std::memory_order_release);
  return s;
}
} // namespace

tSadaBazenu& PrihlasVlakno() {
  tSadaBazenu* s = naposledy;
  if (s == nullptr || !Vezmi(*s)) {
    s = nullptr;
    for (tSadaBazenu* t = vsechnySady.load(std::memory_order_acquire); t != nullptr; t = t->dalsi) {
      if (!t->drzena.load(std::memory_order_relaxed) && Vezmi(*t)) {
        s = t;
        break;
      }
    }
    if (s == nullptr) s = NovaSada();
  }
  (void)&odhlaseni; // the first touch on this thread registers its destructor
  mojeSada = s;
  naposledy = s;
  Prevezmi(*s);
  return *s;
}

void OdlozBazeny() noexcept {
  tSadaBazenu* s = mojeSada;
  if (s == nullptr) return;
  Prevezmi(*s);
  mojeSada = nullptr;
  Pust(*s);
}

void VratCiziBloky() noexcept {
  if (mojeSada != nullptr) Prevezmi(*mojeSada);
  for (tSadaBazenu* t = vsechnySady.load(std::memory_order_acquire); t != nullptr; t = t->dalsi) {
    if (t == mojeSada || t->drzena.load(std::memory_order_relaxed) || !Vezmi(*t)) continue;
    Prevezmi(*t);
    Pust(*t);
  }
}

#ifndef BAZEN_VYPNUT
std::size_t ZivychVBazenech() noexcept {
  VratCiziBloky();
  std::size_t celkem = 0;
  for (tSadaBazenu* t = vsechnySady.load(std::memory_order_acquire); t != nullptr; t = t->dalsi)
    for (const tBazen* skupina : {t->trvale, t->kratke})
      for (std::size_t i = 0; i < nejvetsiVBazenu / 8; ++i) celkem += skupina[i].DejZivych();
  return celkem;
}
#else
std::size_t ZivychVBazenech() noexcept {
  return 0;
}
#endif
