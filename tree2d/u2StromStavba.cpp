// The build of the two-dimensional tree: one code path for any number of threads.
//
// The list's own sort, the leaves from its runs of equal x, and the levels through the build
// queue, as tTvarStromu describes them. Each step's independent work (the parts of the sort, the
// leaves, the parents of one level with their merged lists and secondary trees) is shared out in
// pieces over the build's threads (uPrace.h); one thread is the same code with a crew of none.
// The queue itself is drained and filled on the calling thread, in its order, so that the tree is
// the same, node for node, on any number of threads.
#include "u2StromStavba.h"
#include "uPrace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

/* Construction draws the tree bottom up, one level of the queue at a time. Over x = 1 ... 5:

                   [4]                 klic: the largest x on the left
                 /     \
             [2]         \             the third node of level 1 has no partner on level 2
            /   \         \            and goes up unchanged
         [1]     [3]      [5]          level 1: always built; the odd leaf 5 gets a
         / \     / \      /            single-child node
        1   2   3   4    5             leaves: one per distinct x
*/
// Everything a build makes is made in the arena of the thread that makes it; the arenas are the
// build's until it ends, and the tree's from then on. A throw anywhere (a chunk that cannot be
// mapped, a stopped build) therefore releases everything made so far and nothing else.

namespace {

using tMisto = t2MistoStavby;

// The secondary tree over `seznam`, a list in `m`'s arena in (y, x) order.
tStrom* Strom(tSeznam& seznam, tMisto& m) {
  return m.arena.Novy<tStrom>(seznam, m.arena, m.prace, tStrom::tSerazeny{});
}

// The secondary tree over a new list of copies of the points of `a` and then of `b` (which may
// be null), sorted by (y, x). Both lists are in that order already, being the lists of trees, so
// one merge makes the order that copying and sorting would: the same points in the same order,
// since (y, x) orders points completely and equal points are indistinguishable. The copies are
// made in list order, side by side in the arena, so a report walks neighbouring memory; their
// number is known, so the merge writes each copy once, front to back, into room taken a chunk
// at a time (tSeznam::PridejBody), just before the tree's nodes.
tStrom* StromNadKopii(const tSeznam& a, const tSeznam* b, tMisto& m) {
  auto* kopie = m.arena.Novy<tSeznam>(m.arena);
  auto p = a.begin();
  const auto konecA = a.end();
  tSeznam::const_iterator q, konecB;
  std::int64_t kolik = a.DejPocet();
  if (b != nullptr) {
    q = b->begin();
    konecB = b->end();
    kolik += b->DejPocet();
  }
  if (kolik > std::numeric_limits<std::int32_t>::max()) tSeznam::PrilisMnoho();
  // On equal points the left child's copy comes first, as in a copy of a followed by b.
  kopie->PridejBody(static_cast<std::int32_t>(kolik), [&]() noexcept {
    if (q == konecB || (p != konecA && Porovnej(*q, *p, podleY) >= 0)) return *p++;
    return *q++;
  });
  return Strom(*kopie, m);
}

// The leaf of one x over the run of its `bodu` points from `prvni`, which, being a run of equal x
// in a list sorted by (x, y), is in (y, x) order already.
void List(tPrvek* prvni, std::int32_t bodu, t2Uzel* misto, tMisto& m) {
  auto* list = ::new (misto) t2List();
  list->klic = prvni->bod.x;
  auto* body = m.arena.Novy<tSeznam>(m.arena);
  body->PridejKopie(prvni, bodu);
  list->strom = Strom(*body, m);
  list->korenY = list->strom->DejKoren();
  list->NastavRadky(*body);
}

// The parent of a pair: its tree holds copies of both children's points. Without `b`, the odd
// last leaf of the first level (or the only one), which gets a single-child parent so that
// every leaf has an inner parent. Its tree is over its own copy of the leaf's points: a second
// tree over the leaf's own list would re-order that list under the leaf's tree.
void Rodic(const t2Par& par, t2Uzel* misto, tMisto& m) {
  auto* uzel = ::new (misto) t2Uzel();
  t2Uzel* const a = par.a;
  t2Uzel* const b = par.b;
  uzel->strom =
      StromNadKopii(a->strom->DejSeznam(), b != nullptr ? &b->strom->DejSeznam() : nullptr, m);
  uzel->korenY = uzel->strom->DejKoren();
  uzel->NastavRadky(uzel->strom->DejSeznam());
  uzel->klic = par.klicA; // the largest x of the left subtree
  uzel->levy = a;
  uzel->pravy = b;
}

// One build: its crew, the threads' places, and the progress as its `prubeh` sees it. The work
// is counted in points placed: the sort places every point once, the leaves once, and every level
// of nodes once more. The number of levels is known only once the leaves are (one per distinct
// x), so the whole is reckoned for n distinct x, and the levels that there turn out to be share
// what is left. Reports at the start, at the end and after every step are always made; between
// them, one every `Krok()` points as the pieces end. Without `prubeh`, the plain hook.
class tStavba {
public:
  tStavba(const t2Stavba& stavba, std::int64_t n)
      : odpocet(stavba.prubeh != nullptr ? *stavba.prubeh : tHlaseni::Tiche(),
                n * (2 + t2Strom::Tvar(n).Urovni())),
        posadka(PocetVlaken(stavba.vlakna, n)), mista(posadka.Mist()) {}

  // Calls prace(i, misto) for every i in [0, pocet) on the build's threads; the progress
  // reported meanwhile counts the finished calls as shares of `vaha`, this step's part of the
  // whole. With `doKonce`, a stop asked for meanwhile lets the step finish first.
  template <class Prace>
  void Rozdel(std::size_t pocet, std::int64_t vaha, Prace&& prace, bool doKonce = false) {
    const std::size_t davka = std::max<std::size_t>(1, pocet / (std::size_t{posadka.Mist()} * 8));
    auto kus = [&](std::size_t od, std::size_t po, unsigned misto) {
      for (std::size_t i = od; i < po; ++i) prace(i, mista[misto]);
    };
    Kusy(pocet, davka, vaha, kus, doKonce);
  }

  // Runs kus(od, po, misto) over [0, pocet) in pieces of `davka` on the build's threads, the
  // pieces' ends counted as shares of `vaha` and reported; then the step's report.
  template <class Kus>
  void Kusy(std::size_t pocet, std::size_t davka, std::int64_t vaha, Kus& kus, bool doKonce) {
    std::int64_t ohlaseno = 0;
    auto hlas = [&](std::size_t hotovych) {
      const std::int64_t ted = vaha * static_cast<std::int64_t>(hotovych) /
                               static_cast<std::int64_t>(std::max<std::size_t>(pocet, 1));
      odpocet.Pridej(ted - ohlaseno);
      ohlaseno = ted;
    };
    posadka.Rozdel(pocet, davka, kus, hlas, doKonce);
    odpocet.Pridej(vaha - ohlaseno);
    odpocet.Ohlas();
  }

  tOdpocet odpocet;
  tPosadka posadka;
  std::vector<tMisto> mista;
};

// The list's sort by (x, y), its parts on the build's threads, and the runs of equal x, one leaf
// each, read off the sort's keys: no walk of the re-linked list. A stop asked for meanwhile waits
// for the end of the sort, so that the list is left sorted, and comes out after it.
std::vector<t2BehX> SeradNaBehy(tSeznam& seznam, tStavba& s, std::int64_t n) {
  std::exception_ptr stop;
  std::vector<t2BehX> behy;
  auto behyZeSerazenych = [&](const std::uint64_t* klice, tPrvek* const* prvky, std::size_t pocet) {
    // Counted first, so that the runs take one block of their size (the estimate's).
    std::size_t ruznych = pocet > 0 ? 1 : 0;
    for (std::size_t i = 1; i < pocet; ++i) ruznych += klice[i] >> 32 != klice[i - 1] >> 32;
    behy.reserve(ruznych);
    for (std::size_t i = 0; i < pocet;) {
      const std::uint64_t x = klice[i] >> 32; // the x half of the (x, y) key
      std::size_t j = i + 1;
      while (j < pocet && klice[j] >> 32 == x) ++j;
      behy.push_back({prvky[i], static_cast<std::int32_t>(j - i)});
      i = j;
    }
  };
  // The sort's two runs (its parts, then the re-linking) share the sort's part of the whole.
  std::int64_t vahaRazeni = n;
  seznam.Serad(
      podleX,
      [&](std::size_t pocet, const std::function<void(std::size_t)>& prace) {
        if (pocet == 0) return;
        const std::size_t davka =
            std::max<std::size_t>(1, pocet / (std::size_t{s.posadka.Mist()} * 4));
        auto kus = [&](std::size_t od, std::size_t po, unsigned) {
          for (std::size_t i = od; i < po; ++i) prace(i);
        };
        const std::int64_t vaha = vahaRazeni == n ? n - n / 2 : vahaRazeni;
        vahaRazeni -= vaha;
        if (stop) { // the rest of a stopped sort, told to nobody
          auto nikomu = [](std::size_t) {};
          s.posadka.Rozdel(pocet, davka, kus, nikomu, true);
          return;
        }
        try {
          s.Kusy(pocet, davka, vaha, kus, true);
        } catch (...) {
          if (!stop) stop = std::current_exception();
        }
      },
      std::ref(behyZeSerazenych));
  if (stop) std::rethrow_exception(stop);
  if (vahaRazeni > 0) {
    s.odpocet.Pridej(vahaRazeni);
    s.odpocet.Ohlas();
  }
  return behy;
}

// The leaves, made where the level layout places them.
// The sort re-linked the list's elements and left them where they were, so a leaf's first
// element lies anywhere: asked for a few leaves ahead, its read overlaps the leaves before.
void Listy(const std::vector<t2BehX>& behy, const t2Urovne& urovne, tStavba& s, std::int64_t n) {
  s.Rozdel(behy.size(), n, [&](std::size_t i, tMisto& m) {
    constexpr std::size_t napred = 8;
    if (i + napred < behy.size()) __builtin_prefetch(behy[i + napred].prvni);
    List(behy[i].prvni, behy[i].bodu, urovne.Uzel(0, static_cast<std::int64_t>(i)), m);
  });
}

// The leaves queued in order with their keys, which also fill the array of the leaves' keys;
// then level by level: the queue drained as the shape pairs it, each parent queued at the place
// the level layout gives it and then made there on the build's threads, before the level above
// reads it. The levels share what is left of the whole. The root is what the queue holds last.
t2Uzel* Urovne(t2Urovne& urovne, tStavba& s) {
  const tTvarStromu& tvar = urovne.tvar;
  t2Fronta fronta(static_cast<std::size_t>(tvar.Listu()));
  for (std::int64_t i = 0; i < tvar.Listu(); ++i) {
    t2Uzel* list = urovne.Uzel(0, i);
    urovne.vzorky[0][i] = list->klic;
    fronta.Vloz(list, list->klic);
  }
  urovne.Vzorkuj();

  const std::int64_t naUroven = (s.odpocet.Celkem() - s.odpocet.Hotovo()) / tvar.Urovni();
  // One block for the pairs of the largest level, the first, left unwritten until the queue
  // writes each pair: a level's every pair is written before it is read.
  const auto pary = std::make_unique_for_overwrite<t2Par[]>(static_cast<std::size_t>(tvar.Novych(1)));
  for (int j = 1; j <= tvar.Urovni(); ++j) {
    const auto paru = static_cast<std::size_t>(tvar.Novych(j));
    SEZNAM_OVER(paru <= static_cast<std::size_t>(tvar.Novych(1)));
    DalsiUroven(tvar, j, fronta, [&](std::int64_t i, t2Uzel* a, std::int32_t klicA, t2Uzel* b) {
      pary[static_cast<std::size_t>(i)] = {a, b, klicA};
      return urovne.Uzel(j, i);
    });
    s.Rozdel(paru, naUroven, [&](std::size_t i, tMisto& m) {
      Rodic(pary[i], urovne.Uzel(j, static_cast<std::int64_t>(i)), m);
    });
  }
  t2Uzel* koren = nullptr;
  std::int32_t klic = 0;
  fronta.Vyjmi(koren, klic);
  return koren;
}

} // namespace

t2Strom::t2Strom(tSeznam& seznam) : t2Strom(seznam, t2Stavba{}) {}

t2Strom::t2Strom(tSeznam& seznam, const t2Stavba& stavba) {
  if (seznam.JePrazdny()) return;
  const std::int64_t n = seznam.DejPocet();
  tStavba s(stavba, n);
  s.odpocet.Ohlas();
  std::vector<t2BehX> behy = SeradNaBehy(seznam, s, n);
  const tTvarStromu tvar = Tvar(static_cast<std::int64_t>(behy.size()));

  // Every level's nodes side by side, and the leaves' keys (t2Urovne), in one mapping.
  if (t2Urovne::Bajtu(tvar) > tPotomek<t2Uzel>::nejdelsiBlok) throw std::bad_alloc();
  urovne.Rozvrhni(tvar, static_cast<char*>(arenaUzlu.Vezmi(t2Urovne::Bajtu(tvar))));

  Listy(behy, urovne, s, n);
  behy = {};
  koren = Urovne(urovne, s);
  for (tMisto& m : s.mista) arena.Pripoj(std::move(m.arena));
  s.odpocet.Pridej(s.odpocet.Celkem() - s.odpocet.Hotovo());
  s.odpocet.Ohlas();
}

void t2Uzel::NastavRadky(const tSeznam& seznam) {
  if (korenY == nullptr) return;
  // The most lines asked for at once: a tree of up to about 16 points whole, or the sampled keys
  // of a tree of up to about a thousand leaves.
  constexpr std::ptrdiff_t nejvic = 16;
  const std::uint64_t za = tStrom::BajtuOdKorene(korenY);
  radkuZa = static_cast<std::uint8_t>(std::min<std::uint64_t>(nejvic, (za + 63) / 64));
  // The list object starts the tree's stretch of the arena when nothing came between.
  const std::ptrdiff_t pred = reinterpret_cast<const char*>(korenY) - reinterpret_cast<const char*>(&seznam);
  if (pred > 0 && pred / 64 + 1 + radkuZa <= nejvic) radkuPred = static_cast<std::uint8_t>(pred / 64 + 1);
}

// Everything the tree is made of is in its two arenas, which go in one step each.
t2Strom::~t2Strom() = default;

std::uint64_t t2Urovne::Posun(const tTvarStromu& tvar, int p) {
  std::uint64_t posun = static_cast<std::uint64_t>(tvar.VsechUzlu()) * sizeof(t2Uzel);
  for (int q = 0; q < p; ++q) posun += static_cast<std::uint64_t>(Vzorku(tvar, q)) * sizeof(std::int32_t);
  return posun;
}

std::uint64_t t2Urovne::Bajtu(const tTvarStromu& tvar) {
  return Posun(tvar, pater);
}

void t2Urovne::Rozvrhni(const tTvarStromu& tvar_, char* blok) {
  tvar = tvar_;
  for (int j = 0; j <= tvar.Urovni(); ++j)
    zacatek[j] = blok + static_cast<std::size_t>(tvar.PredUrovni(j)) * sizeof(t2Uzel);
  for (int p = 0; p < pater; ++p) {
    vzorku[p] = Vzorku(tvar, p);
    vzorky[p] = reinterpret_cast<std::int32_t*>(blok + Posun(tvar, p));
  }
}

void t2Urovne::Vzorkuj() {
  for (int p = 1; p < pater; ++p)
    for (std::int64_t i = 0; i < vzorku[p]; ++i) vzorky[p][i] = vzorky[p - 1][i * krok];
}
