// The two-dimensional tree's estimates, beside the tree (see uOdhad.h): arithmetic over the
// shape (t2Strom::Tvar) and the leaves' points.
//
// Node i of level j covers the leaves of an aligned block (tTvarStromu), so the points under
// every node are the sums of its leaves' points, level by level, a carried node being the node
// below it. Every node made holds a list of copies of the points it covers and a secondary tree
// over their distinct y: exact in a leaf (the distinct points of its run) and bounded above it by
// the node's distinct points, by the span of its y and by the distinct y of the whole list.
#include "u2StromStavba.h"
#include "uPrace.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {
// The points under one leaf or node.
struct tBlok {
  std::int64_t bodu = 0;
  std::int64_t ruznych = 0; // distinct points: in a run of equal x, its distinct y
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
};

tBlok Spoj(const tBlok& a, const tBlok& b) {
  // Runs of other x share no point.
  return {a.bodu + b.bodu, a.ruznych + b.ruznych, std::min(a.minY, b.minY),
          std::max(a.maxY, b.maxY)};
}

// The leaves' blocks out of points given in (x, y) order.
class tListy {
public:
  void Bod(tBod b) {
    if (!listy.empty() && b.x == x) {
      tBlok& beh = listy.back();
      ++beh.bodu;
      beh.ruznych += b.y != beh.maxY;
      beh.maxY = b.y; // in (x, y) order the run's y only grow
      return;
    }
    listy.push_back({1, 1, b.y, b.y});
    x = b.x;
  }
  std::vector<tBlok> listy;

private:
  std::int32_t x = 0;
};

// Splits [od, po) of at least 3 keys around the median of three of them: the keys before the
// returned place are at most that median, those from it on at least, neither part empty. Keys
// equal to the median stop both scans, so many equal keys split evenly (Hoare's partition, as
// std::sort's).
std::uint64_t* Rozpul(std::uint64_t* od, std::uint64_t* po) {
  std::uint64_t* a = od + 1;
  std::uint64_t* b = od + (po - od) / 2;
  std::uint64_t* c = po - 1;
  if (*a < *b) std::swap(a, b);
  if (*b < *c) std::swap(b, c);
  if (*a < *b) std::swap(a, b);
  std::iter_swap(od, b); // the median first: both scans below stop at a key on either side
  const std::uint64_t pivot = *od;
  std::uint64_t* i = od + 1;
  std::uint64_t* j = po;
  for (;;) {
    while (*i < pivot) ++i;
    --j;
    while (pivot < *j) --j;
    if (!(i < j)) return i;
    std::iter_swap(i, j);
    ++i;
  }
}

// The keys in [od, po) sorted as std::sort sorts them, reporting `hlas(prace)` after every pass
// over a part and every part sorted at once, so that the estimate can be stopped: a quicksort
// whose parts of up to `krok` keys (and, past `mez` levels, where the pivots have been poor, the
// rest) go to std::sort. A throw out of `hlas` leaves the keys in some order.
template <class Hlas>
void SeradKlice(std::uint64_t* od, std::uint64_t* po, std::int64_t krok, int mez, Hlas& hlas) {
  while (po - od > std::max<std::int64_t>(krok, 16) && mez-- > 0) {
    std::uint64_t* rez = Rozpul(od, po);
    hlas(po - od);
    // The smaller part by recursion, the larger in this loop: a stack of log2 n levels at most.
    if (rez - od < po - rez) {
      SeradKlice(od, rez, krok, mez, hlas);
      od = rez;
    } else {
      SeradKlice(rez, po, krok, mez, hlas);
      po = rez;
    }
  }
  std::sort(od, po);
  const auto m = static_cast<std::uint64_t>(po - od);
  hlas(static_cast<std::int64_t>(m * std::bit_width(m)));
}

// A node (or leaf) over `blok`, with `ruznychY` distinct y: its list with the copies, and its
// secondary tree with that tree's nodes, all in the arena. `stranou` counts the blocks of nodes
// that may get a mapping of their own.
void Uzel(tOdhadPameti& odhad, t2Strom::tObsah& obsah, std::int64_t bodu, std::int64_t ruznychY,
          std::uint64_t& stranou) {
  odhad.VArene<tStrom>(1);
  odhad += tSeznam::OdhadSeznamuVArene(bodu);
  odhad += tStrom::OdhadUzlu(ruznychY, t2MistoStavby::velkyOd);
  const tTvarStromu tvar = tStrom::Tvar(ruznychY);
  const std::uint64_t blok = tArena::Zaokrouhli(tStrom::BajtuUzlu(tvar));
  if (blok > t2MistoStavby::velkyOd && blok <= tArena::velikostKusu - tArena::hlavickaKusu)
    ++stranou;
  ++obsah.uzlu;
  obsah.prvku += bodu;
  obsah.uzluY += tvar.Listu() + tvar.Vnitrnich();
}
} // namespace

std::uint64_t t2Strom::PomocnaPametOdhadu(std::int64_t pocet) {
  if (pocet <= 0) return 0;
  // The distinct y first; then the sorted keys and the leaves' blocks together.
  const auto n = static_cast<std::uint64_t>(pocet);
  const std::uint64_t klice = tOdhadPameti::BlokHaldy(n * sizeof(std::uint64_t));
  // The blocks' vector grows by doubling: at most twice the leaves, old and new storage at once.
  const std::uint64_t listy = 3 * tOdhadPameti::BlokHaldy(n * sizeof(tBlok));
  return std::max(tStrom::PomocnaPametOdhadu(pocet), klice + listy);
}

namespace {
// The estimate's sorts of the points' keys: plain without a hook, otherwise by the reporting sort
// (SeradKlice), the copying and sorting told to the hook as one piece of work of `celkem`.
class tKliceOdhadu {
public:
  tKliceOdhadu(const tSeznam& seznam_, tHlaseni* hlaseni_, std::int64_t razeni)
      : seznam(seznam_), hlaseni(hlaseni_),
        komu(hlaseni_ != nullptr ? *hlaseni_ : tHlaseni::Tiche()), odpocet(komu, razeni),
        // The sort's parts are a few steps large: a part sorted at once takes about as long as
        // another loop between two reports.
        krok(16 * std::max<std::int64_t>(komu.Krok(), 1)) {}

  bool Hlasi() const { return hlaseni != nullptr; }

  // The keys of the points in `poradi`, sorted.
  std::vector<std::uint64_t> Serazene(tPoradi poradi) {
    const auto n = static_cast<std::size_t>(seznam.DejPocet());
    std::vector<std::uint64_t> klice;
    klice.reserve(n);
    if (!Hlasi()) {
      for (const tBod bod : seznam) klice.push_back(KlicPoradi(bod, poradi));
      std::sort(klice.begin(), klice.end());
      return klice;
    }
    for (const tBod bod : seznam) {
      klice.push_back(KlicPoradi(bod, poradi));
      odpocet.Krok();
    }
    const auto hlas = [this](std::int64_t prace) { odpocet.Pridej(prace); };
    SeradKlice(klice.data(), klice.data() + klice.size(), krok, 2 * std::bit_width(n), hlas);
    return klice;
  }

private:
  const tSeznam& seznam;
  tHlaseni* hlaseni;
  tHlaseni& komu;
  tOdpocet odpocet;
  std::int64_t krok;
};

// The distinct y of a list whose y span too far for a bitmap: a sort of their own, with a hook
// the reporting one, so that a stop does not wait for it. Its keys go before the next are made.
std::int64_t RuznychYRazenim(tKliceOdhadu& klice) {
  const std::vector<std::uint64_t> y = klice.Serazene(podleY);
  std::int64_t ruznych = 0;
  for (std::size_t i = 0; i < y.size(); ++i) ruznych += i == 0 || (y[i] >> 32) != (y[i - 1] >> 32);
  return ruznych;
}

// The leaves' blocks: from the list itself when it is in (x, y) order, otherwise from its sorted
// keys.
std::vector<tBlok> Listy(const tSeznam& seznam, tKliceOdhadu& klice) {
  tListy behy;
  const auto pred = [](tBod a, tBod b) { return Porovnej(a, b, podleX) < 0; };
  if (std::is_sorted(seznam.begin(), seznam.end(), pred)) {
    for (const tBod bod : seznam) behy.Bod(bod);
  } else {
    for (const std::uint64_t klic : klice.Serazene(podleX)) behy.Bod(BodKlice(klic, podleX));
  }
  return std::move(behy.listy);
}

// The work memory of the secondary trees' queues: those above the stack's share are mapped one a
// tree, at most one a thread at once, all of one level; the most any level takes.
class tFrontyOdhadu {
public:
  explicit tFrontyOdhadu(unsigned vlaken_) : vlaken(vlaken_) {}
  // One level's trees, over so many distinct y each.
  void Uroven(const std::vector<std::int64_t>& ruznych) {
    std::uint64_t soucet = 0;
    std::uint64_t nejvetsi = 0;
    for (const std::int64_t r : ruznych) {
      const std::uint64_t bajtu = tStrom::BajtuFronty(r);
      if (bajtu <= tStrom::frontaNaZasobniku * sizeof(tFronta::tPrvekFronty)) continue;
      soucet += tArena::Mapovani(tArena::hlavickaKusu + bajtu);
      nejvetsi = std::max(nejvetsi, tArena::Mapovani(tArena::hlavickaKusu + bajtu));
    }
    prace = std::max(prace, std::min(soucet, std::uint64_t{vlaken} * nejvetsi));
  }
  std::uint64_t Prace() const { return prace; }

private:
  unsigned vlaken;
  std::uint64_t prace = 0;
};

// Every node of the shape `tvar` over the leaves' blocks `uroven`: its list and its secondary tree,
// the leaves' first, then level by level as the shape makes them (a node's block the sum of its
// children's, a carried node the node below); and the queues' work memory.
std::uint64_t Uzly(tOdhadPameti& odhad, t2Strom::tObsah& obsah, const tTvarStromu& tvar,
                   std::vector<tBlok> uroven, std::int64_t ruznychY, unsigned vlaken) {
  std::uint64_t stranou = 0;
  tFrontyOdhadu fronty(vlaken);
  std::vector<std::int64_t> ruznych(uroven.size());
  for (std::size_t i = 0; i < uroven.size(); ++i) {
    ruznych[i] = uroven[i].ruznych;
    Uzel(odhad, obsah, uroven[i].bodu, ruznych[i], stranou);
  }
  fronty.Uroven(ruznych);
  for (int j = 1; j <= tvar.Urovni(); ++j) {
    std::vector<tBlok> dalsi(static_cast<std::size_t>(tvar.Uzlu(j)));
    ruznych.assign(dalsi.size(), 0);
    for (std::size_t i = 0; i < dalsi.size(); ++i) {
      const tTvarStromu::tMisto m{j, static_cast<std::int64_t>(i)};
      // The carried node is made no more: it is the node below; the single-child node of level 1
      // is made, over its one child.
      if (tvar.JeNeseny(m) || !tvar.MaPraveho(m)) dalsi[i] = uroven[2 * i];
      if (tvar.JeNeseny(m)) continue;
      if (tvar.MaPraveho(m)) dalsi[i] = Spoj(uroven[2 * i], uroven[2 * i + 1]);
      const tBlok& b = dalsi[i];
      const std::int64_t rozpeti = std::int64_t{b.maxY} - b.minY + 1;
      ruznych[i] = std::min({b.ruznych, rozpeti, ruznychY});
      Uzel(odhad, obsah, b.bodu, ruznych[i], stranou);
    }
    fronty.Uroven(ruznych);
    uroven = std::move(dalsi);
  }
  odhad.Mapovani(fronty.Prace());
  return stranou;
}

// The build's arrays on the calling thread: the runs, the queue, and the pairs of a level (the
// first level's the largest, the later ones fit in its storage).
void PoleStavby(tOdhadPameti& odhad, const tTvarStromu& tvar) {
  const auto listu = static_cast<std::uint64_t>(tvar.Listu());
  odhad.Halda(listu * sizeof(t2BehX));
  odhad.Halda(t2Fronta::Bajtu(listu));
  odhad.Halda(static_cast<std::uint64_t>(tvar.Novych(std::min(1, tvar.Urovni()))) * sizeof(t2Par));
}
} // namespace

tOdhadPameti t2Strom::Odhad(const tSeznam& seznam, unsigned vlakna, tObsah* obsah_,
                            tHlaseni* hlaseni) {
  tObsah obsah;
  struct tVydej {
    tObsah& obsah;
    tObsah* kam;
    ~tVydej() {
      if (kam != nullptr) *kam = obsah;
    }
  } vydej{obsah, obsah_};
  tOdhadPameti odhad;
  odhad.Objekty<t2Strom>(1);
  odhad.VelkyOdAreny(t2MistoStavby::velkyOd);
  if (seznam.JePrazdny()) return odhad; // an empty list is not even sorted
  const std::int64_t n = seznam.DejPocet();
  // The sort's arrays are unmapped before the leaves are made; the crew's bookkeeping (its
  // threads, the threads' places) is there meanwhile, and the runs of equal x are gathered while
  // the sort's arrays are still there: at most n of them.
  const unsigned vlaken = PocetVlaken(vlakna, n);
  odhad.Halda(std::uint64_t{vlaken} * sizeof(t2MistoStavby) + alignof(t2MistoStavby));
  odhad += tPosadka::Odhad(vlaken);
  odhad.Predem(tSeznam::OdhadRazeni(n).Bajty() + odhad.Bajty() +
               tOdhadPameti::BlokHaldy(static_cast<std::uint64_t>(n) * sizeof(t2BehX)));

  // The work, for the report: for each sort the copies, then about log2 n passes over the keys;
  // a second sort where the distinct y need one.
  const std::int64_t razeni = n + n * std::bit_width(static_cast<std::uint64_t>(n));
  std::optional<std::int64_t> ruznychY =
      hlaseni == nullptr ? tStrom::RuznychY(seznam) : tStrom::RuznychYBezRazeni(seznam);
  tKliceOdhadu klice(seznam, hlaseni, ruznychY ? razeni : 2 * razeni);
  if (!ruznychY) ruznychY = RuznychYRazenim(klice);
  std::vector<tBlok> listy = Listy(seznam, klice);
  const tTvarStromu tvar = Tvar(static_cast<std::int64_t>(listy.size()));

  // Every node, leaves and all, and the leaves' keys: one mapping of their own (t2Urovne); then
  // each node's list and secondary tree.
  odhad.Mapovani(tArena::hlavickaKusu + t2Urovne::Bajtu(tvar));
  const std::uint64_t stranou = Uzly(odhad, obsah, tvar, std::move(listy), *ruznychY, vlaken);
  PoleStavby(odhad, tvar);
  // The threads: as the build starts them (none for one), each with its stack, its work memory
  // (the large queues), and its arena's last chunk part full. A block that went to a mapping of
  // its own (one that does not fit in what is left of its chunk) leaves that room to the next
  // requests, a tree's list of at least as many bytes, which then start the next chunk: at most
  // about one such block a chunk, each rounded up to whole pages. Counted in the chunks, such
  // blocks make the count of the chunks round as if they were there: when they are apart, the
  // chunks can round up once more, so one chunk more where there may be any. On several threads
  // each arena's last chunk is counted whole already (NaVlaknech).
  odhad.NaVlaknech(vlaken);
  const std::uint64_t kusu = odhad.Bajty() / tArena::velikostKusu + std::uint64_t{vlaken} * (tArena::rostoucichKusu + 1);
  odhad.Mapovani(std::min<std::uint64_t>(stranou, kusu) * 4096);
  if (stranou > 0 && vlaken <= 1) odhad.Mapovani(tArena::velikostKusu);
  return odhad;
}

std::int64_t t2Strom::VejdeBodu(std::int64_t bodu, const tOdhadPameti& odhad,
                                std::uint64_t rozpocet) {
  if (bodu <= 0 || odhad.Bajty() <= rozpocet) return std::max<std::int64_t>(bodu, 0);
  // What does not grow with the points: the threads' stacks and their arenas' last chunks (on
  // one thread, the chunk for the blocks apart: Odhad).
  const double pevne =
      static_cast<double>(odhad.BajtyVlaken() + std::uint64_t{std::max(odhad.DejVlaken(), 2u)} *
                                                    tArena::velikostKusu);
  if (rozpocet <= pevne) return 0;
  // Every level holds a copy of each point and its share of a secondary tree's nodes; the rest
  // (the primary nodes, the lists' and trees' objects) comes once a point. The levels above the
  // leaves grow as log2 of the points.
  constexpr double naUroven = sizeof(tPrvek) + (sizeof(tList) + sizeof(tUzel)) / 2.0;
  const double naBod = std::max(0.0, (static_cast<double>(odhad.Bajty()) - pevne) /
                                             static_cast<double>(bodu) -
                                         naUroven * (Tvar(bodu).Urovni() + 1));
  auto bajtu = [&](std::int64_t k) {
    return pevne + static_cast<double>(k) * (naBod + naUroven * (Tvar(k).Urovni() + 1));
  };
  std::int64_t od = 0; // fits
  std::int64_t po = bodu; // does not
  while (po - od > 1) {
    const std::int64_t k = od + (po - od) / 2;
    // A few per cent to spare for what the model does not follow (the chunks' ends, the pages).
    (1.04 * bajtu(k) <= static_cast<double>(rozpocet) ? od : po) = k;
  }
  return od;
}

tOdhadPameti t2Strom::OdhadHledani() const {
  return tSeznam::OdhadSeznamu(DejPocet());
}
