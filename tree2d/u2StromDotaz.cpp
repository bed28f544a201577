// The rectangle query: the one walk (the descent to the split node, both walks in x, the
// secondary descents of the subtrees they pass), and where its points go (a list, a vector) and
// who is told what it visits. Both forms of Hledej and the observed one are this walk.
#include "u2Strom.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The descent in x from `n` while both bounds lie on the same side of the key (x <= klic is the
// left side): the first node where x1 <= klic < x2, or the leaf where the path ends. An inverted
// range (x1 > x2) never parts that way and runs down to a leaf, which then holds no x of it.
// The walk of a query finds the same node by index (tChuze); this one reads the nodes.
const t2Uzel* Rozdeleni(const t2Uzel* n, std::int32_t x1, std::int32_t x2) {
  while (n != nullptr) {
    if (n->JeList()) break;
    const std::int32_t k = n->klic;
    if ((x1 <= k) != (x2 <= k)) break;
    if (x1 <= k)
      n = n->levy.get();
    else
      n = n->pravy ? n->pravy.get() : n->levy.get();
  }
  return n;
}

// A walk passes at most one subtree a level plus its end leaf, and a tree over at most 2^32
// distinct x is less than 40 levels high.
constexpr std::size_t nejvic = 40 + 1;

// Where a query's points go: each sink gets the first element of a secondary list with
// y >= y1 (its y already checked to be at most y2) and takes the run up to y2, returning how many
// points it took.
//
// The list form: copies appended to the result, and the secondary list's cursor moved onto the
// last point taken, as a walk along that list would leave it. The walk hands out the secondary
// trees of a tree that is not const (the list form of Hledej is not const).
struct tDoSeznamu {
  tSeznam& cil;
  std::int64_t Pridej(tStrom& strom, tPrvek* e, std::int32_t y2) {
    // Counted first, then copied: the copies' blocks are then taken as runs of neighbours and
    // filled in one pass, not one allocation each. A piece at a time, so that the copying pass
    // reads what the counting pass has just brought into the cache, however long the run.
    constexpr std::int32_t naKus = 2048;
    tSeznam& seznam = strom.DejSeznam();
    std::int64_t celkem = 0;
    tPrvek* posledni = nullptr;
    for (auto it = seznam.Od(e); it != seznam.end() && it->y <= y2;) {
      tPrvek* od = seznam.Prvek(it);
      std::int32_t kolik = 0;
      do {
        ++kolik;
        ++it;
      } while (kolik < naKus && it != seznam.end() && it->y <= y2);
      posledni = cil.PridejKopie(od, kolik);
      celkem += kolik;
    }
    if (posledni != nullptr) seznam.NastavAktualni(posledni);
    return celkem;
  }
};

// The vector form: the points appended, nothing in the tree touched.
struct tDoVektoru {
  std::vector<tBod>& kam;
  std::int64_t Pridej(const tStrom& strom, const tPrvek* e, std::int32_t y2) {
    const std::size_t pred = kam.size();
    const tSeznam& seznam = strom.DejSeznam();
    for (auto it = seznam.Od(e); it != seznam.end() && it->y <= y2; ++it) kam.push_back(*it);
    return static_cast<std::int64_t>(kam.size() - pred);
  }
};

// No observer: every call compiles away.
struct tBezPozorovatele {
  void Sestup(const t2Uzel& /*uzel*/) {}
  void LevaCesta(const t2Uzel& /*uzel*/) {}
  void PravaCesta(const t2Uzel& /*uzel*/) {}
  void KonecCest() {}
  void Prispevek(const t2Uzel& /*uzel*/, std::int64_t /*pocet*/) {}
};

// An observer. The two walks step together, so their nodes are kept until both have ended and
// then told walk by walk; a contribution's x-range is found only here, by descending to its
// outermost leaves.
class tSPozorovatelem {
public:
  explicit tSPozorovatelem(t2Pozorovatel& p) : pozorovatel(p) {}
  void Sestup(const t2Uzel& uzel) { pozorovatel.Sestup(uzel); }
  void LevaCesta(const t2Uzel& uzel) { Zapamatuj(vlevo, kolikVlevo, uzel); }
  void PravaCesta(const t2Uzel& uzel) { Zapamatuj(vpravo, kolikVpravo, uzel); }
  void KonecCest() {
    for (std::size_t i = 0; i < kolikVlevo; ++i) pozorovatel.LevaCesta(*vlevo[i]);
    for (std::size_t i = 0; i < kolikVpravo; ++i) pozorovatel.PravaCesta(*vpravo[i]);
  }
  void Prispevek(const t2Uzel& uzel, std::int64_t pocet) {
    const t2Uzel* prvni = &uzel;
    while (!prvni->JeList()) prvni = prvni->levy.get();
    const t2Uzel* posledni = &uzel;
    while (!posledni->JeList())
      posledni = posledni->pravy ? posledni->pravy.get() : posledni->levy.get();
    pozorovatel.Prispevek(uzel, prvni->klic, posledni->klic, pocet);
  }

private:
  static void Zapamatuj(const t2Uzel** kam, std::size_t& kolik, const t2Uzel& uzel) {
    SEZNAM_OVER(kolik < nejvic);
    kam[kolik++] = &uzel;
  }

  t2Pozorovatel& pozorovatel;
  const t2Uzel* vlevo[nejvic];
  const t2Uzel* vpravo[nejvic];
  std::size_t kolikVlevo = 0;
  std::size_t kolikVpravo = 0;
};

// A subtree the query asks for y1 ... y2, and its secondary search for y1. The walk finds every
// subtree before any search starts (by index, without reading a node), and then the searches
// take a step each round, so that the reads of all of them are under way together instead of one
// after another. Each step reads only what the step before asked the memory for (the node, then
// its tree's root, then the tree's sampled keys and leaves, or its nodes: tStrom::tHledaniY).
struct tPrispevek {
  const t2Uzel* uzel;
  tStrom::tHledaniY hledani; // the search in its secondary tree
  bool zacala;               // false while the node itself is on its way from memory

  void Zacni(const t2Uzel& u) {
    uzel = &u;
    hledani.Zacni(nullptr);
    zacala = false;
    __builtin_prefetch(uzel);
  }
  // One step; false once the descent stands on its leaf (or ended in none). A step reads only
  // what the step before asked memory for, and never what it asks for itself: all descents of
  // a round wait for their memory together.
  bool Krok(std::int32_t y1) {
    if (!zacala) {
      zacala = true;
      const tUzel* koren = uzel->korenY;
      if (koren == nullptr) return false;
      uzel->PrefetchStromu();
      // The report reads the tree object (for its list) too.
      __builtin_prefetch(uzel->strom.get());
      hledani.Zacni(koren);
      return true;
    }
    return hledani.Krok(y1);
  }
};

// The leaves before the first x >= a: a search in the coarsest sample of the keys (small enough
// to stay in the cache), then in one cache line of each finer array (t2Urovne::vzorky): key
// r - 1 of a coarse array is key krok (r - 1) of the finer one, so of the keys below a among
// every krok-th one only those up to the next coarse key are left to count.
std::int64_t Pred(const t2Urovne& u, std::int32_t a) {
  constexpr int hrube = t2Urovne::pater - 1;
  std::int64_t r = PocetPod(u.vzorky[hrube], u.Vzorku(hrube), a);
  for (int p = hrube - 1; p >= 0 && r > 0; --p) {
    const std::int64_t od = t2Urovne::krok * (r - 1) + 1;
    r = od + PocetPod(u.vzorky[p] + od, std::min(t2Urovne::krok - 1, u.Vzorku(p) - od), a);
  }
  return r;
}

// The query's one walk: the descent to the split node, both walks in x, the subtrees they pass
// reported to `vystup` in the order of the answer; `pozor` is told what the walk visits.
//
// The walk goes by index (t2Urovne, tTvarStromu): node i of level j, a carried one taken where it
// was made. The leaves before the first x >= x1 and before the first x >= x2 decide every step
// as the keys do: x1 <= klic of node i of level j exactly when fewer than (2i + 1) * 2^(j-1)
// leaves lie before the first x >= x1, that is when the leaf of x1 is in the left subtree (the
// key is the largest x there). So no node is read to find the next, and every subtree the walks
// pass is asked for from memory at once; their secondary descents then step together.
template <class Vystup, class Pozor> class tChuze {
public:
  tChuze(const t2Urovne& urovne_, std::int32_t x1_, std::int32_t x2_, std::int32_t y1_,
         std::int32_t y2_, Vystup& vystup_, Pozor& pozor_)
      : urovne(urovne_), tvar(urovne_.tvar), x1(x1_), x2(x2_), y1(y1_), y2(y2_), vystup(vystup_),
        pozor(pozor_) {}

  void Projdi() {
    if (tvar.Listu() == 0) return;
    pred1 = Pred(urovne, x1);
    pred2 = Pred(urovne, x2);
    const tMisto s = KRozdeleni();
    if (s.j == 0) {
      PridejList(vlevo, s);
    } else {
      Cesty(s);
    }
    pozor.KonecCest();
    while (kolikBezi > 0) KrokySestupu();
    NajdiPrvni(vlevo);
    NajdiPrvni(vpravo);
    Vykaz(vlevo);
    Vykaz(vpravo);
  }

private:
  using tMisto = tTvarStromu::tMisto;
  static constexpr tMisto zadny{-1, 0};

  // One walk's subtrees, in the order of the answer: at most one a level and an end leaf.
  struct tStrana {
    std::size_t od; // its first place in `prispevky`
    std::size_t kolik = 0;
  };

  const t2Uzel& Uzel(tMisto m) const { return *urovne.Uzel(m.j, m.i); }
  // Whether a bound whose leaf follows `pred` leaves lies left of the key of `m`: x <= klic.
  static bool Nalevo(std::int64_t pred, tMisto m) { return (pred >> (m.j - 1)) <= 2 * m.i; }

  // The whole subtree lies inside the x-range: its tree answers for y alone.
  void Pridej(tStrana& strana, const t2Uzel& uzel) {
    SEZNAM_OVER(strana.kolik < nejvic);
    tPrispevek& p = prispevky[strana.od + strana.kolik++];
    p.Zacni(uzel);
    bezi[kolikBezi++] = static_cast<std::uint8_t>(&p - prispevky);
  }
  // A leaf at the end of a walk: its x may be outside the range.
  void PridejList(tStrana& strana, tMisto m) {
    const std::int32_t x = urovne.vzorky[0][m.i];
    if (x1 <= x && x <= x2) Pridej(strana, Uzel(m));
  }

  // The descent to the split node: while both bounds lie on the same side of the key (a
  // single-child node has only its left one).
  tMisto KRozdeleni() {
    tMisto s = tvar.Koren();
    for (;;) {
      pozor.Sestup(Uzel(s));
      if (s.j == 0) return s;
      const bool v1 = Nalevo(pred1, s);
      if (v1 != Nalevo(pred2, s)) return s;
      s = v1 || !tvar.MaPraveho(s) ? tvar.Levy(s) : tvar.Pravy(s);
    }
  }

  // Both walks from the split node `s`, by index: towards x1, every right child hanging off the
  // path lies between x1 and the split key; towards x2, every left child hanging off the path
  // lies between the split key and x2. A walk that passes a single-child node ends there:
  // towards x1 its only leaf is left of x1, towards x2 its leaf has just been gathered.
  void Cesty(tMisto s) {
    tMisto l = tvar.Levy(s);
    tMisto p = tvar.MaPraveho(s) ? tvar.Pravy(s) : zadny;
    if (l.j >= 0) pozor.LevaCesta(Uzel(l));
    if (p.j >= 0) pozor.PravaCesta(Uzel(p));
    auto jde = [](tMisto m) { return m.j > 0; };
    while (jde(l) || jde(p)) {
      if (jde(l)) {
        if (!Nalevo(pred1, l)) {
          l = tvar.MaPraveho(l) ? tvar.Pravy(l) : zadny;
        } else {
          if (tvar.MaPraveho(l)) Pridej(vlevo, Uzel(tvar.Pravy(l)));
          l = tvar.Levy(l);
        }
        if (l.j >= 0) pozor.LevaCesta(Uzel(l));
      }
      if (jde(p)) {
        if (!Nalevo(pred2, p)) {
          Pridej(vpravo, Uzel(tvar.Levy(p)));
          p = tvar.MaPraveho(p) ? tvar.Pravy(p) : zadny;
        } else {
          p = tvar.Levy(p);
        }
        if (p.j >= 0) pozor.PravaCesta(Uzel(p));
      }
    }
    if (l.j == 0) PridejList(vlevo, l);
    if (p.j == 0) PridejList(vpravo, p);
  }

  // One round: every descent still running takes a step.
  void KrokySestupu() {
    std::size_t zustava = 0;
    for (std::size_t i = 0; i < kolikBezi; ++i)
      if (prispevky[bezi[i]].Krok(y1)) bezi[zustava++] = bezi[i];
    kolikBezi = zustava;
  }

  // Every search has asked for what decides its first element; now that is read and the first
  // elements asked for, all before the first report reads one.
  void NajdiPrvni(const tStrana& strana) {
    for (std::size_t i = strana.od; i < strana.od + strana.kolik; ++i) {
      prvni[i] = prispevky[i].hledani.Nalezeny(y1);
      if (prvni[i] != nullptr) {
        __builtin_prefetch(prvni[i]);
        __builtin_prefetch(&prispevky[i].uzel->strom->DejSeznam()); // its end, for the report
      }
    }
  }

  void Vykaz(const tStrana& strana) {
    for (std::size_t i = strana.od; i < strana.od + strana.kolik; ++i) {
      tPrvek* e = prvni[i];
      std::int64_t pocet = 0;
      // Past the tree's largest y, the leaf gives null or an element below y1.
      if (e != nullptr && y1 <= e->bod.y && e->bod.y <= y2)
        pocet = vystup.Pridej(*prispevky[i].uzel->strom, e, y2);
      pozor.Prispevek(*prispevky[i].uzel, pocet);
    }
  }

  const t2Urovne& urovne;
  const tTvarStromu& tvar;
  const std::int32_t x1, x2, y1, y2;
  Vystup& vystup;
  Pozor& pozor;
  std::int64_t pred1 = 0;
  std::int64_t pred2 = 0;
  tPrispevek prispevky[2 * nejvic];
  tStrana vlevo{0};       // the walk towards x1
  tStrana vpravo{nejvic}; // the walk towards x2
  // The descents still running, as indices into `prispevky`.
  std::uint8_t bezi[2 * nejvic];
  std::size_t kolikBezi = 0;
  tPrvek* prvni[2 * nejvic];
};

template <class Vystup, class Pozor>
void Dotaz(const t2Urovne& urovne, std::int32_t x1, std::int32_t x2, std::int32_t y1,
           std::int32_t y2, Vystup& vystup, Pozor& pozor) {
  tChuze<Vystup, Pozor>(urovne, x1, x2, y1, y2, vystup, pozor).Projdi();
}

} // namespace

const t2Uzel* t2Strom::NajdiRozdeleni(std::int32_t x1, std::int32_t x2) const {
  return Rozdeleni(koren, x1, x2);
}

std::unique_ptr<tSeznam> t2Strom::Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1,
                                         std::int32_t y2) {
  auto vysledek = std::make_unique<tSeznam>();
  tDoSeznamu vystup{*vysledek};
  tBezPozorovatele pozor;
  Dotaz(urovne, x1, x2, y1, y2, vystup, pozor);
  return vysledek;
}

void t2Strom::Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2,
                     std::vector<tBod>& kam) const {
  tDoVektoru vystup{kam};
  tBezPozorovatele pozor;
  Dotaz(urovne, x1, x2, y1, y2, vystup, pozor);
}

void t2Strom::Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2,
                     std::vector<tBod>& kam, t2Pozorovatel& pozorovatel) const {
  tDoVektoru vystup{kam};
  tSPozorovatelem pozor(pozorovatel);
  Dotaz(urovne, x1, x2, y1, y2, vystup, pozor);
}
