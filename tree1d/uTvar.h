// The shape of a tree built bottom up by pairing the nodes of each level, the one description of
// it that the builds, the heights, the estimates and the tests read.
//
// Level 0 holds the leaves, left to right. Each level above pairs the nodes of the one below
// under new nodes, the 1st with the 2nd, the 3rd with the 4th, and so on; an odd last node is
// carried up unchanged, as the same node, to be paired on a level above. With `prvniVzdy` (the
// two-dimensional tree) the first level is always made in full: its odd last leaf, or a single
// leaf, gets a parent of its own with one child. The top level holds one node: the root.
//
// Node i of level j covers the leaves from i * 2^j to (i + 1) * 2^j - 1 (fewer at the end): the
// pairing keeps every node on an aligned block of leaves, carried nodes included.
#pragma once

#include <array>
#include <cstdint>

class tTvarStromu {
public:
  // Levels over at most 2^32 leaves.
  static constexpr int nejviceUrovni = 34;

  tTvarStromu(std::int64_t listu, bool prvniVzdy) {
    uzlu[0] = listu;
    if (listu <= 0) return;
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

  std::int64_t Listu() const { return uzlu[0]; }
  // The levels above the leaves: the root's level, and the number of edges from the root down
  // to the deepest leaf. 0 for a tree of a single leaf (without `prvniVzdy`) or of none.
  int Urovni() const { return urovni; }
  // Nodes on level j, carried ones included.
  std::int64_t Uzlu(int j) const { return uzlu[j]; }
  // Whether the last node of level j is the last node of level j - 1, carried up.
  bool Neseny(int j) const { return neseny[j]; }
  // Whether the last node of level 1 has one child.
  bool Jediny() const { return jediny; }
  // Nodes made on level j (j >= 1): the pairs, and the single-child node.
  std::int64_t Novych(int j) const { return uzlu[j] - (neseny[j] ? 1 : 0); }
  // Inner nodes made, over all levels.
  std::int64_t Vnitrnich() const {
    std::int64_t n = 0;
    for (int j = 1; j <= urovni; ++j) n += Novych(j);
    return n;
  }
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
