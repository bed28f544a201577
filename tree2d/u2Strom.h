// The two-dimensional range tree.
//
// The primary tree is a balanced, leaf-oriented search tree over the distinct x values; every
// node, leaf or inner, carries a one-dimensional tree over y of all points below it. A query for
// the closed rectangle x1 <= x <= x2, y1 <= y <= y2 descends in x to the split node and walks down
// both sides, asking the secondary trees of the subtrees wholly inside the x-range for their
// y-interval.
//
// Shape: one leaf per distinct x, left to right, `klic` its x. The first level above the leaves is
// always built: pairs of leaves under a node, and the last leaf of an odd count (or the only one)
// under a single-child node (`pravy` null). Higher levels pair nodes and promote an odd last node
// unchanged. An inner node's `klic` is the largest x of its left subtree, so every point below
// `levy` has x <= klic and every point below `pravy` has x > klic. The root is always an inner
// node, or null for a tree over an empty list.
//
// Ownership: the tree owns everything it is made of, in one arena (uArena.h): every node, each
// node's secondary tree with its nodes, and that tree's list of copies of the points below the
// node, elements and all. Each build thread fills an arena of its own, handed to the tree when the
// build ends; the destructor lets them all go at once (the chunks go back to the system), and
// nothing is released one by one. The lists in the tree know they own no element (tSeznam in an
// arena). The tree keeps no reference to the list it was built from: that list is only sorted
// (by (x, y)) and read. A query's result is a list of its own, outside the arena.
//
// Shape: tTvarStromu(distinct x, true) (t2Strom::Tvar), which the build, the estimates and the
// tests all read.
//
// Complexity: over n points with d distinct x the tree is about log2 d + 2 levels high and holds
// one copy of every point a level, about n (log2 d + 2) elements. The build sorts the input once
// (n log n) and makes each node's list by merging its children's sorted lists, linear in the
// points below it: n log d in all. A query takes one descent and two walks of at most the
// height, one secondary descent (log n) for each subtree it asks, and one copy of each of the k
// points it reports: about log² n + k.
//
// Queries: both forms of Hledej are one walk that differs only in where the points go. The list
// form moves the cursor of each secondary list it reports from onto the last point it took, as a
// walk along that list would; the vector form is const and moves nothing. The walk reaches its
// nodes by index (t2Urovne): the leaves of both bounds are found in an array of the leaves' x,
// and the split node, the walk nodes and the subtrees it asks follow from them without a read of
// a node, so every subtree is known, and asked for from memory, at once. Their secondary searches
// (tStrom::tHledaniY: a line of each array of a tree's sampled keys and a few leaves, or a node a
// level in a tree of up to 8 leaves) then step together, each round's reads under way together:
// a query waits for about the search of its bounds plus the rounds of the largest secondary
// search it makes.
#pragma once

#include "uArena.h"
#include "uFronta.h"
#include "uHlaseni.h"
#include "uSeznam.h"
#include "uStrom.h"
#include "uTvar.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

// Made in the tree's arena and never destroyed one by one (no virtual destructor, nothing to
// release): the arena owns the node, its secondary tree and that tree's list. 32 bytes, leaf or
// inner: the children are links inside the block of every level (tPotomek).
struct alignas(8) t2Uzel {
  t2Uzel() = default;
  t2Uzel(const t2Uzel&) = delete;
  t2Uzel& operator=(const t2Uzel&) = delete;

  bool JeList() const noexcept { return list; }

  tPotomek<t2Uzel> levy;  // never null in an inner node
  tPotomek<t2Uzel> pravy; // null only in a single-child node
  std::int32_t klic = 0;

private:
  bool list = false; // beside klic, in the room the 8-byte fields below leave

public:
  // What a query asks memory for at once when it reaches this node, in 64-byte lines around
  // korenY (kept in the same room): `radkuZa` from the root on (the root and the sampled keys
  // after it), and for a small tree `radkuPred` before it (its list, elements, tree object and
  // other nodes, made just before the root in one stretch of the arena). So the search in a
  // small tree, and the sampled keys of a larger one, wait for one trip to memory, not one a
  // step. A hint only: the lines hold nothing the query reads in any other way.
  std::uint8_t radkuPred = 0;
  std::uint8_t radkuZa = 1;

  tUkazatel<tStrom> strom; // over y, of every point below this node; in the arena too
  // strom's root, kept in the node: a query starts the secondary descent of a subtree it passes
  // without first waiting for the tree object to come from memory.
  const tUzel* korenY = nullptr;

  // The lines above for the tree over `seznam`, whose root is korenY: read once it is built.
  void NastavRadky(const tSeznam& seznam);
  // Asks memory for those lines.
  void PrefetchStromu() const {
    const char* koren = reinterpret_cast<const char*>(korenY);
    for (const char* p = koren - std::ptrdiff_t{radkuPred} * 64; p < koren + std::ptrdiff_t{radkuZa} * 64; p += 64)
      __builtin_prefetch(p);
  }

protected:
  explicit t2Uzel(bool jeList) : list(jeList) {}
};

struct t2List : t2Uzel {
  t2List() : t2Uzel(true) {}
};
static_assert(std::is_trivially_destructible_v<t2Uzel>);
// A level's leaves and inner nodes stand in arrays of one stride (t2Urovne).
static_assert(sizeof(t2List) == sizeof(t2Uzel) && sizeof(t2Uzel) == 32);

using t2Fronta = tFrontaObecna<t2Uzel>;

// What a query visits, told while it runs. A query without an observer pays nothing for it.
// The calls come in this order: every Sestup, then every LevaCesta, then every PravaCesta, then
// every Prispevek.
class t2Pozorovatel {
public:
  virtual ~t2Pozorovatel() = default;
  // Each node on the path from the root down to the split node, the split node last.
  virtual void Sestup(const t2Uzel& /*uzel*/) {}
  // Each node of the walk towards x1 (from the split node's left child down, its end leaf
  // last), then each node of the walk towards x2 likewise.
  virtual void LevaCesta(const t2Uzel& /*uzel*/) {}
  virtual void PravaCesta(const t2Uzel& /*uzel*/) {}
  // A node whose secondary tree was asked (a subtree wholly inside the x-range, or an end
  // leaf inside it), in the order its points stand in the answer: the smallest and the
  // largest x below it, and how many points it gave for the query's y-interval (0 allowed).
  virtual void Prispevek(const t2Uzel& /*uzel*/, std::int32_t /*odX*/, std::int32_t /*doX*/,
                         std::int64_t /*pocet*/) {}
};

// How a build runs. The defaults: every core (or ROZSAH_VLAKNA), nobody told.
struct t2Stavba {
  // 0: ROZSAH_VLAKNA when set, otherwise as many as the machine has, but one for every 50 000
  // points at most (see PocetVlaken, uPrace.h).
  unsigned vlakna = 0;
  // Told on the thread that started the build how far it has got, in points placed, every
  // `Krok()` of them as the pieces of the work end, and at the start and end of every step. A
  // stop throws tZruseno out of the build, nothing leaked; none (null): no reports.
  tHlaseni* prubeh = nullptr;
};

// Where the nodes of a tree stand: each level's nodes side by side, in the order of the level, as
// tTvarStromu's level layout has them (a carried node stands on the level below, where it was
// made), and the leaves' x in a compact array of their own, ascending. A query finds the
// leaves of its bounds in that array and reaches every node of its walk by its index: the walk
// decides by the same keys (the leaf's index against a node's range is the key's comparison)
// without waiting for each node to come from memory before it knows the next.
struct t2Urovne {
  tTvarStromu tvar{0, true};
  char* zacatek[tTvarStromu::nejviceUrovni + 1] = {}; // level j's first node
  // vzorky[0]: the leaves' keys, tvar.Listu() of them; vzorky[p]: every krok-th key of
  // vzorky[p - 1], so that a search reads one cache line of each array but the last, which is
  // small enough to stay in the cache (a 64th of a byte a leaf).
  static constexpr int pater = 3;
  static constexpr std::int64_t krok = 16;
  std::int32_t* vzorky[pater] = {};
  std::int64_t vzorku[pater] = {};
  std::int64_t Vzorku(int p) const { return vzorku[p]; }
  static std::int64_t Vzorku(const tTvarStromu& tvar, int p) {
    std::int64_t n = tvar.Listu();
    for (int q = 0; q < p; ++q) n = (n + krok - 1) / krok;
    return n;
  }

  // The node made at index i of level j (not a carried one).
  t2Uzel* Uzel(int j, std::int64_t i) const;
  // The bytes of a tree's levels and keys, one block: every node made (tTvarStromu's level
  // layout), then the arrays of keys, finest first.
  static std::uint64_t Bajtu(const tTvarStromu& tvar);
  // Places the levels and the arrays of keys of a tree of shape `tvar` in `blok`, of Bajtu bytes.
  void Rozvrhni(const tTvarStromu& tvar, char* blok);
  // The coarser arrays of keys, once vzorky[0] holds the leaves' keys.
  void Vzorkuj();

private:
  // Where in the block the p-th array of keys starts (p = pater: the block's end).
  static std::uint64_t Posun(const tTvarStromu& tvar, int p);
};

// A tree refused before its build for want of memory: a std::bad_alloc (whoever reports "Out of
// memory" still does), with about how many points like these a tree would hold in the memory
// there is (t2Strom::VejdeBodu).
struct t2MaloPameti : std::bad_alloc {
  explicit t2MaloPameti(std::int64_t vejde) : vejdeBodu(vejde) {}
  std::int64_t vejdeBodu;
};

class t2Strom {
public:
  // Builds over `seznam`, which ends sorted by (x, y); the tree keeps no reference to it.
  explicit t2Strom(tSeznam& seznam);
  // The same, run as `stavba` says. A stopped build leaves `seznam` sorted, holding its points.
  // However many threads it runs on, the build makes the same tree, node for node.
  t2Strom(tSeznam& seznam, const t2Stavba& stavba);
  ~t2Strom();
  t2Strom(const t2Strom&) = delete;
  t2Strom& operator=(const t2Strom&) = delete;

  // Copies of every stored point with x1 <= x <= x2 and y1 <= y <= y2; the caller owns the list.
  // Order: the contributions in the order the walks find them, each in (y, x) order.
  std::unique_ptr<tSeznam> Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1,
                                  std::int32_t y2);
  // The same points in the same order, appended to `kam`; no list is made and nothing in the
  // tree changes. If `kam` cannot grow, std::bad_alloc leaves the points appended so far.
  void Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2,
              std::vector<tBod>& kam) const;
  // The same points as Hledej(x1, x2, y1, y2, kam), telling `pozorovatel` what the walk visits.
  void Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2,
              std::vector<tBod>& kam, t2Pozorovatel& pozorovatel) const;
  // The split node of the x-range: where the paths to x1 and x2 part, or the leaf where the path
  // ends. Null for a tree over an empty list.
  const t2Uzel* NajdiRozdeleni(std::int32_t x1, std::int32_t x2) const;
  const t2Uzel* DejKoren() const { return koren; }
  // The points the tree holds (the root's list holds them all).
  std::int64_t DejPocet() const;

  // The shape of a tree over `ruznychX` distinct x.
  static tTvarStromu Tvar(std::int64_t ruznychX) { return tTvarStromu(ruznychX, true); }

  // What building a tree over `seznam` takes: the sort of the list, the arena of every node with
  // its list and secondary tree, the build's queue and level arrays, and on several threads each
  // thread's stack, work memory and last chunk. Arithmetic over the shape and, for each leaf, its
  // points, distinct y and span of y, which come from one walk over the points in (x, y) order:
  // the list itself when it is in that order, otherwise a sorted copy of the points' keys. The
  // scratch memory this takes is at most `PomocnaPametOdhadu` bytes. `vlakna` as
  // t2Stavba::vlakna. `hlaseni`, if given, is told how far the copy and sort of the keys has got
  // (a second or more at tens of millions of points): every `Krok()` keys copied, and as the
  // passes over parts of them and the parts sorted at once (16 steps of keys at most) add up. A
  // stop throws tZruseno, the list untouched, the copy released.
  // What the tree holds, as the estimate counts it: exact for nodes and list elements, an upper
  // bound for the secondary trees' nodes.
  struct tObsah {
    std::int64_t uzlu = 0;  // nodes of the tree, leaves included
    std::int64_t prvku = 0; // elements of all the secondary lists
    std::int64_t uzluY = 0; // nodes of all the secondary trees, at most
  };
  static tOdhadPameti Odhad(const tSeznam& seznam, unsigned vlakna = 0, tObsah* obsah = nullptr,
                            tHlaseni* hlaseni = nullptr);
  static std::uint64_t PomocnaPametOdhadu(std::int64_t pocet);
  // About how many of the `bodu` points whose tree `odhad` estimates a tree would hold in
  // `rozpocet` bytes (at most `bodu`): the estimate's bytes a point scaled by the levels, fewer
  // points making a lower tree, beside the threads' stacks. The points' own memory aside.
  static std::int64_t VejdeBodu(std::int64_t bodu, const tOdhadPameti& odhad,
                                std::uint64_t rozpocet);
  // What a Hledej takes at most: its result, a list of every point of the tree.
  tOdhadPameti OdhadHledani() const;

private:
  tArena arena;        // everything the tree is made of, beside its nodes
  tArena arenaUzlu{0}; // the nodes of every level and the leaves' keys, one mapping (t2Urovne)
  t2Urovne urovne;
  t2Uzel* koren = nullptr;
};

inline t2Uzel* t2Urovne::Uzel(int j, std::int64_t i) const {
  // The leaves are t2List, of the same size (static_assert above).
  char* p = zacatek[j] + static_cast<std::size_t>(i) * sizeof(t2Uzel);
  return j == 0 ? static_cast<t2Uzel*>(reinterpret_cast<t2List*>(p)) : reinterpret_cast<t2Uzel*>(p);
}
