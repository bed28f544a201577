#include "uBazen.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>

std::atomic<long> bazenDesekDovoleno = -1;

namespace {
// A slab aligned to its size: map twice as much and give back the excess on both sides. Huge
// pages, where the system has them, make the whole slab one page.
void* Namapuj() {
  long dovoleno = bazenDesekDovoleno.load(std::memory_order_relaxed);
  do {
    if (dovoleno == 0) throw std::bad_alloc();
    if (dovoleno < 0) break;
  } while (
      !bazenDesekDovoleno.compare_exchange_weak(dovoleno, dovoleno - 1, std::memory_order_relaxed));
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
// be handed over with one exchange.
struct tSberCizich {
  tBazen* bazen = nullptr;
  void* vrchol = nullptr; // the newest entry
  void* dno = nullptr;    // the oldest
  std::uint32_t bloku = 0;

  static tBazen* Bazen(void* blok) noexcept { return tBazen::Deska(blok)->bazen; }
  static bool TaDeska(void* a, void* b) noexcept { return tBazen::Deska(a) == tBazen::Deska(b); }
  static bool Behy(const tBazen* b) noexcept { return b->velikost >= 2 * sizeof(void*); }

  // The entry of a run of `pocet` blocks of one slab, linked from `z` to `k`, or of one block.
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
    bloku += pocet;
  }

  void Predej() noexcept {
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

// The blocks this thread gathers for other threads' pools. A block returned joins the open run of
// its slab, which a place picked by the slab's address holds: a drop goes from the parts of one
// node to those of another, made at another time, in another slab of the same pool (a tree's nodes
// and lists are made level by level, and dropped from the root down), so a pool has a run open in
// the slab of each level it is on. A run that ends (its place wanted by another slab, or long
// enough) becomes an entry in the chain of its pool, which a place picked by the pool's address
// holds; a chain long enough, or whose place another pool wants, is handed over. What a thread
// holds back is bounded: at most `naBeh` blocks in each open run, `naRetez` in each chain.
constexpr std::size_t mistBehu = 256;
constexpr std::size_t mistRetezu = 64;
constexpr std::uint32_t naBeh = 512;
constexpr std::uint32_t naRetez = 1024;
static_assert(naBeh < (std::uint32_t{1} << 22)); // a run's count in an entry

struct tOtevrenyBeh {
  char* prvni = nullptr; // its blocks linked through their first words
  char* posledni = nullptr;
  std::uint32_t pocet = 0;
};
constinit thread_local tOtevrenyBeh behy[mistBehu];
constinit thread_local tSberCizich retezy[mistRetezu];

// Fibonacci hashing: the high bits of the product, to which every bit of the address contributes.
template <std::size_t mist> std::size_t Misto(std::uintptr_t klic) {
  static_assert(mist == 256 || mist == 64);
  constexpr unsigned bitu = mist == 256 ? 8 : 6;
  return static_cast<std::size_t>((klic * std::uint64_t{0x9E3779B97F4A7C15}) >> (64 - bitu));
}
std::size_t MistoBehu(const void* blok) {
  return Misto<mistBehu>(reinterpret_cast<std::uintptr_t>(blok) >> 21);
}
// The low bits are zero in every pool's address: dropped, or pools a multiple of 8 bytes apart
// would share a few places.
std::size_t MistoRetezu(const tBazen* bazen) {
  return Misto<mistRetezu>(reinterpret_cast<std::uintptr_t>(bazen) >> 3);
}

// An entry onto its pool's chain.
void DoRetezu(char* z, char* k, std::uint32_t pocet) noexcept {
  tBazen* bazen = tSberCizich::Bazen(z);
  tSberCizich& r = retezy[MistoRetezu(bazen)];
  if (r.bazen != bazen) {
    if (r.bazen != nullptr) r.Predej();
    r.bazen = bazen;
  }
  r.Pridej(z, k, pocet);
  if (r.bloku >= naRetez) r.Predej();
}

void UzavriBeh(tOtevrenyBeh& b) noexcept {
  if (b.pocet > 0) DoRetezu(b.prvni, b.posledni, b.pocet);
  b = tOtevrenyBeh{};
}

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
[[gnu::noinline]] void SbirejPomalu(tOtevrenyBeh& b, void* prvni, void* posledni,
                                    std::uint32_t pocet) noexcept {
  if (stavSberu == tSberVlakna::neprihlasen) {
    (void)&odhlaseni; // the first touch on this thread registers its destructor
    stavSberu = tSberVlakna::prihlasen;
  }
  UzavriBeh(b);
  auto* z = static_cast<char*>(prvni);
  if (!tSberCizich::Behy(tSberCizich::Bazen(z))) {
    // No room for a run's second word: one entry a block.
    for (std::uint32_t i = 0; i < pocet; ++i) {
      char* dalsi = *reinterpret_cast<char**>(z);
      DoRetezu(z, z, 1);
      z = dalsi;
    }
  } else if (pocet >= naBeh || stavSberu == tSberVlakna::skoncil) {
    DoRetezu(z, static_cast<char*>(posledni), pocet);
  } else {
    b = {z, static_cast<char*>(posledni), pocet};
    return;
  }
  if (stavSberu == tSberVlakna::skoncil) PredejSebraneCizi();
}
} // namespace

void SbirejCizi(void* prvni, void* posledni, std::uint32_t pocet) noexcept {
  tOtevrenyBeh& b = behy[MistoBehu(prvni)];
  // The common case, kept short: more of the slab whose run is open, with room in the run. (An
  // open run means a registered thread that has not ended.)
  if (b.pocet > 0 && b.pocet + pocet <= naBeh && tSberCizich::TaDeska(prvni, b.prvni)) {
    *reinterpret_cast<void**>(b.posledni) = prvni;
    b.posledni = static_cast<char*>(posledni);
    b.pocet += pocet;
    return;
  }
  SbirejPomalu(b, prvni, posledni, pocet);
}

void PredejSebraneCizi() noexcept {
  for (tOtevrenyBeh& b : behy)
    if (b.pocet > 0) UzavriBeh(b);
  for (tSberCizich& r : retezy)
    if (r.bazen != nullptr) r.Predej();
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
