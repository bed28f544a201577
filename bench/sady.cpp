#include "sady.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::int32_t rozsah = 1 << 30; // coordinates are in [0, rozsah), except the grid's
constexpr std::int32_t rozsahMrizky = 100;
// Clusters: so many squares of this side, their points uniform inside them; their corners are
// uniform, so two may overlap, as clusters in real data do.
constexpr int pocetShluku = 8;
constexpr std::int32_t stranaShluku = rozsah / 128;

const tSada sady[] = {
    {tRozlozeni::rovnomerne, 1'000, 1001},    {tRozlozeni::rovnomerne, 10'000, 1002},
    {tRozlozeni::rovnomerne, 100'000, 1003},  {tRozlozeni::rovnomerne, 1'000'000, 1004},
    {tRozlozeni::mrizka, 1'000'000, 2002},    {tRozlozeni::shluky, 1'000'000, 3002},
    {tRozlozeni::diagonala, 1'000'000, 4002},
};

std::int32_t Rozsah(const tSada& s) {
  return s.rozlozeni == tRozlozeni::mrizka ? rozsahMrizky : rozsah;
}

std::vector<tBod> Body(const tSada& s) {
  std::mt19937_64 gen(s.seminko);
  std::uniform_int_distribution<std::int32_t> souradnice(0, Rozsah(s) - 1);
  std::vector<tBod> body(static_cast<std::size_t>(s.n));
  switch (s.rozlozeni) {
  case tRozlozeni::rovnomerne:
  case tRozlozeni::mrizka:
    for (tBod& b : body) {
      b.x = souradnice(gen);
      b.y = souradnice(gen);
    }
    break;
  case tRozlozeni::shluky: {
    std::uniform_int_distribution<std::int32_t> roh(0, rozsah - stranaShluku);
    std::vector<tBod> rohy(pocetShluku);
    for (tBod& r : rohy) r = {roh(gen), roh(gen)};
    std::uniform_int_distribution<std::size_t> ktery(0, rohy.size() - 1);
    std::uniform_int_distribution<std::int32_t> uvnitr(0, stranaShluku - 1);
    for (tBod& b : body) {
      const tBod r = rohy[ktery(gen)];
      b.x = r.x + uvnitr(gen);
      b.y = r.y + uvnitr(gen);
    }
    break;
  }
  case tRozlozeni::diagonala:
    for (tBod& b : body) b.x = b.y = souradnice(gen);
    break;
  }
  return body;
}

// The side of a square that holds about `podil` of the points when it lies where they are:
// the area that share takes, or along the diagonal the length.
double StranaCtverce(const tSada& s, double podil) {
  switch (s.rozlozeni) {
  case tRozlozeni::shluky:
    return stranaShluku * std::sqrt(podil * pocetShluku);
  case tRozlozeni::diagonala:
    return rozsah * podil;
  default:
    return Rozsah(s) * std::sqrt(podil);
  }
}

// The smallest value in `serazene` (ascending) that is at least `mez`, and the largest that is at
// most `mez`; when there is none, the nearest there is.
std::int32_t NejmensiNejmin(const std::vector<std::int32_t>& serazene, std::int64_t mez) {
  auto i = std::lower_bound(serazene.begin(), serazene.end(), mez);
  return i == serazene.end() ? serazene.back() : *i;
}
std::int32_t NejvetsiNejvys(const std::vector<std::int32_t>& serazene, std::int64_t mez) {
  auto i = std::upper_bound(serazene.begin(), serazene.end(), mez);
  return i == serazene.begin() ? serazene.front() : *(i - 1);
}

struct tSouradnice {
  std::vector<std::int32_t> xs, ys; // every point's, ascending
};

// Squares of the side StranaCtverce gives (at least one coordinate value), each centred on a
// random point and drawn again while it would leave the coordinate range. Every bound is moved
// inwards onto a coordinate that some point has, so that each query tests that all four sides
// are closed.
std::vector<tObdelnik> Ctverce(const tSada& s, const std::vector<tBod>& body,
                               const tSouradnice& sou, double podil, std::size_t pocet,
                               std::mt19937_64& gen) {
  const auto w = static_cast<std::int64_t>(
      std::clamp(std::llround(StranaCtverce(s, podil)), 1LL, static_cast<long long>(Rozsah(s))));
  std::uniform_int_distribution<std::size_t> ktery(0, body.size() - 1);
  std::vector<tObdelnik> v(pocet);
  for (tObdelnik& o : v) {
    std::int64_t x1 = 0, y1 = 0;
    do {
      const tBod b = body[ktery(gen)];
      x1 = b.x - w / 2;
      y1 = b.y - w / 2;
    } while (x1 < 0 || y1 < 0 || x1 + w > Rozsah(s) || y1 + w > Rozsah(s));
    o.x1 = NejmensiNejmin(sou.xs, x1);
    o.x2 = std::max(o.x1, NejvetsiNejvys(sou.xs, x1 + w - 1));
    o.y1 = NejmensiNejmin(sou.ys, y1);
    o.y2 = std::max(o.y1, NejvetsiNejvys(sou.ys, y1 + w - 1));
  }
  return v;
}

// Strips across the whole range of the points in one coordinate; in the other, a band from a
// random point's coordinate to the coordinate `podil * n` points further in sorted order, so that
// it holds about that many points however they lie (more where coordinates repeat).
std::vector<tObdelnik> Pasy(const tSouradnice& sou, bool vodorovne, double podil, std::size_t pocet,
                            std::mt19937_64& gen) {
  const std::vector<std::int32_t>& napric = vodorovne ? sou.xs : sou.ys;
  const std::vector<std::int32_t>& pas = vodorovne ? sou.ys : sou.xs;
  const auto sirka = static_cast<std::size_t>(std::clamp<double>(
      std::round(podil * static_cast<double>(pas.size())), 1.0, static_cast<double>(pas.size())));
  std::uniform_int_distribution<std::size_t> od(0, pas.size() - sirka);
  std::vector<tObdelnik> v(pocet);
  for (tObdelnik& o : v) {
    const std::size_t i = od(gen);
    const std::int32_t a = napric.front(), b = napric.back(), c = pas[i], d = pas[i + sirka - 1];
    o = vodorovne ? tObdelnik{a, b, c, d} : tObdelnik{c, d, a, b};
  }
  return v;
}

std::uint64_t Michej(std::uint64_t z) { // splitmix64's finaliser
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

} // namespace

std::span<const tSada> Sady() {
  return sady;
}

const char* JmenoRozlozeni(tRozlozeni r) {
  switch (r) {
  case tRozlozeni::rovnomerne:
    return "uniform";
  case tRozlozeni::mrizka:
    return "grid100";
  case tRozlozeni::shluky:
    return "clusters";
  case tRozlozeni::diagonala:
    return "diagonal";
  }
  return "?";
}

std::string JmenoSady(const tSada& s) {
  return std::string(JmenoRozlozeni(s.rozlozeni)) + "/" + std::to_string(s.n);
}

const tSada* NajdiSadu(const std::string& jmeno) {
  for (const tSada& s : sady)
    if (JmenoSady(s) == jmeno) return &s;
  return nullptr;
}

const char* JmenoDruhu(tDruh d) {
  static const char* const jmena[pocetDruhu] = {"small",        "large",        "small_hstrip",
                                                "large_hstrip", "small_vstrip", "large_vstrip"};
  return jmena[d];
}

// The kernel's figure (sysfs, what lscpu shows) first: in a virtual machine glibc's, from cpuid,
// may be the host's whole cache (384 MiB here against 32 MiB).
std::size_t VelikostPosledniCache() {
  std::size_t nejvetsi = 0;
  for (int i = 0; i < 8; ++i) {
    const std::string adresar = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i);
    std::ifstream uroven(adresar + "/level"), velikost(adresar + "/size");
    int u = 0;
    std::size_t kib = 0;
    std::string jednotka;
    if (!(uroven >> u) || !(velikost >> kib >> jednotka)) continue;
    // "32768K"; larger units where a kernel uses them.
    const std::size_t bajtu = kib << (jednotka == "M" ? 20 : jednotka == "G" ? 30 : 10);
    if (u >= 2) nejvetsi = std::max(nejvetsi, bajtu);
  }
  if (nejvetsi == 0) {
    const long podleGlibc = sysconf(_SC_LEVEL3_CACHE_SIZE);
    nejvetsi = podleGlibc > 0 ? static_cast<std::size_t>(podleGlibc) : std::size_t{32} << 20;
  }
  return nejvetsi;
}

// A small query of the tree over 1e6 points reads one or more 64-byte lines on each node of its
// two walks below the top levels that every query shares (a dozen or so) and on each level of
// the secondary tree of every subtree it asks (some 20 of them, 10 levels each): more than 8 KiB
// that no other small query reads. A pass over the rectangles reads at least twice the
// last-level cache at that rate, and there are never fewer than 10 000; the larger queries,
// each reading at least its found points, overfill the cache many times.
std::size_t PocetObdelniku() {
  constexpr std::size_t vlastnichBajtu = 8192;
  return std::max<std::size_t>(10'000, 2 * VelikostPosledniCache() / vlastnichBajtu);
}

void tOtisk::Pridej(tBod b) {
  ++pocet;
  soucet += Michej((static_cast<std::uint64_t>(static_cast<std::uint32_t>(b.x)) << 32) |
                   static_cast<std::uint32_t>(b.y));
}

tOtisk Otisk(std::span<const tBod> body) {
  tOtisk o;
  for (tBod b : body) o.Pridej(b);
  return o;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

tData VytvorData(const tSada& s, bool sObdelniky, std::size_t pocet) {
  tData d;
  d.sada = &s;
  d.body = Body(s);
  if (!sObdelniky) return d;

  d.sken.emplace(d.body, true);
  tSouradnice sou;
  for (tBod b : d.body) {
    sou.xs.push_back(b.x);
    sou.ys.push_back(b.y);
  }
  std::sort(sou.xs.begin(), sou.xs.end());
  std::sort(sou.ys.begin(), sou.ys.end());

  for (tDruh k : vsechnyDruhy) {
    std::mt19937_64 gen(s.seminko + 1 + static_cast<std::uint64_t>(k));
    const double podil = JeMaly(k) ? 10.0 / s.n : 0.01;
    if (k == malyCtverec || k == velkyCtverec)
      d.obdelniky[k] = Ctverce(s, d.body, sou, podil, pocet, gen);
    else
      d.obdelniky[k] = Pasy(sou, k == malyVodorovny || k == velkyVodorovny, podil, pocet, gen);
  }

  // The scan's answers, the rectangles shared out among a few threads.
  const unsigned vlaken = std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
  for (tDruh k : vsechnyDruhy) {
    const std::vector<tObdelnik>& obdelniky = d.obdelniky[k];
    std::vector<tOtisk>& odpovedi = d.odpovedi[k];
    odpovedi.resize(obdelniky.size());
    std::vector<std::jthread> vlakna;
    for (unsigned t = 0; t < vlaken; ++t)
      vlakna.emplace_back([&, t] {
        for (std::size_t i = t; i < obdelniky.size(); i += vlaken)
          d.sken->Projdi(obdelniky[i], [&](tBod b) { odpovedi[i].Pridej(b); });
      });
  }
  return d;
}
