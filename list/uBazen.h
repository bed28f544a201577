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
// Blocks never move: an object's address is stable for its whole life. The pools are not
// synchronised; like the rest of the program, they are used from one thread. A pool lives as long
// as the program: it is never destroyed, so objects that outlive static destruction can still be
// returned. Under the address sanitizer every request goes to the general heap instead, so that
// use-after-free and overflows of these objects are still caught.
#pragma once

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

class tBazen {
public:
  static constexpr std::size_t velikostDesky = std::size_t{1} << 21;
  static constexpr std::size_t hlavicka = 64; // the slab's header; blocks stay 8-byte aligned

  // `velikost` is the block size in bytes: a multiple of 8, from 8 to 256.
  explicit constexpr tBazen(std::size_t velikost_)
      : velikost(velikost_), kapacita(static_cast<std::uint32_t>(
                                 (velikostDesky - hlavicka) / (velikost_ < 8 ? 8 : velikost_))) {}
  tBazen(const tBazen&) = delete;
  tBazen& operator=(const tBazen&) = delete;

  // A block of the pool's size; throws std::bad_alloc when the system has no more memory.
  void* Vezmi() {
    tDeska* d = aktualni;
    if (d != nullptr && d->volne != nullptr) {
      void* blok = d->volne;
      d->volne = *static_cast<void**>(blok);
      ++d->zivych;
      ++zivych;
      return blok;
    }
    if (d != nullptr && d->vydano < kapacita) {
      void* blok = reinterpret_cast<char*>(d) + hlavicka + std::size_t{d->vydano} * velikost;
      ++d->vydano;
      ++d->zivych;
      ++zivych;
      return blok;
    }
    DalsiDeska();
    return Vezmi();
  }

  // Returns a block taken from this pool.
  void Vrat(void* blok) noexcept {
    auto* d = reinterpret_cast<tDeska*>(reinterpret_cast<std::uintptr_t>(blok) &
                                        ~(std::uintptr_t{velikostDesky} - 1));
    *static_cast<void**>(blok) = d->volne;
    d->volne = blok;
    --d->zivych;
    --zivych;
    if (d->zivych == 0 || (d != aktualni && !d->meziVolnymi)) VratDoDesky(d);
  }

  // The block size for objects of `velikost` bytes: the next multiple of 8.
  static constexpr std::size_t Zaokrouhli(std::size_t velikost) { return (velikost + 7) / 8 * 8; }

  // Slabs currently mapped (the kept empty one included); for tests and measurements.
  std::size_t DejDesek() const { return desek; }
  // Blocks handed out and not returned.
  std::size_t DejZivych() const { return zivych; }

private:
  // The header at the start of every slab; a block finds its slab by rounding its address down
  // to the slab size, which is why slabs are aligned to their size.
  struct tDeska {
    tDeska* predchozi; // neighbours in the list of slabs with returned blocks
    tDeska* dalsi;
    void* volne;          // returned blocks, each holding the address of the next
    std::uint32_t zivych; // blocks handed out and not returned
    std::uint32_t vydano; // blocks ever cut from the untouched end of the slab
    bool meziVolnymi;     // in the list `sVolnem`
  };
  static_assert(sizeof(tDeska) <= hlavicka);

  void DalsiDeska();
  void VratDoDesky(tDeska* deska) noexcept;
  void OdeberZVolnych(tDeska* deska) noexcept;

  std::size_t velikost;
  std::uint32_t kapacita;
  tDeska* aktualni = nullptr; // blocks are taken from here
  tDeska* sVolnem = nullptr;  // other slabs with returned blocks, a doubly linked list
  tDeska* rezerva = nullptr;  // one empty slab kept for the next request
  std::size_t desek = 0;
  std::size_t zivych = 0;
};

inline constexpr std::size_t nejvetsiVBazenu = 64;

#ifndef BAZEN_VYPNUT
// One pool per multiple of 8 bytes up to 64, set up before any code runs.
extern tBazen bazeny[nejvetsiVBazenu / 8];

// Blocks for objects of `velikost` bytes from the pool of that size class; larger ones come from
// the general heap. `VratDoBazenu` must get the same size as `VezmiZBazenu` did.
inline void* VezmiZBazenu(std::size_t velikost) {
  if (velikost - 1 < nejvetsiVBazenu) return bazeny[(velikost - 1) / 8].Vezmi();
  return ::operator new(velikost);
}
inline void VratDoBazenu(void* blok, std::size_t velikost) noexcept {
  if (blok == nullptr) return;
  if (velikost - 1 < nejvetsiVBazenu)
    bazeny[(velikost - 1) / 8].Vrat(blok);
  else
    ::operator delete(blok);
}
#else // the sanitizer watches every object on the general heap
inline void* VezmiZBazenu(std::size_t velikost) {
  return ::operator new(velikost);
}
inline void VratDoBazenu(void* blok, std::size_t) noexcept {
  ::operator delete(blok);
}
#endif

// Blocks from a pool of a class's own (see POUZIJ_VLASTNI_BAZEN).
inline void* VezmiZVlastnihoBazenu([[maybe_unused]] tBazen& bazen, std::size_t velikost) {
#ifndef BAZEN_VYPNUT
  (void)velikost;
  return bazen.Vezmi();
#else
  return ::operator new(velikost);
#endif
}
inline void VratDoVlastnihoBazenu([[maybe_unused]] tBazen& bazen, void* blok) noexcept {
  if (blok == nullptr) return;
#ifndef BAZEN_VYPNUT
  bazen.Vrat(blok);
#else
  ::operator delete(blok);
#endif
}

// Blocks handed out by all the size classes together and not yet returned (0 when the pools are
// off); lets a test see that nothing pooled was left behind.
std::size_t ZivychVBazenech() noexcept;

// Class-wide allocation from the pools: put this in a class's public section.
#define POUZIJ_BAZEN                                                                               \
  static void* operator new(std::size_t velikost) {                                                \
    return VezmiZBazenu(velikost);                                                                 \
  }                                                                                                \
  static void operator delete(void* blok, std::size_t velikost) noexcept {                         \
    VratDoBazenu(blok, velikost);                                                                  \
  }

// Class-wide allocation from a pool of the class's own, for objects that live briefly beside
// long-lived ones of the same size (the build queue's elements beside list elements): their
// returned blocks then never land in the middle of a list that should lie in one piece. For a
// class without derived classes; `Trida` is the class's own name.
#define POUZIJ_VLASTNI_BAZEN(Trida)                                                                \
  static tBazen& VlastniBazen() {                                                                  \
    static constinit tBazen bazen(tBazen::Zaokrouhli(sizeof(Trida)));                              \
    return bazen;                                                                                  \
  }                                                                                                \
  static void* operator new(std::size_t velikost) {                                                \
    return VezmiZVlastnihoBazenu(VlastniBazen(), velikost);                                        \
  }                                                                                                \
  static void operator delete(void* blok) noexcept {                                               \
    VratDoVlastnihoBazenu(VlastniBazen(), blok);                                                   \
  }
