// Refusing, before it starts, work that cannot fit in memory.
//
// Linux overcommits: a million small allocations succeed one by one until the system runs out
// and its out-of-memory killer ends the whole program, with no exception ever thrown. So a
// command that is about to allocate in proportion to its input first estimates how much it will
// need and compares that with what the system still has; when it does not fit, it throws
// std::bad_alloc before anything has changed. The estimates err on the generous side.
#pragma once

#include "uSeznam.h"

#include <cstdint>

// Bytes the program may still allocate: the system's MemAvailable, or less when the program's
// control group has a tighter limit. The largest value when neither can be read.
std::uint64_t DostupnaPamet();

// Bytes that "Přidej náhodné" needs for `pocet` points: the drawn points, the list elements, the
// sort's array of element references and the memo's snapshots.
std::uint64_t OdhadNahodnych(std::int64_t pocet);

// Bytes that a two-dimensional tree over `pocet` points needs when their x values span
// `rozsahX` distinct integers and their y values `rozsahY` (a span bounds the number of distinct
// values, and so the tree's depth and the size of every secondary tree).
std::uint64_t OdhadStromu(std::int64_t pocet, std::uint64_t rozsahX, std::uint64_t rozsahY);
// The same for the points of `seznam`, walked once for their spans.
std::uint64_t OdhadStromu(const tSeznam& seznam);

// Bytes that opening a point file (or a pasted text) of `bajty` bytes needs: the text itself and,
// for as many points as a text of that size can hold, the parsed points and what "Přidej
// náhodné" needs for as many.
std::uint64_t OdhadOtevreni(std::uint64_t bajty);

// Throws std::bad_alloc when `potreba` exceeds `rozpocet`.
void OverPamet(std::uint64_t potreba, std::uint64_t rozpocet);
