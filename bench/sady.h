// The point sets and query rectangles every structure is measured on, with fixed seeds, the
// scan's answers they are checked against (uSken.h, the program's own check), and the median the
// benchmarks report.
#pragma once

#include "uObdelnik.h" // the rectangles are the program's own, closed on every side
#include "uSeznam.h"
#include "uSken.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// How the points lie.
enum class tRozlozeni {
  rovnomerne, // "uniform": each coordinate uniform in [0, 2^30)
  mrizka,     // "grid100": each coordinate uniform in 0..99, so every value repeats
  shluky,     // "clusters": a few small dense squares of uniform points, empty space between
  diagonala,  // "diagonal": x = y, uniform along the diagonal of [0, 2^30)^2
};

struct tSada {
  tRozlozeni rozlozeni;
  std::int32_t n;        // number of points
  std::uint64_t seminko; // of the points; the rectangles of kind k use seminko + 1 + k
};

// uniform 1e3 ... 1e6, then grid100, clusters and diagonal at 1e6.
std::span<const tSada> Sady();
const char* JmenoRozlozeni(tRozlozeni r);
// "uniform/1000000"
std::string JmenoSady(const tSada& s);
// The set of that name, or null.
const tSada* NajdiSadu(const std::string& jmeno);

// The kinds of query rectangle. Squares are sized to the set's density; strips run across the
// whole range of the points in one coordinate and hold a band of the other that is as many
// points wide as the query should find.
enum tDruh : int {
  malyCtverec,    // "small": a square holding about 10 points
  velkyCtverec,   // "large": a square holding about 1 % of them
  malyVodorovny,  // "small_hstrip": every x, a band of y with about 10 points
  velkyVodorovny, // "large_hstrip": every x, a band of y with about 1 %
  malySvisly,     // "small_vstrip": every y, a band of x with about 10 points
  velkySvisly,    // "large_vstrip": every y, a band of x with about 1 %
  pocetDruhu
};
inline constexpr std::array<tDruh, pocetDruhu> vsechnyDruhy = {
    malyCtverec, velkyCtverec, malyVodorovny, velkyVodorovny, malySvisly, velkySvisly};
const char* JmenoDruhu(tDruh d); // as in the benchmark names: "small", "large_hstrip", ...
inline bool JeMaly(tDruh d) {
  return d % 2 == 0;
}

// Distinct rectangles of each kind. Enough that one pass over them reads several times the
// last-level cache (see PocetObdelniku in sady.cpp), so that no query finds in cache what it read
// a pass earlier: the figures are those of independent queries.
std::size_t PocetObdelniku();
// The last-level cache in bytes, as the kernel reports it (glibc's figure where the kernel gives
// none, 32 MiB where neither does).
std::size_t VelikostPosledniCache();

// An answer as the check compares it: how many points, and the sum of a 64-bit mix of each, so
// that two answers equal as multisets have equal fingerprints whatever their order, and unequal
// ones differ but with a chance of 2^-64.
struct tOtisk {
  std::int64_t pocet = 0;
  std::uint64_t soucet = 0;

  void Pridej(tBod b);
  bool operator==(const tOtisk&) const = default;
};
tOtisk Otisk(std::span<const tBod> body);

struct tData {
  const tSada* sada = nullptr;
  std::vector<tBod> body;
  std::vector<tObdelnik> obdelniky[pocetDruhu];
  std::vector<tOtisk> odpovedi[pocetDruhu]; // the scan's answers, when asked for
  std::optional<tSken> sken;                // the points held for the scan, by x and by y
};

// The points of a set, with `pocet` rectangles of each kind and the scan's answers to them when
// asked.
tData VytvorData(const tSada& s, bool sObdelniky, std::size_t pocet = PocetObdelniku());

// The median of a round's figures (of an even count, the mean of the middle two); not empty.
double Median(std::vector<double> v);
