// Pools for the program's many small objects: list elements, tree nodes, the small list and tree
// objects of every node.
//
// A tree over a million points holds tens of millions of list elements and nodes. One allocation
// each from the general heap costs a header per object and, once memory has been freed and
// reused, scatters the elements of a new list across the heap, so that walking it misses the
// cache at every step. A pool cuts 2 MiB slabs (huge pages where the system offers them: one page
// fault and one TLB entry per slab) into blocks of one size: consecutive requests get neighbouring
// blocks, a block costs no header, and a slab whose blocks have all come back is returned to the
// system (one empty slab is kept to avoid mapping and unmapping in turn).
//
// A slab that empties, whether the current one or one kept, starts again from its beginning: the
// next requests get its blocks in address order, as from a new slab, not the returned blocks in
// the reverse of the order they came back. A slab that was full has room again as soon as one of
// its blocks comes back, and is filled before any new slab is mapped: a new slab is mapped only
// when every mapped slab is full.
//
// Runs: a list that knows how many elements it is about to make takes their blocks as runs of
// neighbours (`VezmiRadu`: the untouched end of the current slab, no returned block read), and a
// list that is destroyed returns its elements run by run (`tVraceniBehu`): the blocks of one slab
// that come one after another go back together, their slab's and pool's counts changed once. A
// run that is the last thing cut from its slab's untouched end goes back by moving that end back,
// without a block being written: a query's result released before the next query leaves the slab
// as it found it.
//
// Threads: every thread that allocates holds a set of pools of its own (`tSadaBazenu`), so that
// the threads of a parallel build never wait for each other and each fills slabs of its own. A
// block may be returned on any thread. Returned on the thread that holds its pool's set, it goes
// straight back (the fast path, unsynchronised, as on one thread). Returned on another thread, it
// is gathered on the returning thread: the blocks of one slab that come back in turn make one run,
// the runs of one pool one chain, and a chain is handed over to its pool's list of blocks from
// elsewhere with one atomic exchange (for about a thousand blocks, not one a block: dropping a
// tree built on every core returns tens of millions of blocks this way). What a thread holds back
// so is bounded (a few hundred runs of at most 512 blocks, a chain of at most 1024 for each of
// a few dozen pools). The set's holder takes a chain back into the pool, a run at a time, when its
// pool next needs a slab, or `VratCiziBloky` does, which any thread may call (the tree does when it
// is destroyed and after a build); it hands over what the calling thread has gathered first. A
// thread may put its set down while it is idle (`OdlozBazeny`), which hands over what it has
// gathered too, so that another thread can take back the blocks returned to it; a thread's set is
// put down when the thread ends, and the next new thread takes it over, slabs and all. Sets live as
// long as the program. Blocks gathered and not yet handed over still count as live in their
// pools. The blocks of short-lived objects are not gathered: their pool's user is at work and
// wants them back soon.
//
// Blocks never move: an object's address is stable for its whole life. A pool lives as long as
// the program: it is never destroyed, so objects that outlive static destruction can still be
// returned. Under the address sanitizer every request goes to the general heap instead, so that
// use-after-free and overflows of these objects are still caught.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define BAZEN_VYPNUT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BAZEN_VYPNUT 1
#endif
#endif

#ifdef BAZEN_VYPNUT
inline constexpr bool bazenZapnut = false;
#else
inline constexpr bool bazenZapnut = true;
#endif

struct tSadaBazenu;

// One pool. By itself (as the tests use it) it belongs to no set and is used from one thread.
class tBazen {
public:
  static constexpr std::size_t velikostDesky = std::size_t{1} << 21;
  static constexpr std::size_t hlavicka = 64; // the slab's header; blocks stay 8-byte aligned

  // `velikost` is the block size in bytes: a multiple of 8, from 8 to 256. `sada_` is the set
  // the pool belongs to, if any.
  explicit constexpr tBazen(std::size_t velikost_, const tSadaBazenu* sada_ = nullptr)
      : velikost(velikost_), kapacita(static_cast<std::uint32_t>((velikostDesky - hlavicka) /
                                                                 (velikost_ < 8 ? 8 : velikost_))),
        sada(sada_) {}
  tBazen(const tBazen&) = delete;
  tBazen& operator=(const tBazen&) = delete;

  // A block of the pool's size; throws std::bad_alloc when the system has no more memory.
  void* Vezmi() {
    tDeska* d = aktualni;
    if (d != nullptr && d->volne != nullptr) {
      void* blok = d->volne;
      d->volne = *static_cast<void**>(blok);
      ++d->zivych;
      zivych.store(zivych.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
      return blok;
    }
    if (d != nullptr && d->vydano < kapacita) {
      void* blok = reinterpret_cast<char*>(d) + hlavicka + std::size_t{d->vydano} * velikost;
      ++d->vydano;
      ++d->zivych;
      zivych.store(zivych.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
      return blok;
    }
    DalsiDeska();
    return Vezmi();
  }

  // A run of neighbouring blocks in address order.
  struct tRada {
    void* zacatek;
    std::size_t pocet;
  };
  // Up to `nejvic` (at least 1) neighbouring blocks, all handed out: from the untouched end of the
  // current slab while it has any, even before the blocks returned to that slab (a run is made
  // there without reading them); one returned block of the current slab when it has no untouched
  // end; otherwise from the next slab, chosen as Vezmi chooses it (one with returned blocks, the
  // kept one, a new one only when every mapped slab is full). A run stops at its slab's end, so a
  // caller that wants n blocks asks until it has them. Throws std::bad_alloc, having handed out
  // nothing, when the system has no more memory.
  tRada VezmiRadu(std::size_t nejvic) {
    for (;;) {
      tDeska* d = aktualni;
      if (d != nullptr && d->vydano < kapacita) {
        const std::size_t zbyva = kapacita - d->vydano;
        const std::size_t k = nejvic < zbyva ? nejvic : zbyva;
        void* zacatek = reinterpret_cast<char*>(d) + hlavicka + std::size_t{d->vydano} * velikost;
        d->vydano += static_cast<std::uint32_t>(k);
        d->zivych += static_cast<std::uint32_t>(k);
        zivych.store(zivych.load(std::memory_order_relaxed) + k, std::memory_order_relaxed);
        return {zacatek, k};
      }
      if (d != nullptr && d->volne != nullptr) return {Vezmi(), 1};
      DalsiDeska();
    }
  }

  // Returns a block taken from this pool, on the thread that uses the pool.
  void Vrat(void* blok) noexcept {
    tDeska* d = Deska(blok);
    *static_cast<void**>(blok) = d->volne;
    d->volne = blok;
    --d->zivych;
    zivych.store(zivych.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    if (d->zivych == 0 || (d != aktualni && !d->meziVolnymi)) VratDoDesky(d);
  }

  // Returns `pocet` blocks of one slab of this pool, on the thread that uses the pool, in one
  // step: each links to the next through its first word, from `prvni` to `posledni` (whose first
  // word is overwritten). They are handed out again in that order. `souvisle`: the blocks are
  // the neighbours from `prvni` to `posledni` in address order; if they were the last cut from
  // the slab's untouched end, that end moves back over them instead.
  void VratBeh(void* prvni, void* posledni, std::uint32_t pocet, bool souvisle) noexcept {
    tDeska* d = Deska(prvni);
    const char* konec = reinterpret_cast<char*>(d) + hlavicka + std::size_t{d->vydano} * velikost;
    if (souvisle && static_cast<char*>(posledni) + velikost == konec)
      d->vydano -= pocet;
    else {
      *static_cast<void**>(posledni) = d->volne;
      d->volne = prvni;
    }
    d->zivych -= pocet;
    zivych.store(zivych.load(std::memory_order_relaxed) - pocet, std::memory_order_relaxed);
    if (d->zivych == 0 || (d != aktualni && !d->meziVolnymi)) VratDoDesky(d);
  }

  // Returns a block taken from this pool, on any thread: it waits in a list of its own until the
  // pool's user takes it back (PrevezmiCizi). Lock-free, one atomic exchange.
  void VratCizi(void* blok) noexcept {
    *static_cast<void**>(blok) = nullptr; // an entry of one block
    PredejCizi(blok, blok);
  }
  // Takes back the blocks returned on other threads; on the thread that uses the pool.
  void PrevezmiCizi() noexcept;

  // A block of any pool of a set returned on any thread: straight back when the calling thread
  // holds the block's set, gathered for the pool's list of blocks from elsewhere otherwise.
  static void VratKamkoli(void* blok) noexcept;
  // The same for a block of a pool of short-lived objects: from another thread it goes to its
  // pool's list at once, not gathered, because its pool's user is at work and wants it back soon
  // (the queue elements of a build on many threads), rather than mapping a slab meanwhile.
  static void VratKratkyKamkoli(void* blok) noexcept;
  // The same for a run of blocks of one slab, linked as VratBeh takes them.
  static void VratBehKamkoli(void* prvni, void* posledni, std::uint32_t pocet,
                             bool souvisle) noexcept;

  // The block size for objects of `velikost` bytes: the next multiple of 8.
  static constexpr std::size_t Zaokrouhli(std::size_t velikost) { return (velikost + 7) / 8 * 8; }

  // Slabs currently mapped (the kept empty one included); for tests and measurements.
  std::size_t DejDesek() const { return desek; }
  // Blocks handed out and not returned (those waiting to be taken back from other threads still
  // count). Read on another thread, only while the pool's user is idle.
  std::size_t DejZivych() const { return zivych.load(std::memory_order_relaxed); }

private:
  // The header at the start of every slab; a block finds its slab by rounding its address down
  // to the slab size, which is why slabs are aligned to their size.
  struct tDeska {
    tDeska* predchozi; // neighbours in the list of slabs with returned blocks
    tDeska* dalsi;
    void* volne;             // returned blocks, each holding the address of the next
    std::uint32_t zivych;    // blocks handed out and not returned
    std::uint32_t vydano;    // blocks ever cut from the untouched end of the slab
    bool meziVolnymi;        // in the list `sVolnem`
    tBazen* bazen;           // the pool the slab belongs to
    const tSadaBazenu* sada; // and that pool's set, or null
  };
  static_assert(sizeof(tDeska) <= hlavicka);

  static tDeska* Deska(void* blok) noexcept {
    return reinterpret_cast<tDeska*>(reinterpret_cast<std::uintptr_t>(blok) &
                                     ~(std::uintptr_t{velikostDesky} - 1));
  }

  void DalsiDeska();
  void VratDoDesky(tDeska* deska) noexcept;
  void OdeberZVolnych(tDeska* deska) noexcept;

  // The list of blocks from elsewhere holds chains of entries. An entry is one block, or a run
  // of blocks of one slab (pools of 16 bytes or more): the first word of its first block holds
  // the next entry, its lowest bit set for a run; the second word of a run's first block, its
  // second block, its last block (both as offsets in the slab) and its count. The blocks after
  // the first link to the next through their first words, as VratBeh takes them.
  static constexpr std::uintptr_t znackaBehu = 1;
  static constexpr unsigned bituPosunu = 21; // an offset within a slab
  static_assert(velikostDesky == std::size_t{1} << bituPosunu);
  // Pushes the chain of entries from `prvni` to `posledni` (whose next is overwritten, its mark
  // kept).
  void PredejCizi(void* prvni, void* posledni) noexcept {
    void* bylo = cizi.load(std::memory_order_relaxed);
    auto* slovo = static_cast<std::uintptr_t*>(posledni);
    const std::uintptr_t znacka = *slovo & znackaBehu;
    do {
      *slovo = reinterpret_cast<std::uintptr_t>(bylo) | znacka;
    } while (!cizi.compare_exchange_weak(bylo, prvni, std::memory_order_release,
                                         std::memory_order_relaxed));
  }
  friend struct tSberCizich;

  std::size_t velikost;
  std::uint32_t kapacita;
  tDeska* aktualni = nullptr; // blocks are taken from here
  tDeska* sVolnem = nullptr;  // other slabs with returned blocks, a doubly linked list
  tDeska* rezerva = nullptr;  // one empty slab kept for the next request
  std::size_t desek = 0;
  // Changed only by the pool's user; atomic so that a count may be read on another thread.
  std::atomic<std::size_t> zivych = 0;
  std::atomic<void*> cizi = nullptr; // blocks returned on other threads, each holding the next
  const tSadaBazenu* sada;
};

inline constexpr std::size_t nejvetsiVBazenu = 64;

// One thread's pools: one per multiple of 8 bytes up to 64 for the objects that stay (the tree's
// lists and nodes), and as many for the objects of a build that live briefly (the build queue's
// elements), so that those never leave holes in the middle of a list that should lie in one piece.
struct tSadaBazenu {
  tSadaBazenu();
  tBazen trvale[nejvetsiVBazenu / 8];
  tBazen kratke[nejvetsiVBazenu / 8];
  std::atomic<bool> drzena = false; // a thread holds it: only that thread takes its blocks
  tSadaBazenu* dalsi = nullptr;     // every set ever made, for VratCiziBloky
};

// The set the calling thread holds, or null: taken on the thread's first request.
extern constinit thread_local tSadaBazenu* mojeSada;
// Takes a set for the calling thread (one put down, or a new one); throws std::bad_alloc.
tSadaBazenu& PrihlasVlakno();
inline tSadaBazenu& MojeSada() {
  tSadaBazenu* s = mojeSada;
  return s != nullptr ? *s : PrihlasVlakno();
}
// Puts the calling thread's set down, after taking back what other threads returned to it, so
// that other threads can take back what is returned to it later; the thread's next request takes
// a set again (the same one, unless another thread has taken it meanwhile). For a thread that
// goes idle for a while.
void OdlozBazeny() noexcept;
// Takes back into their pools the blocks returned on other threads to the calling thread's set
// and to every set no thread holds; costs a few atomic operations a set when there are none.
void VratCiziBloky() noexcept;

#ifndef BAZEN_VYPNUT
// Blocks for objects of `velikost` bytes from the pool of that size class; larger ones come from
// the general heap. `VratDoBazenu` must get the same size as `VezmiZBazenu` did.
inline void* VezmiZBazenu(std::size_t velikost) {
  if (velikost - 1 < nejvetsiVBazenu) return MojeSada().trvale[(velikost - 1) / 8].Vezmi();
  return ::operator new(velikost);
}
inline void VratDoBazenu(void* blok, std::size_t velikost) noexcept {
  if (blok == nullptr) return;
  if (velikost - 1 < nejvetsiVBazenu)
    tBazen::VratKamkoli(blok);
  else
    ::operator delete(blok);
}
// Up to `nejvic` (at least 1) neighbouring blocks for objects of `velikost` bytes (at most
// nejvetsiVBazenu), as tBazen::VezmiRadu gives them; each is returned as VezmiZBazenu's are.
inline tBazen::tRada VezmiRaduZBazenu(std::size_t velikost, std::size_t nejvic) {
  return MojeSada().trvale[(velikost - 1) / 8].VezmiRadu(nejvic);
}
// The same for objects that live briefly, at most nejvetsiVBazenu bytes.
inline void* VezmiKratce(std::size_t velikost) {
  return MojeSada().kratke[(velikost - 1) / 8].Vezmi();
}
inline void VratKratce(void* blok) noexcept {
  if (blok != nullptr) tBazen::VratKratkyKamkoli(blok);
}
#else // the sanitizer watches every object on the general heap
inline void* VezmiZBazenu(std::size_t velikost) {
  return ::operator new(velikost);
}
// One object at a time, so that every one is an allocation of its own.
inline tBazen::tRada VezmiRaduZBazenu(std::size_t velikost, std::size_t /*nejvic*/) {
  return {::operator new(velikost), 1};
}
inline void VratDoBazenu(void* blok, std::size_t) noexcept {
  ::operator delete(blok);
}
inline void* VezmiKratce(std::size_t velikost) {
  return ::operator new(velikost);
}
inline void VratKratce(void* blok) noexcept {
  ::operator delete(blok);
}
#endif

// A block or a run of blocks of one slab of another thread's set, gathered on this thread.
void SbirejCizi(void* prvni, void* posledni, std::uint32_t pocet) noexcept;

inline void tBazen::VratKamkoli(void* blok) noexcept {
  tDeska* d = Deska(blok);
  if (d->sada == mojeSada)
    d->bazen->Vrat(blok);
  else
    SbirejCizi(blok, blok, 1);
}

inline void tBazen::VratKratkyKamkoli(void* blok) noexcept {
  tDeska* d = Deska(blok);
  if (d->sada == mojeSada)
    d->bazen->Vrat(blok);
  else
    d->bazen->VratCizi(blok);
}

inline void tBazen::VratBehKamkoli(void* prvni, void* posledni, std::uint32_t pocet,
                                   bool souvisle) noexcept {
  tDeska* d = Deska(prvni);
  if (d->sada == mojeSada)
    d->bazen->VratBeh(prvni, posledni, pocet, souvisle);
  else
    SbirejCizi(prvni, posledni, pocet);
}

// Hands over every block the calling thread has gathered for other threads' pools; VratCiziBloky
// and OdlozBazeny do it first, and a thread does it when it ends.
void PredejSebraneCizi() noexcept;

// Blocks of `velikost` bytes returned one after another, as a list's destructor returns its
// elements: the blocks of one slab that come one after another go back as one run (VratBeh or
// the gathering for another thread's pool) when a block of another slab comes, when a run of
// neighbours in address order meets a block that does not follow, or at the end.
// Each block must be a block of the pools (VezmiZBazenu or VezmiRadu of that size), and is the
// returner's to write into from the moment it is returned: its first word links the run.
template <std::size_t velikost> class tVraceniBehu {
  static_assert(velikost % 8 == 0 && velikost >= 16 && velikost <= nejvetsiVBazenu);

public:
  tVraceniBehu() = default;
  tVraceniBehu(const tVraceniBehu&) = delete;
  tVraceniBehu& operator=(const tVraceniBehu&) = delete;
  ~tVraceniBehu() { Uzavri(); }

  void Vrat(void* blok) noexcept {
#ifdef BAZEN_VYPNUT
    ::operator delete(blok);
#else
    auto* b = static_cast<char*>(blok);
    // A run of neighbours ends where they do, so that it can go back by moving its slab's
    // untouched end; blocks in no such order make one run for their whole slab.
    const bool soused = b == posledni + velikost;
    if (pocet > 0 && Deska(b) == Deska(prvni) && (soused || !souvisle || pocet == 1)) {
      *reinterpret_cast<void**>(posledni) = b;
      souvisle = souvisle && soused;
      posledni = b;
      ++pocet;
      return;
    }
    Uzavri();
    prvni = posledni = b;
    pocet = 1;
    souvisle = true;
#endif
  }

  // Returns the run gathered so far.
  void Uzavri() noexcept {
    if (pocet > 0) tBazen::VratBehKamkoli(prvni, posledni, pocet, souvisle);
    pocet = 0;
  }

private:
  static std::uintptr_t Deska(const char* b) {
    return reinterpret_cast<std::uintptr_t>(b) & ~(std::uintptr_t{tBazen::velikostDesky} - 1);
  }
  char* prvni = nullptr;
  char* posledni = nullptr;
  std::uint32_t pocet = 0;
  bool souvisle = true;
};

// Slabs the pools may still map before the next mapping fails with std::bad_alloc, as if the
// system had no more memory; -1 (the default): no limit. For the tests of running out of memory
// half-way through a run of blocks, which the general heap's failing allocator cannot reach.
extern std::atomic<long> bazenDesekDovoleno;

// Blocks handed out by all the pools of every set together and not yet returned (0 when the
// pools are off), after VratCiziBloky; lets a test see that nothing pooled was left behind. Exact
// while no other thread is at work.
std::size_t ZivychVBazenech() noexcept;

// Class-wide allocation from the pools: put this in a class's public section.
#define POUZIJ_BAZEN                                                                               \
  static void* operator new(std::size_t velikost) {                                                \
    return VezmiZBazenu(velikost);                                                                 \
  }                                                                                                \
  static void operator delete(void* blok, std::size_t velikost) noexcept {                         \
    VratDoBazenu(blok, velikost);                                                                  \
  }

// Class-wide allocation from the pools of short-lived objects, for objects that live briefly
// beside long-lived ones of the same size (the build queue's elements beside list elements):
// their returned blocks then never land in the middle of a list that should lie in one piece.
// `Trida` is the class's own name; at most nejvetsiVBazenu bytes.
#define POUZIJ_VLASTNI_BAZEN(Trida)                                                                \
  static constexpr bool zKratkehoBazenu = true; /* for the memory estimates */                     \
  static void* operator new(std::size_t velikost) {                                                \
    static_assert(sizeof(Trida) <= nejvetsiVBazenu);                                               \
    return VezmiKratce(velikost);                                                                  \
  }                                                                                                \
  static void operator delete(void* blok) noexcept {                                               \
    VratKratce(blok);                                                                              \
  }
