// This program's range tree side by side with the spatial indexes a user would otherwise pick:
// Boost.Geometry's packed R-tree, CGAL's Range_tree_2 and Kd_tree, and a plain scan.
//
// Every structure gets the same points and the same rectangles (fixed seeds), in one process.
// Per point set and structure there are three benchmarks, run one after the other:
//
//   build/<structure>/<set>  the construction from the structure's own input container, timed by
//                            hand so that making the input (and destroying the result) is not
//                            counted; counters: bytes per point held by the built structure (heap
//                            and mapped memory, pamet.h), their peak during the build, calls of
//                            operator new per point
//   small/<structure>/<set>  queries with about 10 points found (one grid cell where the points
//                            are that dense)
//   large/<structure>/<set>  queries with about 1 % of the points found
//
// Query benchmarks cycle through their set of rectangles; `found` is the mean number of points a
// query reported in the timed loop, `found_mean` the mean over the whole set of rectangles, and
// items_per_second the reported points per second.
//
// Before anything of a structure is timed, one instance is built with the heap counted (see
// pamet.h) and every rectangle of both sets is asked of it and checked, as a multiset, against
// the brute-force scan. A mismatch ends the process with a description and a non-zero status, so
// no figure is ever printed for a structure that answered wrong.
#include "pamet.h"
#include "sady.h"
#include "struktury.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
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

[[noreturn]] void Nesouhlasi(const char* struktura, std::size_t sada, int druh, std::size_t i,
                             const tObdelnik& o, const std::vector<tBod>& ocekavane,
                             const std::vector<tBod>& dostal) {
  std::fprintf(stderr,
               "\nMISMATCH: %s on %s, %s rectangle #%zu, x %d..%d, y %d..%d: the scan finds %zu "
               "points, %s reported %zu\n",
               struktura, JmenoSady(sady[sada]).c_str(), druh == 0 ? "small" : "large", i, o.x1,
               o.x2, o.y1, o.y2, ocekavane.size(), struktura, dostal.size());
  std::vector<tBod> chybi, navic;
  std::set_difference(ocekavane.begin(), ocekavane.end(), dostal.begin(), dostal.end(),
                      std::back_inserter(chybi), Mensi);
  std::set_difference(dostal.begin(), dostal.end(), ocekavane.begin(), ocekavane.end(),
                      std::back_inserter(navic), Mensi);
  if (!chybi.empty())
    std::fprintf(stderr, "  %zu missing, the first (%d, %d)\n", chybi.size(), chybi[0].x,
                 chybi[0].y);
  if (!navic.empty())
    std::fprintf(stderr, "  %zu extra, the first (%d, %d)\n", navic.size(), navic[0].x, navic[0].y);
  std::exit(EXIT_FAILURE);
}

// The one built instance of the structure being measured, with what was learnt building and
// checking it. Held until the next structure or point set needs the memory.
struct tPolozka {
  virtual ~tPolozka() = default;
  std::size_t sada = pocetSad;
  const char* jmeno = "";
  pamet::tMereni stavba;        // the heap during the build
  double alokaciNaDotaz[2]{};   // in a steady-state query, small and large
  std::int64_t overeno = 0;     // queries checked against the scan
  double prumerNalezenych[2]{}; // points in a rectangle, mean over the whole set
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
  {
    typename S::tVstup vstup = S::Priprav(d.body);
    pamet::tMerak merak;
    u->s = std::make_unique<S>(vstup);
    u->stavba = merak.Stav();
  }

  std::vector<tBod> dostal;
  for (int k = 0; k < 2; ++k) {
    for (std::size_t j = 0; j < d.obdelniky[k].size(); ++j) {
      u->s->Vypis(d.obdelniky[k][j], dostal);
      std::sort(dostal.begin(), dostal.end(), Mensi);
      if (dostal != d.odpovedi[k][j])
        Nesouhlasi(S::jmeno, i, k, j, d.obdelniky[k][j], d.odpovedi[k][j], dostal);
      ++u->overeno;
      u->prumerNalezenych[k] += static_cast<double>(dostal.size());
    }
    u->prumerNalezenych[k] /= static_cast<double>(d.obdelniky[k].size());
  }
  // Allocations of the timed query path, after the check has grown any reused output buffer.
  for (int k = 0; k < 2; ++k) {
    pamet::tMerak merak;
    for (const tObdelnik& o : d.obdelniky[k]) benchmark::DoNotOptimize(u->s->Dotaz(o));
    u->alokaciNaDotaz[k] =
        static_cast<double>(merak.Stav().alokaci) / static_cast<double>(d.obdelniky[k].size());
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
  st.counters["verified"] = static_cast<double>(u.overeno);
}

template <class S> void Dotazy(benchmark::State& st, std::size_t i, int druh) {
  tUlozena<S>& u = Ziskej<S>(i);
  const std::vector<tObdelnik>& obdelniky = Data(i).obdelniky[druh];
  S& s = *u.s;
  std::size_t j = 0;
  std::int64_t nalezeno = 0;
  for (auto _ : st) {
    nalezeno += static_cast<std::int64_t>(s.Dotaz(obdelniky[j]));
    if (++j == obdelniky.size()) j = 0;
  }
  st.SetItemsProcessed(nalezeno);
  st.counters["n"] = static_cast<double>(sady[i].n);
  st.counters["found"] =
      benchmark::Counter(static_cast<double>(nalezeno), benchmark::Counter::kAvgIterations);
  st.counters["found_mean"] = u.prumerNalezenych[druh];
  st.counters["allocs_per_query"] = u.alokaciNaDotaz[druh];
  st.counters["verified"] = static_cast<double>(u.overeno);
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
      ->MinTime(0.2)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
}

template <class S> void Registruj(std::size_t i) {
  const std::string konec = Konec<S>(i);
  RegistrujStavbu<S>(i);
  benchmark::RegisterBenchmark(("small" + konec).c_str(), Dotazy<S>, i, 0)
      ->Unit(benchmark::kNanosecond)
      ->MinTime(0.2)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark(("large" + konec).c_str(), Dotazy<S>, i, 1)
      ->Unit(benchmark::kMicrosecond)
      ->MinTime(0.2)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
}

template <class... S> void RegistrujVse() {
  for (std::size_t i = 0; i < pocetSad; ++i) {
    (Registruj<S>(i), ...);
#if POROVNANI_S_T2STROM
    // The build on one thread beside the build on every core; its queries are the same tree's.
    RegistrujStavbu<tNasStromJednoVlakno>(i);
#endif
  }
}

} // namespace

int main(int argc, char** argv) {
  RegistrujVse<
#if POROVNANI_S_T2STROM
      tNasStrom, tNasStromVektor,
#endif
      tBoostRStrom, tCgalRozsahovyStrom, tCgalKdStrom, tSken>();

  std::string seminka;
  for (const tSada& s : sady) {
    if (!seminka.empty()) seminka += ", ";
    seminka += JmenoSady(s) + ": " + std::to_string(s.seminko);
  }
  benchmark::AddCustomContext("point_seeds", seminka);
  benchmark::AddCustomContext("rectangles", std::to_string(pocetMalych) + " small, " +
                                                std::to_string(pocetVelkych) + " large per set");
  benchmark::AddCustomContext("compiler", __VERSION__);
  benchmark::AddCustomContext("memory", "net growth across the build of operator new blocks "
                                        "(glibc usable size + 8-byte header) and mmap'd bytes");

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
