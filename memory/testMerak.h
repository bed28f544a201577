// The allocator of a test program that measures how much memory the code under test takes.
//
// Linking this unit replaces the program's global operator new and delete and the mmap and munmap
// that the arenas map their chunks with. It keeps the bytes held now and their peak: a heap block
// counts as its usable size plus the heap's size word (what the heap really gives up for it), a
// mapping by its length. The counts are atomic: a build allocates on many threads at once. The
// threads' stacks, which the C library maps itself, are not seen.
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
