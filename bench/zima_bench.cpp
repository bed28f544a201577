// Cold queries: independent queries over a structure far larger than the last-level cache.
//
//   cold_bench [set] [rectangles] [rounds] [kinds]
//
// A point set of the benchmarks (sady.h; default uniform/1000000) and its rectangles of each kind
// asked (default 10 000 of each, distinct), so that one pass over them touches far more memory
// than the caches hold and every query finds its path cold, as a caller asking independent
// questions does. `kinds` picks some of them by letter: s the small square (about 10 found), h
// and v the small horizontal and vertical strips across the whole range, l the large square (1 %
// found); default all four. The peers: Boost's packed R-tree, and t2Strom's vector form and list
// form (the list result kept until the next query's replaces it, as a caller keeps it), the
// adapters peer_bench measures (struktury.h, nas_strom.h). Before anything is timed, every answer
// of every peer to every rectangle is checked against the scan, as ratio_bench checks them.
//
// A round times one pass of each peer over the kind's rectangles, the peers in the order
// A, B, C in even rounds and C, B, A in odd ones, so that the machine's drift falls on all alike;
// each round gives the ratio of each t2Strom form to the R-tree, and the program prints the
// median of those ratios over the rounds and their range, beside each peer's median time.
#include "nas_strom.h"
#include "overeni.h"
#include "sady.h"
#include "struktury.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tHodiny = std::chrono::steady_clock;

template <class S>
[[gnu::noinline]] double Pruchod(S& s, const std::vector<tObdelnik>& obd, long& nalezeno) {
  const auto zacatek = tHodiny::now();
  for (const tObdelnik& o : obd) nalezeno += static_cast<long>(s.Dotaz(o));
  return std::chrono::duration<double, std::nano>(tHodiny::now() - zacatek).count() /
         static_cast<double>(obd.size());
}

// What a query visits, counted: the descent to the split node, both walks, the secondary trees
// asked and the depth of each of their descents (a leaf-oriented tree: every descent to a leaf
// is about as deep as its leftmost one).
struct tPocty : t2Pozorovatel {
  long sestup = 0, cesty = 0, prispevku = 0, hloubka = 0;
  void Sestup(const t2Uzel&) override { ++sestup; }
  void LevaCesta(const t2Uzel&) override { ++cesty; }
  void PravaCesta(const t2Uzel&) override { ++cesty; }
  void Prispevek(const t2Uzel& u, std::int32_t, std::int32_t, std::int64_t) override {
    ++prispevku;
    for (const tUzel* n = u.strom->DejKoren(); n != nullptr && !n->JeList(); n = n->levy.get())
      ++hloubka;
    ++hloubka; // the leaf
  }
};

void Spocitej(const t2Strom& strom, const std::vector<tObdelnik>& obd) {
  tPocty p;
  std::vector<tBod> kam;
  for (const tObdelnik& o : obd) strom.Hledej(o.x1, o.x2, o.y1, o.y2, kam, p);
  const double q = static_cast<double>(obd.size());
  std::printf("%-24s a query: %.1f nodes to the split node, %.1f walk nodes, %.1f secondary "
              "trees asked, %.1f secondary nodes on their descents (%.1f each)\n",
              "", static_cast<double>(p.sestup) / q, static_cast<double>(p.cesty) / q,
              static_cast<double>(p.prispevku) / q, static_cast<double>(p.hloubka) / q,
              static_cast<double>(p.hloubka) / static_cast<double>(std::max(1L, p.prispevku)));
}

// The kind a letter of the command line names.
bool Druh(char pismeno, tDruh& druh) {
  switch (pismeno) {
  case 's':
    druh = malyCtverec;
    return true;
  case 'h':
    druh = malyVodorovny;
    return true;
  case 'v':
    druh = malySvisly;
    return true;
  case 'l':
    druh = velkyCtverec;
    return true;
  }
  return false;
}

} // namespace

int main(int argc, char** argv) {
  const std::string nazevSady = argc > 1 ? argv[1] : "uniform/1000000";
  const std::size_t kolik = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 10000;
  const int kol = argc > 3 ? std::atoi(argv[3]) : 10;
  const std::string pismena = argc > 4 ? argv[4] : "shvl";
  const tSada* sada = NajdiSadu(nazevSady);
  std::vector<tDruh> druhy;
  bool znamePismena = !pismena.empty();
  for (char p : pismena) {
    tDruh k{};
    znamePismena = znamePismena && Druh(p, k);
    druhy.push_back(k);
  }
  if (sada == nullptr || kolik == 0 || kol <= 0 || !znamePismena) {
    std::fprintf(stderr, "usage: %s [set] [rectangles] [rounds] [kinds: s h v l]\nsets:", argv[0]);
    for (const tSada& s : Sady()) std::fprintf(stderr, " %s", JmenoSady(s).c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }

  const tData d = VytvorData(*sada, true, kolik);
  tBoostRStrom::tVstup vstupR = tBoostRStrom::Priprav(d.body);
  tBoostRStrom rtree(vstupR);
  tNasStrom::tVstup vstupNas = tNasStrom::Priprav(d.body);
  tNasStrom seznamovy(vstupNas);
  tVektorovyDotaz vektor{seznamovy.strom};
  OverStrukturu(rtree, d, kolik);
  OverStrukturu(vektor, d, kolik);
  OverStrukturu(seznamovy, d, kolik);

  std::printf("%s, %zu distinct rectangles of each kind, %d rounds (A B C, C B A, ...)\n",
              nazevSady.c_str(), kolik, kol);
  for (tDruh druh : druhy) {
    const std::vector<tObdelnik>& obd = d.obdelniky[druh];
    long nalezeno = 0;
    std::vector<double> tr, tv, tl, pv, pl;
    long zahozeno = 0;
    Pruchod(rtree, obd, zahozeno); // a pass that counts for nothing
    for (int k = 0; k < kol; ++k) {
      double a = 0, b = 0, c = 0;
      if (k % 2 == 0) {
        a = Pruchod(rtree, obd, nalezeno);
        b = Pruchod(vektor, obd, nalezeno);
        c = Pruchod(seznamovy, obd, nalezeno);
      } else {
        c = Pruchod(seznamovy, obd, nalezeno);
        b = Pruchod(vektor, obd, nalezeno);
        a = Pruchod(rtree, obd, nalezeno);
      }
      tr.push_back(a), tv.push_back(b), tl.push_back(c);
      pv.push_back(b / a), pl.push_back(c / a);
    }
    std::printf("%-24s found %.1f a query; R-tree %.3f us, vector %.3f us, list %.3f us\n",
                JmenoDruhu(druh),
                static_cast<double>(nalezeno) / (3.0 * kol * static_cast<double>(obd.size())),
                Median(tr) / 1e3, Median(tv) / 1e3, Median(tl) / 1e3);
    std::printf("%-24s vector / R-tree %.3f (%.3f - %.3f), list / R-tree %.3f (%.3f - %.3f)\n", "",
                Median(pv), *std::min_element(pv.begin(), pv.end()),
                *std::max_element(pv.begin(), pv.end()), Median(pl),
                *std::min_element(pl.begin(), pl.end()), *std::max_element(pl.begin(), pl.end()));
    Spocitej(seznamovy.strom, obd);
    std::fflush(stdout);
  }
  return 0;
}
