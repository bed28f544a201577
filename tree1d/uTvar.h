// The shape of a tree built bottom up by pairing the nodes of each level: the one description of
// it that both builds (through the queue, uFronta.h), the estimates, the query's walk by index,
// the level layout of the two-dimensional tree and the tests read. Arithmetic only: it owns
// nothing but its per-level counts (a few hundred bytes), and every question is constant time.
//
// Level 0 holds the leaves, left to right. Each level above pairs the nodes of the one below
// under new nodes, the 1st with the 2nd, the 3rd with the 4th, and so on; an odd last node is
// carried up unchanged, as the same node, to be paired on a level above. With `prvniVzdy` (the
// two-dimensional tree) the first level is always made in full: its odd last leaf, or a single
// leaf, gets a parent of its own with one child. The top level holds one node: the root.
//
// Node i of level j (a tMisto) covers the leaves from i * 2^j to (i + 1) * 2^j - 1 (fewer at the
// end): the pairing keeps every node on an aligned block of leaves, carried nodes included. Its
// children are nodes 2i and 2i + 1 of level j - 1 (the single-child node has only the first); a
// carried node is node 2i of the level below, where it was made (Vytvoren).
//
// The level layout: the nodes made, level after level from the leaves up, each level in its
// order, stand in one array; level j's first node is at PredUrovni(j).
#pragma once

#include <array>
#include <cstdint>

class tTvarStromu {
public:
  // Levels over at most 2^32 leaves.
  static constexpr int nejviceUrovni = 34;

  // Node i of level j.
  struct tMisto {
    int j;
    std::int64_t i;
  };

  // Made for every secondary tree of a build, so kept small: a count and a flag a level.
  tTvarStromu(std::int64_t listu, bool prvniVzdy) {
    uzlu[0] = listu;
    if (listu > 0) {
      if (prvniVzdy) {
        urovni = 1;
        uzlu[1] = (listu + 1) / 2;
        jediny = listu % 2 == 1;
      }
      while (uzlu[urovni] > 1) {
        const std::int64_t pod = uzlu[urovni];
        ++urovni;
        uzlu[urovni] = (pod + 1) / 2;
        neseny[urovni] = pod % 2 == 1;
      }
    }
  }

  std::int64_t Listu() const { return uzlu[0]; }
  // The levels above the leaves: the root's level, and the number of edges from the root down
  // to the deepest leaf. 0 for a tree of a single leaf (without `prvniVzdy`) or of none.
  int Urovni() const { return urovni; }
  // Nodes on level j, carried ones included.
  std::int64_t Uzlu(int j) const { return uzlu[j]; }
  // Whether the last node of level j is the last node of level j - 1, carried up.
  bool Neseny(int j) const { return neseny[j]; }
  // The index of level j's carried node, or -1 when it has none.
  std::int64_t NesenyNa(int j) const { return neseny[j] ? uzlu[j] - 1 : -1; }
  // Whether the last node of level 1 has one child.
  bool Jediny() const { return jediny; }
  // Nodes made on level j: the leaves, or (j >= 1) the pairs and the single-child node.
  std::int64_t Novych(int j) const { return uzlu[j] - (Neseny(j) ? 1 : 0); }
  // Inner nodes made, over all levels.
  std::int64_t Vnitrnich() const { return PredUrovni(urovni + 1) - uzlu[0]; }
  // Every node made, leaves included.
  std::int64_t VsechUzlu() const { return PredUrovni(urovni + 1); }
  // The nodes made on the levels below j (0 <= j <= Urovni() + 1): where level j starts in the
  // level layout.
  std::int64_t PredUrovni(int j) const {
    std::int64_t n = 0;
    for (int k = 0; k < j; ++k) n += Novych(k);
    return n;
  }

  // The root's place (a tree of at least one leaf).
  tMisto Koren() const { return {urovni, 0}; }
  // Whether node m is the carried node of its level.
  bool JeNeseny(tMisto m) const { return neseny[m.j] && m.i == uzlu[m.j] - 1; }
  // Where node m was made: m itself, or for a carried node the node below that it is.
  tMisto Vytvoren(tMisto m) const {
    while (JeNeseny(m)) --m.j, m.i *= 2;
    return m;
  }
  // The children of node m (j >= 1, a node made there), where they were made. The single-child
  // node has no right one.
  bool MaPraveho(tMisto m) const { return 2 * m.i + 1 < uzlu[m.j - 1]; }
  tMisto Levy(tMisto m) const { return Vytvoren({m.j - 1, 2 * m.i}); }
  tMisto Pravy(tMisto m) const { return Vytvoren({m.j - 1, 2 * m.i + 1}); }

  // The leaves under node i of level j: [Od, Po).
  std::int64_t Od(int j, std::int64_t i) const { return i << j; }
  std::int64_t Po(int j, std::int64_t i) const {
    const std::int64_t po = (i + 1) << j;
    return po < uzlu[0] ? po : uzlu[0];
  }

private:
  std::array<std::int64_t, nejviceUrovni + 1> uzlu{};
  std::array<bool, nejviceUrovni + 1> neseny{};
  int urovni = 0;
  bool jediny = false;
};
