// The records the two-dimensional tree's build makes on the way, shared with the estimate that
// counts them (u2StromOdhad.cpp, by `sizeof`): inside the tree's unit, not part of its API.
#pragma once

#include "u2Strom.h"

#include <cstdint>

// What a build thread works with: the arena it fills, and work memory for the build queue of a
// large secondary tree (each mapped for the tree and unmapped after it; a small one lives on the
// thread's stack). A cache line of its own: the threads move their arenas' pointers on every
// request. One a thread, in a vector.
struct alignas(64) t2MistoStavby {
  // A secondary tree's block of nodes goes into the thread's current chunk where it fits; one
  // that does not starts the next chunk up to this many bytes (a tree of up to about 680
  // distinct y), so that a chunk's end leaves at most this unused, under 1 % of a chunk of
  // 2 MiB, and above it gets a mapping of its own (tArena), the chunk staying current. So nearly
  // all of a tree stays in chunks of 2 MiB, in huge pages where the system gives them: built and
  // let go a huge page at a time.
  static constexpr std::size_t velkyOd = 16 * 1024;
  tArena arena{velkyOd};
  tArena prace{0};
};

// A run of equal x in the sorted list: its first element and its points. One a leaf, in a vector.
struct t2BehX {
  tPrvek* prvni;
  std::int32_t bodu;
};

// The children of a node of one level, and the key that came with the left one (the largest x
// below it), gathered while the level is drained from the queue. One a node of a level, in a
// vector.
struct t2Par {
  t2Uzel* a;
  t2Uzel* b; // null: the single-child node of level 1
  std::int32_t klicA;
};
