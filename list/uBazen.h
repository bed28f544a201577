// Pools for the program's many small objects: list elements, tree nodes, the small list and tree
// objects of every node.
//
// A tree over a million points holds tens of millions of list elements and nodes. One allocation
// each from the general heap costs a header per object and, once memory has been freed and
// reused, scatters the elements of a new list across the heap, so that walking it misses the
// cache at every step. A pool cuts 256 KiB slabs into blocks of one size: consecutive requests
// get neighbouring blocks, a block costs no header, and a slab whose blocks have all come back is
// returned to the system (one empty slab is kept to avoid mapping and unmapping in turn).
//
// Blocks never move: an object's address is stable for its whole life. The pools are not
// synchronised; like the rest of the program, they are used from one thread. Under the address
// sanitizer every request goes to the general heap instead, so that use-after-free and overflows
// of these objects are still caught.
#pragma once

#include <cstddef>
#include <cstdint>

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
  // `velikost` is the block size in bytes: a multiple of 8, at most 256.
  explicit tBazen(std::size_t velikost);
  ~tBazen();
  tBazen(const tBazen&) = delete;
  tBazen& operator=(const tBazen&) = delete;

  // A block of the pool's size; throws std::bad_alloc when the system has no more memory.
  void* Vezmi();
  // Returns a block taken from this pool.
  void Vrat(void* blok) noexcept;

  // Slabs currently mapped (the kept empty one included); for tests and measurements.
  std::size_t DejDesek() const { return desek; }
  // Blocks handed out and not returned.
  std::size_t DejZivych() const { return zivych; }

  static constexpr std::size_t velikostDesky = std::size_t{1} << 18;

private:
  struct tDeska;
  void DalsiDeska();
  void Uvolni(tDeska* deska) noexcept;
  void OdeberZVolnych(tDeska* deska) noexcept;

  std::size_t velikost;
  std::uint32_t kapacita;
  tDeska* aktualni = nullptr; // blocks are taken from here
  tDeska* sVolnem = nullptr;  // other slabs with returned blocks, a doubly linked list
  tDeska* rezerva = nullptr;  // one empty slab kept for the next request
  std::size_t desek = 0;
  std::size_t zivych = 0;
};

// Blocks for objects of `velikost` bytes from the pool of that size class (sizes up to 64 bytes;
// larger ones go to the general heap). `Vrat` must get the same size as `Vezmi` did.
void* VezmiZBazenu(std::size_t velikost);
void VratDoBazenu(void* blok, std::size_t velikost) noexcept;
// Blocks handed out by all the size classes together and not yet returned (0 when the pools
// are off); lets a test see that nothing pooled was left behind.
std::size_t ZivychVBazenech() noexcept;

// Class-wide allocation from the pools: put this in a class's public section.
#define POUZIJ_BAZEN                                                                               \
  static void* operator new(std::size_t velikost) {                                                \
    return VezmiZBazenu(velikost);                                                                 \
  }                                                                                                \
  static void operator delete(void* blok, std::size_t velikost) noexcept {                         \
    VratDoBazenu(blok, velikost);                                                                  \
  }
