// The target ratios of this program's tree to the peers a user would otherwise pick, each
// measured in alternation.
//
// A shared machine is a different machine from minute to minute, so a ratio of two figures taken
// minutes apart measures the machine as much as the structures. Here both sides of a ratio are
// measured in turn, round after round (A, B, then B, A in the next round, so that a drift within a
// round favours neither), on the same points and the same rectangles, after a round for warming
// up that counts for nothing; each round gives one ratio, and the report gives their median with
// the smallest and largest.
//
// Before anything is timed, every structure is built once with the heap counted (pamet.h) and
// every rectangle of both kinds is asked of it and checked against the brute-force scan, as a
// multiset; a mismatch ends the process. Memory per point is deterministic and measured once.
//
//   ratio_bench [--rounds N] [--set uniform/1000000] [--out file.json]
#include "pamet.h"
#include "sady.h"
#include "struktury.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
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

template <class S> void Over(S& s, const tData& d) {
  std::vector<tBod> dostal;
  for (int k = 0; k < 2; ++k) {
    for (std::size_t j = 0; j < d.obdelniky[k].size(); ++j) {
      s.Vypis(d.obdelniky[k][j], dostal);
      std::sort(dostal.begin(), dostal.end(), Mensi);
      if (dostal != d.odpovedi[k][j]) {
        const tObdelnik& o = d.obdelniky[k][j];
        std::fprintf(stderr, "MISMATCH: %s, %s rectangle #%zu, x %d..%d, y %d..%d\n", S::jmeno,
                     k == 0 ? "small" : "large", j, o.x1, o.x2, o.y1, o.y2);
        std::exit(EXIT_FAILURE);
      }
    }
  }
}

// Bytes a point that a built structure holds, its build checked first.
template <class S> double BajtuNaBod(const tData& d) {
  typename S::tVstup vstup = S::Priprav(d.body);
  std::unique_ptr<S> s;
  pamet::tMereni m;
  {
    pamet::tMerak merak;
    s = std::make_unique<S>(vstup);
    m = merak.Stav();
  }
  Over(*s, d);
  return static_cast<double>(m.drzeno) / static_cast<double>(d.body.size());
}

// A timed build from a fresh input, in seconds: the median of three, so that one build that a
// neighbour on the machine slowed down does not decide a round. Making the input and destroying
// the structure are not counted.
template <class S> double Stavba(const tData& d) {
  double t[3];
  for (double& ti : t) {
    typename S::tVstup vstup = S::Priprav(d.body);
    const auto zacatek = tHodiny::now();
    auto s = std::make_unique<S>(vstup);
    ti = Sekund(zacatek, tHodiny::now());
    propad = propad + (s != nullptr);
  }
  std::sort(t, t + 3);
  return t[1];
}

// Seconds a query, over `opakovani` cycles through the rectangles.
template <class S> double Dotazy(S& s, const std::vector<tObdelnik>& obdelniky, int opakovani) {
  std::size_t nalezeno = 0;
  const auto zacatek = tHodiny::now();
  for (int r = 0; r < opakovani; ++r)
    for (const tObdelnik& o : obdelniky) nalezeno += s.Dotaz(o);
  const double t = Sekund(zacatek, tHodiny::now());
  propad = propad + nalezeno;
  return t / (static_cast<double>(obdelniky.size()) * opakovani);
}

// The vector form of the query over the very tree the list form asks: no second tree in memory.
struct tVektorovyDotaz {
  t2Strom& strom;
  std::vector<tBod> vystup{};
  std::size_t Dotaz(const tObdelnik& o) {
    vystup.clear();
    strom.Hledej(o.x1, o.x2, o.y1, o.y2, vystup);
    return vystup.size();
  }
};

struct tPomer {
  std::string nazev; // what is compared, e.g. "small query, the list result"
  std::string a, b;  // the two structures
  std::string jednotka;
  double cil = 0;                     // the ratio a / b must be at most this
  std::function<double()> merA, merB; // one measurement of each side
  std::vector<double> hodnotyA{}, hodnotyB{}, pomery{};

  tPomer(std::string n, std::string a_, std::string b_, std::string j, double c,
         std::function<double()> ma, std::function<double()> mb)
      : nazev(std::move(n)), a(std::move(a_)), b(std::move(b_)), jednotka(std::move(j)), cil(c),
        merA(std::move(ma)), merB(std::move(mb)) {}
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Json(const std::vector<double>& v) {
  std::string t = "[";
  for (std::size_t i = 0; i < v.size(); ++i) {
    char cislo[64];
    std::snprintf(cislo, sizeof cislo, "%s%.6g", i > 0 ? ", " : "", v[i]);
    t += cislo;
  }
  return t + "]";
}

} // namespace

int main(int argc, char** argv) {
  int kol = 7;
  std::string nazevSady = "uniform/1000000";
  std::string vystup;
  for (int i = 1; i < argc; ++i) {
    const bool dalsi = i + 1 < argc;
    if (std::strcmp(argv[i], "--rounds") == 0 && dalsi) {
      kol = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--set") == 0 && dalsi) {
      nazevSady = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && dalsi) {
      vystup = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--rounds N] [--set uniform/1000000] [--out file.json]\n",
                   argv[0]);
      return 2;
    }
  }
  const tSada* sada = nullptr;
  for (const tSada& s : Sady())
    if (JmenoSady(s) == nazevSady) sada = &s;
  if (sada == nullptr) {
    std::fprintf(stderr, "no point set %s\n", nazevSady.c_str());
    return 2;
  }

  std::fprintf(stderr, "=== %s: points, rectangles and the scan's answers\n", nazevSady.c_str());
  const tData d = VytvorData(*sada, true);

  std::fprintf(stderr, "=== memory, and every answer checked against the scan\n");
  const double pametNase = BajtuNaBod<tNasStrom>(d);
  const double pametBoost = BajtuNaBod<tBoostRStrom>(d);
  const double pametCgal = BajtuNaBod<tCgalRozsahovyStrom>(d);

  // The structures the query rounds ask, built once.
  auto vstupNas = tNasStrom::Priprav(d.body);
  tNasStrom nas(vstupNas);
  tVektorovyDotaz vektor{nas.strom};
  auto vstupBoost = tBoostRStrom::Priprav(d.body);
  tBoostRStrom boost(vstupBoost);
  const std::vector<tObdelnik>& male = d.obdelniky[0];
  const std::vector<tObdelnik>& velke = d.obdelniky[1];
  // About a quarter of a second a pass for the slower side, so that a pass outlasts the
  // scheduler's time slices; the same number of cycles for both sides of a ratio.
  auto cyklu = [](double zaDotaz, std::size_t dotazu) {
    return std::max(1, static_cast<int>(0.25 / (zaDotaz * static_cast<double>(dotazu))));
  };
  const int cykluMalych =
      cyklu(std::max(Dotazy(nas, male, 1), Dotazy(boost, male, 1)), male.size());
  const int cykluVelkych =
      cyklu(std::max(Dotazy(nas, velke, 1), Dotazy(boost, velke, 1)), velke.size());

  std::vector<tPomer> pomery;
  pomery.emplace_back(
      "build", tNasStrom::jmeno, tBoostRStrom::jmeno, "ms", 2,
      [&] { return 1e3 * Stavba<tNasStrom>(d); }, [&] { return 1e3 * Stavba<tBoostRStrom>(d); });
  // Beside it, without a target: the build on one thread.
  pomery.emplace_back(
      "build, one thread", tNasStromJednoVlakno::jmeno, tBoostRStrom::jmeno, "ms", 0,
      [&] { return 1e3 * Stavba<tNasStromJednoVlakno>(d); },
      [&] { return 1e3 * Stavba<tBoostRStrom>(d); });
  pomery.emplace_back(
      "small query, the list result", tNasStrom::jmeno, tBoostRStrom::jmeno, "ns", 2,
      [&] { return 1e9 * Dotazy(nas, male, cykluMalych); },
      [&] { return 1e9 * Dotazy(boost, male, cykluMalych); });
  pomery.emplace_back(
      "large query, the list result", tNasStrom::jmeno, tBoostRStrom::jmeno, "us", 1.5,
      [&] { return 1e6 * Dotazy(nas, velke, cykluVelkych); },
      [&] { return 1e6 * Dotazy(boost, velke, cykluVelkych); });
  pomery.emplace_back(
      "large query, report into a vector", tNasStromVektor::jmeno, tBoostRStrom::jmeno, "us", 0.5,
      [&] { return 1e6 * Dotazy(vektor, velke, cykluVelkych); },
      [&] { return 1e6 * Dotazy(boost, velke, cykluVelkych); });

  // One round first that counts for nothing: the worker threads start, their pools map their
  // first slabs, the caches and the page tables fill.
  std::fprintf(stderr, "=== a round for warming up\n");
  for (tPomer& p : pomery) {
    p.merA();
    p.merB();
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
    }
  }

  std::string json = "{\n  \"set\": \"" + nazevSady + "\",\n  \"rounds\": " + std::to_string(kol) +
                     ",\n  \"ratios\": [\n";
  std::printf("%-34s %-10s %-14s %12s %12s %8s %17s %7s\n", "figure", "A", "B", "A median",
              "B median", "ratio", "range", "target");
  for (std::size_t i = 0; i < pomery.size(); ++i) {
    const tPomer& p = pomery[i];
    const double med = Median(p.pomery);
    const auto [nejmene, nejvic] = std::minmax_element(p.pomery.begin(), p.pomery.end());
    std::printf("%-34s %-10s %-14s %10.4g %-2s %10.4g %-2s %7.3f %7.3f - %7.3f %7.2f\n",
                p.nazev.c_str(), p.a.c_str(), p.b.c_str(), Median(p.hodnotyA), p.jednotka.c_str(),
                Median(p.hodnotyB), p.jednotka.c_str(), med, *nejmene, *nejvic, p.cil);
    json += "    {\"figure\": \"" + p.nazev + "\", \"a\": \"" + p.a + "\", \"b\": \"" + p.b +
            "\", \"unit\": \"" + p.jednotka + "\", \"target\": " + std::to_string(p.cil) +
            ",\n     \"a_values\": " + Json(p.hodnotyA) +
            ",\n     \"b_values\": " + Json(p.hodnotyB) + ",\n     \"ratios\": " + Json(p.pomery) +
            "},\n";
  }
  const double pomerPameti = pametNase / pametCgal;
  std::printf("%-34s %-10s %-14s %10.4g B  %10.4g B  %7.3f %17s %7.2f\n", "memory per point",
              tNasStrom::jmeno, tCgalRozsahovyStrom::jmeno, pametNase, pametCgal, pomerPameti,
              "(deterministic)", 0.5);
  json += "    {\"figure\": \"memory per point\", \"a\": \"" + std::string(tNasStrom::jmeno) +
          "\", \"b\": \"" + tCgalRozsahovyStrom::jmeno + "\", \"unit\": \"B\", \"target\": 0.5" +
          ",\n     \"a_values\": " + Json({pametNase}) +
          ",\n     \"b_values\": " + Json({pametCgal}) +
          ",\n     \"ratios\": " + Json({pomerPameti}) + "}\n  ],\n" +
          "  \"boost_bytes_per_point\": " + std::to_string(pametBoost) + "\n}\n";
  if (!vystup.empty()) {
    std::FILE* f = std::fopen(vystup.c_str(), "w");
    if (f == nullptr || std::fputs(json.c_str(), f) < 0 || std::fclose(f) != 0) {
      std::fprintf(stderr, "cannot write %s\n", vystup.c_str());
      return 1;
    }
  }
  return 0;
}
