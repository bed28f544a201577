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

tStrom::tStrom(tSeznam& seznam) : seznamNeboVlastni(0) {
  PostavVlastni(std::unique_ptr<tVlastni>(new tVlastni{tArena(), nullptr, &seznam}), true);
}

tStrom::tStrom(std::unique_ptr<tSeznam> seznam) : seznamNeboVlastni(0) {
  if (seznam == nullptr) throw std::invalid_argument("Strom nelze postavit nad žádným seznamem");
  tSeznam* s = seznam.get();
  PostavVlastni(std::unique_ptr<tVlastni>(new tVlastni{tArena(), std::move(seznam), s}), true);
}

tStrom::tStrom(std::unique_ptr<tSeznam> seznam, tSerazeny) : seznamNeboVlastni(0) {
  if (seznam == nullptr) throw std::invalid_argument("Strom nelze postavit nad žádným seznamem");
  tSeznam* s = seznam.get();
  PostavVlastni(std::unique_ptr<tVlastni>(new tVlastni{tArena(), std::move(seznam), s}), false);
}

tStrom::tStrom(tSeznam& seznam, tArena& arena, tArena& prace, tSerazeny)
    : seznamNeboVlastni(reinterpret_cast<std::uintptr_t>(&seznam)) {
  Postav(false, arena, &prace, true);
}

void tStrom::PostavVlastni(std::unique_ptr<tVlastni> vlastni, bool seradit) {
  static_assert(alignof(tVlastni) > 1);
  seznamNeboVlastni = reinterpret_cast<std::uintptr_t>(vlastni.get()) | 1;
  Postav(seradit, vlastni->arena, nullptr, false);
  static_cast<void>(vlastni.release()); // owned through the tagged word from here on
}

// The nodes are the arena's: it goes with the tree, in one step.
tStrom::~tStrom() {
  if ((seznamNeboVlastni & 1) != 0) delete Vlastni();
}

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
void tStrom::Postav(bool seradit, tArena& arena, tArena* prace, bool blizko) {
  tSeznam* const seznam = &Seznam();
  if (seznam->JePrazdny()) return;
  if (seradit) seznam->Serad(podleY); // (y, x) ascending; the leaves point into this order

  // A leaf for every two distinct y: counted first, so that the queue takes no more. A small
  // queue of a secondary tree lives on the build thread's stack, a larger one in its work
  // memory, given back at the end.
  std::int64_t ruznych = 1;
  const tPrvek* nejnizsi = seznam->Prvek(seznam->begin());
  const tPrvek* nejvyssi = nejnizsi;
  for (auto pred = seznam->begin(), it = std::next(pred); it != seznam->end(); pred = it++) {
    ruznych += it->y != pred->y;
    const tPrvek* e = seznam->Prvek(it);
    nejnizsi = std::min(nejnizsi, e);
    nejvyssi = std::max(nejvyssi, e);
  }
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
  // The leaves' elements within their handles' reach, or a slot for each (tPrvekListu): a list
  // outside `arena` is anywhere; one in it is nearly always near, and a block that turns out far
  // from it is left for one with slots.
  bool sloty = !blizko;
  std::uint64_t bajtu = BajtuUzlu(tvar, sloty);
  if (bajtu > tUzel::tOdkaz::nejdelsiBlok) throw std::bad_alloc();
  char* blok = static_cast<char*>(arena.Vezmi(static_cast<std::size_t>(bajtu)));
  if (!sloty && !tPrvekListu::VDosahu(nejnizsi, nejvyssi + 1, blok, blok + bajtu)) {
    sloty = true;
    bajtu = BajtuUzlu(tvar, sloty);
    if (bajtu > tUzel::tOdkaz::nejdelsiBlok) throw std::bad_alloc();
    blok = static_cast<char*>(arena.Vezmi(static_cast<std::size_t>(bajtu)));
  }
  char* dalsiList = blok;
  char* dalsiUzel = dalsiList + static_cast<std::size_t>(tvar.Listu()) * sizeof(tList);
  char* const vzorky = dalsiUzel + static_cast<std::size_t>(tvar.Vnitrnich()) * sizeof(tUzel);
  tPrvek** slot = sloty ? reinterpret_cast<tPrvek**>(blok + PredSloty(tvar)) : nullptr;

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
    list->prvni.Nastav(q, slot);
    list->druhy.Nastav(p, slot != nullptr ? slot + 1 : nullptr);
    if (slot != nullptr) slot += 2;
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
  if (BajtuVzorku(tvar.Listu()) > 0) Vzorkuj(blok, vzorky, tvar.Listu());
}

std::uint64_t tStrom::BajtuVzorku(std::int64_t listu) {
  if (listu <= listuBezVzorku) return 0;
  std::uint64_t klicu = 0;
  for (std::int64_t n = (listu + krokListu - 1) / krokListu;; n = (n + krokVzorku - 1) / krokVzorku) {
    klicu += static_cast<std::uint64_t>(n);
    if (n <= krokVzorku) break;
  }
  return tArena::Zaokrouhli(2 * sizeof(std::int32_t) + klicu * sizeof(std::int32_t));
}

// The samples' header: right after the root, the last inner node made.
const std::int32_t* tStrom::Vzorky(const tUzel* koren) {
  return reinterpret_cast<const std::int32_t*>(reinterpret_cast<const char*>(koren) + sizeof(tUzel));
}

std::uint64_t tStrom::BajtuOdKorene(const tUzel* koren) {
  if (!koren->MaVzorky()) return koren->JeList() ? sizeof(tList) : sizeof(tUzel);
  return sizeof(tUzel) + BajtuVzorku(Vzorky(koren)[0]);
}

void tStrom::Vzorkuj(const char* listy, char* vzorky, std::int64_t listu) {
  // Right after the root, the last inner node made (tStrom::tHledaniY finds them there).
  SEZNAM_OVER(vzorky == reinterpret_cast<const char*>(Vzorky(koren)));
  koren->pravy.NastavZnacku(true);
  auto* z = reinterpret_cast<std::int32_t*>(vzorky);
  z[0] = static_cast<std::int32_t>(listu);
  z[1] = static_cast<std::int32_t>((listy - vzorky) / 4);
  std::int32_t* pole = z + 2;
  std::int64_t n = (listu + krokListu - 1) / krokListu;
  for (std::int64_t i = 0; i < n; ++i)
    pole[i] = reinterpret_cast<const tList*>(listy + static_cast<std::size_t>(i * krokListu) * sizeof(tList))->klic;
  while (n > krokVzorku) {
    std::int32_t* hrubsi = pole + n;
    const std::int64_t m = (n + krokVzorku - 1) / krokVzorku;
    for (std::int64_t i = 0; i < m; ++i) hrubsi[i] = pole[i * krokVzorku];
    pole = hrubsi;
    n = m;
  }
}

void tStrom::tHledaniY::PrefetchListu(std::int64_t od, std::int64_t po) const {
  const char* zacatek = listy + static_cast<std::size_t>(od) * sizeof(tList);
  const char* konec = listy + static_cast<std::size_t>(po) * sizeof(tList);
  for (const char* p = zacatek; p < konec; p += 64) __builtin_prefetch(p);
  __builtin_prefetch(konec - 1);
}

bool tStrom::tHledaniY::Krok(std::int32_t a) {
  switch (stav) {
  case tStav::koren:
    if (uzel->MaVzorky()) {
      z = Vzorky(uzel);
      // The header and the coarsest array: at most 72 bytes.
      __builtin_prefetch(z);
      __builtin_prefetch(reinterpret_cast<const char*>(z) + 64);
      stav = tStav::vzorky;
      pole = -1;
      return true;
    }
    stav = tStav::sestup;
    [[fallthrough]];
  case tStav::sestup:
    if (uzel->JeList()) return false;
    uzel = tStrom::Krok(uzel, a);
    __builtin_prefetch(uzel);
    return true;
  case tStav::vzorky: {
    // The arrays' sizes, finest first, from the header.
    if (pole < 0) {
      listu = z[0];
      listy = reinterpret_cast<const char*>(z) + std::ptrdiff_t{z[1]} * 4;
    }
    std::int64_t velikost[40];
    const std::int32_t* zacatek[40];
    int poli = 0;
    const std::int32_t* p = z + 2;
    for (std::int64_t n = (listu + krokListu - 1) / krokListu;; n = (n + krokVzorku - 1) / krokVzorku) {
      velikost[poli] = n;
      zacatek[poli++] = p;
      p += n;
      if (n <= krokVzorku) break;
    }
    if (pole < 0) {
      pole = poli - 1;
      r = PocetPod(zacatek[pole], velikost[pole], a);
    } else {
      const std::int64_t od = krokVzorku * (r - 1) + 1;
      r = od + PocetPod(zacatek[pole] + od, std::min(krokVzorku - 1, velikost[pole] - od), a);
    }
    if (r > 0 && pole > 0) {
      --pole;
      const std::int32_t* dalsi = zacatek[pole] + krokVzorku * (r - 1);
      __builtin_prefetch(dalsi);
      __builtin_prefetch(dalsi + krokVzorku - 1);
      return true;
    }
    // r of the sampled leaves are below a: the leaves from the last of them to the next sample.
    const std::int64_t od = r > 0 ? krokListu * (r - 1) : 0;
    PrefetchListu(od, std::min(listu, od + krokListu + 1));
    stav = tStav::listy;
    return true;
  }
  case tStav::listy: {
    // c: the leaves whose key is below a; the sought element is the second run of the last of
    // them, or else the first run of the next.
    std::int64_t c = 0;
    if (r > 0) {
      c = krokListu * (r - 1) + 1;
      const std::int64_t po = std::min(listu, c + krokListu - 1);
      while (c < po && reinterpret_cast<const tList*>(listy + static_cast<std::size_t>(c) * sizeof(tList))->klic < a) ++c;
    }
    auto list = [&](std::int64_t i) {
      return reinterpret_cast<const tList*>(listy + static_cast<std::size_t>(i) * sizeof(tList));
    };
    druhyPred = c > 0 ? list(c - 1)->druhy.get() : nullptr;
    prvniZa = c < listu ? list(c)->prvni.get() : nullptr;
    if (druhyPred != nullptr) __builtin_prefetch(druhyPred);
    if (prvniZa != nullptr) __builtin_prefetch(prvniZa);
    stav = tStav::prvky;
    return false;
  }
  case tStav::prvky:
  case tStav::nic:
    return false;
  }
  return false;
}

tPrvek* tStrom::tHledaniY::Nalezeny(std::int32_t a) const {
  switch (stav) {
  case tStav::sestup:
  case tStav::koren:
    return VListu(uzel, a);
  case tStav::prvky:
    if (druhyPred != nullptr && (druhyPred->bod.y >= a || prvniZa == nullptr)) return druhyPred;
    return prvniZa;
  default:
    return nullptr;
  }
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
      SEZNAM_OVER(&cil != &s[i]->Seznam());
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
  Seznam().NastavAktualni(cil.PridejKopie(e, [b](tBod bod) { return bod.y <= b; }));
}
