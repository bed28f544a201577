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
// secondary tree with that tree's nodes, all in the arena.
void Uzel(tOdhadPameti& odhad, t2Strom::tObsah& obsah, std::int64_t bodu, std::int64_t ruznychY) {
  odhad.VArene<tStrom>(1);
  odhad += tSeznam::OdhadSeznamuVArene(bodu);
  odhad += tStrom::OdhadUzlu(ruznychY);
  const tTvarStromu tvar = tStrom::Tvar(ruznychY);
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
  if (seznam.JePrazdny()) return odhad; // an empty list is not even sorted
  const std::int64_t n = seznam.DejPocet();
  // The sort's arrays are unmapped before the leaves are made; the crew's bookkeeping (its
  // threads, the threads' places) is there meanwhile.
  const unsigned vlaken = PocetVlaken(vlakna, n);
  odhad.Halda(std::uint64_t{vlaken} * sizeof(t2MistoStavby) + alignof(t2MistoStavby));
  odhad += tPosadka::Odhad(vlaken);
  // The runs of equal x are gathered while the sort's arrays are still there: at most n of them.
  odhad.Predem(tSeznam::OdhadRazeni(n).Bajty() + odhad.Bajty() +
               tOdhadPameti::BlokHaldy(static_cast<std::uint64_t>(n) * sizeof(t2BehX)));

  // The distinct y of a list whose y span too far for a bitmap take a sort of their own, reported
  // as the keys' sort is, so that a stop does not wait for it; without a hook, the plain count.
  std::optional<std::int64_t> ruznychY =
      hlaseni == nullptr ? tStrom::RuznychY(seznam) : tStrom::RuznychYBezRazeni(seznam);
  // The work, for the report: for each sort the copies, then about log2 n passes over the keys.
  // The sort's parts are a few steps large: a part sorted at once takes about as long as another
  // loop between two reports.
  const std::int64_t razeni = n + n * std::bit_width(static_cast<std::uint64_t>(n));
  tHlaseni& komu = hlaseni != nullptr ? *hlaseni : tHlaseni::Tiche();
  tOdpocet odpocet(komu, ruznychY ? razeni : 2 * razeni);
  const std::int64_t krok = 16 * std::max<std::int64_t>(komu.Krok(), 1);
  const auto Hlas = [&odpocet](std::int64_t prace) { odpocet.Pridej(prace); };
  // The keys of the points in `poradi`, sorted by the reporting sort.
  const auto SerazeneKlice = [&](tPoradi poradi) {
    std::vector<std::uint64_t> klice;
    klice.reserve(static_cast<std::size_t>(n));
    for (const tBod bod : seznam) {
      klice.push_back(KlicPoradi(bod, poradi));
      odpocet.Krok();
    }
    SeradKlice(klice.data(), klice.data() + klice.size(), krok,
               2 * std::bit_width(static_cast<std::uint64_t>(n)), Hlas);
    return klice;
  };
  if (!ruznychY) {
    // Its keys go before the next are made.
    const std::vector<std::uint64_t> klice = SerazeneKlice(podleY);
    ruznychY = 0;
    for (std::size_t i = 0; i < klice.size(); ++i)
      *ruznychY += i == 0 || (klice[i] >> 32) != (klice[i - 1] >> 32);
  }
  tListy behy;
  const auto pred = [](tBod a, tBod b) { return Porovnej(a, b, podleX) < 0; };
  if (std::is_sorted(seznam.begin(), seznam.end(), pred)) {
    for (const tBod bod : seznam) behy.Bod(bod);
  } else {
    std::vector<std::uint64_t> klice;
    if (hlaseni == nullptr) {
      klice.reserve(static_cast<std::size_t>(n));
      for (const tBod bod : seznam) klice.push_back(KlicPoradi(bod, podleX));
      std::sort(klice.begin(), klice.end());
    } else {
      klice = SerazeneKlice(podleX);
    }
    for (const std::uint64_t klic : klice) behy.Bod(BodKlice(klic, podleX));
  }
  std::vector<tBlok> uroven = std::move(behy.listy);
  const tTvarStromu tvar = Tvar(static_cast<std::int64_t>(uroven.size()));
  const auto listu = static_cast<std::uint64_t>(tvar.Listu());

  // Every node, leaves and all, and the leaves' keys: one mapping of their own (t2Urovne); then
  // each node's list and secondary tree, the leaves' first, then level by level.
  odhad.Mapovani(tArena::hlavickaKusu + t2Urovne::Bajtu(tvar));
  for (const tBlok& b : uroven) Uzel(odhad, obsah, b.bodu, b.ruznych);
  // The work memory of the secondary trees' queues: those above a chunk's share are mapped one
  // a tree, at most one a thread at once, all of one level.
  std::uint64_t prace = 0;
  auto fronty = [&](const std::vector<tBlok>& bloky, const std::vector<std::int64_t>& ruznych) {
    std::uint64_t soucet = 0;
    std::uint64_t nejvetsi = 0;
    for (std::size_t i = 0; i < bloky.size(); ++i) {
      const std::uint64_t bajtu = tStrom::BajtuFronty(ruznych[i]);
      if (bajtu <= tStrom::frontaNaZasobniku * sizeof(tFronta::tPrvekFronty)) continue;
      soucet += tArena::Mapovani(tArena::hlavickaKusu + bajtu);
      nejvetsi = std::max(nejvetsi, tArena::Mapovani(tArena::hlavickaKusu + bajtu));
    }
    prace = std::max(prace, std::min(soucet, std::uint64_t{vlaken} * nejvetsi));
  };
  {
    std::vector<std::int64_t> ruznych(uroven.size());
    for (std::size_t i = 0; i < uroven.size(); ++i) ruznych[i] = uroven[i].ruznych;
    fronty(uroven, ruznych);
  }
  for (int j = 1; j <= tvar.Urovni(); ++j) {
    std::vector<tBlok> dalsi(static_cast<std::size_t>(tvar.Uzlu(j)));
    std::vector<std::int64_t> ruznych(dalsi.size(), 0);
    for (std::size_t i = 0; i < dalsi.size(); ++i) {
      const tTvarStromu::tMisto m{j, static_cast<std::int64_t>(i)};
      // The carried node is made no more: it is the node below; the single-child node of level 1
      // is made, over its one child.
      if (tvar.JeNeseny(m) || !tvar.MaPraveho(m)) dalsi[i] = uroven[2 * i];
      if (tvar.JeNeseny(m)) continue;
      if (tvar.MaPraveho(m)) dalsi[i] = Spoj(uroven[2 * i], uroven[2 * i + 1]);
      const tBlok& b = dalsi[i];
      const std::int64_t rozpeti = std::int64_t{b.maxY} - b.minY + 1;
      ruznych[i] = std::min({b.ruznych, rozpeti, *ruznychY});
      Uzel(odhad, obsah, b.bodu, ruznych[i]);
    }
    fronty(dalsi, ruznych);
    uroven = std::move(dalsi);
  }

  // The build's arrays on the calling thread: the runs, the queue, and the pairs of a level
  // (the first level's the largest, the later ones fit in its storage).
  odhad.Halda(listu * sizeof(t2BehX));
  odhad.Halda(t2Fronta::Bajtu(listu));
  odhad.Halda(static_cast<std::uint64_t>(tvar.Novych(std::min(1, tvar.Urovni()))) * sizeof(t2Par));

  // The threads: as the build starts them (none for one), each with its stack, its work memory
  // (the large queues above), and its arena's last chunk part full.
  odhad.NaVlaknech(vlaken);
  odhad.Mapovani(prace);
  return odhad;
}

tOdhadPameti t2Strom::OdhadHledani() const {
  return tSeznam::OdhadSeznamu(DejPocet());
}
