// The points of "Přidej náhodné": x and y drawn in 0..99, x first. Linear: the order is made by
// counting the points of each cell of the 100 x 100 grid, not by a sort.
#pragma once

#include "uHlaseni.h"
#include "uSeznam.h"

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

inline constexpr std::int32_t stranaNahodnych = 100; // coordinates 0..99

// `pocet` points (none for a count below 1) drawn from `nahoda`, put in the order `poradi`, or
// left in the order they were drawn without one. Reports to `hlaseni` every `Krok()` points of
// each pass (the drawing of every point, then, with an order, the count of them into the order),
// and so may throw tZruseno; nothing drawn is kept then. The points are the same with any hook.
std::vector<tBod> NahodneBody(std::int32_t pocet, std::mt19937& nahoda,
                              std::optional<tPoradi> poradi, tHlaseni& hlaseni = tHlaseni::Tiche());
