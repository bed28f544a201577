#include "u2Strom.h"

#include <algorithm>
#include <cstddef>
#include <utility>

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
  uzel->klic = klic;
  uzel->levy = std::move(list);
  return uzel;
}

// The descent in x from `n` while both bounds lie on the same side of the key (x <= klic is the
// left side): the first node where x1 <= klic < x2, or the leaf where the path ends. An inverted
// range (x1 > x2) never parts that way and runs down to a leaf, which then holds no x of it.
t2Uzel* Rozdeleni(t2Uzel* n, std::int32_t x1, std::int32_t x2) {
  while (n != nullptr && !n->JeList()) {
    const std::int32_t k = n->klic;
    if ((x1 <= k) != (x2 <= k)) break;
    if (x1 <= k)
      n = n->levy.get();
    else
      n = n->pravy ? n->pravy.get() : n->levy.get();
  }
  return n;
}

} // namespace

t2Uzel::~t2Uzel() = default;

const char* t2Zruseno::what() const noexcept {
  return "Stavba stromu byla zrušena";
}

t2Strom::t2Strom(tSeznam& seznam) : t2Strom(seznam, t2Stavba{}) {}

t2Strom::t2Strom(tSeznam& seznam, const t2Stavba& stavba) {
  if (seznam.JePrazdny()) return;
  seznam.Serad(podleX);
  auto listy = std::make_unique<t2Fronta>();
  PostavListy(seznam, *listy);
  // The work is counted in points placed: every level of the tree holds each point once.
  const std::int64_t n = seznam.DejPocet();
  std::int64_t urovni = 2; // the leaves and the first level
  for (std::int64_t uzlu = (listy->DejPocet() + 1) / 2; uzlu > 1; uzlu = (uzlu + 1) / 2) ++urovni;
  const std::int64_t celkem = n * urovni;
  std::int64_t hotovo = n;
  std::int64_t ohlaseno = -1;
  auto ohlas = [&] {
    if (!stavba.prubeh || (hotovo - ohlaseno < celkem / 256 && hotovo != celkem)) return;
    ohlaseno = hotovo;
    if (!stavba.prubeh(hotovo, celkem)) throw t2Zruseno();
  };
  auto bodu = [](const t2Uzel& u) { return std::int64_t{u.strom->DejSeznam().DejPocet()}; };
  auto rodic = [&](std::unique_ptr<t2Uzel> a, std::int32_t klicA, std::unique_ptr<t2Uzel> b) {
    ohlas();
    auto u = Rodic(std::move(a), klicA, std::move(b));
    hotovo += bodu(*u);
    return u;
  };
  auto jediny = [&](std::unique_ptr<t2Uzel> list, std::int32_t klic) {
    ohlas();
    auto u = JedinyRodic(std::move(list), klic);
    hotovo += bodu(*u);
    return u;
  };
  ohlas();
  // The first level is always built, even over a single leaf; higher levels promote an odd node.
  auto uroven = DalsiUroven(*listy, rodic, jediny);
  listy.reset();
  koren = Koren(std::move(uroven), rodic);
  hotovo = celkem; // the odd nodes promoted unchanged were not counted on their way up
  ohlas();
}

t2Strom::~t2Strom() = default;

const t2Uzel* t2Strom::NajdiRozdeleni(std::int32_t x1, std::int32_t x2) const {
  return Rozdeleni(koren.get(), x1, x2);
}

std::unique_ptr<tSeznam> t2Strom::Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1,
                                         std::int32_t y2) {
  auto vysledek = std::make_unique<tSeznam>();
  // The walks only gather the secondary trees that answer, each walk in the order it finds them;
  // then all of them report together onto the result, the left walk's first, so their descents
  // overlap (see PridejIntervaly) and every point is copied once, with no list made for each
  // contribution. A walk passes at most one subtree a level plus its end leaf, and a tree over at
  // most INT32_MAX distinct x is less than 40 levels high.
  constexpr std::size_t nejvic = 40 + 1;
  tStrom* stromy[2 * nejvic];
  tStrom** vlevo = stromy;           // the walk towards x1
  tStrom** vpravo = stromy + nejvic; // the walk towards x2
  std::size_t kolikVlevo = 0;
  std::size_t kolikVpravo = 0;
  // The whole subtree lies inside the x-range: its tree answers for y alone.
  auto pridej = [](tStrom** kam, std::size_t& kolik, t2Uzel& uzel) {
    SEZNAM_OVER(kolik < nejvic);
    kam[kolik++] = uzel.strom.get();
    __builtin_prefetch(uzel.strom.get()); // read first thing when the trees report
  };
  // A leaf at the end of a walk: its x may be outside the range.
  auto pridejList = [&](tStrom** kam, std::size_t& kolik, t2Uzel& list) {
    if (x1 <= list.klic && list.klic <= x2) pridej(kam, kolik, list);
  };

  t2Uzel* s = Rozdeleni(koren.get(), x1, x2);
  if (s == nullptr) return vysledek;
  if (s->JeList()) {
    pridejList(vlevo, kolikVlevo, *s);
  } else {
    // Both walks take a step a round: neither waits for the other's reads of memory.
    // Towards x1, every right child hanging off the path lies between x1 and the split key;
    // towards x2, every left child hanging off the path lies between the split key and x2.
    // A walk that passes a single-child node ends there (null): towards x1 its only leaf is left
    // of x1, towards x2 its leaf has just been gathered.
    t2Uzel* l = s->levy.get();
    t2Uzel* p = s->pravy.get();
    auto jde = [](const t2Uzel* n) { return n != nullptr && !n->JeList(); };
    while (jde(l) || jde(p)) {
      if (jde(l)) {
        if (l->klic < x1) {
          l = l->pravy.get();
        } else {
          if (l->pravy) pridej(vlevo, kolikVlevo, *l->pravy);
          l = l->levy.get();
        }
      }
      if (jde(p)) {
        if (p->klic < x2) {
          pridej(vpravo, kolikVpravo, *p->levy);
          p = p->pravy.get();
        } else {
          p = p->levy.get();
        }
      }
    }
    if (l != nullptr) pridejList(vlevo, kolikVlevo, *l);
    if (p != nullptr) pridejList(vpravo, kolikVpravo, *p);
  }
  // One batch, the right walk's trees moved up behind the left walk's (an overlap moves forward).
  std::copy(vpravo, vpravo + kolikVpravo, vlevo + kolikVlevo);
  tStrom::PridejIntervaly(stromy, kolikVlevo + kolikVpravo, y1, y2, *vysledek);
  return vysledek;
}
