// The points of "Přidej náhodné": x and y drawn in 0..99, x first.
#pragma once

#include "uSeznam.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

inline constexpr std::int32_t stranaNahodnych = 100; // coordinates 0..99

// Told how much of the work is done, of how much: the drawing of every point, then (with an order)
// a pass that counts them into the order. It may throw to stop the work; nothing drawn is kept.
using tHlaseniNahodnych = std::function<void(std::int64_t hotovo, std::int64_t celkem)>;

// `pocet` points (none for a count below 1) drawn from `nahoda`, put in the order `poradi`, or
// left in the order they were drawn without one. `hlaseni`, when given, is called after every
// `krok` points of each pass; the points are the same with it or without.
std::vector<tBod> NahodneBody(std::int32_t pocet, std::mt19937& nahoda,
                              std::optional<tPoradi> poradi, const tHlaseniNahodnych& hlaseni = {},
                              std::int64_t krok = std::numeric_limits<std::int64_t>::max());
