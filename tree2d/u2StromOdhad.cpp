// The two-dimensional tree's estimates, beside the tree (see uOdhad.h).
//
// The build (u2Strom.cpp) makes, over d distinct x: d leaves, then level after level of inner
// nodes until one is left; node i of level j covers the leaves i * 2^j to (i + 1) * 2^j - 1
// (fewer at the end), and the last node of a level above the first is only carried up, not
// made, when the level below has an odd count. Every node made holds a list of copies of the
// points it covers and a secondary tree over their distinct y. So one walk over the points in
// (x, y) order, summing each aligned block of leaves as a binary counter does, gives every
// level's nodes, copies and secondary trees; the carried nodes are the last block of their
// level and are taken off afterwards, once d is known.
//
// The points under a node are counted exactly. Their distinct y are exact in a leaf (the
// distinct points of its run) and bounded above it: by the node's distinct points, by the span
// of its y and by the distinct y of the whole list. Keep this in step with the build: a new
// object a node or a level makes, or an array beside them, is added here.
#include "u2Strom.h"
#include "uPrace.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {
// The points under one run of equal x, or under one node.
struct tBlok {
  std::int64_t bodu = 0;
  std::int64_t ruznych = 0; // distinct points: in a run of equal x, its distinct y
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
};

// A node's share: its copies of the points and the nodes of its secondary tree.
struct tPodil {
  std::int64_t prvku = 0;
  std::int64_t listu = 0;
  std::int64_t vnitrnich = 0;
  tPodil& operator+=(const tPodil& p) {
    prvku += p.prvku;
    listu += p.listu;
    vnitrnich += p.vnitrnich;
    return *this;
  }
};

class tUrovne {
public:
  explicit tUrovne(std::int64_t ruznychY_) : ruznychY(ruznychY_) {}

  // The next run of equal x, in ascending x: a leaf.
  void Beh(const tBlok& beh) {
    Zapocti(urovne[0], beh.ruznych, beh.bodu);
    ++listu;
    Pridej(1, beh);
    for (int j = 1; j < vyska - 1 && listu % (std::int64_t{1} << j) == 0; ++j) Uzavri(j);
  }

  std::int64_t Listu() const { return listu; }

  // After the last run.
  tOdhadPameti Konec() {
    for (int j = 1; j < vyska - 1; ++j) Uzavri(j);
    tOdhadPameti odhad;
    if (listu == 0) return odhad;
    tPodil celkem = urovne[0].celkem;
    std::int64_t vnitrnich = 0; // inner nodes made
    std::int64_t pod = listu;   // nodes on the level below
    for (int j = 1; j < vyska - 1; ++j) {
      const std::int64_t pocet = (pod + 1) / 2;
      tPodil p = urovne[j].celkem;
      std::int64_t novych = pocet;
      if (j >= 2 && pod % 2 == 1) { // the last node is carried up, not made
        p.prvku -= urovne[j].posledni.prvku;
        p.listu -= urovne[j].posledni.listu;
        p.vnitrnich -= urovne[j].posledni.vnitrnich;
        --novych;
      }
      celkem += p;
      vnitrnich += novych;
      if (pocet == 1) break; // the root; the blocks above it are no nodes
      pod = pocet;
    }
    const auto uzlu = static_cast<std::uint64_t>(listu + vnitrnich);
    odhad.Objekty<t2List>(static_cast<std::uint64_t>(listu));
    odhad.Objekty<t2Uzel>(static_cast<std::uint64_t>(vnitrnich));
    // Every node: its secondary tree, that tree's list with two sentinels, the copies.
    odhad.Objekty<tStrom>(uzlu);
    odhad.Objekty<tSeznam>(uzlu);
    odhad.Objekty<tPrvek>(2 * uzlu + static_cast<std::uint64_t>(celkem.prvku));
    odhad.Objekty<tList>(static_cast<std::uint64_t>(celkem.listu));
    odhad.Objekty<tUzel>(static_cast<std::uint64_t>(celkem.vnitrnich));
    // The queues of two levels at a time, one drained while the next fills; the secondary
    // trees are built one at a time, so their queue is at its fullest for the largest one (as
    // tStrom::OdhadUzlu counts it).
    odhad.Objekty<t2Fronta::tPrvekFronty>(static_cast<std::uint64_t>(listu) + 4);
    odhad.Objekty<t2Fronta>(3);
    odhad.Objekty<tFronta::tPrvekFronty>(static_cast<std::uint64_t>((nejvicY + 1) / 2) + 4);
    odhad.Objekty<tFronta>(3);
    return odhad;
  }

private:
  // Levels over at most 2^31 leaves, and one above for the counter's carry.
  static constexpr int vyska = 34;

  struct tUroven {
    tBlok blok; // the block being summed
    bool otevreny = false;
    tPodil celkem;   // all blocks of the level closed so far
    tPodil posledni; // the last one of them
  };

  void Pridej(int j, const tBlok& b) {
    tUroven& u = urovne[j];
    if (!u.otevreny) {
      u.blok = b;
      u.otevreny = true;
      return;
    }
    u.blok.bodu += b.bodu;
    u.blok.ruznych += b.ruznych; // runs of other x share no point
    u.blok.minY = std::min(u.blok.minY, b.minY);
    u.blok.maxY = std::max(u.blok.maxY, b.maxY);
  }

  void Uzavri(int j) {
    tUroven& u = urovne[j];
    if (!u.otevreny) return;
    const std::int64_t rozpeti = std::int64_t{u.blok.maxY} - u.blok.minY + 1;
    u.otevreny = false;
    Zapocti(u, std::min({u.blok.ruznych, rozpeti, ruznychY}), u.blok.bodu);
    Pridej(j + 1, u.blok);
  }

  // A node over the points of `u`'s block (or the leaf's run) with `ruznychVUzlu` distinct y.
  void Zapocti(tUroven& u, std::int64_t ruznychVUzlu, std::int64_t bodu) {
    // As tStrom::OdhadUzlu: a leaf for every two distinct y, one inner node fewer.
    const std::int64_t listy = (ruznychVUzlu + 1) / 2;
    u.posledni = {bodu, listy, listy - 1};
    u.celkem += u.posledni;
    nejvicY = std::max(nejvicY, ruznychVUzlu);
  }
  std::array<tUroven, vyska> urovne;
  std::int64_t listu = 0;
  std::int64_t ruznychY;
  std::int64_t nejvicY = 0; // the most distinct y of any node
};

// Runs of equal x out of points given in (x, y) order.
class tBehy {
public:
  explicit tBehy(tUrovne& urovne_) : urovne(urovne_) {}
  void Bod(tBod b) {
    if (beh.bodu > 0 && b.x == x) {
      ++beh.bodu;
      beh.ruznych += b.y != beh.maxY;
      beh.maxY = b.y; // in (x, y) order the run's y only grow
      return;
    }
    if (beh.bodu > 0) urovne.Beh(beh);
    beh = {1, 1, b.y, b.y};
    x = b.x;
  }
  void Konec() {
    if (beh.bodu > 0) urovne.Beh(beh);
  }

private:
  tUrovne& urovne;
  tBlok beh;
  std::int32_t x = 0;
};

// The point KlicPoradi(bod, podleX) was made from.
tBod BodKlice(std::uint64_t klic) {
  const auto zpet = [](std::uint32_t v) { return static_cast<std::int32_t>(v ^ 0x80000000u); };
  return {zpet(static_cast<std::uint32_t>(klic >> 32)), zpet(static_cast<std::uint32_t>(klic))};
}
} // namespace

std::int64_t t2Strom::DejPocet() const {
  return koren ? koren->strom->DejSeznam().DejPocet() : 0;
}

std::uint64_t t2Strom::PomocnaPametOdhadu(std::int64_t pocet) {
  if (pocet <= 0) return 0;
  // The distinct y first, then the sorted keys, never both at once.
  const std::uint64_t klice =
      tOdhadPameti::BlokHaldy(static_cast<std::uint64_t>(pocet) * sizeof(std::uint64_t));
  return std::max(tStrom::PomocnaPametOdhadu(pocet), klice);
}

tOdhadPameti t2Strom::Odhad(const tSeznam& seznam, unsigned vlakna) {
  tOdhadPameti odhad;
  odhad.Objekty<t2Strom>(1);
  if (seznam.JePrazdny()) return odhad; // an empty list is not even sorted
  odhad += tSeznam::OdhadRazeni(seznam.DejPocet());

  tUrovne urovne(tStrom::RuznychY(seznam));
  tBehy behy(urovne);
  const auto pred = [](tBod a, tBod b) { return Porovnej(a, b, podleX) < 0; };
  if (std::is_sorted(seznam.begin(), seznam.end(), pred)) {
    for (const tBod bod : seznam) behy.Bod(bod);
  } else {
    std::vector<std::uint64_t> klice;
    klice.reserve(static_cast<std::size_t>(seznam.DejPocet()));
    for (const tBod bod : seznam) klice.push_back(KlicPoradi(bod, podleX));
    std::sort(klice.begin(), klice.end());
    for (const std::uint64_t klic : klice) behy.Bod(BodKlice(klic));
  }
  behy.Konec();
  odhad += urovne.Konec();
  // A build shares its work out by nodes: no more threads take part than there are leaves.
  const auto vlaken = static_cast<unsigned>(
      std::min<std::int64_t>(PocetVlaken(vlakna, seznam.DejPocet()), urovne.Listu()));
  odhad.NaVlaknech(vlaken);
  // A build on several threads sorts in two arrays of (key, element) pairs of its own, mapped
  // in huge pages, beside the list's own sort arrays counted above.
  if (vlaken > 1) {
    constexpr std::uint64_t parBajtu = 2 * sizeof(std::uint64_t);
    constexpr std::uint64_t velkaStranka = 2 * 1024 * 1024;
    odhad.Halda(static_cast<std::uint64_t>(seznam.DejPocet()) * parBajtu + velkaStranka, 2);
  }
  return odhad;
}

tOdhadPameti t2Strom::OdhadHledani() const {
  return tSeznam::OdhadSeznamu(DejPocet());
}
