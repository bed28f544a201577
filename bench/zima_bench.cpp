// Cold queries: independent queries over a structure far larger than the last-level cache.
//
//   cold_bench [points] [rectangles] [rounds] [kinds]
//
// n points uniform in [0, 2^30) (default 1e6), and for each kind of rectangle (small square,
// about 10 found; small horizontal and vertical strips across the whole range, about 10 found;
// large square, 1 % found) as many distinct random rectangles (default 10 000), so that one pass
// over them touches far more memory than the caches hold and every query finds its path cold, as
// a caller asking independent questions does. `kinds` picks some of them (letters s, h, v, l;
// default all). The peers: Boost's packed R-tree, and t2Strom's vector form and list form (the
// list result kept until the next query's replaces it, as a caller keeps it). Every answer of
// every peer is checked against the R-tree's first (count and sorted points).
//
// A round times one pass of each peer over the kind's rectangles, the peers in the order
// A, B, C in even rounds and C, B, A in odd ones, so that the machine's drift falls on all alike;
// each round gives the ratio of each t2Strom form to the R-tree, and the program prints the
// median of those ratios over the rounds and their range, beside each peer's median time.
#include "u2Strom.h"
#include "uSeznam.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#pragma GCC diagnostic pop

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using tHodiny = std::chrono::steady_clock;
constexpr std::int64_t rozsah = std::int64_t{1} << 30;

struct tObd {
  std::int32_t x1, x2, y1, y2;
};

namespace bg = boost::geometry;
using tBod2 = bg::model::point<std::int32_t, 2, bg::cs::cartesian>;
using tBox = bg::model::box<tBod2>;
using tRStrom = bg::index::rtree<tBod2, bg::index::rstar<16>>;

struct tRTree {
  explicit tRTree(const std::vector<tBod>& body) : strom(Preved(body)) {}
  static std::vector<tBod2> Preved(const std::vector<tBod>& body) {
    std::vector<tBod2> v;
    v.reserve(body.size());
    for (tBod b : body) v.emplace_back(b.x, b.y);
    return v;
  }
  std::size_t Dotaz(const tObd& o) {
    vystup.clear();
    strom.query(bg::index::intersects(tBox(tBod2(o.x1, o.y1), tBod2(o.x2, o.y2))),
                std::back_inserter(vystup));
    return vystup.size();
  }
  std::vector<tBod> Body() const {
    std::vector<tBod> v;
    for (const tBod2& b : vystup) v.push_back({bg::get<0>(b), bg::get<1>(b)});
    return v;
  }
  tRStrom strom; // the packing constructor: sort-tile-recursive bulk loading
  std::vector<tBod2> vystup;
};

struct tVektor {
  explicit tVektor(const t2Strom& s) : strom(s) {}
  std::size_t Dotaz(const tObd& o) {
    vystup.clear();
    strom.Hledej(o.x1, o.x2, o.y1, o.y2, vystup);
    return vystup.size();
  }
  std::vector<tBod> Body() const { return vystup; }
  const t2Strom& strom;
  std::vector<tBod> vystup;
};

struct tSeznamovy {
  explicit tSeznamovy(t2Strom& s) : strom(s) {}
  std::size_t Dotaz(const tObd& o) {
    vysledek = strom.Hledej(o.x1, o.x2, o.y1, o.y2); // the previous result goes only now
    return static_cast<std::size_t>(vysledek->DejPocet());
  }
  std::vector<tBod> Body() const { return {vysledek->begin(), vysledek->end()}; }
  t2Strom& strom;
  std::unique_ptr<tSeznam> vysledek;
};

std::vector<tObd> Obdelniky(char druh, std::int64_t n, std::size_t kolik, std::uint64_t seminko) {
  std::mt19937_64 g(seminko);
  // The share of the points in a small one (all of them, below 10 points).
  const double malo = std::min(1.0, 10.0 / static_cast<double>(n));
  std::int64_t sirka = 0;
  std::int64_t vyska = 0;
  switch (druh) {
  case 's':
    sirka = vyska = std::llround(rozsah * std::sqrt(malo));
    break;
  case 'l':
    sirka = vyska = std::llround(rozsah * std::sqrt(0.01));
    break;
  case 'h':
    sirka = rozsah, vyska = std::llround(rozsah * malo);
    break;
  case 'v':
    sirka = std::llround(rozsah * malo), vyska = rozsah;
    break;
  }
  std::uniform_int_distribution<std::int64_t> ox(0, rozsah - sirka), oy(0, rozsah - vyska);
  std::vector<tObd> v(kolik);
  for (tObd& o : v) {
    const std::int64_t x = ox(g);
    const std::int64_t y = oy(g);
    o = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(x + sirka - 1),
         static_cast<std::int32_t>(y), static_cast<std::int32_t>(y + vyska - 1)};
  }
  return v;
}

template <class S>
[[gnu::noinline]] double Pruchod(S& s, const std::vector<tObd>& obd, long& nalezeno) {
  const auto zacatek = tHodiny::now();
  for (const tObd& o : obd) nalezeno += static_cast<long>(s.Dotaz(o));
  return std::chrono::duration<double, std::nano>(tHodiny::now() - zacatek).count() /
         static_cast<double>(obd.size());
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t k = v.size() / 2;
  return v.size() % 2 == 1 ? v[k] : (v[k - 1] + v[k]) / 2;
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

void Spocitej(const t2Strom& strom, const std::vector<tObd>& obd) {
  tPocty p;
  std::vector<tBod> kam;
  for (const tObd& o : obd) strom.Hledej(o.x1, o.x2, o.y1, o.y2, kam, p);
  const double q = static_cast<double>(obd.size());
  std::printf("%-24s a query: %.1f nodes to the split node, %.1f walk nodes, %.1f secondary "
              "trees asked, %.1f secondary nodes on their descents (%.1f each)\n",
              "", static_cast<double>(p.sestup) / q, static_cast<double>(p.cesty) / q,
              static_cast<double>(p.prispevku) / q, static_cast<double>(p.hloubka) / q,
              static_cast<double>(p.hloubka) / static_cast<double>(std::max(1L, p.prispevku)));
}

template <class A, class B> bool Stejne(A& a, B& b, const std::vector<tObd>& obd) {
  for (std::size_t i = 0; i < obd.size(); ++i) {
    const std::size_t na = a.Dotaz(obd[i]);
    const std::size_t nb = b.Dotaz(obd[i]);
    std::vector<tBod> pa = a.Body();
    std::vector<tBod> pb = b.Body();
    auto mensi = [](tBod p, tBod q) { return p.x != q.x ? p.x < q.x : p.y < q.y; };
    std::sort(pa.begin(), pa.end(), mensi);
    std::sort(pb.begin(), pb.end(), mensi);
    if (na != nb || pa != pb) {
      std::fprintf(stderr, "answers differ at rectangle %zu: %zu against %zu points\n", i, na, nb);
      return false;
    }
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  const std::int64_t n = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const std::size_t kolik = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 10000;
  const int kol = argc > 3 ? std::atoi(argv[3]) : 10;
  const std::string druhy = argc > 4 ? argv[4] : "shvl";
  if (n <= 0 || kolik == 0 || kol <= 0) {
    std::fprintf(stderr, "usage: %s [points] [rectangles] [rounds] [kinds: s h v l]\n", argv[0]);
    return 2;
  }

  std::mt19937_64 g(20261224);
  std::uniform_int_distribution<std::int32_t> souradnice(0, static_cast<std::int32_t>(rozsah - 1));
  std::vector<tBod> body(static_cast<std::size_t>(n));
  for (tBod& b : body) b = {souradnice(g), souradnice(g)};

  tRTree rtree(body);
  tSeznam seznam;
  for (tBod b : body) seznam.Pridej(b);
  t2Strom strom(seznam);
  tVektor vektor(strom);
  tSeznamovy seznamovy(strom);

  std::printf("n = %lld, %zu distinct rectangles of each kind, %d rounds (A B C, C B A, ...)\n",
              static_cast<long long>(n), kolik, kol);
  std::uint64_t seminko = 1;
  for (char druh : druhy) {
    const std::vector<tObd> obd = Obdelniky(druh, n, kolik, ++seminko);
    if (!Stejne(rtree, vektor, obd) || !Stejne(rtree, seznamovy, obd)) return 1;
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
    const char* jmeno = druh == 's'   ? "small square"
                        : druh == 'h' ? "small horizontal strip"
                        : druh == 'v' ? "small vertical strip"
                                      : "large square";
    std::printf("%-24s found %.1f a query; R-tree %.3f us, vector %.3f us, list %.3f us\n", jmeno,
                static_cast<double>(nalezeno) / (3.0 * kol * static_cast<double>(kolik)),
                Median(tr) / 1e3, Median(tv) / 1e3, Median(tl) / 1e3);
    std::printf("%-24s vector / R-tree %.3f (%.3f - %.3f), list / R-tree %.3f (%.3f - %.3f)\n", "",
                Median(pv), *std::min_element(pv.begin(), pv.end()),
                *std::max_element(pv.begin(), pv.end()), Median(pl),
                *std::min_element(pl.begin(), pl.end()), *std::max_element(pl.begin(), pl.end()));
    Spocitej(strom, obd);
    std::fflush(stdout);
  }
  return 0;
}
