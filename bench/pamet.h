// Heap accounting for the comparison benchmark.
//
// The benchmark executable replaces the global operator new and delete (pamet.cpp). While a
// `tMerak` lives, every allocation and release anywhere in the process is tallied: the live
// bytes (net, so a block allocated before and released during the measurement counts negative),
// their peak, and the number of allocations. A block counts as glibc's usable size plus its
// 8-byte chunk header, which is what the heap really gives up for it; a 24-byte list element,
// for example, costs 32 bytes. Outside a measurement the replaced operators only pay one
// predictable branch, so timed loops run with counting off.
//
// Memory mapped with mmap (the chunks of an arena) counts by its mapped length, so an arena is
// charged for whole chunks, used or not; `alokaci` counts operator new only, never a piece of a
// chunk. A library that called malloc directly would escape the tally; Boost.Geometry,
// CGAL and this program's own code allocate through operator new or mmap.
// A build on several threads allocates and maps on all of them: the counters are kept under one
// spin lock.
#pragma once

#include <cstdint>

namespace pamet {

struct tMereni {
  std::int64_t drzeno = 0;  // live bytes now, relative to the start
  std::int64_t spicka = 0;  // the largest value `drzeno` reached
  std::int64_t alokaci = 0; // calls of operator new
  // The growth of the process's resident memory across the build, all pages touched however
  // they were taken (malloc directly included); filled only by VeSvemProcesu, whose fresh
  // process makes it the structure's own.
  std::int64_t rezidentni = 0;
};

// The process's resident bytes now (/proc/self/statm), 0 where that cannot be read.
std::int64_t Rezidentni();

// Counts from its construction to its destruction; measurements do not nest.
class tMerak {
public:
  tMerak();
  ~tMerak();
  tMerak(const tMerak&) = delete;
  tMerak& operator=(const tMerak&) = delete;

  tMereni Stav() const;
};

} // namespace pamet

namespace pamet {

// The figures of one structure's build over one point set, measured by a fresh run of this same
// program (`program --memory STRUCTURE SET`, see DitePameti in overeni.h): nothing it builds
// lands in memory that an earlier structure mapped and left behind, as arenas, heaps and the C library keep what
// they were given. Ends the process with a message when that run fails.
tMereni VeSvemProcesu(const char* struktura, const char* sada);

} // namespace pamet
