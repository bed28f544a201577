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

// The secondary tree over a new list of copies of the points of `a` and then of `b` (either may
// be null), sorted by (y, x). Both lists are in that order already, being the lists of trees, so
// one merge makes the order that copying and sorting would: the same points in the same order,
// since (y, x) orders points completely and equal points are indistinguishable. The copies are
// made in list order, so a report walks neighbouring memory.
std::unique_ptr<tStrom> StromNadKopii(tSeznam* a, tSeznam* b) {
  auto kopie = std::make_unique<tSeznam>();
  tPrvek* p = a != nullptr && !a->JePrazdny() ? a->Prvni() : nullptr;
  tPrvek* q = b != nullptr && !b->JePrazdny() ? b->Prvni() : nullptr;
  // The tail sentinel is the one element whose `dalsi` is null.
  while (p != nullptr && q != nullptr) {
    if (Porovnej(q->bod, p->bod, true) < 0) {
      kopie->Pridej(q->bod);
      q = q->dalsi->dalsi != nullptr ? q->dalsi : nullptr;
    } else {
      kopie->Pridej(p->bod);
      p = p->dalsi->dalsi != nullptr ? p->dalsi : nullptr;
    }
  }
  for (; p != nullptr; p = p->dalsi->dalsi != nullptr ? p->dalsi : nullptr) kopie->Pridej(p->bod);
  for (; q != nullptr; q = q->dalsi->dalsi != nullptr ? q->dalsi : nullptr) kopie->Pridej(q->bod);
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

// Drains `z` into `na`, one level up: pairs of nodes get a parent whose tree holds copies of both
// children's points. The odd last node gets a single-child parent on the first level (so that
// every leaf has an inner parent) and goes up unchanged on higher levels.
void PostavUroven(t2Fronta& z, t2Fronta& na, bool prvniUroven) {
  while (!z.JePrazdna()) {
    std::unique_ptr<t2Uzel> a;
    std::int32_t kA = 0;
    z.Vyjmi(a, kA);
    if (z.JePrazdna()) {
      if (!prvniUroven) {
        na.Vloz(std::move(a), kA);
        return;
      }
      // Its own copy of the leaf's points: a second tree over the leaf's own list would re-order
      // that list under the leaf's tree (sorting may swap equal points), leaving the leaf's tree
      // pointing into the middle of a run of repeated points.
      auto uzel = std::make_unique<t2Uzel>();
      uzel->strom = StromNadKopii(&a->strom->DejSeznam(), nullptr);
      uzel->klic = kA;
      uzel->levy = std::move(a);
      na.Vloz(std::move(uzel), kA); // the last of its level: this key is never read
      return;
    }
    std::unique_ptr<t2Uzel> b;
    std::int32_t kB = 0;
    z.Vyjmi(b, kB);
    auto uzel = std::make_unique<t2Uzel>();
    uzel->strom = StromNadKopii(&a->strom->DejSeznam(), &b->strom->DejSeznam());
    uzel->klic = kA;
    uzel->levy = std::move(a);
    uzel->pravy = std::move(b);
    na.Vloz(std::move(uzel), kB);
  }
}

// The descent in x from `n` while both bounds lie on the same side of the key (x <= klic is the
// left side): the first node where x1 <= klic < x2, or the leaf where the path ends.
t2Uzel* Rozdeleni(t2Uzel* n, std::int32_t x1, std::int32_t x2) {
  while (n != nullptr && !n->JeList()) {
    const std::int32_t k = n->klic;
    if (Znamenko(x1, k) != Znamenko(x2, k) && !(x1 <= k && x2 <= k)) break;
    if (x1 <= k)
      n = n->levy.get();
    else
      n = n->pravy ? n->pravy.get() : n->levy.get();
  }
  return n;
}

} // namespace

t2Uzel::~t2Uzel() = default;

t2Strom::t2Strom(tSeznam& seznam) {
  if (seznam.JePrazdny()) return;
  seznam.Serad(podleX);

  // Two queues take turns: the level being read is drained completely into the other one.
  t2Fronta prvni;
  t2Fronta druha;
  t2Fronta* z = &prvni;
  t2Fronta* na = &druha;
  PostavListy(seznam, *z);
  bool prvniUroven = true;
  while (prvniUroven || z->DejPocet() > 1) {
    PostavUroven(*z, *na, prvniUroven);
    prvniUroven = false;
    std::swap(z, na);
  }
  std::int32_t klic = 0;
  z->Vyjmi(koren, klic);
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
