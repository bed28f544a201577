// Refusing, before it starts, work that cannot fit in memory.
//
// Linux overcommits: a million small allocations succeed one by one until the system runs out
// and its out-of-memory killer ends the whole program, with no exception ever thrown. So a
// command that is about to allocate in proportion to its input first estimates how much it will
// need and compares that with what the system still has; when it does not fit, it throws
// std::bad_alloc before anything has changed. The estimates err on the generous side.
#pragma once

#include "u2Strom.h"
#include "uSeznam.h"

#include <cstdint>

// Bytes the program may still allocate: the system's MemAvailable, or less when the program's
// control group has a tighter limit. The largest value when neither can be read.
std::uint64_t DostupnaPamet();

// Bytes that "Přidej náhodné" needs for `pocet` points: the drawn points, the list elements, the
// sort's array of element references and the memo's snapshots.
std::uint64_t OdhadNahodnych(std::int64_t pocet);

// Throws std::bad_alloc when a two-dimensional tree over `seznam` does not fit in `rozpocet`
// (t2Strom::Odhad): first when even the estimate's scratch memory does not, so the estimate
// itself never overcommits.
void OverStrom(const tSeznam& seznam, std::uint64_t rozpocet);

// Bytes that "seřaď" needs over `pocet` entered points: the sort's arrays and the new display.
std::uint64_t OdhadSerazeni(std::int32_t pocet);

// Bytes that "Hledej" needs over `strom` with `zadanych` entered points: the entered points shown
// again, a result of up to every point of the tree, its sort and its display.
std::uint64_t OdhadHledani(const t2Strom& strom, std::int32_t zadanych);

// Throws std::bad_alloc when `potreba` exceeds `rozpocet`.
void OverPamet(std::uint64_t potreba, std::uint64_t rozpocet);
