// The allocator of a test program that checks behaviour when memory runs out.
//
// Linking this unit replaces the program's global operator new and delete and the mmap and munmap
// that the arenas take their chunks with: every allocation through them is counted, and the k-th
// one from a chosen moment can be made to fail (std::bad_alloc, or MAP_FAILED, which the arena
// turns into std::bad_alloc).
//
// The counters are shared by all threads: in a parallel build the k-th allocation is whichever
// thread's comes k-th.
#pragma once

#include <atomic>

namespace alokator {
// Allocations still allowed before the next one throws; -1: no limit.
extern std::atomic<long> dovoleno;
// Blocks alive on the heap and mappings alive (the arenas' chunks).
long Zivych();
// Allocations through operator new ever made.
long Celkem();
} // namespace alokator
