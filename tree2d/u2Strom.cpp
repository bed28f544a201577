#include "u2Strom.h"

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
    // This run's points: the one at the cursor, then the rest of the run, copied straight in
    // (the copies VyberStejne would gather) while the cursor moves to the run's last element.
    const std::int32_t x = e->bod.x;
    auto body = std::make_unique<tSeznam>();
    body->Pridej(e->bod);
    while (!seznam.JeKonec() && e->dalsi->bod.x == x) {
      e = seznam.Dalsi();
      body->Pridej(e->bod);
    }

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
  // The whole subtree lies inside the x-range: its tree answers for y alone.
  // Its copies go straight onto the result: each point is copied once, and no list is made for
  // each contribution only to be spliced on and thrown away.
  auto pridejPodstrom = [&](t2Uzel& uzel) { uzel.strom->PridejInterval(y1, y2, *vysledek); };
  // A leaf at the end of a walk: its x may be outside the range.
  auto pridejList = [&](t2Uzel& list) {
    if (x1 <= list.klic && list.klic <= x2) pridejPodstrom(list);
  };

  t2Uzel* s = Rozdeleni(koren.get(), x1, x2);
  if (s == nullptr) return vysledek;
  if (s->JeList()) {
    pridejList(*s);
    return vysledek;
  }

  // Towards x1: every right child hanging off the path lies between x1 and the split key.
  t2Uzel* n = s->levy.get();
  while (n != nullptr && !n->JeList()) {
    if (n->klic < x1) {
      n = n->pravy.get(); // null past a single-child node: its only leaf is left of x1
    } else {
      if (n->pravy) pridejPodstrom(*n->pravy);
      n = n->levy.get();
    }
  }
  if (n != nullptr) pridejList(*n);

  // Towards x2: every left child hanging off the path lies between the split key and x2.
  n = s->pravy.get();
  while (n != nullptr && !n->JeList()) {
    if (n->klic < x2) {
      pridejPodstrom(*n->levy);
      n = n->pravy.get(); // null past a single-child node: its leaf has just been reported
    } else {
      n = n->levy.get();
    }
  }
  if (n != nullptr) pridejList(*n);
  return vysledek;
}
