// The one-dimensional range tree over y.
//
// A balanced, leaf-oriented search tree over the distinct y values of a point list, built bottom
// up, level by level, through the build queue. Its leaves hold no points: they point into the
// list itself, which the construction sorts by (y, x) in place, so a report is one descent to the
// first element with y >= a and a walk along the list while y <= b. Intervals are closed.
//
// Shape: each leaf covers two consecutive distinct y values (the last leaf one, when their number
// is odd): `klic` is its first value, `prvni` the first element of that value's run and `druhy`
// the first element of the second value's run, or null. An inner node's `klic` is the largest y
// of its left subtree: a search goes left when the sought value is at most `klic`. An odd node at
// the end of a level goes up to the next level unchanged, without a parent of its own.
//
// Layout: all the nodes of a tree stand in one block, the leaves first (in order) and then the
// inner nodes level by level, the root last; a child and a leaf's element are 4-byte distances
// (tPotomek, tPrvekListu), so an inner node takes 12 bytes and a leaf 20. A tree of more than 8
// leaves keeps its leaves' keys sampled right after the root (tHledaniY), half a byte a leaf.
//
// Ownership: the tree owns its nodes, which live in an arena (uArena.h): the tree's own, released
// in one step with the tree, or, for a secondary tree of the two-dimensional tree, that tree's
// arena, which holds the tree object and its list too; such a tree owns nothing and its
// destructor need not run. Nodes are never released one by one (they are trivially
// destructible). The tree refers to its list (never copies it), or, when built from a
// `std::unique_ptr`, owns it. A referred-to list must outlive the tree and must not be re-ordered
// while the tree is used: the leaves point at its elements. Reports move the list's cursor and
// change nothing else.
//
// Complexity: a build over n points with d distinct y is one sort (n log n; none for a list given
// as sorted, which is checked in one pass), one pass over the list and about d nodes made in the
// arena. Its shape is tTvarStromu(ceil(d / 2), false).
// A report of k points is one descent of about log2 d steps plus k copies; the search by the
// sampled keys reads about log16 d cache lines instead.
#pragma once

#include "uArena.h"
#include "uFronta.h"
#include "uSeznam.h"
#include "uTvar.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

// A reference to an object that the tree's arena owns: it owns nothing and is read as the
// pointer it holds (`get()`, `->`, a test against null).
template <class T> class tUkazatel {
public:
  tUkazatel() = default;
  tUkazatel& operator=(T* t) {
    p = t;
    return *this;
  }
  T* get() const { return p; }
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
  explicit operator bool() const { return p != nullptr; }
  friend bool operator==(const tUkazatel& a, std::nullptr_t) { return a.p == nullptr; }

private:
  T* p = nullptr;
};

// A child of a node, read as the node pointer it stands for (`get()`, `->`, a test against null),
// stored in 4 bytes: the child's distance from the handle itself, in steps of 4 bytes (0: null).
// With `znacek` 1 the lowest bit is a mark of the node's own (a flag its class sets: the leaf,
// the sampled keys), kept by every assignment, and the distance has the 31 bits above it.
// A tree makes all its nodes in one block (tStrom::Postav, the two-dimensional tree's levels), so
// a child is never further than its block is long; a block too long for the distance (over 8 GiB
// of nodes, 4 GiB with a mark) is refused before any node is made in it. Not copyable: the
// distance holds only where the handle stands.
template <class Uzel, int znacek = 0> class tPotomek {
  static_assert(znacek == 0 || znacek == 1);

public:
  static constexpr std::int64_t krokPosunu = 4;
  // The longest block of nodes whose links fit.
  static constexpr std::uint64_t nejdelsiBlok = std::uint64_t{krokPosunu} << (31 - znacek);

  tPotomek() = default;
  tPotomek(const tPotomek&) = delete;
  tPotomek& operator=(const tPotomek&) = delete;
  tPotomek& operator=(Uzel* uzel) {
    const std::int32_t znacka = posun & maska;
    if (uzel == nullptr) {
      posun = znacka;
      return *this;
    }
    const std::ptrdiff_t d = reinterpret_cast<const char*>(uzel) - reinterpret_cast<const char*>(this);
    SEZNAM_OVER(d % krokPosunu == 0 && d / krokPosunu >= (INT32_MIN >> znacek) &&
                d / krokPosunu <= (INT32_MAX >> znacek));
    posun = static_cast<std::int32_t>(static_cast<std::uint32_t>(d / krokPosunu) << znacek) | znacka;
    return *this;
  }
  Uzel* get() const {
    const std::int32_t kroku = posun >> znacek;
    auto* p = reinterpret_cast<Uzel*>(const_cast<char*>(reinterpret_cast<const char*>(this)) +
                                      std::ptrdiff_t{kroku} * krokPosunu);
    return kroku != 0 ? p : nullptr;
  }
  Uzel* operator->() const { return get(); }
  Uzel& operator*() const { return *get(); }
  explicit operator bool() const { return (posun >> znacek) != 0; }
  friend bool operator==(const tPotomek& a, std::nullptr_t) { return (a.posun >> znacek) == 0; }

  bool Znacka() const
    requires(znacek == 1)
  {
    return (posun & 1) != 0;
  }
  void NastavZnacku(bool z)
    requires(znacek == 1)
  {
    posun = (posun & ~1) | (z ? 1 : 0);
  }

private:
  static constexpr std::int32_t maska = znacek == 1 ? 1 : 0;
  std::int32_t posun = 0;
};

// An element a leaf refers to, read as the element pointer it stands for (`tPrvek*`, `->`, a test
// against null), stored in 4 bytes: the element's distance from the handle in steps of 4 bytes,
// or, for an element too far for that, the distance of a slot beside the tree's nodes that holds
// its pointer (the lowest bit tells which; 0: null). A secondary tree's list is made in the same
// arena just before its nodes, so its elements are near; the one-dimensional tree over a list of
// the caller's keeps a slot for each (tStrom::Postav). Not copyable: the distance holds only
// where the handle stands.
class tPrvekListu {
public:
  tPrvekListu() = default;
  tPrvekListu(const tPrvekListu&) = delete;
  tPrvekListu& operator=(const tPrvekListu&) = delete;

  // Refers to `prvek` (or to none), through `slot` when one is given.
  void Nastav(tPrvek* prvek, tPrvek** slot) {
    if (prvek == nullptr) {
      v = 0;
    } else if (slot == nullptr) {
      v = Vzdalenost(prvek) * 2;
    } else {
      *slot = prvek;
      v = Vzdalenost(slot) * 2 + 1;
    }
  }
  // Whether every address in [od, po] is within a handle's reach of every address in [a, b].
  static bool VDosahu(const void* od, const void* po, const void* a, const void* b) {
    const auto l = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const std::uintptr_t nizko = std::min(l(od), l(a));
    const std::uintptr_t vysoko = std::max(l(po), l(b));
    return vysoko - nizko < dosah;
  }

  tPrvek* get() const {
    const char* cil = reinterpret_cast<const char*>(this) + std::ptrdiff_t{v / 2} * 4;
    if (v % 2 != 0) return *reinterpret_cast<tPrvek* const*>(cil);
    return v != 0 ? reinterpret_cast<tPrvek*>(const_cast<char*>(cil)) : nullptr;
  }
  operator tPrvek*() const { return get(); } // NOLINT: read as the pointer it stands for
  tPrvek* operator->() const { return get(); }

private:
  static constexpr std::uintptr_t dosah = std::uintptr_t{1} << 32;
  std::int32_t Vzdalenost(const void* cil) const {
    const std::ptrdiff_t d = reinterpret_cast<const char*>(cil) - reinterpret_cast<const char*>(this);
    SEZNAM_OVER(d % 4 == 0 && d / 4 >= -(std::ptrdiff_t{1} << 30) && d / 4 < (std::ptrdiff_t{1} << 30));
    return static_cast<std::int32_t>(d / 4);
  }

  std::int32_t v = 0;
};

// How many of the `pocet` ascending keys from `k` are below a: a binary search without branches.
inline std::int64_t PocetPod(const std::int32_t* k, std::int64_t pocet, std::int32_t a) {
  if (pocet <= 0) return 0;
  const std::int32_t* p = k;
  for (std::int64_t zbyva = pocet; zbyva > 1;) {
    const std::int64_t pul = zbyva / 2;
    p = p[pul] < a ? p + pul : p;
    zbyva -= pul;
  }
  return (p - k) + (*p < a ? 1 : 0);
}

// The nodes live in an arena and are never destroyed one by one: no virtual destructor, nothing
// to release. 12 bytes an inner node, 20 a leaf: the two flags (a leaf, a root with the sampled
// keys after it) are the marks of the child handles, which a leaf, with no children, has too.
struct tUzel {
  // Links to children, each with a mark of the node's own.
  using tOdkaz = tPotomek<tUzel, 1>;

  tUzel() = default;
  tUzel(const tUzel&) = delete;
  tUzel& operator=(const tUzel&) = delete;

  // Leaves are told apart by their class; the class sets the mark of `levy`, so the test on a
  // descent is one load, of the word the step reads anyway.
  bool JeList() const noexcept { return levy.Znacka(); }
  // Whether the tree's sampled keys follow this node, its root (tStrom::tHledaniY).
  bool MaVzorky() const noexcept { return pravy.Znacka(); }

  tOdkaz levy;  // null in a leaf
  tOdkaz pravy; // null in a leaf
  std::int32_t klic = 0;

protected:
  explicit tUzel(bool jeList) { levy.NastavZnacku(jeList); }
};

struct tList : tUzel {
  tList() : tUzel(true) {}
  tPrvekListu prvni; // first element of the run of y == klic
  tPrvekListu druhy; // first element of the run of the second y value, or null
};
static_assert(std::is_trivially_destructible_v<tUzel> && std::is_trivially_destructible_v<tList>);
static_assert(sizeof(tUzel) == 12 && sizeof(tList) == 20);

using tFronta = tFrontaObecna<tUzel>;

class tStrom {
public:
  // Builds over `seznam`, which it sorts by (y, x) and refers to from then on.
  explicit tStrom(tSeznam& seznam);
  // Builds over a list that the tree owns from then on.
  explicit tStrom(std::unique_ptr<tSeznam> seznam);
  // The same, for a list already in (y, x) order (one merged from sorted lists, say): the same
  // tree, without sorting again. Throws std::invalid_argument, releasing everything, when the
  // list turns out not to be in that order.
  struct tSerazeny {};
  tStrom(std::unique_ptr<tSeznam> seznam, tSerazeny);
  // A secondary tree: over `seznam`, a list in `arena` already in (y, x) order, its nodes made in
  // `arena` and its build queue in `prace`, given back before this returns. The tree owns
  // nothing: made in `arena` itself, it is never destroyed. Throws as the constructor above.
  tStrom(tSeznam& seznam, tArena& arena, tArena& prace, tSerazeny);
  ~tStrom();
  tStrom(const tStrom&) = delete;
  tStrom& operator=(const tStrom&) = delete;

  // The first element with y >= a when there is one; otherwise null or an element with y < a.
  const tPrvek* Najdi(std::int32_t a) const;
  // Copies of all points with a <= y <= b, in (y, x) order, each as often as it occurs.
  std::unique_ptr<tSeznam> Interval(std::int32_t a, std::int32_t b);
  // The same copies, appended to `cil` (which must be another list), so that a caller gathering
  // many reports makes no list of its own for each.
  void PridejInterval(std::int32_t a, std::int32_t b, tSeznam& cil);
  // What PridejInterval(a, b, cil) appends for each of the `pocet` trees in turn, in that order.
  // The descents of all trees advance together, one level a round, so that their reads of nodes
  // far apart in memory overlap instead of waiting one after another.
  static void PridejIntervaly(tStrom* const* stromy, std::size_t pocet, std::int32_t a,
                              std::int32_t b, tSeznam& cil);
  // Najdi a step at a time, for a caller that advances many descents together (the
  // two-dimensional query): from the root, Krok while the node is inner; then VListu at the leaf
  // gives what Najdi would.
  static const tUzel* Krok(const tUzel* n, std::int32_t a) {
    return n->klic < a ? n->pravy.get() : n->levy.get();
  }
  static tPrvek* VListu(const tUzel* list, std::int32_t a) {
    const auto* l = static_cast<const tList*>(list);
    return l->klic >= a ? l->prvni : l->druhy;
  }

  // A tree of more than `listuBezVzorku` leaves keeps, after its root, its leaves' keys sampled:
  // every `krokListu`-th leaf's key, then every `krokVzorku`-th of those, and so on until an
  // array fits a cache line. The same search as Najdi then reads one line of each array and the
  // few leaves it is left with, instead of a node a level: about log16 of the leaves' lines
  // instead of log2 of them, for trees of thousands of points. Half a byte a leaf.
  static constexpr std::int64_t listuBezVzorku = 8;
  static constexpr std::int64_t krokListu = 8;
  static constexpr std::int64_t krokVzorku = 16;
  // The bytes from the root `koren` of a tree on to the end of its sampled keys: the root alone
  // in a tree without them.
  static std::uint64_t BajtuOdKorene(const tUzel* koren);
  // The bytes of the samples of a tree of `listu` leaves (0 without them): a header of two
  // 4-byte words (the leaves, and the distance back to the first of them) and the arrays.
  static std::uint64_t BajtuVzorku(std::int64_t listu);

  // Najdi a round at a time, for a caller that runs many searches side by side (the
  // two-dimensional query): Zacni with the root, which the caller has asked memory for; Krok
  // while it returns true, each round reading only what the round before asked memory for;
  // then Nalezeny gives what Najdi gives.
  class tHledaniY {
  public:
    void Zacni(const tUzel* koren) {
      uzel = koren;
      stav = koren != nullptr ? tStav::koren : tStav::nic;
    }
    bool Krok(std::int32_t a);
    tPrvek* Nalezeny(std::int32_t a) const;

  private:
    enum class tStav : std::uint8_t { koren, sestup, vzorky, listy, prvky, nic };
    void PrefetchListu(std::int64_t od, std::int64_t po) const;
    tStav stav = tStav::nic;
    const tUzel* uzel = nullptr;       // sestup: the node reached
    const std::int32_t* z = nullptr;   // the samples' header
    const char* listy = nullptr;       // the first leaf
    std::int64_t listu = 0;
    std::int32_t pole = 0;             // vzorky: the array searched next
    std::int64_t r = 0;                // keys below a in the array searched last
    tPrvek* druhyPred = nullptr;       // prvky: the last leaf below a, its second run
    tPrvek* prvniZa = nullptr;         //        and the next leaf's first
  };
  // What building a tree over `seznam` takes beyond the list itself: the sort, the arena of the
  // nodes over its distinct y (counted exactly) and the build's queue. Counting needs scratch
  // memory of at most `PomocnaPametOdhadu` bytes when the list is not in y order.
  static tOdhadPameti Odhad(const tSeznam& seznam);
  // The shape of a tree over `ruznychY` distinct y.
  static tTvarStromu Tvar(std::int64_t ruznychY) { return tTvarStromu((ruznychY + 1) / 2, false); }
  // The nodes of a tree over `ruznychY` distinct y: one block in an arena whose requests up to
  // `velkyOd` bytes go into its chunks (tArena).
  // With `sloty`, the leaves' slots too (a tree over a list outside its arena).
  static tOdhadPameti OdhadUzlu(std::int64_t ruznychY, std::size_t velkyOd = tArena::nejvetsiVKusu,
                                bool sloty = false);
  // The bytes of that block: the leaves, then the inner nodes level by level, the samples, and
  // with `sloty` the leaves' slots for elements out of a handle's reach (tPrvekListu), two a
  // leaf, from the next 8-byte boundary.
  static std::uint64_t BajtuUzlu(const tTvarStromu& tvar, bool sloty = false) {
    return PredSloty(tvar) + (sloty ? static_cast<std::uint64_t>(tvar.Listu()) * 2 * sizeof(tPrvek*) : 0);
  }
  // The most pairs of a secondary tree's build queue kept on the stack (16 KiB).
  static constexpr std::size_t frontaNaZasobniku = 1024;
  // The bytes of the build queue of a tree over `ruznychY` distinct y.
  static std::uint64_t BajtuFronty(std::int64_t ruznychY) {
    return tFronta::Bajtu(static_cast<std::size_t>(Tvar(ruznychY).Listu()));
  }
  // The number of distinct y in `seznam`: one pass when the list is in y order; otherwise a
  // bitmap over the span of y where it is small enough, else a sorted copy of the y values.
  static std::int64_t RuznychY(const tSeznam& seznam);
  // The same where it needs no sort (the one pass, or the bitmap); empty where it would sort,
  // for a caller that sorts the y values in its own way (one that reports while it sorts).
  static std::optional<std::int64_t> RuznychYBezRazeni(const tSeznam& seznam);
  // The scratch bytes that RuznychY takes at most over `pocet` points.
  static std::uint64_t PomocnaPametOdhadu(std::int64_t pocet);

  tSeznam& DejSeznam() { return Seznam(); }
  const tSeznam& DejSeznam() const { return Seznam(); }
  // Null for a tree over an empty list.
  const tUzel* DejKoren() const { return koren; }

private:
  // The one build routine of all constructors; `seradit` false: check the order instead. With
  // `blizko`, the list is in `arena` too, its elements most likely within the leaves' reach.
  void Postav(bool seradit, tArena& arena, tArena* prace, bool blizko);
  // Where the sampled keys of the tree of root `koren` start (their header), right after it.
  static const std::int32_t* Vzorky(const tUzel* koren);
  // The samples of the leaves at `listy` into `vzorky`, right after the root.
  void Vzorkuj(const char* listy, char* vzorky, std::int64_t listu);
  // Najdi for the report, which moves the list's cursor onto the element it finds.
  tPrvek* NajdiPrvek(std::int32_t a) const;
  // The report's walk from `e`, the element Najdi found: copies of the points up to y <= b.
  void Projdi(tPrvek* e, std::int32_t a, std::int32_t b, tSeznam& cil);

  // Where the slots start in the block of nodes (BajtuUzlu).
  static std::uint64_t PredSloty(const tTvarStromu& tvar) {
    const std::uint64_t uzly = static_cast<std::uint64_t>(tvar.Listu()) * sizeof(tList) +
                               static_cast<std::uint64_t>(tvar.Vnitrnich()) * sizeof(tUzel) +
                               BajtuVzorku(tvar.Listu());
    return (uzly + alignof(tPrvek*) - 1) / alignof(tPrvek*) * alignof(tPrvek*);
  }

  // What a tree that is not a secondary one owns: its nodes' arena, and the list when it was given
  // one; its list either way.
  struct tVlastni {
    tArena arena;
    std::unique_ptr<tSeznam> vlastniSeznam;
    tSeznam* seznam;
  };
  // The list, or (the lowest bit set) what the tree owns, which names the list: one word, so that
  // a secondary tree, owning nothing, is 16 bytes.
  std::uintptr_t seznamNeboVlastni;
  tSeznam& Seznam() const {
    return (seznamNeboVlastni & 1) != 0 ? *Vlastni()->seznam : *reinterpret_cast<tSeznam*>(seznamNeboVlastni);
  }
  tVlastni* Vlastni() const { return reinterpret_cast<tVlastni*>(seznamNeboVlastni & ~std::uintptr_t{1}); }
  // Builds as Postav does, owning `vlastni` from then on (released when the build throws).
  void PostavVlastni(std::unique_ptr<tVlastni> vlastni, bool seradit);
  tUzel* koren = nullptr;
};
static_assert(sizeof(tStrom) == 16);
