#include "u2Strom.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

/* Construction draws the tree bottom up, one queue per level. Over x = 1 ... 5:

                   [4]                 klic: the largest x on the left
                 /     \
             [2]         \             the third node of level 1 has no partner on level 2
            /   \         \            and goes up unchanged
         [1]     [3]      [5]          level 1: always built; the odd leaf 5 gets a
         / \     / \      /            single-child node
        1   2   3   4    5             leaves: one per distinct x
*/
// Every node is owned by exactly one owner at every moment: a local unique_ptr while it is being
// made, the queue while it is queued, its parent once linked. A throw anywhere (an allocation in
// a copy, a sort, a queue element) therefore releases every node made so far and nothing else.

namespace {

// The secondary tree over a new list of copies of the points of `a` and then of `b` (which may
// be null), sorted by (y, x). Both lists are in that order already, being the lists of trees, so
// one merge makes the order that copying and sorting would: the same points in the same order,
// since (y, x) orders points completely and equal points are indistinguishable. The copies are
// made in list order, so a report walks neighbouring memory.
std::unique_ptr<tStrom> StromNadKopii(const tSeznam& a, const tSeznam* b) {
  auto kopie = std::make_unique<tSeznam>();
  auto p = a.begin();
  tSeznam::const_iterator q, konecB;
  if (b != nullptr) {
    q = b->begin();
    konecB = b->end();
  }
  // On equal points the left child's copy comes first, as in a copy of a followed by b.
  while (p != a.end() && q != konecB) kopie->Pridej(Porovnej(*q, *p, podleY) < 0 ? *q++ : *p++);
  for (; p != a.end(); ++p) kopie->Pridej(*p);
  for (; q != konecB; ++q) kopie->Pridej(*q);
  return std::make_unique<tStrom>(std::move(kopie), tStrom::tSerazeny{});
}

// One leaf per distinct x of `seznam`, which is sorted by (x, y), queued in ascending x.
void PostavListy(tSeznam& seznam, t2Fronta& fronta) {
  tPrvek* e = seznam.Prvni();
  for (;;) {
    // This run's points: the one at the cursor and the rest of the run (the copies VyberStejne
    // would gather), the cursor moved on to the run's last element.
    const std::int32_t x = e->bod.x;
    auto body = std::make_unique<tSeznam>();
    e = body->PridejKopie(e, [x](tBod bod) { return bod.x == x; });
    seznam.NastavAktualni(e);

    // A run of equal x in a list sorted by (x, y) is in (y, x) order already.
    auto list = std::make_unique<t2List>();
    list->klic = x;
    list->strom = std::make_unique<tStrom>(std::move(body), tStrom::tSerazeny{});
    list->korenY = list->strom->DejKoren();
    fronta.Vloz(std::move(list), x);

    if (seznam.JeKonec()) return;
    e = seznam.Dalsi();
  }
}

// The parent of a pair: its tree holds copies of both children's points.
std::unique_ptr<t2Uzel> Rodic(std::unique_ptr<t2Uzel> a, std::int32_t klicA,
                              std::unique_ptr<t2Uzel> b) {
  auto uzel = std::make_unique<t2Uzel>();
  uzel->strom = StromNadKopii(a->strom->DejSeznam(), &b->strom->DejSeznam());
  uzel->korenY = uzel->strom->DejKoren();
  uzel->klic = klicA;
  uzel->levy = std::move(a);
  uzel->pravy = std::move(b);
  return uzel;
}

// The odd last leaf of the first level (or the only one) gets a single-child parent, so that
// every leaf has an inner parent. Its tree is over its own copy of the leaf's points: a second
// tree over the leaf's own list would re-order that list under the leaf's tree (sorting may swap
// equal points), leaving the leaf's tree pointing into the middle of a run of repeated points.
std::unique_ptr<t2Uzel> JedinyRodic(std::unique_ptr<t2Uzel> list, std::int32_t klic) {
  auto uzel = std::make_unique<t2Uzel>();
  uzel->strom = StromNadKopii(list->strom->DejSeznam(), nullptr);
  uzel->korenY = uzel->strom->DejKoren();
  uzel->klic = klic;
  uzel->levy = std::move(list);
  return uzel;
}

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
    const std::int32_t pred = cil.DejPocet();
    strom.DejSeznam().NastavAktualni(cil.PridejKopie(e, [y2](tBod b) { return b.y <= y2; }));
    return cil.DejPocet() - pred;
  }
};

// The vector form: the points appended, nothing in the tree touched.
struct tDoVektoru {
  std::vector<tBod>& kam;
  std::int64_t Pridej(const tStrom& /*strom*/, const tPrvek* e, std::int32_t y2) {
    const std::size_t pred = kam.size();
    // The tail sentinel is the one element without a successor. A list's copies are made in
    // list order, so the next element is nearly always the next block in memory: the step is
    // predicted to be that block (a branch, not a load), so the walk does not wait for each
    // element's link before reading the next one; where the guess fails, the link is followed.
    while (e->dalsi != nullptr && e->bod.y <= y2) {
      kam.push_back(e->bod);
      __builtin_prefetch(e + 12); // never faults, even past the end of the slab
      const tPrvek* dalsi = e + 1;
      asm("" : "+r"(dalsi)); // keeps the guess a guess: the compiler must not fold it into e->dalsi
      if (__builtin_expect(e->dalsi != dalsi, 0)) {
        dalsi = e->dalsi;
        asm("" : "+r"(dalsi));
      }
      e = dalsi;
    }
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

// A subtree the query asks for y1 ... y2, and its secondary descent towards y1. A descent starts
// as soon as the walk finds the subtree and takes a step each round of the walks, so that the
// descents of the big trees near the split node run while the walks are still on their way down
// to the small ones: the reads of all of them overlap instead of waiting one after another. Each
// step reads only what the previous step asked the memory for (the node, then its tree, then a
// node of the tree).
struct tPrispevek {
  const t2Uzel* uzel;
  const tUzel* sestup; // the node the descent has reached; null when it ends in no leaf
  bool zacala;         // false while the node itself is on its way from memory

  void Zacni(const t2Uzel& u) {
    uzel = &u;
    sestup = nullptr;
    zacala = false;
    __builtin_prefetch(uzel);
  }
  // One step; false once the descent has reached its leaf (asked for, read at the report).
  bool Krok(std::int32_t y1) {
    sestup = zacala ? tStrom::Krok(sestup, y1) : uzel->korenY;
    zacala = true;
    if (sestup == nullptr) return false;
    __builtin_prefetch(sestup);
    return !sestup->JeList();
  }
};

// The query's one walk: the descent to the split node, both walks in x, the subtrees they pass
// reported to `vystup` in the order of the answer. `pozor` is told what the walk visits.
template <class Vystup, class Pozor>
void Dotaz(const t2Uzel* koren, std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2,
           Vystup& vystup, Pozor& pozor) {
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
  // A leaf at the end of a walk: its x may be outside the range.
  auto pridejList = [&](tPrispevek* kam, std::size_t& kolik, const t2Uzel& list) {
    if (x1 <= list.klic && list.klic <= x2) pridej(kam, kolik, list);
  };
  auto krokySestupu = [&] {
    std::size_t zustava = 0;
    for (std::size_t i = 0; i < kolikBezi; ++i)
      if (prispevky[bezi[i]].Krok(y1)) bezi[zustava++] = bezi[i];
    kolikBezi = zustava;
  };

  const t2Uzel* s = Rozdeleni(koren, x1, x2, [&](const t2Uzel& u) { pozor.Sestup(u); });
  if (s == nullptr) return;
  if (s->JeList()) {
    pridejList(vlevo, kolikVlevo, *s);
  } else {
    // Both walks take a step a round: neither waits for the other's reads of memory.
    // Towards x1, every right child hanging off the path lies between x1 and the split key;
    // towards x2, every left child hanging off the path lies between the split key and x2.
    // A walk that passes a single-child node ends there (null): towards x1 its only leaf is left
    // of x1, towards x2 its leaf has just been gathered.
    const t2Uzel* l = s->levy.get();
    const t2Uzel* p = s->pravy.get();
    if (l != nullptr) pozor.LevaCesta(*l);
    if (p != nullptr) pozor.PravaCesta(*p);
    auto jde = [](const t2Uzel* n) { return n != nullptr && !n->JeList(); };
    while (jde(l) || jde(p)) {
      if (jde(l)) {
        if (l->klic < x1) {
          l = l->pravy.get();
        } else {
          if (l->pravy) pridej(vlevo, kolikVlevo, *l->pravy);
          l = l->levy.get();
        }
        if (l != nullptr) pozor.LevaCesta(*l);
      }
      if (jde(p)) {
        if (p->klic < x2) {
          pridej(vpravo, kolikVpravo, *p->levy);
          p = p->pravy.get();
        } else {
          p = p->levy.get();
        }
        if (p != nullptr) pozor.PravaCesta(*p);
      }
      krokySestupu();
    }
    if (l != nullptr) pridejList(vlevo, kolikVlevo, *l);
    if (p != nullptr) pridejList(vpravo, kolikVpravo, *p);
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
      if (prvni[i] != nullptr) __builtin_prefetch(prvni[i]);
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

t2Uzel::~t2Uzel() = default;

t2Strom::t2Strom(tSeznam& seznam) {
  if (seznam.JePrazdny()) return;
  seznam.Serad(podleX);
  auto listy = std::make_unique<t2Fronta>();
  PostavListy(seznam, *listy);
  // The first level is always built, even over a single leaf; higher levels promote an odd node.
  koren = Koren(DalsiUroven(*listy, Rodic, JedinyRodic), Rodic);
}

t2Strom::~t2Strom() = default;

const t2Uzel* t2Strom::NajdiRozdeleni(std::int32_t x1, std::int32_t x2) const {
  return Rozdeleni(koren.get(), x1, x2, [](const t2Uzel&) {});
}

std::unique_ptr<tSeznam> t2Strom::Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1,
                                         std::int32_t y2) {
  auto vysledek = std::make_unique<tSeznam>();
  tDoSeznamu vystup{*vysledek};
  tBezPozorovatele pozor;
  Dotaz(koren.get(), x1, x2, y1, y2, vystup, pozor);
  return vysledek;
}

void t2Strom::Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2,
                     std::vector<tBod>& kam) const {
  tDoVektoru vystup{kam};
  tBezPozorovatele pozor;
  Dotaz(koren.get(), x1, x2, y1, y2, vystup, pozor);
}

void t2Strom::Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2,
                     std::vector<tBod>& kam, t2Pozorovatel& pozorovatel) const {
  tDoVektoru vystup{kam};
  tSPozorovatelem pozor(pozorovatel);
  Dotaz(koren.get(), x1, x2, y1, y2, vystup, pozor);
}
