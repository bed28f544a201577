// The memory checks of the window's commands that grow with a tree or a memo: each adds up the
// estimates of the structures the command makes (the trees', the list's and the memo's own), so
// that a command that cannot fit is refused before it changes anything (see pamet.h).
#pragma once

#include "u2Strom.h"
#include "uSeznam.h"

#include <cstdint>

// Throws std::bad_alloc unless a tree over `seznam` fits in `rozpocet` bytes: first the scratch
// memory that the estimate itself may take, then the tree's estimate.
void OverStrom(const tSeznam& seznam, std::uint64_t rozpocet);

// Bytes that "seřaď" needs over `pocet` points: the sort's arrays and the memo's new display.
std::uint64_t OdhadSerazeni(std::int32_t pocet);

// Bytes that "Hledej" needs at most: the entered points shown again, a result of up to every
// point of the tree, its sort and its display.
std::uint64_t OdhadHledani(const t2Strom& strom, std::int32_t zadanych);
