// The list's sort on its own, for the list's tests: the very code that `tSeznam::Serad` runs on
// the keys it packs, here counting the key comparisons it makes. A real sort compares with a
// plain `<` and counts nothing.
#pragma once

#include "uSeznam.h"

#include <cstdint>
#include <vector>

namespace seznam_detail {
// Sorts the keys ascending, moving each element reference with its key, exactly as `Serad`
// does; returns the number of key comparisons made. The two arrays have the same length.
std::uint64_t SeradSPocitanim(tA& a, std::vector<std::uint64_t>& klice);
} // namespace seznam_detail
