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
// A report of k points is one descent of about log2 d steps plus k copies.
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
// A tree makes all its nodes in one block (tStrom::Postav, the two-dimensional tree's levels), so
// a child is never further than its block is long; a block too long for the distance (over 8 GiB
// of nodes) is refused before any node is made in it. Not copyable: the distance holds only where
// the handle stands.
template <class Uzel> class tPotomek {
public:
  static constexpr std::int64_t krokPosunu = 4;
  // The longest block of nodes whose links fit.
  static constexpr std::uint64_t nejdelsiBlok = std::uint64_t{krokPosunu} << 31;

  tPotomek() = default;
  tPotomek(const tPotomek&) = delete;
  tPotomek& operator=(const tPotomek&) = delete;
  tPotomek& operator=(Uzel* uzel) {
    if (uzel == nullptr) {
      posun = 0;
      return *this;
    }
    const std::ptrdiff_t d = reinterpret_cast<const char*>(uzel) - reinterpret_cast<const char*>(this);
    SEZNAM_OVER(d % krokPosunu == 0 && d / krokPosunu >= INT32_MIN && d / krokPosunu <= INT32_MAX);
    posun = static_cast<std::int32_t>(d / krokPosunu);
    return *this;
  }
  Uzel* get() const {
    auto* p = reinterpret_cast<Uzel*>(const_cast<char*>(reinterpret_cast<const char*>(this)) +
                                      std::ptrdiff_t{posun} * krokPosunu);
    return posun != 0 ? p : nullptr;
  }
  Uzel* operator->() const { return get(); }
  Uzel& operator*() const { return *get(); }
  explicit operator bool() const { return posun != 0; }
  friend bool operator==(const tPotomek& a, std::nullptr_t) { return a.posun == 0; }

private:
  std::int32_t posun = 0;
};

// The nodes live in an arena and are never destroyed one by one: no virtual destructor, nothing
// to release (a node is told apart from a leaf by its flag). 16 bytes an inner node, 32 a leaf.
struct alignas(8) tUzel {
  tUzel() = default;
  tUzel(const tUzel&) = delete;
  tUzel& operator=(const tUzel&) = delete;

  // Leaves are told apart by their class; the class records it here, so the test on a descent
  // is one load.
  bool JeList() const noexcept { return list; }

  tPotomek<tUzel> levy;
  tPotomek<tUzel> pravy;
  std::int32_t klic = 0;

protected:
  explicit tUzel(bool jeList) : list(jeList) {}

private:
  bool list = false;
};

struct tList : tUzel {
  tList() : tUzel(true) {}
  tPrvek* prvni = nullptr; // first element of the run of y == klic
  tPrvek* druhy = nullptr; // first element of the run of the second y value, or null
};
static_assert(std::is_trivially_destructible_v<tUzel> && std::is_trivially_destructible_v<tList>);
static_assert(sizeof(tUzel) == 16 && sizeof(tList) == 32);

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
  // What building a tree over `seznam` takes beyond the list itself: the sort, the arena of the
  // nodes over its distinct y (counted exactly) and the build's queue. Counting needs scratch
  // memory of at most `PomocnaPametOdhadu` bytes when the list is not in y order.
  static tOdhadPameti Odhad(const tSeznam& seznam);
  // The shape of a tree over `ruznychY` distinct y.
  static tTvarStromu Tvar(std::int64_t ruznychY) { return tTvarStromu((ruznychY + 1) / 2, false); }
  // The nodes of a tree over `ruznychY` distinct y: one block in an arena whose requests up to
  // `velkyOd` bytes go into its chunks (tArena).
  static tOdhadPameti OdhadUzlu(std::int64_t ruznychY, std::size_t velkyOd = tArena::nejvetsiVKusu);
  // The bytes of that block: the leaves, then the inner nodes level by level.
  static std::uint64_t BajtuUzlu(const tTvarStromu& tvar) {
    return static_cast<std::uint64_t>(tvar.Listu()) * sizeof(tList) +
           static_cast<std::uint64_t>(tvar.Vnitrnich()) * sizeof(tUzel);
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

  tSeznam& DejSeznam() { return *seznam; }
  const tSeznam& DejSeznam() const { return *seznam; }
  // Null for a tree over an empty list.
  const tUzel* DejKoren() const { return koren; }

private:
  // The one build routine of all constructors; `seradit` false: check the order instead.
  void Postav(bool seradit, tArena& arena, tArena* prace);
  // Najdi for the report, which moves the list's cursor onto the element it finds.
  tPrvek* NajdiPrvek(std::int32_t a) const;
  // The report's walk from `e`, the element Najdi found: copies of the points up to y <= b.
  void Projdi(tPrvek* e, std::int32_t a, std::int32_t b, tSeznam& cil);

  std::unique_ptr<tSeznam> vlastni;     // set only when the tree owns its list
  std::unique_ptr<tArena> vlastniArena; // set only when the tree owns its nodes' arena
  tSeznam* seznam;
  tUzel* koren = nullptr;
};
