// What the comparison programs do before they time a structure: check its every answer against
// the scan (uSken.h), and measure its memory in a process of its own.
#pragma once

#include "pamet.h"
#include "sady.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Tells which rectangle `struktura` answered differently from the scan, and how, and ends the
// process: no figure is ever printed for a structure that answered wrong.
[[noreturn]] inline void Nesouhlasi(const char* struktura, const tData& d, tDruh k, std::size_t i,
                                    std::vector<tBod> dostal) {
  const tObdelnik& o = d.obdelniky[k][i];
  const tOvereni v = d.sken->Over(o, dostal);
  std::fprintf(stderr,
               "\nMISMATCH: %s on %s, %s rectangle #%zu, x %d..%d, y %d..%d: the scan finds %lld "
               "points, %s reported %lld\n",
               struktura, JmenoSady(*d.sada).c_str(), JmenoDruhu(k), i, o.x1, o.x2, o.y1, o.y2,
               static_cast<long long>(v.ocekavano), struktura, static_cast<long long>(v.nalezeno));
  if (v.chybi)
    std::fprintf(stderr, "  %lld missing, the first (%d, %d)\n",
                 static_cast<long long>(v.chybiCelkem), v.chybi->x, v.chybi->y);
  if (v.navic)
    std::fprintf(stderr, "  %lld extra, the first (%d, %d)\n",
                 static_cast<long long>(v.navicCelkem), v.navic->x, v.navic->y);
  std::exit(EXIT_FAILURE);
}

// What the check of one structure saw.
struct tPrehledOvereni {
  std::int64_t dotazu = 0;                   // queries checked
  std::array<double, pocetDruhu> nalezeno{}; // points a rectangle, mean over those checked
};

// Asks `s` the first `nejvic` rectangles of every kind and compares each answer, as a multiset,
// with the scan's (its fingerprint first; the scan itself again where they differ).
template <class S> tPrehledOvereni OverStrukturu(S& s, const tData& d, std::size_t nejvic) {
  tPrehledOvereni v;
  std::vector<tBod> dostal;
  for (tDruh k : vsechnyDruhy) {
    const std::size_t pocet = std::min(nejvic, d.obdelniky[k].size());
    double soucet = 0;
    for (std::size_t i = 0; i < pocet; ++i) {
      s.Vypis(d.obdelniky[k][i], dostal);
      if (Otisk(dostal) != d.odpovedi[k][i]) Nesouhlasi(S::jmeno, d, k, i, dostal);
      soucet += static_cast<double>(dostal.size());
      ++v.dotazu;
    }
    v.nalezeno[k] = pocet > 0 ? soucet / static_cast<double>(pocet) : 0;
  }
  return v;
}

// `program --memory STRUCTURE SET`, in the process pamet::VeSvemProcesu starts: builds the
// structure named over the set's points with the heap counted and prints what it holds, its peak,
// its allocations and the growth of resident memory. Returns the exit status, or nothing when the
// arguments are not these.
template <class... S> std::optional<int> DitePameti(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[1], "--memory") != 0) return std::nullopt;
  const tSada* sada = NajdiSadu(argv[3]);
  if (sada == nullptr) {
    std::fprintf(stderr, "--memory: no point set %s\n", argv[3]);
    return 2;
  }
  const tData d = VytvorData(*sada, false);
  std::optional<pamet::tMereni> m;
  auto zkus = [&]<class T>() {
    if (std::strcmp(argv[2], T::jmeno) != 0) return;
    typename T::tVstup vstup = T::Priprav(d.body);
    std::unique_ptr<T> s;
    const std::int64_t predtim = pamet::Rezidentni();
    pamet::tMerak merak;
    s = std::make_unique<T>(vstup);
    m = merak.Stav();
    m->rezidentni = pamet::Rezidentni() - predtim;
  };
  (zkus.template operator()<S>(), ...);
  if (!m) {
    std::fprintf(stderr, "--memory: no structure %s\n", argv[2]);
    return 2;
  }
  std::printf("%lld %lld %lld %lld\n", static_cast<long long>(m->drzeno),
              static_cast<long long>(m->spicka), static_cast<long long>(m->alokaci),
              static_cast<long long>(m->rezidentni));
  return 0;
}
