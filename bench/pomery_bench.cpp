// The target ratios of this program's tree to the peers a user would otherwise pick, each
// measured in alternation.
//
// A shared machine is a different machine from minute to minute, so a ratio of two figures taken
// minutes apart measures the machine as much as the structures. Here both sides of a ratio are
// measured in turn, round after round (A, B, then B, A in the next round, so that a drift within a
// round favours neither), on the same points and the same rectangles, after a round for warming
// up that counts for nothing; each round gives one ratio, and the report gives their median with
// the smallest and largest. The worst shapes' ratio, and the list form against the vector form,
// are ratios of figures of one round too.
//
// Queries are cold: each measurement goes on through the rectangles of its kind from where the
// previous one stopped, and a pass over them does not fit in the last-level cache (sady.h).
//
// Before anything is timed, every structure is built once and every rectangle of every kind is
// asked of it and checked against the brute-force scan, as a multiset; a mismatch ends the
// process. Memory per point is deterministic and measured once, each structure in a fresh
// process.
//
//   ratio_bench [--rounds N] [--set uniform/1000000] [--rectangles N] [--out file.json]
#include "overeni.h"
#include "pamet.h"
#include "sady.h"
#include "struktury.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using tHodiny = std::chrono::steady_clock;

double Sekund(tHodiny::time_point od, tHodiny::time_point do_) {
  return std::chrono::duration<double>(do_ - od).count();
}

// Volatile, so that the counts of the timed loops are not optimised away.
volatile std::size_t propad = 0;

// A timed build from a fresh input, in seconds: the median of `kolik` (three where a target
// hangs on it, so that one build that a neighbour on the machine slowed down does not decide a
// round). Making the input and destroying the structure are not counted.
template <class S> double Stavba(const tData& d, int kolik = 3) {
  std::vector<double> t;
  for (int i = 0; i < kolik; ++i) {
    typename S::tVstup vstup = S::Priprav(d.body);
    const auto zacatek = tHodiny::now();
    auto s = std::make_unique<S>(vstup);
    t.push_back(Sekund(zacatek, tHodiny::now()));
    propad = propad + (s != nullptr);
  }
  return Median(t);
}

// Seconds a query, over `pocet` queries of the rectangles from the `od`-th on, cycling.
template <class S>
double Dotazy(S& s, const std::vector<tObdelnik>& obdelniky, std::size_t od, std::size_t pocet) {
  std::size_t nalezeno = 0;
  std::size_t j = od % obdelniky.size();
  const auto zacatek = tHodiny::now();
  for (std::size_t q = 0; q < pocet; ++q) {
    nalezeno += s.Dotaz(obdelniky[j]);
    if (++j == obdelniky.size()) j = 0;
  }
  const double t = Sekund(zacatek, tHodiny::now());
  propad = propad + nalezeno;
  return t / static_cast<double>(pocet);
}

// A query figure of both sides: each measurement asks the next `pocet` rectangles of its kind,
// the same ones for both sides of a round, so that no query finds what the same query read
// before.
struct tPruchod {
  const std::vector<tObdelnik>& obdelniky;
  std::size_t pocet = 1;
  std::size_t od = 0;
  // About 0.15 s a measurement for the slower side, so that it outlasts the scheduler's time
  // slices many times; a first probe over a thousand rectangles tells how many queries that is.
  template <class A, class B> void Odmer(A& a, B& b) {
    const std::size_t zkusmo = std::min<std::size_t>(1000, obdelniky.size());
    const double zaDotaz =
        std::max(Dotazy(a, obdelniky, 0, zkusmo), Dotazy(b, obdelniky, 0, zkusmo));
    pocet = std::max<std::size_t>(1, static_cast<std::size_t>(0.15 / zaDotaz));
    od = zkusmo;
  }
};

struct tPomer {
  std::string nazev; // what is compared, e.g. "small query, the list result"
  std::string a, b;  // the two structures
  std::string jednotka;
  double cil = 0;                     // the ratio a / b must be at most this
  std::function<double()> merA, merB; // one measurement of each side
  std::function<void()> dalsi;        // after both sides of a round, if set
  std::vector<double> hodnotyA{}, hodnotyB{}, pomery{};

  tPomer(std::string n, std::string a_, std::string b_, std::string j, double c,
         std::function<double()> ma, std::function<double()> mb, std::function<void()> po = nullptr)
      : nazev(std::move(n)), a(std::move(a_)), b(std::move(b_)), jednotka(std::move(j)), cil(c),
        merA(std::move(ma)), merB(std::move(mb)), dalsi(std::move(po)) {}
};

// A figure of figures already measured in each round: of the A or B values of the ratios `i`,
// the largest (a structure's worst shape), or the single one.
struct tOdvozeny {
  std::string nazev, a, b, jednotka;
  double cil;
  std::vector<std::size_t> zA, zB; // the ratios whose values make the numerator, the denominator
  bool zBProA = false, zBProB = false; // take those ratios' B values instead of their A values
};

// What the command line asks.
struct tVolby {
  int kol = 7;
  std::string sada = "uniform/1000000";
  std::size_t obdelniku = PocetObdelniku();
  std::string vystup; // the JSON file, if any
};

// The command line, or nothing after the usage when it is not one.
std::optional<tVolby> CtiVolby(int argc, char** argv) {
  tVolby v;
  for (int i = 1; i < argc; ++i) {
    const bool dalsi = i + 1 < argc;
    if (std::strcmp(argv[i], "--rounds") == 0 && dalsi) {
      v.kol = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--set") == 0 && dalsi) {
      v.sada = argv[++i];
    } else if (std::strcmp(argv[i], "--rectangles") == 0 && dalsi) {
      v.obdelniku = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
    } else if (std::strcmp(argv[i], "--out") == 0 && dalsi) {
      v.vystup = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: %s [--rounds N] [--set uniform/1000000] [--rectangles N] "
                   "[--out file.json]\n",
                   argv[0]);
      return std::nullopt;
    }
  }
  return v;
}

// Bytes a point each structure holds, each built in a process of its own.
struct tPametNaBod {
  double nase = 0, boost = 0, cgal = 0;
};
tPametNaBod ZmerPamet(const std::string& sada, std::size_t bodu) {
  std::fprintf(stderr, "=== memory, each structure in a process of its own\n");
  const double n = static_cast<double>(bodu);
  auto naBod = [&](const char* struktura) {
    return static_cast<double>(pamet::VeSvemProcesu(struktura, sada.c_str()).drzeno) / n;
  };
  return {naBod(tNasStrom::jmeno), naBod(tBoostRStrom::jmeno), naBod(tCgalRozsahovyStrom::jmeno)};
}

// The structures the query rounds ask, built once and checked, and the ratios that measure them;
// the list result's two habits and the vector form ask the same tree. It stays where it is made:
// the measurements keep references to its members.
class tLavice {
public:
  explicit tLavice(const tData& data)
      : d(data), vstupNas(tNasStrom::Priprav(d.body)), nas(vstupNas), uvolneny{nas.strom},
        vektor{nas.strom}, vstupBoost(tBoostRStrom::Priprav(d.body)), boost(vstupBoost) {
    std::fprintf(stderr, "=== every answer checked against the scan\n");
    // The released-first form asks the same list query of the same tree: checked with `nas`.
    const std::size_t vse = d.obdelniky[malyCtverec].size();
    OverStrukturu(nas, d, vse);
    OverStrukturu(vektor, d, vse);
    OverStrukturu(boost, d, vse);
    Stavby();
    Dotazy();
  }
  tLavice(const tLavice&) = delete;
  tLavice& operator=(const tLavice&) = delete;

  std::vector<tPomer> pomery;
  std::vector<tOdvozeny> odvozene;
  const t2Strom& NasStrom() const { return nas.strom; }

private:
  void Stavby() {
    pomery.emplace_back(
        "build", tNasStrom::jmeno, tBoostRStrom::jmeno, "ms", 1.0,
        [this] { return 1e3 * Stavba<tNasStrom>(d); },
        [this] { return 1e3 * Stavba<tBoostRStrom>(d); });
    // Beside it, the build on one thread, also the median of three a round.
    pomery.emplace_back(
        "build, one thread", tNasStromJednoVlakno::jmeno, tBoostRStrom::jmeno, "ms", 2.5,
        [this] { return 1e3 * Stavba<tNasStromJednoVlakno>(d); },
        [this] { return 1e3 * Stavba<tBoostRStrom>(d); });
  }

  // A query figure against the R-tree over one kind of rectangle; its place in `pomery`.
  template <class S> std::size_t Dotazy(const char* nazev, S& a, tDruh k, double cil) {
    pruchody.push_back(std::make_unique<tPruchod>(tPruchod{d.obdelniky[k]}));
    tPruchod& p = *pruchody.back();
    p.Odmer(a, boost);
    const bool maly = JeMaly(k);
    const double jednotka = maly ? 1e9 : 1e6;
    pomery.emplace_back(
        nazev, S::jmeno, tBoostRStrom::jmeno, maly ? "ns" : "us", cil,
        [&a, &p, jednotka] { return jednotka * ::Dotazy(a, p.obdelniky, p.od, p.pocet); },
        [this, &p, jednotka] { return jednotka * ::Dotazy(boost, p.obdelniky, p.od, p.pocet); },
        [&p] { p.od += p.pocet; });
    return pomery.size() - 1;
  }

  void Dotazy() {
    const std::size_t malyCtv = Dotazy("small square, the list result", nas, malyCtverec, 2);
    const std::size_t velkyCtv = Dotazy("large square, the list result", nas, velkyCtverec, 1.5);
    const std::size_t velkyUvol =
        Dotazy("large square, the list result released first", uvolneny, velkyCtverec, 1.5);
    const std::size_t velkyVek = Dotazy("large square, into a vector", vektor, velkyCtverec, 0.5);
    const std::size_t malyVod =
        Dotazy("small horizontal strip, the list result", nas, malyVodorovny, 0.1);
    const std::size_t malySvi =
        Dotazy("small vertical strip, the list result", nas, malySvisly, 0.1);
    const std::size_t velkyVod =
        Dotazy("large horizontal strip, into a vector", vektor, velkyVodorovny, 0);
    const std::size_t velkySvi =
        Dotazy("large vertical strip, into a vector", vektor, velkySvisly, 0);
    // Each structure's worst shape of a size, the largest of its times a query in the round; and
    // the list result against the vector form, a found point (the same rectangles, the same
    // count).
    odvozene = {
        {"worst small shape, the list result", "t2Strom", tBoostRStrom::jmeno, "ns", 0.1,
         {malyCtv, malyVod, malySvi}, {malyCtv, malyVod, malySvi}, false, true},
        {"worst large shape, into a vector", "t2Strom_vector", tBoostRStrom::jmeno, "us", 0.25,
         {velkyVek, velkyVod, velkySvi}, {velkyVek, velkyVod, velkySvi}, false, true},
        {"large square, the list result against the vector form", "t2Strom", "t2Strom_vector",
         "us", 2, {velkyCtv}, {velkyVek}, false, false},
        {"large square, the list released first against the vector form", "t2Strom_released",
         "t2Strom_vector", "us", 2, {velkyUvol}, {velkyVek}, false, false},
    };
  }

  const tData& d;
  tNasStrom::tVstup vstupNas;
  tNasStrom nas;
  tNasStromUvolneny uvolneny;
  tVektorovyDotaz vektor;
  tBoostRStrom::tVstup vstupBoost;
  tBoostRStrom boost;
  // The query figures' places in their rectangles, held apart: the closures refer to them.
  std::vector<std::unique_ptr<tPruchod>> pruchody;
};

// One round first that counts for nothing (the caches, the page tables and the C library's heap
// fill), then `kol` rounds of every ratio, its sides in turn.
void Kola(std::vector<tPomer>& pomery, int kol) {
  std::fprintf(stderr, "=== a round for warming up\n");
  for (tPomer& p : pomery) {
    p.merA();
    p.merB();
    if (p.dalsi) p.dalsi();
  }
  for (int kolo = 0; kolo < kol; ++kolo) {
    std::fprintf(stderr, "=== round %d of %d\n", kolo + 1, kol);
    for (tPomer& p : pomery) {
      double a = 0, b = 0;
      if (kolo % 2 == 0) {
        a = p.merA();
        b = p.merB();
      } else {
        b = p.merB();
        a = p.merA();
      }
      p.hodnotyA.push_back(a);
      p.hodnotyB.push_back(b);
      p.pomery.push_back(a / b);
      if (p.dalsi) p.dalsi();
    }
  }
}

// The figures of figures, round by round, appended to `pomery`.
void Odvod(std::vector<tPomer>& pomery, const std::vector<tOdvozeny>& odvozene, int kol) {
  for (const tOdvozeny& o : odvozene) {
    tPomer p(o.nazev, o.a, o.b, o.jednotka, o.cil, nullptr, nullptr);
    auto nejvetsi = [&](const std::vector<std::size_t>& z, bool zB, int kolo) {
      double v = 0;
      for (std::size_t i : z) v = std::max(v, (zB ? pomery[i].hodnotyB : pomery[i].hodnotyA)[kolo]);
      return v;
    };
    for (int kolo = 0; kolo < kol; ++kolo) {
      p.hodnotyA.push_back(nejvetsi(o.zA, o.zBProA, kolo));
      p.hodnotyB.push_back(nejvetsi(o.zB, o.zBProB, kolo));
      p.pomery.push_back(p.hodnotyA.back() / p.hodnotyB.back());
    }
    pomery.push_back(std::move(p));
  }
}

// The tree's bytes by kind of record, read off the built tree: what each kind of record takes
// a point, beside the memory measured, whose rest is the arena's (chunks' ends, rounding, pages).
struct tZaznamy {
  std::int64_t uzlu = 0, listu = 0, prvku = 0, listuY = 0, vnitrnichY = 0;
  std::uint64_t vzorkyY = 0;
  void Projdi(const t2Uzel* u) {
    if (u == nullptr) return;
    ++uzlu;
    listu += u->JeList();
    prvku += u->strom->DejSeznam().DejPocet();
    const std::int64_t listu = ProjdiY(u->strom->DejKoren());
    vzorkyY += tStrom::BajtuVzorku(listu);
    Projdi(u->levy.get());
    Projdi(u->pravy.get());
  }
  std::int64_t ProjdiY(const tUzel* u) {
    if (u == nullptr) return 0;
    if (u->JeList()) {
      ++listuY;
      return 1;
    }
    ++vnitrnichY;
    return ProjdiY(u->levy.get()) + ProjdiY(u->pravy.get());
  }
};

std::vector<std::pair<std::string, double>> Zaznamy(const t2Strom& strom, std::size_t bodu) {
  tZaznamy z;
  z.Projdi(strom.DejKoren());
  const double n = static_cast<double>(bodu);
  const auto b = [n](std::uint64_t bajtu) { return static_cast<double>(bajtu) / n; };
  return {
      {"elements (tPrvek, a copy a level)", b(z.prvku * sizeof(tPrvek))},
      {"secondary leaves (tList)", b(z.listuY * sizeof(tList))},
      {"secondary inner nodes (tUzel)", b(z.vnitrnichY * sizeof(tUzel))},
      {"secondary trees' sampled keys", b(z.vzorkyY)},
      {"a node's list object with its sentinels (tSeznam)", b(z.uzlu * sizeof(tSeznam))},
      {"a node's secondary tree object (tStrom)", b(z.uzlu * sizeof(tStrom))},
      {"primary nodes and the leaves' keys (t2Uzel)",
       b(z.uzlu * sizeof(t2Uzel) + z.listu * sizeof(std::int32_t))},
  };
}

// The table on standard output and, when asked, the JSON the report (bench/zprava.py) reads: its
// keys and their order are the report's.
int Zapis(const std::vector<tPomer>& pomery, const tPametNaBod& pamet,
          const std::vector<std::pair<std::string, double>>& zaznamy, const tVolby& v) {
  nlohmann::ordered_json json = {{"set", v.sada}, {"rounds", v.kol}};
  nlohmann::ordered_json& radky = json["ratios"] = nlohmann::ordered_json::array();
  auto radek = [&](const std::string& nazev, const std::string& a, const std::string& b,
                   const std::string& jednotka, double cil, const std::vector<double>& hodnotyA,
                   const std::vector<double>& hodnotyB, const std::vector<double>& podily) {
    radky.push_back({{"figure", nazev},
                     {"a", a},
                     {"b", b},
                     {"unit", jednotka},
                     {"target", cil},
                     {"a_values", hodnotyA},
                     {"b_values", hodnotyB},
                     {"ratios", podily}});
  };
  std::printf("%-62s %-16s %-14s %12s %12s %8s %17s %7s\n", "figure", "A", "B", "A median",
              "B median", "ratio", "range", "target");
  for (const tPomer& p : pomery) {
    const auto [nejmene, nejvic] = std::minmax_element(p.pomery.begin(), p.pomery.end());
    std::printf("%-62s %-16s %-14s %10.4g %-2s %10.4g %-2s %7.3f %7.3f - %7.3f %7.2f\n",
                p.nazev.c_str(), p.a.c_str(), p.b.c_str(), Median(p.hodnotyA), p.jednotka.c_str(),
                Median(p.hodnotyB), p.jednotka.c_str(), Median(p.pomery), *nejmene, *nejvic,
                p.cil);
    radek(p.nazev, p.a, p.b, p.jednotka, p.cil, p.hodnotyA, p.hodnotyB, p.pomery);
  }
  const double pomerPameti = pamet.nase / pamet.cgal;
  constexpr double cilPameti = 0.25;
  std::printf("%-62s %-16s %-14s %10.4g B  %10.4g B  %7.3f %17s %7.2f\n", "memory per point",
              tNasStrom::jmeno, tCgalRozsahovyStrom::jmeno, pamet.nase, pamet.cgal, pomerPameti,
              "(deterministic)", cilPameti);
  radek("memory per point", tNasStrom::jmeno, tCgalRozsahovyStrom::jmeno, "B", cilPameti,
        {pamet.nase}, {pamet.cgal}, {pomerPameti});
  json["boost_bytes_per_point"] = pamet.boost;
  // The tree's bytes a point by kind of record; the rest of what was measured is the arena's.
  nlohmann::ordered_json& druhy = json["bytes_by_record"] = nlohmann::ordered_json::array();
  double zaznamu = 0;
  for (const auto& [druh, bajtu] : zaznamy) {
    std::printf("  %-60s %8.1f B a point\n", druh.c_str(), bajtu);
    druhy.push_back({{"record", druh}, {"bytes_per_point", bajtu}});
    zaznamu += bajtu;
  }
  std::printf("  %-60s %8.1f B a point\n", "the arena's rest (chunks' ends, rounding)",
              pamet.nase - zaznamu);
  druhy.push_back({{"record", "the arena's rest (chunks' ends, rounding)"},
                   {"bytes_per_point", pamet.nase - zaznamu}});
  json["rectangles"] = v.obdelniku;
  json["llc_bytes"] = VelikostPosledniCache();
  if (v.vystup.empty()) return 0;
  std::ofstream f(v.vystup);
  f << json.dump(2) << '\n';
  f.close();
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", v.vystup.c_str());
    return 1;
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (const auto stav = DitePameti<tNasStrom, tBoostRStrom, tCgalRozsahovyStrom>(argc, argv))
    return *stav;
  const std::optional<tVolby> volby = CtiVolby(argc, argv);
  if (!volby) return 2;
  const tSada* sada = NajdiSadu(volby->sada);
  if (sada == nullptr) {
    std::fprintf(stderr, "no point set %s\n", volby->sada.c_str());
    return 2;
  }
  std::fprintf(stderr, "=== %s: points, %zu rectangles of each kind and the scan's answers\n",
               volby->sada.c_str(), volby->obdelniku);
  const tData d = VytvorData(*sada, true, volby->obdelniku);
  const tPametNaBod pamet = ZmerPamet(volby->sada, d.body.size());
  tLavice lavice(d);
  Kola(lavice.pomery, volby->kol);
  Odvod(lavice.pomery, lavice.odvozene, volby->kol);
  return Zapis(lavice.pomery, pamet, Zaznamy(lavice.NasStrom(), d.body.size()), *volby);
}
