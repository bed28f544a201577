#include "uStrom.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>
#include <stdexcept>
#include <utility>

namespace {
// The first element after the run of equal y that `od` starts (the end of the list when the run
// is last); with `hlidat`, checks on the way that each step keeps the (y, x) order.
tSeznam::const_iterator ZaBehem(const tSeznam& seznam, tSeznam::const_iterator od, bool hlidat) {
  const std::int32_t y = od->y;
  for (auto pred = od++; od != seznam.end(); pred = od++) {
    if (hlidat && Porovnej(*pred, *od, podleY) > 0)
      throw std::invalid_argument("Seznam stromu není seřazen podle (y, x)");
    if (od->y != y) break;
  }
  return od;
}
} // namespace

tStrom::tStrom(tSeznam& seznam) : vlastniArena(std::make_unique<tArena>()), seznam(&seznam) {
  Postav(true, *vlastniArena, nullptr);
}

tStrom::tStrom(std::unique_ptr<tSeznam> seznam)
    : vlastni(std::move(seznam)), vlastniArena(std::make_unique<tArena>()), seznam(vlastni.get()) {
  if (this->seznam == nullptr)
    throw std::invalid_argument("Strom nelze postavit nad žádným seznamem");
  Postav(true, *vlastniArena, nullptr);
}

tStrom::tStrom(std::unique_ptr<tSeznam> seznam, tSerazeny)
    : vlastni(std::move(seznam)), vlastniArena(std::make_unique<tArena>()), seznam(vlastni.get()) {
  if (this->seznam == nullptr)
    throw std::invalid_argument("Strom nelze postavit nad žádným seznamem");
  Postav(false, *vlastniArena, nullptr);
}

tStrom::tStrom(tSeznam& seznam, tArena& arena, tArena& prace, tSerazeny) : seznam(&seznam) {
  Postav(false, arena, &prace);
}

// The nodes are the arena's: it goes with the tree, in one step.
tStrom::~tStrom() = default;

// Bottom-up build. The leaves, two distinct y values each, go into a queue in y order; each level
// pairs the nodes of the previous one under new inner nodes, and an odd last node moves up
// unchanged (tTvarStromu). For the five values 1..5:
//
//            <4>            an inner node's key: the largest y on its left
//           /   \           level 2: <2> and [5] paired
//        <2>     [5]
//       /   \               level 1: [1 2], [3 4] paired; [5] moves up alone
//   [1 2]   [3 4]   [5]     leaves: pairs of distinct values, the last one alone
//
// Every node is made in one block of `arena`, the leaves first and then each level's inner nodes
// in the order they are made, so that a node's children are a few bytes' distance away (tPotomek)
// and the levels near the root share cache lines. A failure at any point leaves nothing that the
// arena's owner does not release. The queue's ring is taken from `prace` and given back at the
// end.
void tStrom::Postav(bool seradit, tArena& arena, tArena* prace) {
  if (seznam->JePrazdny()) return;
  if (seradit) seznam->Serad(podleY); // (y, x) ascending; the leaves point into this order

  // A leaf for every two distinct y: counted first, so that the queue takes no more. A small
  // queue of a secondary tree lives on the build thread's stack, a larger one in its work
  // memory, given back at the end.
  std::int64_t ruznych = 1;
  for (auto pred = seznam->begin(), it = std::next(pred); it != seznam->end(); pred = it++)
    ruznych += it->y != pred->y;
  const tTvarStromu tvar = Tvar(ruznych);
  const auto listu = static_cast<std::size_t>(tvar.Listu());
  tFronta::tPrvekFronty naZasobniku[frontaNaZasobniku];
  tFronta::tPrvekFronty* mimo = nullptr;
  const tArena::tZnacka znacka = prace != nullptr ? prace->Znacka() : tArena::tZnacka{};
  struct tVratit {
    tArena* prace;
    const tArena::tZnacka& znacka;
    ~tVratit() {
      if (prace != nullptr) prace->VratK(znacka);
    }
  } vratit{prace, znacka};
  if (prace != nullptr) {
    mimo = listu <= frontaNaZasobniku
               ? naZasobniku
               : static_cast<tFronta::tPrvekFronty*>(prace->Vezmi(tFronta::Bajtu(listu)));
  }
  tFronta fronta(listu, mimo);
  const std::uint64_t bajtu = BajtuUzlu(tvar);
  if (bajtu > tPotomek<tUzel>::nejdelsiBlok) throw std::bad_alloc();
  char* dalsiList = static_cast<char*>(arena.Vezmi(static_cast<std::size_t>(bajtu)));
  char* dalsiUzel = dalsiList + static_cast<std::size_t>(tvar.Listu()) * sizeof(tList);

  // The leaves, from the runs of equal y, two runs a leaf. The check of the order also covers
  // the step from each run to the next one.
  for (auto it = seznam->begin(); it != seznam->end();) {
    tPrvek* q = seznam->Prvek(it);
    it = ZaBehem(*seznam, it, !seradit);
    tPrvek* p = nullptr;
    if (it != seznam->end()) {
      p = seznam->Prvek(it);
      it = ZaBehem(*seznam, it, !seradit);
    }
    auto* list = ::new (dalsiList) tList();
    dalsiList += sizeof(tList);
    list->klic = q->bod.y;
    list->prvni = q;
    list->druhy = p;
    // The largest y the leaf covers; the key of the very last leaf is never read.
    fronta.Vloz(list, p != nullptr ? p->bod.y : q->bod.y);
  }
  // Skipping the runs with the cursor would have left it on the last element.
  seznam->NastavAktualni(seznam->Prvek(std::prev(seznam->end())));

  koren = Koren(tvar, fronta, [&dalsiUzel](std::int64_t, tUzel* a, std::int32_t klicA, tUzel* b) {
    auto* uzel = ::new (dalsiUzel) tUzel();
    dalsiUzel += sizeof(tUzel);
    uzel->levy = a;
    uzel->pravy = b;
    uzel->klic = klicA; // the largest y of the left subtree
    return uzel;
  });
}

tPrvek* tStrom::NajdiPrvek(std::int32_t a) const {
  const tUzel* n = koren;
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
      uzly[i] = s[i]->koren;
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
