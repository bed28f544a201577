// The storage of a built structure: an arena of large chunks taken from the system.
//
// A static index is built once and dies whole, so its nodes, lists and list elements need no
// release of their own: an arena hands out memory by moving a pointer through its current chunk
// (neighbouring requests get neighbouring bytes, no header each) and gives every chunk back to
// the system in one step when it is destroyed. Chunks are anonymous mappings of 2 MiB (huge pages
// where the system offers them: one page fault and one TLB entry a chunk), so that the memory of a
// destroyed structure really goes back to the system instead of staying in the C library's heap.
// The first chunk of an arena is small (64 KiB) and each next one twice the last, up to 2 MiB:
// a tree of ten points takes 64 KiB, a tree of a million points chunks of 2 MiB.
//
// Ownership: the arena owns its chunks and nothing else. Objects made in it are never destroyed:
// only objects whose destructors may be skipped belong there (trivially destructible ones, or
// objects that say that in an arena they own nothing). An arena is used by one thread at a time;
// a build gives each of its threads an arena of its own and hands them all to the structure when
// it ends (`Pripoj`), so that no memory is ever held by a thread and nothing travels between them.
//
// Scratch: `Znacka` and `VratK` give back everything taken after a mark (the chunks mapped since
// are unmapped), for work memory that lives for one step of a build.
//
// Under the address sanitizer a chunk's bytes are poisoned until they are handed out, and again
// once they are given back, so that a read past a record into its neighbour's room, or into room
// a scratch step returned, is reported as if it were a read past a heap block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARENA_ASAN 1
#endif
#endif
#ifdef ARENA_ASAN
#include <sanitizer/asan_interface.h>
#define ARENA_OTRAV(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ARENA_ODTRAV(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ARENA_OTRAV(p, n) static_cast<void>(0)
#define ARENA_ODTRAV(p, n) static_cast<void>(0)
#endif

class tArena {
public:
  // The first and the largest chunk, and the bytes at a chunk's start that link it to the next.
  static constexpr std::size_t prvniKus = std::size_t{64} << 10;
  static constexpr std::size_t velikostKusu = std::size_t{2} << 20;
  static constexpr std::size_t hlavickaKusu = 16;
  // Requests are rounded to this; every object the program puts here needs no more alignment.
  static constexpr std::size_t zarovnani = 8;
  // By default, a request above this that does not fit in the current chunk gets a mapping of
  // its own (the chunk staying current), so that the room a chunk leaves unused at its end (when
  // the next request does not fit) stays below this; a smaller one starts the next chunk. A tree's
  // build threads use a limit of their own for their blocks of nodes (u2StromStavba.h).
  static constexpr std::size_t nejvetsiVKusu = 256;

  tArena() noexcept = default;
  // An arena whose requests up to `velkyOd` bytes go into its chunks (work memory).
  explicit tArena(std::size_t velkyOd_) noexcept : velkyOd(velkyOd_) {}
  ~tArena() { Uvolni(); }
  tArena(tArena&& jina) noexcept
      : kusy(std::exchange(jina.kusy, nullptr)), volne(std::exchange(jina.volne, nullptr)),
        konec(std::exchange(jina.konec, nullptr)), namapovano(std::exchange(jina.namapovano, 0)),
        pravidelnych(std::exchange(jina.pravidelnych, 0)), velkyOd(jina.velkyOd) {}
  tArena& operator=(tArena&& jina) noexcept {
    if (this != &jina) {
      Uvolni();
      kusy = std::exchange(jina.kusy, nullptr);
      volne = std::exchange(jina.volne, nullptr);
      konec = std::exchange(jina.konec, nullptr);
      namapovano = std::exchange(jina.namapovano, 0);
      pravidelnych = std::exchange(jina.pravidelnych, 0);
      velkyOd = jina.velkyOd;
    }
    return *this;
  }
  tArena(const tArena&) = delete;
  tArena& operator=(const tArena&) = delete;

  // `bajty` bytes aligned to `zarovnani`; throws std::bad_alloc when the system has no more.
  [[gnu::returns_nonnull]] void* Vezmi(std::size_t bajty) {
    const std::size_t chce = bajty;
    bajty = Zaokrouhli(bajty);
    void* p;
    if (bajty > static_cast<std::size_t>(konec - volne)) {
      p = VezmiJinde(bajty);
    } else {
      p = volne;
      volne += bajty;
    }
    ARENA_ODTRAV(p, chce); // exactly what was asked for: the rounding stays poisoned
    static_cast<void>(chce);
    return p;
  }
  // Room for between one and `chci` records of `kus` bytes side by side, `dostal` of them: as
  // many as the current chunk still holds, or, when it holds none, one at the start of the next.
  // The same bytes that `dostal` calls of Vezmi(kus) one after another would give, taken in one
  // step: a caller that knows how many records it is about to write takes their room a chunk at a
  // time and writes them front to back. `kus` is a multiple of `zarovnani`; `chci` at least one.
  [[gnu::returns_nonnull]] void* VezmiRadu(std::size_t kus, std::size_t chci, std::size_t& dostal) {
    const std::size_t vejde = kus <= velkyOd ? static_cast<std::size_t>(konec - volne) / kus : 0;
    if (vejde == 0) {
      dostal = 1;
      return Vezmi(kus);
    }
    dostal = std::min(chci, vejde);
    void* p = volne;
    volne += dostal * kus;
    ARENA_ODTRAV(p, dostal * kus);
    return p;
  }
  // A new T in the arena. Its destructor will never run.
  template <class T, class... Argumenty> T* Novy(Argumenty&&... argumenty) {
    static_assert(alignof(T) <= zarovnani);
    return ::new (Vezmi(sizeof(T))) T(std::forward<Argumenty>(argumenty)...);
  }

  // Takes over every chunk of `jina`, which is left empty. The current chunk stays this one's.
  void Pripoj(tArena&& jina) noexcept;

  // Everything taken after a mark, given back by VratK: the chunks mapped since are unmapped.
  struct tZnacka {
    void* kus;
    char* volne;
    char* konec;
  };
  tZnacka Znacka() const { return {kusy, volne, konec}; }
  void VratK(const tZnacka& znacka) noexcept;

  // Every chunk back to the system; the arena is empty and usable again.
  void Uvolni() noexcept;

  // Bytes mapped now.
  std::uint64_t DejNamapovano() const { return namapovano; }

  static constexpr std::size_t Zaokrouhli(std::size_t bajty) {
    return (bajty + zarovnani - 1) / zarovnani * zarovnani;
  }
  // The bytes a mapping of `bajty` takes (whole pages).
  static std::uint64_t Mapovani(std::uint64_t bajty);
  // The size of the k-th chunk of an arena (from 0).
  static std::size_t VelikostKusu(std::uint32_t k) {
    return k >= rostoucichKusu ? velikostKusu : prvniKus << k;
  }
  // The chunks below the largest size: 64 KiB to 1 MiB.
  static constexpr std::uint32_t rostoucichKusu = 5;
  // What one arena maps for `bajty` of requests of at most `velkyOd` bytes each (the arena's
  // own limit, at most a quarter of the first chunk), made one after another: the chunks until
  // they hold them all (what does not fit at the end of a chunk starts the next).
  static std::uint64_t Namapuje(std::uint64_t bajty, std::size_t velkyOd = nejvetsiVKusu);
  // At most what `aren` arenas map for `bajty` of such requests shared among them in any way,
  // beside a chunk for each (its last, part full): the bytes of requests, and the room the chunks'
  // headers and ends may leave, in each arena's growing chunks and in the largest ones.
  static std::uint64_t NamapujeNejvys(std::uint64_t bajty, unsigned aren,
                                      std::size_t velkyOd = nejvetsiVKusu) {
    // The full chunks: each holds at least its size less the loss, and all but each arena's
    // first few are of the largest size.
    const std::uint64_t ztrata = hlavickaKusu + velkyOd - zarovnani;
    const std::uint64_t kusu =
        std::min(std::uint64_t{aren} * rostoucichKusu + bajty / (velikostKusu - ztrata),
                 (bajty + prvniKus - ztrata - 1) / (prvniKus - ztrata));
    return bajty + kusu * ztrata;
  }

private:
  [[gnu::returns_nonnull]] void* VezmiJinde(std::size_t bajty);

  void* kusy = nullptr; // the newest chunk; each starts with the next one and its length
  char* volne = nullptr;
  char* konec = nullptr;
  std::uint64_t namapovano = 0;
  std::uint32_t pravidelnych = 0; // the chunks mapped so far (large requests' mappings aside)
  std::size_t velkyOd = nejvetsiVKusu;
};
