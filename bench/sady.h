// The point sets and query rectangles every structure is measured on, with fixed seeds.
#pragma once

#include "uSeznam.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct tObdelnik {
  std::int32_t x1, x2, y1, y2; // closed: x1 <= x <= x2, y1 <= y <= y2

  bool Obsahuje(tBod b) const { return x1 <= b.x && b.x <= x2 && y1 <= b.y && b.y <= y2; }
};

struct tSada {
  const char* druh;      // "uniform": coordinates in [0, 2^30); "grid100": in 0..99
  std::int32_t n;        // number of points
  std::int32_t rozsah;   // coordinates are in [0, rozsah)
  std::uint64_t seminko; // of the points; the rectangles use seminko + 1 and + 2
};

// uniform 1e3 ... 1e6, then grid100 1e5 and 1e6.
std::span<const tSada> Sady();
// "uniform/1000000"
std::string JmenoSady(const tSada& s);

inline constexpr std::size_t pocetMalych = 1024; // rectangles per set, small ones
inline constexpr std::size_t pocetVelkych = 256; // and large ones

// The order the oracle's answers are kept in: (x, y).
inline bool Mensi(tBod a, tBod b) {
  return Porovnej(a, b, podleX) < 0;
}

struct tData {
  std::vector<tBod> body;
  std::vector<tObdelnik> obdelniky[2];        // [0] small (about 10 found), [1] large (1 %)
  std::vector<std::vector<tBod>> odpovedi[2]; // the scan's answers, sorted by (x, y)
};

// The points and rectangles of a set, and, when asked, the brute-force scan's answers.
tData VytvorData(const tSada& s, bool sOdpovedmi);
