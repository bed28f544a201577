// A steady load on one part of t2Strom, for a sampling profiler:
//
//   t2strom_profile build|drop|KIND [set] [seconds]
//
// `build` builds the tree over the set's points again and again; `drop` builds it too, and
// measures only its destruction (a tree built on every core is dropped on the one thread that
// holds it, as the window's "Vytvoř strom" drops the tree it replaces); a kind of query rectangle
// (small, large, small_hstrip, ..., as in peer_bench) builds it once and then cycles through the
// benchmark's rectangles of that kind. The set is named as in
// peer_bench (uniform/1000000, the default; grid100/100000, ...); the load runs for the given
// seconds (default 10) after the set is made. bench/profil.sh runs it under perf.
#include "nas_strom.h"
#include "sady.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using tHodiny = std::chrono::steady_clock;

// Kept out of line, and named apart, so that the profile can tell the measured work from the
// making of the input and the destruction of the tree.
[[gnu::noinline]] std::unique_ptr<tNasStrom> ProfilStavby(tNasStrom::tVstup& vstup) {
  return std::make_unique<tNasStrom>(vstup);
}

[[gnu::noinline]] void ProfilZahozeni(std::unique_ptr<tNasStrom>& strom) {
  strom.reset();
}

// Builds the tree again and again for `sekund`, timing each build or, with `zahazovat`, only
// each destruction.
void Opakuj(const tData& d, double sekund, bool zahazovat) {
  const auto konec = tHodiny::now() + std::chrono::duration<double>(sekund);
  int kolikrat = 0;
  double cas = 0;
  while (kolikrat == 0 || tHodiny::now() < konec) {
    tNasStrom::tVstup vstup = tNasStrom::Priprav(d.body);
    auto zacatek = tHodiny::now();
    std::unique_ptr<tNasStrom> strom = ProfilStavby(vstup);
    if (zahazovat) {
      zacatek = tHodiny::now();
      ProfilZahozeni(strom);
    }
    cas += std::chrono::duration<double>(tHodiny::now() - zacatek).count();
    ++kolikrat;
  }
  std::printf("%d %s, %.1f ms each\n", kolikrat, zahazovat ? "drops" : "builds",
              1e3 * cas / kolikrat);
}

[[gnu::noinline]] void ProfilDotazu(tNasStrom& strom, const std::vector<tObdelnik>& obdelniky,
                                    double sekund) {
  const auto zacatek = tHodiny::now();
  const auto konec = zacatek + std::chrono::duration<double>(sekund);
  long dotazu = 0;
  long nalezeno = 0;
  while (tHodiny::now() < konec) {
    for (const tObdelnik& o : obdelniky) nalezeno += static_cast<long>(strom.Dotaz(o));
    dotazu += static_cast<long>(obdelniky.size());
  }
  const double ns = std::chrono::duration<double, std::nano>(tHodiny::now() - zacatek).count();
  std::printf("%ld queries, %.0f ns each, %.1f found each\n", dotazu, ns / dotazu,
              static_cast<double>(nalezeno) / dotazu);
}

} // namespace

int main(int argc, char** argv) {
  const std::string faze = argc > 1 ? argv[1] : "";
  const std::string jmeno = argc > 2 ? argv[2] : "uniform/1000000";
  const double sekund = argc > 3 ? std::atof(argv[3]) : 10.0;
  const tSada* sada = NajdiSadu(jmeno);
  const tDruh* druh = nullptr;
  for (const tDruh& k : vsechnyDruhy)
    if (faze == JmenoDruhu(k)) druh = &k;
  if ((faze != "build" && faze != "drop" && druh == nullptr) || sada == nullptr || !(sekund > 0)) {
    std::fprintf(stderr, "usage: %s build|drop|KIND [set] [seconds]\nkinds:", argv[0]);
    for (tDruh k : vsechnyDruhy) std::fprintf(stderr, " %s", JmenoDruhu(k));
    std::fprintf(stderr, "\nsets:");
    for (const tSada& s : Sady()) std::fprintf(stderr, " %s", JmenoSady(s).c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }

  const tData d = VytvorData(*sada, druh != nullptr);
  if (faze == "build" || faze == "drop") {
    Opakuj(d, sekund, faze == "drop");
  } else {
    tNasStrom::tVstup vstup = tNasStrom::Priprav(d.body);
    tNasStrom strom(vstup);
    ProfilDotazu(strom, d.obdelniky[*druh], sekund);
  }
  return 0;
}
