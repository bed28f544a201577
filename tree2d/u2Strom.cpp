#include "u2Strom.h"

#include "uPrace.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <new>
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

// The leaf of one x over the run of its points, which, being a run of equal x in a list sorted
// by (x, y), is in (y, x) order already.
std::unique_ptr<t2List> List(std::int32_t x, std::unique_ptr<tSeznam> body) {
  auto list = std::make_unique<t2List>();
  list->klic = x;
  list->strom = std::make_unique<tStrom>(std::move(body), tStrom::tSerazeny{});
  list->korenY = list->strom->DejKoren();
  return list;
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

    fronta.Vloz(List(x, std::move(body)), x);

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

const char* t2Zruseno::what() const noexcept {
  return "Stavba stromu byla zrušena";
}

t2Strom::t2Strom(tSeznam& seznam) : t2Strom(seznam, t2Stavba{}) {}

namespace {

// The levels of nodes above `listu` leaves: the first level is always built.
std::int64_t Urovni(std::int64_t listu) {
  std::int64_t urovni = 1;
  for (std::int64_t uzlu = (listu + 1) / 2; uzlu > 1; uzlu = (uzlu + 1) / 2) ++urovni;
  return urovni;
}

// The progress of a build as its `prubeh` sees it. The work is counted in points placed: the
// sort places every point once, the leaves once, and every level of nodes once more. The number
// of levels is known only once the leaves are (one per distinct x), so the whole is reckoned for
// n distinct x, and the levels there turn out to be share what is left. Reports at the start, at
// the end and after every stage are always made; between them at most one every few
// milliseconds; without `prubeh`, none.
class tPrubeh {
public:
  tPrubeh(const t2Stavba& stavba, std::int64_t n)
      : prubeh(stavba.prubeh), bodu(n), celkem(n * (2 + Urovni(n))) {}

  // A report of `hotovo` when it is time for one, or `vzdy`; false: the build is to stop.
  bool Hlas(std::int64_t hotovo, bool vzdy) {
    if (!prubeh) return true;
    const auto ted = std::chrono::steady_clock::now();
    if (!vzdy && ted - naposledy < std::chrono::milliseconds(5)) return true;
    naposledy = ted;
    ohlaseno = std::max(ohlaseno, std::min(hotovo, celkem));
    return prubeh(ohlaseno, celkem);
  }
  // The same, throwing t2Zruseno when the build is to stop.
  void Ohlas(std::int64_t hotovo, bool vzdy = false) {
    if (!Hlas(hotovo, vzdy)) throw t2Zruseno();
  }

  bool Sleduje() const { return static_cast<bool>(prubeh); }
  std::int64_t Bodu() const { return bodu; }
  std::int64_t Celkem() const { return celkem; }

private:
  const std::function<bool(std::int64_t, std::int64_t)>& prubeh;
  std::int64_t bodu;
  std::int64_t celkem;
  std::int64_t ohlaseno = 0;
  std::chrono::steady_clock::time_point naposledy{};
};

// The point of a sort key (KlicPoradi by (x, y)).
tBod BodKlice(std::uint64_t klic) {
  return {static_cast<std::int32_t>(static_cast<std::uint32_t>(klic >> 32) ^ 0x80000000u),
          static_cast<std::int32_t>(static_cast<std::uint32_t>(klic) ^ 0x80000000u)};
}

struct tRazeny {
  std::uint64_t klic;
  tPrvek* prvek;
};

// The sort's arrays: tens of megabytes written once and read a few times. Mapped in huge pages
// where the system has them (a handful of page faults instead of thousands) and not zeroed first,
// since the sort writes every slot before reading it.
class tPole {
public:
  explicit tPole(std::size_t n_) : n(n_), bajtu(std::max<std::size_t>(n_, 1) * sizeof(tRazeny)) {
    void* p = mmap(nullptr, bajtu, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, bajtu, MADV_HUGEPAGE); // a hint: failure is harmless
#endif
    prvky = static_cast<tRazeny*>(p);
  }
  ~tPole() {
    if (prvky != nullptr) munmap(prvky, bajtu);
  }
  tPole(tPole&& jine) noexcept
      : n(jine.n), bajtu(jine.bajtu), prvky(std::exchange(jine.prvky, nullptr)) {}
  tPole& operator=(tPole&&) = delete;
  void swap(tPole& jine) noexcept {
    std::swap(n, jine.n);
    std::swap(bajtu, jine.bajtu);
    std::swap(prvky, jine.prvky);
  }

  tRazeny* data() {
    return prvky;
  }
  const tRazeny* data() const {
    return prvky;
  }
  tRazeny& operator[](std::size_t i) {
    return prvky[i];
  }
  const tRazeny& operator[](std::size_t i) const {
    return prvky[i];
  }
  std::size_t size() const {
    return n;
  }

private:
  std::size_t n;
  std::size_t bajtu;
  tRazeny* prvky = nullptr;
};

// The parallel build: the same tree as the sequential one, node for node and list for list.
class tSoubeznaStavba {
public:
  tSoubeznaStavba(unsigned vlakna_, tPrubeh& prubeh_) : vlakna(vlakna_), prubeh(prubeh_) {}

  // Sorts `seznam` by (x, y) and returns its elements in that order with their keys. Equal keys
  // are equal points, so any correct sort leaves the list holding the points Serad would.
  tPole Serad(tSeznam& seznam) {
    const auto n = static_cast<std::size_t>(seznam.DejPocet());
    tPole a(n);
    tPole b(n);
    std::size_t i = 0;
    for (auto it = seznam.begin(); it != seznam.end(); ++it, ++i)
      a[i] = {KlicPoradi(*it, podleX), seznam.Prvek(it)};
    auto mensi = [](const tRazeny& p, const tRazeny& q) { return p.klic < q.klic; };

    // Runs sorted each on its own, then merged in pairs, round after round; every merge is cut
    // into pieces of about the same length (where the merge path crosses the diagonals), so
    // that the last rounds keep every thread busy too.
    const std::size_t behu = std::min<std::size_t>(n, vlakna);
    std::vector<std::size_t> meze(behu + 1);
    for (std::size_t r = 0; r <= behu; ++r) meze[r] = n * r / behu;
    const std::int64_t n64 = prubeh.Bodu();
    std::int64_t kol = 0; // the merge rounds, which share half the sort's part
    for (std::size_t b = behu; b > 1; b = (b + 1) / 2) ++kol;
    Rozdel1(behu, n64 - n64 / 2,
            [&](std::size_t r) { std::sort(a.data() + meze[r], a.data() + meze[r + 1], mensi); });
    struct tKus {
      std::size_t a0, a1, b1; // the runs [a0, a1) and [a1, b1) of the source
      std::size_t od, po;     // the piece of their merge: output offsets from a0
    };
    std::vector<tKus> kusy;
    while (meze.size() > 2) {
      kusy.clear();
      std::vector<std::size_t> nove;
      const std::size_t delka = std::max<std::size_t>(n / (std::size_t{vlakna} * 4), 4096);
      for (std::size_t r = 0; r + 1 < meze.size(); r += 2) {
        nove.push_back(meze[r]);
        const std::size_t a0 = meze[r];
        const std::size_t a1 = meze[r + 1];
        const std::size_t b1 = r + 2 < meze.size() ? meze[r + 2] : a1;
        for (std::size_t od = 0; od < b1 - a0; od += delka)
          kusy.push_back({a0, a1, b1, od, std::min(b1 - a0, od + delka)});
      }
      nove.push_back(n);
      Rozdel1(kusy.size(), n64 / 2 / std::max<std::int64_t>(kol, 1), [&](std::size_t k) {
        const tKus& u = kusy[k];
        const tRazeny* pa = a.data() + u.a0;
        const tRazeny* pb = a.data() + u.a1;
        const std::size_t m = u.a1 - u.a0;
        const std::size_t l = u.b1 - u.a1;
        // How many of the first `d` merged come from the first run (ties: the first run first).
        auto zPrvniho = [&](std::size_t d) {
          std::size_t lo = d > l ? d - l : 0;
          std::size_t hi = std::min(d, m);
          while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (!(pb[d - mid - 1].klic < pa[mid].klic))
              lo = mid + 1;
            else
              hi = mid;
          }
          return lo;
        };
        const std::size_t i0 = zPrvniho(u.od);
        const std::size_t i1 = zPrvniho(u.po);
        std::merge(pa + i0, pa + i1, pb + (u.od - i0), pb + (u.po - i1), b.data() + u.a0 + u.od,
                   mensi);
      });
      a.swap(b);
      meze.swap(nove);
    }

    // The list re-linked in that order: asking for each element a few steps ahead overlaps the
    // misses of the scattered elements. Nothing here can fail: the list keeps its count.
    constexpr std::size_t napred = 16;
    seznam.Vynuluj();
    for (i = 0; i < n; ++i) {
      if (i + napred < n) __builtin_prefetch(a[i + napred].prvek, 1);
      seznam.PridejPrvek(a[i].prvek);
    }
    return a;
  }

  // One leaf per distinct x of the sorted points, in slots, as PostavListy makes them.
  std::vector<tPozice<t2Uzel>> Listy(const tPole& a) {
    const std::size_t n = a.size();
    auto x = [&](std::size_t i) { return BodKlice(a[i].klic).x; };
    auto zacina = [&](std::size_t i) { return i == 0 || x(i) != x(i - 1); };
    // Pieces of the points: first the runs starting in each are counted, then each piece makes
    // the leaves of its runs into their slots.
    const std::size_t kusu = std::min<std::size_t>(n, std::size_t{vlakna} * 8);
    auto mez = [&](std::size_t k) { return n * k / kusu; };
    std::vector<std::size_t> prvni(kusu + 1, 0);
    Rozdel1(kusu, 0, [&](std::size_t k) {
      std::size_t behu = 0;
      for (std::size_t i = mez(k); i < mez(k + 1); ++i) behu += zacina(i);
      prvni[k + 1] = behu;
    });
    for (std::size_t k = 0; k < kusu; ++k) prvni[k + 1] += prvni[k];
    std::vector<tPozice<t2Uzel>> listy(prvni[kusu]);
    Rozdel1(kusu, prubeh.Bodu(), [&](std::size_t k) {
      std::size_t slot = prvni[k];
      for (std::size_t i = mez(k); i < mez(k + 1); ++i) {
        if (!zacina(i)) continue;
        const std::int32_t xi = x(i);
        auto body = std::make_unique<tSeznam>();
        for (std::size_t j = i; j < n && x(j) == xi; ++j) body->Pridej(BodKlice(a[j].klic));
        listy[slot].klic = xi;
        listy[slot].uzel = List(xi, std::move(body));
        ++slot;
      }
    });
    return listy;
  }

  // The levels above the leaves, as the sequential build pairs them.
  std::unique_ptr<t2Uzel> Koren(std::vector<tPozice<t2Uzel>> listy) {
    auto rodic = [](std::unique_ptr<t2Uzel> a, std::int32_t klicA, std::unique_ptr<t2Uzel> b) {
      return Rodic(std::move(a), klicA, std::move(b));
    };
    auto jediny = [](std::unique_ptr<t2Uzel> list, std::int32_t klic) {
      return JedinyRodic(std::move(list), klic);
    };
    // The levels share what is left of the whole.
    const std::int64_t vaha =
        (prubeh.Celkem() - hotovo) / Urovni(static_cast<std::int64_t>(listy.size()));
    auto spust = [&](std::size_t pocet, auto& prace) { Rozdel1(pocet, vaha, prace); };
    auto prvni = DalsiUroven(listy, rodic, jediny, spust);
    listy.clear();
    return ::Koren(std::move(prvni), rodic, spust);
  }

private:
  // Calls prace(i) for every i in [0, pocet) on the build's threads; the progress reported
  // meanwhile counts the finished calls as shares of one level (a level's calls are alike).
  // `vaha`: the share of the work these calls are, in the units of the progress.
  template <class Prace> void Rozdel1(std::size_t pocet, std::int64_t vaha, Prace& prace) {
    const std::size_t davka = std::max<std::size_t>(1, pocet / (std::size_t{vlakna} * 8));
    std::atomic<std::size_t> hotovych{0};
    auto kus = [&](std::size_t od, std::size_t po) {
      for (std::size_t i = od; i < po; ++i) prace(i);
      if (prubeh.Sleduje()) hotovych.fetch_add(po - od, std::memory_order_relaxed);
    };
    auto cast = [&] {
      const auto h = static_cast<std::int64_t>(hotovych.load(std::memory_order_relaxed));
      return hotovo + vaha * h / static_cast<std::int64_t>(std::max<std::size_t>(pocet, 1));
    };
    auto hlas = [&] { return prubeh.Hlas(cast(), false); };
    if (!::Rozdel(vlakna, pocet, davka, kus, hlas)) throw t2Zruseno();
    hotovo += vaha;
    prubeh.Ohlas(hotovo, true);
  }
  template <class Prace> void Rozdel1(std::size_t pocet, std::int64_t vaha, Prace&& prace) {
    Rozdel1(pocet, vaha, prace);
  }

  unsigned vlakna;
  tPrubeh& prubeh;
  std::int64_t hotovo = 0;
};

} // namespace

t2Strom::t2Strom(tSeznam& seznam, const t2Stavba& stavba) {
  if (seznam.JePrazdny()) return;
  const unsigned vlakna = PocetVlaken(stavba.vlakna, seznam.DejPocet());
  try {
    if (vlakna > 1)
      PostavSoubezne(seznam, stavba, vlakna);
    else
      PostavPoRade(seznam, stavba);
  } catch (...) {
    // The parts made on other threads went back to their pools' lists of blocks from elsewhere.
    VratCiziBloky();
    throw;
  }
}

void t2Strom::PostavSoubezne(tSeznam& seznam, const t2Stavba& stavba, unsigned vlakna) {
  tPrubeh prubeh(stavba, seznam.DejPocet());
  prubeh.Ohlas(0, true);
  tSoubeznaStavba s(vlakna, prubeh);
  auto listy = s.Listy(s.Serad(seznam));
  koren = s.Koren(std::move(listy));
  prubeh.Ohlas(prubeh.Celkem(), true);
}

// The build as the design draws it, on the calling thread: the list's sort, the leaves from its
// runs, and the levels through the build queue.
void t2Strom::PostavPoRade(tSeznam& seznam, const t2Stavba& stavba) {
  tPrubeh prubeh(stavba, seznam.DejPocet());
  const std::int64_t n = prubeh.Bodu();
  prubeh.Ohlas(0, true);
  seznam.Serad(podleX);
  prubeh.Ohlas(n, true);
  auto listy = std::make_unique<t2Fronta>();
  PostavListy(seznam, *listy);
  std::int64_t hotovo = 2 * n;
  prubeh.Ohlas(hotovo, true);

  // Every level places each point once: the levels share what is left of the whole by the
  // points their nodes hold. The odd nodes promoted unchanged are not seen on their way up.
  const std::int64_t zbyva = prubeh.Celkem() - hotovo;
  const std::int64_t bodu = n * Urovni(listy->DejPocet());
  std::int64_t umisteno = 0;
  auto ohlas = [&](const t2Uzel& u) {
    umisteno += u.strom->DejSeznam().DejPocet();
    if (prubeh.Sleduje()) prubeh.Ohlas(hotovo + zbyva * umisteno / bodu);
  };
  auto rodic = [&](std::unique_ptr<t2Uzel> a, std::int32_t klicA, std::unique_ptr<t2Uzel> b) {
    auto u = Rodic(std::move(a), klicA, std::move(b));
    ohlas(*u);
    return u;
  };
  auto jediny = [&](std::unique_ptr<t2Uzel> list, std::int32_t klic) {
    auto u = JedinyRodic(std::move(list), klic);
    ohlas(*u);
    return u;
  };
  // The first level is always built, even over a single leaf; higher levels promote an odd node.
  auto uroven = DalsiUroven(*listy, rodic, jediny);
  listy.reset();
  koren = Koren(std::move(uroven), rodic);
  prubeh.Ohlas(prubeh.Celkem(), true);
}

t2Strom::~t2Strom() {
  koren.reset();
  // Nodes made on the build's threads went back to their pools' lists of blocks from elsewhere:
  // taken back now, the memory is free for the next tree at once.
  VratCiziBloky();
}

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
