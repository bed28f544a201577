// Blocks of one size kept for reuse on the thread that released them: the allocator of the
// elements of the lists that leave a tree (a query's result, the window's lists).
//
// A query's result is released and the next one made in its place, thousands of points each time:
// the heap would take and give each element back with its own bookkeeping (atomic operations in a
// program that has ever started a thread). A zásoba keeps the blocks released on its thread in an
// array and hands out the last released first, before asking the heap. A list releases its
// elements last to first, so the next list gets them back in the order the old one
// held them: a walk of the new list follows the old one through memory.
//
// Ownership: every block comes from `operator new` and goes back with `operator delete`, so a block
// taken on one thread may be released on any other: it simply joins that thread's zásoba (no
// protocol between threads). A zásoba lives as long as its thread: the blocks it keeps go back to
// the heap when the thread ends, and it keeps at most `nejvic` of them, the rest go back at once.
// Under the address sanitizer it keeps none, so use after release is still caught.
#pragma once

#include <cstddef>
#include <new>

class tZasoba {
public:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr std::size_t nejvic = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr std::size_t nejvic = 0;
#else
  static constexpr std::size_t nejvic = std::size_t{1} << 17;
#endif
#else
  static constexpr std::size_t nejvic = std::size_t{1} << 17;
#endif

  explicit tZasoba(std::size_t velikost_) noexcept : velikost(velikost_) {}
  ~tZasoba();
  tZasoba(const tZasoba&) = delete;
  tZasoba& operator=(const tZasoba&) = delete;

  // A block of the zásoba's size: the last one released on this thread, or a new one.
  void* Vezmi() {
    if (pocet == 0) return ::operator new(velikost);
    --NaVlakne();
    return bloky[--pocet];
  }
  // The block back: kept for reuse, or to the heap when the zásoba is full.
  void Vrat(void* blok) noexcept {
    if (pocet == kapacita && !Rozsir()) {
      ::operator delete(blok);
      return;
    }
    bloky[pocet++] = blok;
    ++NaVlakne();
  }
  std::size_t DejPocet() const { return pocet; }
  // Every block kept back to the heap.
  void Vyprazdni() noexcept;

  // The blocks all zásoby of the calling thread keep (a test's count of live allocations leaves
  // them out).
  static std::size_t& NaVlakne() {
    thread_local std::size_t bloku = 0;
    return bloku;
  }

private:
  // Room for more blocks, up to `nejvic`; false when there is none to be had.
  bool Rozsir() noexcept;

  // The blocks kept are held in an array, not linked through themselves: taking one is a read
  // of the array, never a wait for the block before it to come from memory.
  std::size_t velikost;
  void** bloky = nullptr;
  std::size_t pocet = 0;
  std::size_t kapacita = 0;
};
