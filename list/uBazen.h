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
// Threads: every thread that allocates holds a set of pools of its own (`tSadaBazenu`), so that
// the threads of a parallel build never wait for each other and each fills slabs of its own. A
// block may be returned on any thread. Returned on the thread that holds its pool's set, it goes
// straight back (the fast path, unsynchronised, as on one thread); returned on another thread, it
// is pushed onto its pool's list of blocks from elsewhere (one atomic exchange) and taken back
// into the pool by the set's holder, when its pool next needs a slab, or by `VratCiziBloky`,
// which any thread may call (the tree does when it is destroyed and after a build). A thread may
// put its set down while it is idle (`OdlozBazeny`), so that another thread can take back the
// blocks returned to it; a thread's set is put down when the thread ends, and the next new thread
// takes it over, slabs and all. Sets live as long as the program.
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

  // Returns a block taken from this pool, on the thread that uses the pool.
  void Vrat(void* blok) noexcept {
    tDeska* d = Deska(blok);
    *static_cast<void**>(blok) = d->volne;
    d->volne = blok;
    --d->zivych;
    zivych.store(zivych.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    if (d->zivych == 0 || (d != aktualni && !d->meziVolnymi)) VratDoDesky(d);
  }

  // Returns a block taken from this pool, on any thread: it waits in a list of its own until the
  // pool's user takes it back (PrevezmiCizi). Lock-free.
  void VratCizi(void* blok) noexcept {
    void* prvni = cizi.load(std::memory_order_relaxed);
    do {
      *static_cast<void**>(blok) = prvni;
    } while (!cizi.compare_exchange_weak(prvni, blok, std::memory_order_release,
                                         std::memory_order_relaxed));
  }
  // Takes back the blocks returned on other threads; on the thread that uses the pool.
  void PrevezmiCizi() noexcept;

  // A block of any pool of a set returned on any thread: straight back when the calling thread
  // holds the block's set, through the pool's list of blocks from elsewhere otherwise.
  static void VratKamkoli(void* blok) noexcept;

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
// The same for objects that live briefly, at most nejvetsiVBazenu bytes.
inline void* VezmiKratce(std::size_t velikost) {
  return MojeSada().kratke[(velikost - 1) / 8].Vezmi();
}
inline void VratKratce(void* blok) noexcept {
  if (blok != nullptr) tBazen::VratKamkoli(blok);
}
#else // the sanitizer watches every object on the general heap
inline void* VezmiZBazenu(std::size_t velikost) {
  return ::operator new(velikost);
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

inline void tBazen::VratKamkoli(void* blok) noexcept {
  tDeska* d = Deska(blok);
  if (d->sada == mojeSada)
    d->bazen->Vrat(blok);
  else
    d->bazen->VratCizi(blok);
}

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
