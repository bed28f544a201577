// How the tree works, step by step, without Qt: the steps of one query as the tree's observer
// tells them, and the build's levels as they stand in the built tree. The second window steps
// through them and the command line writes them (--explain).
//
// Both read the tree only through its observer (t2Pozorovatel) and its public nodes (`levy`,
// `pravy`, `klic`, `strom`), never its storage. The steps refer to nodes of one tree: they are
// valid only while that tree lives.
//
// A query's steps stand in the order the observer tells them: the descent from the root to the
// split node, the walk towards x1, the walk towards x2, then every node whose secondary tree was
// asked, in the order its points stand in the answer. Each of those last steps gives its points
// to the answer: after step k the answer holds the points of the contributions up to k.
#pragma once

#include "u2Strom.h"
#include "uObdelnik.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class tDruhKroku {
  cesta,     // a node on the way from the root to the split node
  rozdeleni, // the split node (exactly one in a query over a non-empty tree)
  vlevo,     // a node of the walk towards x1
  vpravo,    // a node of the walk towards x2
  podstrom,  // a subtree wholly inside the x-range whose secondary tree was asked
  list,      // an end leaf of a walk (or the split leaf) inside the x-range, asked
};
// "cesta", "rozdeleni", "vlevo", "vpravo", "podstrom", "list": the names --explain writes.
const char* JmenoDruhu(tDruhKroku druh);

struct tKrok {
  tDruhKroku druh = tDruhKroku::cesta;
  const t2Uzel* uzel = nullptr;
  std::string cesta;             // from the root: "L", "R" a step, e.g. "LRR"; the root ""
  std::int32_t odX = 0, doX = 0; // the smallest and the largest x below the node
  std::int64_t pocet = 0;        // points it gave (a contribution), otherwise 0
  std::int64_t od = 0;           // the index in the answer of its first point (a contribution)
  std::int64_t nalezeno = 0;     // points in the answer once this step is done
  int hloubkaY = 0;              // nodes of the secondary descent towards y1 (a contribution)

  bool JePrispevek() const { return druh == tDruhKroku::podstrom || druh == tDruhKroku::list; }
};

// Collects what a query visits, in the order the tree tells it.
class tZapisKroku final : public t2Pozorovatel {
public:
  struct tPrispevek {
    const t2Uzel* uzel;
    std::int32_t odX, doX;
    std::int64_t pocet;
  };
  void Sestup(const t2Uzel& uzel) override { sestup.push_back(&uzel); }
  void LevaCesta(const t2Uzel& uzel) override { leva.push_back(&uzel); }
  void PravaCesta(const t2Uzel& uzel) override { prava.push_back(&uzel); }
  void Prispevek(const t2Uzel& uzel, std::int32_t odX, std::int32_t doX,
                 std::int64_t pocet) override {
    prispevky.push_back({&uzel, odX, doX, pocet});
  }

  std::vector<const t2Uzel*> sestup, leva, prava;
  std::vector<tPrispevek> prispevky;
};

// The steps of what `zapis` recorded of a query for `dotaz` over the tree whose root is `koren`.
// Throws std::logic_error when the record does not hang together (a contribution that is no
// child of a walk's node, a walk that does not start below the split node): a wrong record is
// told, never drawn as a right one.
std::vector<tKrok> SestavKroky(const t2Uzel* koren, const tZapisKroku& zapis, tObdelnik dotaz);

// Runs the query (the const one, which moves nothing) with the recorder: its steps, and its
// points in the tree's answer order in `nalezene` (emptied first).
std::vector<tKrok> KrokyHledani(const t2Strom& strom, tObdelnik dotaz, std::vector<tBod>& nalezene);

// The steps as CSV, a header "krok,druh,uzel,x_od,x_do,pocet" and a row a step, `krok` from 1.
std::string KrokyCSV(const std::vector<tKrok>& kroky);

// The rows of the found list as it is shown (`zobrazene`, sorted as `poradi` says, none for the
// answer's own order) that hold the points of the contributions among the first `poloha` steps:
// runs [od, do), ascending, at most `nejvice` of them. One pass over the list at most (none
// unsorted, a binary search a contribution by (x, y)), however many contributions.
std::vector<std::pair<std::int64_t, std::int64_t>>
RadkyKroku(const std::vector<tKrok>& kroky, std::size_t poloha, std::optional<tPoradi> poradi,
           const std::vector<tBod>& zobrazene, std::size_t nejvice);

// The smallest and the largest x below a node: its leftmost and its rightmost leaf.
std::int32_t NejlevejsiX(const t2Uzel& uzel);
std::int32_t NejpravejsiX(const t2Uzel& uzel);

// --- The build, level by level
//
// The build puts the leaves into its queue as (node, key) pairs, then takes them two by two,
// joins each pair under a new node (its key the largest x of the left one, its list the two
// lists merged) and puts the parent in; an odd last node is put in again unchanged (carried),
// except on the first level, where it gets a parent of its own with one child. The levels are
// derived from the built tree and its shape (tTvarStromu): node i of level j covers leaves
// i * 2^j onwards, and an inner node stands one level above its left child.
enum class tDruhStavby {
  list,   // a leaf made from the points of one x
  par,    // two nodes joined under a new one
  jediny, // the first level's odd leaf under a node of its own
  neseny, // an odd last node carried up unchanged
};
const char* JmenoStavby(tDruhStavby druh);

struct tKrokStavby {
  int hladina = 0;        // the level it stands on after the step (0 the leaves)
  std::int64_t index = 0; // its place in that level's queue
  tDruhStavby druh = tDruhStavby::list;
  const t2Uzel* uzel = nullptr;  // the node made (or carried)
  const t2Uzel* levy = nullptr;  // what was joined (par, jediny)
  const t2Uzel* pravy = nullptr; // (par)
  std::int32_t klic = 0;
  std::int64_t bodu = 0; // points in its secondary list
};

// Every step of a build over at most `nejviceListu` leaves, level by level, each level left to
// right as the queue gives its pairs; empty for a larger tree or none.
inline constexpr std::int64_t nejviceListuStavby = 64;
std::vector<tKrokStavby> KrokyStavby(const t2Strom& strom,
                                     std::int64_t nejviceListu = nejviceListuStavby);

// A level of any tree, summed up from its shape: the nodes in the queue, those made, whether
// the last one is carried (or, on level 1, single-child), and the points in its lists (every
// point once a level: each level's lists together hold them all).
struct tHladinaStavby {
  int hladina = 0;
  std::int64_t uzlu = 0;
  std::int64_t novych = 0;
  bool neseny = false;
  bool jediny = false;
  std::int64_t bodu = 0;
};
std::vector<tHladinaStavby> HladinyStavby(const t2Strom& strom);

// The leaves of the tree (its distinct x): a walk down the rightmost path.
std::int64_t PocetListu(const t2Strom& strom);
