#include "uStrom.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

tUzel::~tUzel() = default;

namespace {
// Moves the cursor from `e`, where it stands, to the last element of e's run of equal y: what
// VyberStejne(y, podleY) does, without copying the run. With `hlidat`, it also checks that the
// list is in (y, x) order along the way.
tPrvek* PreskocBeh(tSeznam& seznam, tPrvek* e, bool hlidat) {
  while (!seznam.JeKonec()) {
    const tBod& dalsi = e->dalsi->bod;
    if (hlidat && Porovnej(e->bod, dalsi, true) > 0)
      throw std::invalid_argument("Seznam stromu není seřazen podle (y, x)");
    if (dalsi.y != e->bod.y) break;
    e = seznam.Dalsi();
  }
  return e;
}
} // namespace

tStrom::tStrom(tSeznam& seznam) : seznam(&seznam) {
  Postav(true);
}

tStrom::tStrom(std::unique_ptr<tSeznam> seznam)
    : vlastni(std::move(seznam)), seznam(vlastni.get()) {
  if (this->seznam == nullptr)
    throw std::invalid_argument("Strom nelze postavit nad žádným seznamem");
  Postav(true);
}

tStrom::tStrom(std::unique_ptr<tSeznam> seznam, tSerazeny)
    : vlastni(std::move(seznam)), seznam(vlastni.get()) {
  if (this->seznam == nullptr)
    throw std::invalid_argument("Strom nelze postavit nad žádným seznamem");
  Postav(false);
}

tStrom::~tStrom() = default;

// Bottom-up build. The leaves, two distinct y values each, go into a queue in y order; each level
// pairs the nodes of the previous one under new inner nodes, and an odd last node moves up
// unchanged. For the five values 1..5:
//
//            <4>            an inner node's key: the largest y on its left
//           /   \           level 2: <2> and [5] paired
//        <2>     [5]
//       /   \               level 1: [1 2], [3 4] paired; [5] moves up alone
//   [1 2]   [3 4]   [5]     leaves: pairs of distinct values, the last one alone
//
// Every node is owned by the queue that holds it or by the local variable that has just taken it
// out, so an allocation failure at any point releases everything built so far.
void tStrom::Postav(bool seradit) {
  if (seznam->JePrazdny()) return;
  if (seradit) seznam->Serad(podleY); // (y, x) ascending; the leaves point into this order

  auto fronta = std::make_unique<tFronta>();
  tPrvek* q = seznam->Prvni();
  for (;;) {
    // Skip the rest of q's run, then take the next run's first element, if any.
    // The check of the order also covers the step from each run to the next one.
    PreskocBeh(*seznam, q, !seradit);
    tPrvek* p = seznam->JeKonec() ? nullptr : seznam->Dalsi();
    if (p != nullptr) PreskocBeh(*seznam, p, !seradit);

    auto list = std::make_unique<tList>();
    list->klic = q->bod.y;
    list->prvni = q;
    list->druhy = p;
    // The largest y the leaf covers; the key of the very last leaf is never read.
    fronta->Vloz(std::move(list), p != nullptr ? p->bod.y : q->bod.y);

    if (seznam->JeKonec()) break;
    q = seznam->Dalsi();
  }

  while (fronta->DejPocet() > 1) {
    auto dalsiUroven = std::make_unique<tFronta>();
    while (!fronta->JePrazdna()) {
      std::unique_ptr<tUzel> a;
      std::int32_t klicA;
      fronta->Vyjmi(a, klicA);
      if (fronta->JePrazdna()) {
        dalsiUroven->Vloz(std::move(a), klicA); // the odd node goes up without a parent
        break;
      }
      std::unique_ptr<tUzel> b;
      std::int32_t klicB;
      fronta->Vyjmi(b, klicB);
      auto uzel = std::make_unique<tUzel>();
      uzel->levy = std::move(a);
      uzel->pravy = std::move(b);
      uzel->klic = klicA; // the largest y of the left subtree
      dalsiUroven->Vloz(std::move(uzel), klicB);
    }
    fronta = std::move(dalsiUroven); // the drained level is released here
  }

  std::int32_t klic;
  fronta->Vyjmi(koren, klic);
}

tPrvek* tStrom::VListu(const tUzel* list, std::int32_t a) {
  const auto* l = static_cast<const tList*>(list);
  return l->klic >= a ? l->prvni : l->druhy;
}

tPrvek* tStrom::NajdiPrvek(std::int32_t a) const {
  const tUzel* n = koren.get();
  if (n == nullptr) return nullptr;
  while (!n->JeList()) n = Krok(n, a);
  return VListu(n, a);
}

const tPrvek* tStrom::Najdi(std::int32_t a) const {
  return NajdiPrvek(a);
}

std::unique_ptr<tSeznam> tStrom::Interval(std::int32_t a, std::int32_t b) {
  auto vysledek = std::make_unique<tSeznam>();
  PridejInterval(a, b, *vysledek);
  return vysledek;
}

void tStrom::PridejInterval(std::int32_t a, std::int32_t b, tSeznam& cil) {
  tStrom* const jen = this;
  PridejIntervaly(&jen, 1, a, b, cil);
}

void tStrom::PridejIntervaly(tStrom* const* stromy, std::size_t pocet, std::int32_t a,
                             std::int32_t b, tSeznam& cil) {
  if (a > b) return;
  // In batches, so that the descents' state lives on the stack: a report allocates nothing but
  // the copies it appends.
  constexpr std::size_t davka = 64;
  for (std::size_t od = 0; od < pocet; od += davka) {
    tStrom* const* const s = stromy + od;
    const std::size_t n = std::min(davka, pocet - od);
    const tUzel* uzly[davka];
    for (std::size_t i = 0; i < n; ++i) {
      SEZNAM_OVER(&cil != s[i]->seznam);
      uzly[i] = s[i]->koren.get();
    }
    // Round after round every unfinished descent takes one step; a node is asked for as soon
    // as it is known and read only in the next round, by when the other descents' reads are
    // under way too.
    for (bool dal = true; dal;) {
      dal = false;
      for (std::size_t i = 0; i < n; ++i) {
        const tUzel* u = uzly[i];
        if (u == nullptr || u->JeList()) continue;
        u = Krok(u, a);
        __builtin_prefetch(u);
        uzly[i] = u;
        dal = true;
      }
    }
    tPrvek* prvni[davka];
    for (std::size_t i = 0; i < n; ++i) {
      prvni[i] = uzly[i] != nullptr ? VListu(uzly[i], a) : nullptr;
      if (prvni[i] != nullptr) __builtin_prefetch(prvni[i]);
    }
    for (std::size_t i = 0; i < n; ++i) s[i]->Projdi(prvni[i], a, b, cil);
  }
}

void tStrom::Projdi(tPrvek* e, std::int32_t a, std::int32_t b, tSeznam& cil) {
  if (e == nullptr || e->bod.y < a || e->bod.y > b) return;

  // The leaf points at the first element of its run, so the walk meets every copy of a point.
  // The list's cursor ends where stepping it along the walk would have left it.
  seznam->NastavAktualni(cil.PridejKopie(e, [b](tBod bod) { return bod.y <= b; }));
}
