// The scan every answer of the tree is checked against: the points of a set inside a closed
// rectangle (uObdelnik.h), each tested on all four sides, and an answer compared with them as a
// multiset, naming the first point one side holds more often than the other. The second window,
// --check, the benchmarks and the tests all ask this one, so that "agrees with the scan" means
// the same everywhere.
//
// Header only and without Qt: the fuzz target compiles the tree's sources itself, and nothing
// here wants a library of its own. Costs: Sken is one pass over the points. A comparison walks
// points sorted in one order (tPoradi) beside the answer sorted the same way, one pass each;
// SeradBehy sorts the answer by merging the runs it already holds, and a tree's answer holds few
// (one for each secondary tree it asked), so that checking it is a few linear passes. tSken sorts
// a copy of the points once, for many checks, and then walks only a rectangle's slab.
#pragma once

#include "uObdelnik.h"
#include "uSeznam.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// Every point of `body` inside `r`, in the order of `body`, appended to `kam`.
inline void Sken(std::span<const tBod> body, tObdelnik r, std::vector<tBod>& kam) {
  for (const tBod b : body)
    if (r.Obsahuje(b)) kam.push_back(b);
}
inline std::vector<tBod> Sken(std::span<const tBod> body, tObdelnik r) {
  std::vector<tBod> v;
  Sken(body, r, v);
  return v;
}

// A point one side of a comparison holds more often than the other: one the answer lacks
// (`chybi`), or one it holds once too often.
struct tNeshoda {
  tBod bod;
  bool chybi;
  friend bool operator==(const tNeshoda&, const tNeshoda&) = default;
};

// An answer beside the scan's, as multisets.
struct tOvereni {
  std::int64_t vsech = 0;       // points of the set the scan is over
  std::int64_t ocekavano = 0;   // of them inside the rectangle
  std::int64_t nalezeno = 0;    // points in the answer
  std::int64_t chybiCelkem = 0; // missing from the answer, a point as often as it is missing
  std::int64_t navicCelkem = 0; // in the answer more often than in the rectangle, likewise
  std::optional<tBod> chybi;    // the first missing, in the order `poradi`
  std::optional<tBod> navic;    // the first extra, in the order `poradi`
  tPoradi poradi = podleX;      // what "first" means

  bool Shodne() const { return !chybi && !navic; }
  // The first point either side holds too often, in the order `poradi`; none when they agree.
  std::optional<tNeshoda> Prvni() const {
    if (chybi && (!navic || Porovnej(*chybi, *navic, poradi) < 0)) return tNeshoda{*chybi, true};
    if (navic) return tNeshoda{*navic, false};
    return std::nullopt;
  }
};

// Sorts `v` ascending by `mensi`, merging pairwise the runs it already holds until one is left;
// `pomocne` is the merges' second array, kept by a caller that checks again and again. A tree's
// answer is one run for each secondary tree it asked (a few dozen), a root's list is one run, so
// this is a few linear passes where a general sort would take n log n; input of many short runs
// goes to the general sort.
template <class T, class Mensi = std::less<>>
void SeradBehy(std::vector<T>& v, std::vector<T>& pomocne, Mensi mensi = {}) {
  const std::size_t n = v.size();
  std::vector<std::size_t> hranice{0};
  for (std::size_t i = 1; i < n; ++i)
    if (mensi(v[i], v[i - 1])) hranice.push_back(i);
  hranice.push_back(n);
  const std::size_t behu = hranice.size() - 1;
  if (behu <= 1) return;
  if (behu > 64 && behu > n / 16) {
    std::sort(v.begin(), v.end(), mensi);
    return;
  }
  pomocne.resize(n);
  while (hranice.size() > 2) {
    std::vector<std::size_t> nove{0};
    const std::size_t r = hranice.size() - 1;
    for (std::size_t k = 0; k < r; k += 2) {
      const auto a = v.begin() + static_cast<std::ptrdiff_t>(hranice[k]);
      const auto b = v.begin() + static_cast<std::ptrdiff_t>(hranice[k + 1]);
      const auto kam = pomocne.begin() + static_cast<std::ptrdiff_t>(hranice[k]);
      if (k + 1 < r) {
        const auto c = v.begin() + static_cast<std::ptrdiff_t>(hranice[k + 2]);
        std::merge(a, b, b, c, kam, mensi);
        nove.push_back(hranice[k + 2]);
      } else {
        std::copy(a, b, kam);
        nove.push_back(hranice[k + 1]);
      }
    }
    v.swap(pomocne);
    hranice = std::move(nove);
  }
}

// The comparison itself, driven by the scan: it hands over the points it finds inside the
// rectangle as keys (KlicPoradi in `poradi`), ascending, and the answer, sorted the same way, is
// walked beside them, so that the scan's answer need never be stored. `klic` gives an answer
// element's key.
template <class It, class Klic> class tSrovnani {
public:
  tSrovnani(It od, It konec, Klic klic, tPoradi poradi)
      : j(od), konec(konec), klic(klic), poradi(poradi) {
    o.poradi = poradi;
  }

  void Ocekavany(std::uint64_t k) {
    ++o.ocekavano;
    while (j != konec && klic(*j) < k) Navic();
    if (j != konec && klic(*j) == k) {
      ++o.nalezeno; // the same point on both sides
      ++j;
    } else {
      ++o.chybiCelkem;
      if (!o.chybi) o.chybi = BodKlice(k, poradi);
    }
  }

  tOvereni Konec(std::int64_t vsech) {
    while (j != konec) Navic();
    o.vsech = vsech;
    return o;
  }

private:
  void Navic() {
    ++o.nalezeno;
    ++o.navicCelkem;
    if (!o.navic) o.navic = BodKlice(klic(*j), poradi);
    ++j;
  }

  It j, konec;
  Klic klic;
  tPoradi poradi;
  tOvereni o;
};

// Checks answers against a set of points, both in any order, keeping its arrays (the keys of the
// scan's answer and of the given one, the merges' second array) from one check to the next: a
// million points take 24 MB of them, which fresh allocations would have the system clear page by
// page at every check. The first deviations are in the order `poradi`, (y, x) unless said
// otherwise: the order of a tree's lists and of the runs its answer is made of, so that a check
// of a tree's answer against its root's list is a few linear passes.
class tOverovac {
public:
  template <class Rozsah>
  tOvereni Over(const Rozsah& body, tObdelnik r, std::span<const tBod> odpoved,
                tPoradi poradi = podleY) {
    std::int64_t vsech = 0;
    ocekavane.clear();
    for (const tBod b : body) {
      ++vsech;
      if (r.Obsahuje(b)) ocekavane.push_back(KlicPoradi(b, poradi));
    }
    dane.clear();
    dane.reserve(odpoved.size());
    for (const tBod b : odpoved) dane.push_back(KlicPoradi(b, poradi));
    SeradBehy(ocekavane, pomocne);
    SeradBehy(dane, pomocne);
    auto stejny = [](std::uint64_t k) { return k; };
    tSrovnani s(dane.cbegin(), dane.cend(), stejny, poradi);
    for (const std::uint64_t k : ocekavane) s.Ocekavany(k);
    return s.Konec(vsech);
  }

private:
  std::vector<std::uint64_t> ocekavane, dane, pomocne;
};

// The same for a single check.
template <class Rozsah>
tOvereni Over(const Rozsah& body, tObdelnik r, std::span<const tBod> odpoved,
              tPoradi poradi = podleY) {
  return tOverovac{}.Over(body, r, odpoved, poradi);
}

// A point set held for many scans: a copy sorted by (x, y), and with `obeOsy` a second one by
// (y, x), so that a scan walks only the narrower of a rectangle's two slabs (the points whose x,
// or whose y, lies inside it), as strips across the whole range in x want. 8 bytes a point for
// each copy.
class tSken {
public:
  explicit tSken(std::vector<tBod> body, bool obeOsy = false)
      : podleX_(std::move(body)), obeOsy_(obeOsy) {
    Serad(podleX_, podleX);
    if (obeOsy_) {
      podleY_ = podleX_;
      Serad(podleY_, podleY);
    }
  }

  std::int64_t Pocet() const { return static_cast<std::int64_t>(podleX_.size()); }

  // Calls `f(bod)` for every point inside `r`: in (x, y) order when the x slab is the narrower
  // (or the only one kept), in (y, x) order otherwise.
  template <class F> void Projdi(tObdelnik r, F&& f) const {
    const tUsek u = Usek(r);
    for (auto i = u.od; i != u.konec; ++i)
      if (r.Obsahuje(*i)) f(*i);
  }

  // `odpoved` (any order; sorted here, in place, in the order of the slab walked) beside the
  // scan's answer; `vsech` counts the whole set, every point outside the slab being outside `r`.
  tOvereni Over(tObdelnik r, std::vector<tBod>& odpoved) const {
    const tUsek u = Usek(r);
    const tPoradi poradi = u.poradi;
    const auto klic = [poradi](tBod b) { return KlicPoradi(b, poradi); };
    std::vector<tBod> pomocne;
    SeradBehy(odpoved, pomocne, [&](tBod a, tBod b) { return klic(a) < klic(b); });
    tSrovnani s(odpoved.cbegin(), odpoved.cend(), klic, poradi);
    for (auto i = u.od; i != u.konec; ++i)
      if (r.Obsahuje(*i)) s.Ocekavany(klic(*i));
    return s.Konec(Pocet());
  }

private:
  using tIt = std::vector<tBod>::const_iterator;

  static void Serad(std::vector<tBod>& body, tPoradi poradi) {
    const auto mensi = [poradi](tBod a, tBod b) {
      return KlicPoradi(a, poradi) < KlicPoradi(b, poradi);
    };
    if (!std::is_sorted(body.begin(), body.end(), mensi))
      std::sort(body.begin(), body.end(), mensi);
  }

  // The points of `serazene` whose first coordinate in `poradi` lies in [od, do_].
  static std::pair<tIt, tIt> Pas(const std::vector<tBod>& serazene, tPoradi poradi,
                                 std::int32_t od, std::int32_t do_) {
    const auto klic = [poradi](tBod b) { return poradi == podleY ? b.y : b.x; };
    const auto zacatek = std::partition_point(serazene.begin(), serazene.end(),
                                              [&](tBod b) { return klic(b) < od; });
    const auto konec =
        std::partition_point(zacatek, serazene.end(), [&](tBod b) { return klic(b) <= do_; });
    return {zacatek, konec};
  }

  struct tUsek {
    tIt od, konec;
    tPoradi poradi;
  };
  tUsek Usek(tObdelnik r) const {
    const auto [xOd, xKonec] = Pas(podleX_, podleX, r.x1, r.x2);
    if (!obeOsy_) return {xOd, xKonec, podleX};
    const auto [yOd, yKonec] = Pas(podleY_, podleY, r.y1, r.y2);
    if (xKonec - xOd <= yKonec - yOd) return {xOd, xKonec, podleX};
    return {yOd, yKonec, podleY};
  }

  std::vector<tBod> podleX_, podleY_;
  bool obeOsy_;
};
