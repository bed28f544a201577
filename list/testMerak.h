// The allocator of a test program that measures how much memory the code under test takes.
//
// Linking this unit replaces the program's global operator new and delete and, where the pools
// are on, the mmap and munmap that the pools map their slabs with. It keeps the bytes held now
// and their peak: a heap block counts as its usable size plus the heap's size word (what the
// heap really gives up for it), a mapping by its length. Under the address sanitizer the pools
// are off and every object is a heap block, so the slabs need no counting there. Not for
// programs that allocate from several threads at once.
#pragma once

#include <cstdint>

namespace merak {
// Bytes held now, on the heap and in mappings.
std::int64_t Drzeno();
// The most bytes held at once since the last `OdTed`.
std::int64_t Spicka();
// Starts a new peak from what is held now.
void OdTed();
} // namespace merak
