// This program's range tree side by side with the spatial indexes a user would otherwise pick:
// Boost.Geometry's packed R-tree, CGAL's Range_tree_2 and Kd_tree, and a plain scan.
//
// Every structure gets the same points and the same rectangles (fixed seeds). Per point set and
// structure there is a build benchmark and one for each kind of query rectangle (sady.h), run
// one after the other:
//
//   build/<structure>/<set>         the construction from the structure's own input container,
//                                   timed by hand so that making the input (and destroying the
//                                   result) is not counted; counters: bytes per point held by the
//                                   built structure (heap and mapped memory, pamet.h), their peak
//                                   during the build, calls of operator new per point, all
//                                   measured in a fresh process of this program (--memory)
//   <kind>/<structure>/<set>        queries of one kind: small, large (squares with about 10 or
//                                   1 % of the points), small_hstrip, large_hstrip, small_vstrip,
//                                   large_vstrip (strips across the whole range)
//
// Query benchmarks go on through their rectangles from where the last run of the same benchmark
// stopped, so that the runs Google Benchmark makes to find its iteration count do not ask the
// same first rectangles again and again; there are enough rectangles (PocetObdelniku) that a
// pass over them does not fit in the last-level cache. `found` is the mean number of points a
// query reported in the timed loop, `found_mean` the mean over all the rectangles of the kind,
// `rectangles` how many distinct ones there were, items_per_second the reported points per
// second.
//
// Before anything of a structure is timed, one instance is built and every rectangle of every
// kind is asked of it and checked, as a multiset, against the brute-force scan. A mismatch ends
// the process with a description and a non-zero status, so no figure is ever printed for a
// structure that answered wrong.
//
// Left out where they would take minutes: CGAL's Range_tree_2 at 1e6 points except on the
// uniform set (a build takes seconds and 3 GB), and the scan, from 1e5 points on, is asked only
// the first rectangles of each kind (a query reads every point; which ones it asks makes no
// difference to it).
#include "overeni.h"
#include "pamet.h"
#include "sady.h"
#include "struktury.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

const std::span<const tSada> sady = Sady();
const std::size_t pocetSad = sady.size();

// One point set at a time stays in memory, with its rectangles and the oracle's answers.
const tData& Data(std::size_t i) {
  static std::size_t nactena = pocetSad;
  static std::unique_ptr<tData> data;
  if (nactena == i) return *data;
  data.reset();
  data = std::make_unique<tData>(VytvorData(sady[i], true));
  nactena = i;
  return *data;
}

// How many rectangles of each kind a structure is asked on a set: all, fewer, or none (the
// structure is left out of the set).
template <class S> std::size_t Obdelniku(const tSada& s) {
  if constexpr (std::is_same_v<S, tCgalRozsahovyStrom>)
    return s.n >= 1'000'000 && s.rozlozeni != tRozlozeni::rovnomerne ? 0 : PocetObdelniku();
  if constexpr (std::is_same_v<S, tPlnySken>) return s.n >= 100'000 ? 100 : PocetObdelniku();
  return PocetObdelniku();
}

// The one built instance of the structure being measured, with what was learnt building and
// checking it. Held until the next structure or point set needs the memory.
struct tPolozka {
  virtual ~tPolozka() = default;
  std::size_t sada = pocetSad;
  const char* jmeno = "";
  std::size_t obdelniku = 0;                       // of each kind, asked and checked
  pamet::tMereni stavba;                           // the heap during the build, in a fresh process
  std::array<double, pocetDruhu> alokaciNaDotaz{}; // in a steady-state query
  tPrehledOvereni overeni;
  std::array<std::size_t, pocetDruhu> dalsi{}; // the rectangle each kind goes on from
};

template <class S> struct tUlozena : tPolozka { std::unique_ptr<S> s; };

template <class S> tUlozena<S>& Ziskej(std::size_t i) {
  static std::unique_ptr<tPolozka> drzena;
  if (drzena != nullptr && drzena->sada == i && drzena->jmeno == S::jmeno)
    return static_cast<tUlozena<S>&>(*drzena);
  drzena.reset(); // the previous structure's memory first
  const tData& d = Data(i);

  auto u = std::make_unique<tUlozena<S>>();
  u->sada = i;
  u->jmeno = S::jmeno;
  u->obdelniku = Obdelniku<S>(sady[i]);
  u->stavba = pamet::VeSvemProcesu(S::jmeno, JmenoSady(sady[i]).c_str());
  {
    typename S::tVstup vstup = S::Priprav(d.body);
    u->s = std::make_unique<S>(vstup);
  }
  u->overeni = OverStrukturu(*u->s, d, u->obdelniku);
  // Allocations of the timed query path, after the check has grown any reused output buffer.
  for (tDruh k : vsechnyDruhy) {
    const std::size_t pocet = std::min<std::size_t>(u->obdelniku, 256);
    pamet::tMerak merak;
    for (std::size_t j = 0; j < pocet; ++j)
      benchmark::DoNotOptimize(u->s->Dotaz(d.obdelniky[k][j]));
    u->alokaciNaDotaz[k] = static_cast<double>(merak.Stav().alokaci) / static_cast<double>(pocet);
  }

  drzena = std::move(u);
  return static_cast<tUlozena<S>&>(*drzena);
}

template <class S> void Stavba(benchmark::State& st, std::size_t i) {
  const tPolozka& u = Ziskej<S>(i);
  const tData& d = Data(i);
  for (auto _ : st) {
    typename S::tVstup vstup = S::Priprav(d.body);
    const auto zacatek = std::chrono::steady_clock::now();
    auto s = std::make_unique<S>(vstup);
    const auto konec = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(s.get());
    st.SetIterationTime(std::chrono::duration<double>(konec - zacatek).count());
  }
  const auto n = static_cast<double>(d.body.size());
  st.counters["n"] = n;
  st.counters["bytes_per_point"] = static_cast<double>(u.stavba.drzeno) / n;
  st.counters["peak_bytes_per_point"] = static_cast<double>(u.stavba.spicka) / n;
  st.counters["allocs_per_point"] = static_cast<double>(u.stavba.alokaci) / n;
  st.counters["resident_bytes_per_point"] = static_cast<double>(u.stavba.rezidentni) / n;
  st.counters["verified"] = static_cast<double>(u.overeni.dotazu);
}

template <class S> void Dotazy(benchmark::State& st, std::size_t i, tDruh druh) {
  tUlozena<S>& u = Ziskej<S>(i);
  const std::vector<tObdelnik>& obdelniky = Data(i).obdelniky[druh];
  S& s = *u.s;
  std::size_t j = u.dalsi[druh];
  std::int64_t nalezeno = 0;
  for (auto _ : st) {
    nalezeno += static_cast<std::int64_t>(s.Dotaz(obdelniky[j]));
    if (++j == u.obdelniku) j = 0;
  }
  u.dalsi[druh] = j;
  st.SetItemsProcessed(nalezeno);
  st.counters["n"] = static_cast<double>(sady[i].n);
  st.counters["found"] =
      benchmark::Counter(static_cast<double>(nalezeno), benchmark::Counter::kAvgIterations);
  st.counters["found_mean"] = u.overeni.nalezeno[druh];
  st.counters["rectangles"] = static_cast<double>(u.obdelniku);
  st.counters["allocs_per_query"] = u.alokaciNaDotaz[druh];
  st.counters["verified"] = static_cast<double>(u.overeni.dotazu);
}

// Each figure is the median of three repetitions, so that a moment of load from elsewhere on the
// machine does not decide a ratio.
template <class S> std::string Konec(std::size_t i) {
  return std::string("/") + S::jmeno + "/" + JmenoSady(sady[i]);
}

template <class S> void RegistrujStavbu(std::size_t i) {
  benchmark::RegisterBenchmark(("build" + Konec<S>(i)).c_str(), Stavba<S>, i)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.1)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
}

template <class S> void Registruj(std::size_t i) {
  if (Obdelniku<S>(sady[i]) == 0) return;
  const std::string konec = Konec<S>(i);
  RegistrujStavbu<S>(i);
  for (tDruh k : vsechnyDruhy)
    benchmark::RegisterBenchmark((JmenoDruhu(k) + konec).c_str(), Dotazy<S>, i, k)
        ->Unit(JeMaly(k) ? benchmark::kNanosecond : benchmark::kMicrosecond)
        ->MinTime(0.05)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

template <class... S> void RegistrujVse() {
  for (std::size_t i = 0; i < pocetSad; ++i) {
    (Registruj<S>(i), ...);
#if POROVNANI_S_T2STROM
    // The build on one thread beside the build on every core, over uniform points; its queries
    // are the same tree's.
    if (sady[i].rozlozeni == tRozlozeni::rovnomerne) RegistrujStavbu<tNasStromJednoVlakno>(i);
#endif
  }
}

} // namespace

int main(int argc, char** argv) {
  if (const auto stav = DitePameti<
#if POROVNANI_S_T2STROM
          tNasStrom, tNasStromVektor, tNasStromJednoVlakno,
#endif
          tBoostRStrom, tCgalRozsahovyStrom, tCgalKdStrom, tPlnySken>(argc, argv))
    return *stav;
  RegistrujVse<
#if POROVNANI_S_T2STROM
      tNasStrom, tNasStromVektor,
#endif
      tBoostRStrom, tCgalRozsahovyStrom, tCgalKdStrom, tPlnySken>();

  std::string seminka;
  for (const tSada& s : sady) {
    if (!seminka.empty()) seminka += ", ";
    seminka += JmenoSady(s) + ": " + std::to_string(s.seminko);
  }
  benchmark::AddCustomContext("point_seeds", seminka);
  benchmark::AddCustomContext("rectangles", std::to_string(PocetObdelniku()));
  benchmark::AddCustomContext("llc_bytes", std::to_string(VelikostPosledniCache()));
  benchmark::AddCustomContext("compiler", __VERSION__);
  benchmark::AddCustomContext("memory", "net growth across the build of operator new blocks "
                                        "(glibc usable size + 8-byte header) and mmap'd bytes, "
                                        "each structure in a fresh process");

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
