// The points of "Přidej náhodné": x and y drawn in 0..99, x first.
#pragma once

#include "uSeznam.h"

#include <cstdint>
#include <random>
#include <vector>

inline constexpr std::int32_t stranaNahodnych = 100; // coordinates 0..99

// `pocet` points (none for a count below 1) drawn from `nahoda`. Order 0 puts them in (x, y)
// order, 1 in (y, x) order, any other leaves them in the order they were drawn.
std::vector<tBod> NahodneBody(std::int32_t pocet, std::mt19937& nahoda, int poradi);
