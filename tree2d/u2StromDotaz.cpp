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
// `navstiv` is told every node of the path, the one returned last.
template <class Navsteva>
const t2Uzel* Rozdeleni(const t2Uzel* n, std::int32_t x1, std::int32_t x2, Navsteva navstiv) {
  while (n != nullptr) {
    navstiv(*n);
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

// Where a secondary descent stands in its tree's levels, to ask memory for the nodes it will
// need `napred` levels before it gets there. A secondary tree's nodes are made one after another
// in the arena, level by level, leaves first, each level left to right (tStrom's build), the root
// last, so from the root's address and the shape (tTvarStromu over the leaves) the place of node
// i of level j is arithmetic: level j starts where level j + 1 starts, less its nodes. The guess
// is wrong only where a chunk of the arena ended inside the tree, and then only a prefetch is
// wasted: the descent itself always follows the nodes' pointers.
class tVyhled {
public:
  // How many levels ahead of itself a descent asks for the nodes below the one it stands on
  // (the four grandchildren, side by side: two cache lines or three). Three levels ahead (eight
  // great-grandchildren) measured no better, one worse: the lines asked for in vain then take
  // the place of those needed.
  static constexpr int napred = 2;
  // ... but only while at most this many descents run: each asks for a node a round, and many
  // of them already keep as many reads under way as the core holds, so that lines asked for
  // ahead would only queue in front of the ones needed now (a thin strip across the range runs
  // about 28 descents, and was slower with them). The last rounds of a query, where a few deep
  // descents are left, are where the guesses pay.
  static constexpr std::size_t nejvicSestupu = 8;

  void Zacni(const tUzel* koren, std::uint32_t listu_) {
    listu = listu_;
    j = listu <= 1 ? 0 : 32 - __builtin_clz(listu - 1);
    i = 0;
    t = j;
    zacatekT = reinterpret_cast<const char*>(koren);
  }

  // The descent went from the node it stood on to its right child (`vpravo`) or its left one;
  // with `ptatSe`, the nodes napred levels below are asked for.
  void Krok(bool vpravo, bool ptatSe) {
    if (j == 0) return;
    --j;
    i = 2 * i + (vpravo ? 1 : 0);
    // A carried node is the last node of the level below, the same node.
    while (j >= 1 && i == Uzlu(j) - 1 && Uzlu(j - 1) % 2 == 1) {
      --j;
      i *= 2;
    }
    if (!ptatSe || j - napred >= t || t == 0) return;
    DoluK(j - napred);
    const int hloubka = j - t;
    const std::uint64_t od = i << hloubka;
    const std::uint64_t velikost = Velikost(t);
    Prefetch(zacatekT + od * velikost, zacatekT + (od + (std::uint64_t{1} << hloubka)) * velikost);
  }

private:
  std::uint64_t Uzlu(int k) const { return ((std::uint64_t{listu} - 1) >> k) + 1; }
  // The nodes made on level k (a carried one stands among those of a level below).
  std::uint64_t Novych(int k) const {
    if (k == 0) return listu;
    return Uzlu(k) - (Uzlu(k - 1) % 2 == 1 ? 1 : 0);
  }
  static std::uint64_t Velikost(int k) {
    return k == 0 ? tArena::Zaokrouhli(sizeof(tList)) : tArena::Zaokrouhli(sizeof(tUzel));
  }
  // The start of level `cil` (no lower than the leaves), from that of level t.
  void DoluK(int cil) {
    for (; t > 0 && t > cil; --t) zacatekT -= Velikost(t - 1) * Novych(t - 1);
  }
  static void Prefetch(const char* od, const char* po) {
    for (const char* p = od; p < po; p += 64) __builtin_prefetch(p);
    __builtin_prefetch(po - 1);
  }

  const char* zacatekT; // where level t starts
  std::uint64_t i;      // the node the descent stands on: node i of level j
  std::uint32_t listu;
  int j;
  int t; // the deepest level asked for
};

// A subtree the query asks for y1 ... y2, and its secondary descent towards y1. A descent starts
// as soon as the walk finds the subtree and takes a step each round of the walks, so that the
// descents of the big trees near the split node run while the walks are still on their way down
// to the small ones: the reads of all of them overlap instead of waiting one after another. Each
// step reads only what the previous steps asked the memory for (the node, then its tree's root,
// then a node of the tree), and asks for the nodes a few levels further down.
struct tPrispevek {
  const t2Uzel* uzel;
  const tUzel* sestup; // the node the descent has reached; null when it ends in no leaf
  bool zacala;         // false while the node itself is on its way from memory
  tVyhled vyhled;

  void Zacni(const t2Uzel& u) {
    uzel = &u;
    sestup = nullptr;
    zacala = false;
    __builtin_prefetch(uzel);
  }
  // One step; false once the descent stands on its leaf (or ended in none). A step reads only
  // what the step before asked memory for, and never what it asks for itself: all descents of
  // a round wait for their memory together.
  // With `napred`, the descent asks for the nodes levels ahead of it (tVyhled).
  bool Krok(std::int32_t y1, bool napred) {
    if (!zacala) {
      zacala = true;
      sestup = uzel->korenY;
      if (sestup == nullptr) return false;
      __builtin_prefetch(sestup);
      // The report reads the tree object (for its list) too.
      __builtin_prefetch(uzel->strom.get());
      vyhled.Zacni(sestup, uzel->listuY);
      return true;
    }
    if (sestup->JeList()) return false;
    const tUzel* dalsi = tStrom::Krok(sestup, y1);
    vyhled.Krok(dalsi == sestup->pravy.get(), napred);
    sestup = dalsi;
    if (sestup == nullptr) return false;
    __builtin_prefetch(sestup);
    return true;
  }
};

// How many of the `pocet` ascending keys `k` are below a: a binary search without branches.
std::int64_t Pod(const std::int32_t* k, std::int64_t pocet, std::int32_t a) {
  if (pocet <= 0) return 0;
  const std::int32_t* p = k;
  for (std::int64_t zbyva = pocet; zbyva > 1;) {
    const std::int64_t pul = zbyva / 2;
    p = p[pul] < a ? p + pul : p;
    zbyva -= pul;
  }
  return (p - k) + (*p < a ? 1 : 0);
}

// The leaves before the first x >= a: a search in the coarsest sample of the keys (small enough
// to stay in the cache), then in one cache line of each finer array (t2Urovne::vzorky): key
// r - 1 of a coarse array is key krok (r - 1) of the finer one, so of the keys below a among
// every krok-th one only those up to the next coarse key are left to count.
std::int64_t Pred(const t2Urovne& u, std::int32_t a) {
  constexpr int hrube = t2Urovne::pater - 1;
  std::int64_t r = Pod(u.vzorky[hrube], u.Vzorku(hrube), a);
  for (int p = hrube - 1; p >= 0 && r > 0; --p) {
    const std::int64_t od = t2Urovne::krok * (r - 1) + 1;
    r = od + Pod(u.vzorky[p] + od, std::min(t2Urovne::krok - 1, u.Vzorku(p) - od), a);
  }
  return r;
}

// The query's one walk: the descent to the split node, both walks in x, the subtrees they pass
// reported to `vystup` in the order of the answer. `pozor` is told what the walk visits.
template <class Vystup, class Pozor>
void Dotaz(const t2Urovne& urovne, std::int32_t x1, std::int32_t x2, std::int32_t y1,
           std::int32_t y2, Vystup& vystup, Pozor& pozor) {
  tPrispevek prispevky[2 * nejvic];
  tPrispevek* const vlevo = prispevky;           // the walk towards x1
  tPrispevek* const vpravo = prispevky + nejvic; // the walk towards x2
  std::size_t kolikVlevo = 0;
  std::size_t kolikVpravo = 0;
  // The descents still running, as indices into `prispevky`.
  std::uint8_t bezi[2 * nejvic];
  std::size_t kolikBezi = 0;

  // The whole subtree lies inside the x-range: its tree answers for y alone.
  auto pridej = [&](tPrispevek* kam, std::size_t& kolik, const t2Uzel& uzel) {
    SEZNAM_OVER(kolik < nejvic);
    kam[kolik].Zacni(uzel);
    bezi[kolikBezi++] = static_cast<std::uint8_t>(&kam[kolik] - prispevky);
    ++kolik;
  };
  auto krokySestupu = [&] {
    const bool napred = kolikBezi <= tVyhled::nejvicSestupu;
    std::size_t zustava = 0;
    for (std::size_t i = 0; i < kolikBezi; ++i)
      if (prispevky[bezi[i]].Krok(y1, napred)) bezi[zustava++] = bezi[i];
    kolikBezi = zustava;
  };

  // The walk by index (t2Urovne): node i of level j, a carried one taken where it stands, on
  // the level below. The leaves before the first x >= x1 and before the first x >= x2 decide
  // every step as the keys do: x1 <= klic of node i of level j exactly when fewer than
  // (2i + 1) * 2^(j-1) leaves lie before the first x >= x1, that is when the leaf of x1 is in
  // the left subtree (the key is the largest x there).
  const tTvarStromu& tvar = urovne.tvar;
  if (tvar.Listu() == 0) return;
  const std::int64_t pred1 = Pred(urovne, x1);
  const std::int64_t pred2 = Pred(urovne, x2);
  struct tMisto {
    int j;
    std::int64_t i;
  };
  auto skutecne = [&](tMisto m) {
    while (m.i == urovne.neseny[m.j]) --m.j, m.i *= 2;
    return m;
  };
  auto uzel = [&](tMisto m) -> const t2Uzel& { return *urovne.Uzel(m.j, m.i); };
  // Whether a bound whose leaf follows `pred` leaves lies left of the key of `m`: x <= klic.
  auto nalevo = [](std::int64_t pred, tMisto m) { return (pred >> (m.j - 1)) <= 2 * m.i; };
  auto maPraveho = [&](tMisto m) { return 2 * m.i + 1 < tvar.Uzlu(m.j - 1); };
  auto levy = [&](tMisto m) { return skutecne({m.j - 1, 2 * m.i}); };
  auto pravy = [&](tMisto m) { return skutecne({m.j - 1, 2 * m.i + 1}); };
  // A leaf at the end of a walk: its x may be outside the range.
  auto pridejList = [&](tPrispevek* kam, std::size_t& kolik, tMisto m) {
    const std::int32_t x = urovne.vzorky[0][m.i];
    if (x1 <= x && x <= x2) pridej(kam, kolik, uzel(m));
  };

  // The descent to the split node: while both bounds lie on the same side of the key (a
  // single-child node has only its left one).
  tMisto s{tvar.Urovni(), 0};
  for (;;) {
    pozor.Sestup(uzel(s));
    if (s.j == 0) break;
    const bool v1 = nalevo(pred1, s);
    if (v1 != nalevo(pred2, s)) break;
    s = v1 || !maPraveho(s) ? levy(s) : pravy(s);
  }
  if (s.j == 0) {
    pridejList(vlevo, kolikVlevo, s);
  } else {
    // Both walks take a step a round: the secondary descents start as the walks find their
    // subtrees and step with them.
    // Towards x1, every right child hanging off the path lies between x1 and the split key;
    // towards x2, every left child hanging off the path lies between the split key and x2.
    // A walk that passes a single-child node ends there: towards x1 its only leaf is left
    // of x1, towards x2 its leaf has just been gathered.
    constexpr tMisto zadny{-1, 0};
    tMisto l = levy(s);
    tMisto p = maPraveho(s) ? pravy(s) : zadny;
    if (l.j >= 0) pozor.LevaCesta(uzel(l));
    if (p.j >= 0) pozor.PravaCesta(uzel(p));
    auto jde = [](tMisto m) { return m.j > 0; };
    while (jde(l) || jde(p)) {
      if (jde(l)) {
        if (!nalevo(pred1, l)) {
          l = maPraveho(l) ? pravy(l) : zadny;
        } else {
          if (maPraveho(l)) pridej(vlevo, kolikVlevo, uzel(pravy(l)));
          l = levy(l);
        }
        if (l.j >= 0) pozor.LevaCesta(uzel(l));
      }
      if (jde(p)) {
        if (!nalevo(pred2, p)) {
          pridej(vpravo, kolikVpravo, uzel(levy(p)));
          p = maPraveho(p) ? pravy(p) : zadny;
        } else {
          p = levy(p);
        }
        if (p.j >= 0) pozor.PravaCesta(uzel(p));
      }
    }
    if (l.j == 0) pridejList(vlevo, kolikVlevo, l);
    if (p.j == 0) pridejList(vpravo, kolikVpravo, p);
  }
  pozor.KonecCest();
  while (kolikBezi > 0) krokySestupu();

  // Every descent has asked for its leaf; now the leaves are read and the first elements asked
  // for, all before the first report reads one.
  tPrvek* prvni[2 * nejvic];
  auto najdiPrvni = [&](std::size_t od, std::size_t kolik) {
    for (std::size_t i = od; i < od + kolik; ++i) {
      const tUzel* list = prispevky[i].sestup;
      prvni[i] = list != nullptr ? tStrom::VListu(list, y1) : nullptr;
      if (prvni[i] != nullptr) {
        __builtin_prefetch(prvni[i]);
        __builtin_prefetch(&prispevky[i].uzel->strom->DejSeznam()); // its end, for the report
      }
    }
  };
  najdiPrvni(0, kolikVlevo);
  najdiPrvni(nejvic, kolikVpravo);
  auto vykaz = [&](std::size_t od, std::size_t kolik) {
    for (std::size_t i = od; i < od + kolik; ++i) {
      tPrvek* e = prvni[i];
      std::int64_t pocet = 0;
      // Past the tree's largest y, the leaf gives null or an element below y1.
      if (e != nullptr && y1 <= e->bod.y && e->bod.y <= y2)
        pocet = vystup.Pridej(*prispevky[i].uzel->strom, e, y2);
      pozor.Prispevek(*prispevky[i].uzel, pocet);
    }
  };
  vykaz(0, kolikVlevo);
  vykaz(nejvic, kolikVpravo);
}

} // namespace

const t2Uzel* t2Strom::NajdiRozdeleni(std::int32_t x1, std::int32_t x2) const {
  return Rozdeleni(koren, x1, x2, [](const t2Uzel&) {});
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
