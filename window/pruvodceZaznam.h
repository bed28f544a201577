// What the window "Průběh hledání" shows, without Qt: the record of one query as the tree walked
// it, the tree's figures and where each node of the drawing stands. Its answer is checked
// against the program's one scan (uSken.h), over the root's list.
//
// The record refers to nodes of one tree: it is valid only while that tree lives, and is thrown
// away whenever the tree is replaced. Nothing here changes a tree; the query it records is the
// const one, which moves no list cursor.
#pragma once

#include "u2Strom.h"
#include "uObdelnik.h"
#include "uSeznam.h"
#include "uSken.h" // the check of the answer: tOvereni, tOverovac

#include <cstdint>
#include <optional>
#include <vector>

// A node whose secondary tree was asked: the x-range below it and how many points it gave.
// `od` is the index of its first point in the answer (the rows of the found list when it is not
// sorted again); its points are the `pocet` that follow.
struct tPrispevekHledani {
  const t2Uzel* uzel = nullptr;
  std::int32_t odX = 0;
  std::int32_t doX = 0;
  std::int64_t pocet = 0;
  std::int64_t od = 0;
};

// Collects what a query visits, in the order the tree tells it.
class tZaznamHledani final : public t2Pozorovatel {
public:
  void Sestup(const t2Uzel& uzel) override { sestup.push_back(&uzel); }
  void LevaCesta(const t2Uzel& uzel) override { levaCesta.push_back(&uzel); }
  void PravaCesta(const t2Uzel& uzel) override { pravaCesta.push_back(&uzel); }
  void Prispevek(const t2Uzel& uzel, std::int32_t odX, std::int32_t doX,
                 std::int64_t pocet) override;

  // The split node: the last node of the descent (null before any query, or over an empty tree).
  const t2Uzel* Rozdeleni() const { return sestup.empty() ? nullptr : sestup.back(); }
  std::int64_t Celkem() const { return celkem; }

  std::vector<const t2Uzel*> sestup;        // root .. split node
  std::vector<const t2Uzel*> levaCesta;     // towards x1, its end leaf last
  std::vector<const t2Uzel*> pravaCesta;    // towards x2, its end leaf last
  std::vector<tPrispevekHledani> prispevky; // in answer order

private:
  std::int64_t celkem = 0;
};

// Runs the query on `strom`, recording it in `zaznam` (emptied first) and putting the found
// points, in the tree's answer order, into `nalezene` (emptied first).
void ZaznamenejHledani(const t2Strom& strom, tObdelnik dotaz, tZaznamHledani& zaznam,
                       std::vector<tBod>& nalezene);

// The primary tree's figures.
struct tUdajeStromu {
  std::int64_t ruznychX = 0; // leaves
  std::int64_t hladin = 0;   // levels from the root to the deepest leaf, both counted
  std::int64_t uzlu = 0;     // primary nodes, inner and leaves
  std::int64_t bodu = 0;     // points held in all secondary lists together
  std::uint64_t bajtu = 0;   // memory held by the tree, estimated from the counts above
  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0; // the points' bounding box
};
// One walk over the primary nodes (not the secondary trees): about 2 d steps for d distinct x.
tUdajeStromu Zmer(const t2Strom& strom);

// The smallest and largest x below a node: its leftmost and rightmost leaf.
std::int32_t NejmensiX(const t2Uzel& uzel);
std::int32_t NejvetsiX(const t2Uzel& uzel);

// The drawing of the primary tree: one box a node shown, on a grid of levels and columns. A tree
// of at most `nejviceListu` leaves is drawn whole. A larger one is drawn only along the query's
// paths, each subtree the query asked folded into one box; before any query, its top levels,
// the subtrees below them folded.
enum tRole : unsigned {
  roleSestup = 1u << 0,    // on the path from the root to the split node
  roleRozdeleni = 1u << 1, // the split node
  roleLeva = 1u << 2,      // on the walk towards x1
  rolePrava = 1u << 3,     // on the walk towards x2
  rolePrispevek = 1u << 4, // its secondary tree was asked
  roleUvnitr = 1u << 5,    // below a node whose secondary tree was asked
};

struct tKresbaUzlu {
  const t2Uzel* uzel = nullptr;
  int rodic = -1;       // index of the parent's box, -1 for the root
  int hladina = 0;      // 0 at the root
  double sloupec = 0;   // columns from the left, the boxes' centres
  bool slozeny = false; // a whole subtree in one box: x-range and points instead of klic
  unsigned role = 0;
  int prispevek = -1;            // index into the record's contributions, when it is one
  std::int32_t odX = 0, doX = 0; // below the node (filled for folded boxes and contributions)
  std::int64_t bodu = 0;         // points below the node
  std::int64_t dano = -1;        // points its secondary tree gave, for a contribution
};

struct tRozvrh {
  std::vector<tKresbaUzlu> uzly; // parents before their children
  int hladin = 0;
  int sloupcu = 0;
  bool cely = false; // the whole tree is drawn
};

inline constexpr int nejviceListuCele = 64;
inline constexpr int hladinBezDotazu = 4; // levels shown of a large tree before any query

// `zaznam` may be null (no query yet). Over an empty tree the drawing is empty.
tRozvrh Rozvrhni(const t2Strom& strom, const tZaznamHledani* zaznam, std::int64_t listu,
                 int nejviceListu = nejviceListuCele);

// The rows of the found list, as it is shown, that hold the points of contribution `i`: runs
// [od, do). `poradi` is the order the list was sorted in, none when it keeps the answer's order.
// `zobrazene` are its points in the order shown (used for the sorted orders). At most `nejvice`
// runs; `vsechnyUseky` tells whether those were all.
struct tVyberRadku {
  std::vector<std::pair<std::int64_t, std::int64_t>> useky;
  std::int64_t radku = 0;
  bool vsechnyUseky = true;
};
tVyberRadku RadkyPrispevku(const tZaznamHledani& zaznam, std::size_t i,
                           std::optional<tPoradi> poradi, const std::vector<tBod>& zobrazene,
                           std::size_t nejvice);
