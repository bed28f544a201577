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
  constexpr std::uintptr_t posun = (std::uintptr_t{1} << bituPosunu) - 1;
  void* zaznam = cizi.exchange(nullptr, std::memory_order_acquire);
  while (zaznam != nullptr) {
    auto* slova = static_cast<std::uintptr_t*>(zaznam);
    const std::uintptr_t dalsi = slova[0]; // Vrat and VratBeh write over it
    if ((dalsi & znackaBehu) != 0) {
      // A run: linked as VratBeh takes it once its first block links to the second again.
      const std::uintptr_t popis = slova[1];
      char* deska = reinterpret_cast<char*>(Deska(zaznam));
      void* druhy = deska + (popis & posun);
      void* posledni = deska + ((popis >> bituPosunu) & posun);
      const auto pocet = static_cast<std::uint32_t>(popis >> (2 * bituPosunu));
      slova[0] = reinterpret_cast<std::uintptr_t>(druhy);
      VratBeh(zaznam, posledni, pocet, false);
    } else {
      Vrat(zaznam);
    }
    zaznam = reinterpret_cast<void*>(dalsi & ~znackaBehu);
  }
}

// What one thread has gathered for one pool of another thread's set: a chain of entries ready to
// be handed over, and the run still open, which the next blocks of the same slab extend (a list's
// elements and sentinels, the next list's, the nodes of a tree: whatever comes from one slab in
// turn becomes one entry).
struct tSberCizich {
  tBazen* bazen = nullptr;
  void* vrchol = nullptr; // the newest entry of the chain
  void* dno = nullptr;    // its oldest
  char* prvni = nullptr;  // the open run, its blocks linked through their first words
  char* posledni = nullptr;
  std::uint32_t vBehu = 0;
  std::uint32_t vRetezu = 0; // blocks in the chain's entries
  bool behy = false;         // the pool's blocks have room for a run's second word

  static tBazen* Bazen(void* blok) noexcept { return tBazen::Deska(blok)->bazen; }
  static bool TaDeska(void* a, void* b) noexcept { return tBazen::Deska(a) == tBazen::Deska(b); }

  void Prirad(tBazen* b) noexcept {
    bazen = b;
    behy = b->velikost >= 2 * sizeof(void*);
  }

  // The entry of a run of `pocet` blocks of one slab, linked from `z` to `k`, or of one block,
  // onto the chain.
  void Pridej(char* z, char* k, std::uint32_t pocet) noexcept {
    auto* slova = reinterpret_cast<std::uintptr_t*>(z);
    const auto dalsi = reinterpret_cast<std::uintptr_t>(vrchol);
    if (pocet == 1) {
      slova[0] = dalsi;
    } else {
      const auto deska = reinterpret_cast<std::uintptr_t>(tBazen::Deska(z));
      const std::uintptr_t druhy = slova[0] - deska;
      const std::uintptr_t konec = reinterpret_cast<std::uintptr_t>(k) - deska;
      slova[1] = druhy | (konec << tBazen::bituPosunu) |
                 (std::uintptr_t{pocet} << (2 * tBazen::bituPosunu));
      slova[0] = dalsi | tBazen::znackaBehu;
    }
    if (vrchol == nullptr) dno = z;
    vrchol = z;
  }

  void UzavriBeh() noexcept {
    if (vBehu > 0) Pridej(prvni, posledni, vBehu);
    vRetezu += vBehu;
    vBehu = 0;
  }
  std::uint32_t Bloku() const noexcept { return vRetezu + vBehu; }

  // Blocks of one slab, linked from `z` to `k`.
  void Sbirej(char* z, char* k, std::uint32_t pocet) noexcept {
    if (!behy) {
      // No room for a run's second word: one entry a block.
      for (std::uint32_t i = 0; i < pocet; ++i) {
        char* dalsi = *reinterpret_cast<char**>(z);
        Pridej(z, z, 1);
        z = dalsi;
      }
      vRetezu += pocet;
    } else if (vBehu > 0 && TaDeska(z, prvni)) {
      *reinterpret_cast<char**>(posledni) = z;
      posledni = k;
      vBehu += pocet;
    } else {
      UzavriBeh();
      prvni = z;
      posledni = k;
      vBehu = pocet;
    }
  }

  void Predej() noexcept {
    UzavriBeh();
    if (vrchol != nullptr) bazen->PredejCizi(vrchol, dno);
    *this = tSberCizich{};
  }
};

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

// Whether the thread's end hands over what it has gathered (`odhlaseni` registered); once it has
// ended, what is still returned on it is handed over at once.
enum class tSberVlakna : unsigned char { neprihlasen, prihlasen, skoncil };
constinit thread_local tSberVlakna stavSberu = tSberVlakna::neprihlasen;

// Puts the set down when the thread ends, so that the next thread takes it over.
struct tOdhlaseni {
  tOdhlaseni() = default;
  tOdhlaseni(const tOdhlaseni&) = delete;
  tOdhlaseni& operator=(const tOdhlaseni&) = delete;
  ~tOdhlaseni() {
    stavSberu = tSberVlakna::skoncil;
    OdlozBazeny();
  }
};
thread_local tOdhlaseni odhlaseni;

// The blocks this thread gathers for other threads' pools, one place for each pool that its
// address picks: two pools that pick the same place take turns, the one leaving handed over. A
// drop returns to four or five pools of each set (elements, lists, nodes, leaves) and goes from
// one set's parts to another's: the places are enough for the sets of a build on many cores
// (14 KiB a thread).
constexpr std::size_t mistSberu = 256;
constinit thread_local tSberCizich sber[mistSberu];
// Fibonacci hashing of the pool's address; the low bits, zero in every pool's address, are
// dropped first, or pools a multiple of 8 bytes apart would share a few places.
std::size_t MistoSberu(const tBazen* bazen) {
  const auto adresa = reinterpret_cast<std::uintptr_t>(bazen) >> 3;
  return static_cast<std::size_t>((adresa * std::uint64_t{0x9E3779B97F4A7C15}) >> 56);
}
static_assert(mistSberu == 256);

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

namespace {
[[gnu::noinline]] void SbirejPomalu(tSberCizich& s, tBazen* bazen, void* prvni, void* posledni,
                                    std::uint32_t pocet) noexcept {
  if (s.bazen != bazen) {
    if (s.bazen != nullptr) s.Predej();
    s.Prirad(bazen);
  }
  s.Sbirej(static_cast<char*>(prvni), static_cast<char*>(posledni), pocet);
  if (stavSberu == tSberVlakna::neprihlasen) {
    (void)&odhlaseni; // the first touch on this thread registers its destructor
    stavSberu = tSberVlakna::prihlasen;
  }
  if (s.Bloku() >= ciziNaPredani || stavSberu == tSberVlakna::skoncil) s.Predej();
}
} // namespace

void SbirejCizi(void* prvni, void* posledni, std::uint32_t pocet) noexcept {
  tBazen* bazen = tSberCizich::Bazen(prvni);
  tSberCizich& s = sber[MistoSberu(bazen)];
  // The common case, kept short: more of the slab the open run is in, with room below the
  // limit. An open run means a registered thread that has not ended.
  if (s.bazen == bazen && s.vBehu > 0 && s.Bloku() + pocet < ciziNaPredani &&
      tSberCizich::TaDeska(prvni, s.prvni)) {
    *reinterpret_cast<void**>(s.posledni) = prvni;
    s.posledni = static_cast<char*>(posledni);
    s.vBehu += pocet;
    return;
  }
  SbirejPomalu(s, bazen, prvni, posledni, pocet);
}

void PredejSebraneCizi() noexcept {
  for (tSberCizich& s : sber)
    if (s.bazen != nullptr) s.Predej();
}

void OdlozBazeny() noexcept {
  PredejSebraneCizi();
  tSadaBazenu* s = mojeSada;
  if (s == nullptr) return;
  Prevezmi(*s);
  mojeSada = nullptr;
  Pust(*s);
}

void VratCiziBloky() noexcept {
  PredejSebraneCizi();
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

std::size_t PocetSadBazenu() noexcept {
  std::size_t pocet = 0;
  for (tSadaBazenu* t = vsechnySady.load(std::memory_order_acquire); t != nullptr; t = t->dalsi)
    ++pocet;
  return pocet;
}
