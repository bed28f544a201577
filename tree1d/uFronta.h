// The build queue: a first-in, first-out queue of (node, key) pairs that carries one level of a
// tree under construction to the next. One design serves both trees: `tFronta` holds nodes of the
// one-dimensional tree, `t2Fronta` (in the two-dimensional tree's unit) nodes of that tree.
//
// Ownership: the queue owns its elements (one allocated by each `Vloz`, released by the `Vyjmi`
// that takes it out) and the nodes while they are queued. A build that fails half-way destroys
// its queues, and with them every node not yet linked into the tree, so nothing leaks.
//
// Shape: `hlava` is a sentinel (no node, key 0); the front pair is `hlava->dalsi`; `konec` is the
// back element, `hlava` itself when the queue is empty. Every operation is constant time.
//
// Both trees pair their levels with the same two routines below (`DalsiUroven`, `Koren`): each
// level is a new queue, drained completely into the next one; a pair gets a parent queued with
// the right node's key, the largest below it, and the odd last node of a level goes up as the
// caller says (unchanged, or under a single-child parent).
#pragma once

#include "uSeznam.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

template <class Uzel> struct tPrvekFrontyObecny {
  // Queue elements live for one level of a build; a pool of their own keeps them from
  // scattering the list elements of the same size that the build makes meanwhile.
  POUZIJ_VLASTNI_BAZEN(tPrvekFrontyObecny)
  std::unique_ptr<Uzel> uzel;
  std::int32_t klic = 0;
  tPrvekFrontyObecny* dalsi = nullptr;
};

template <class Uzel> class tFrontaObecna {
public:
  using tPrvekFronty = tPrvekFrontyObecny<Uzel>;

  tFrontaObecna() : hlava(new tPrvekFronty), konec(hlava), pocet(0) {}
  ~tFrontaObecna() {
    while (hlava != nullptr) {
      tPrvekFronty* dalsi = hlava->dalsi;
      delete hlava;
      hlava = dalsi;
    }
  }
  tFrontaObecna(const tFrontaObecna&) = delete;
  tFrontaObecna& operator=(const tFrontaObecna&) = delete;

  // Appends (node, key) at the back. If the element cannot be allocated, the node is released
  // with the argument and the queue is unchanged.
  void Vloz(std::unique_ptr<Uzel> uzel, std::int32_t klic) {
    auto* prvek = new tPrvekFronty{std::move(uzel), klic, nullptr};
    konec->dalsi = prvek;
    konec = prvek;
    ++pocet;
  }

  // Takes the front pair out; the queue must not be empty.
  void Vyjmi(std::unique_ptr<Uzel>& uzel, std::int32_t& klic) {
    SEZNAM_OVER(pocet > 0);
    tPrvekFronty* prvek;
    if (pocet == 1) {
      prvek = konec;
      hlava->dalsi = nullptr;
      konec = hlava;
    } else {
      prvek = hlava->dalsi;
      hlava->dalsi = prvek->dalsi;
    }
    uzel = std::move(prvek->uzel);
    klic = prvek->klic;
    delete prvek;
    --pocet;
  }

  bool JePrazdna() const { return pocet == 0; }
  std::int32_t DejPocet() const { return pocet; }

private:
  tPrvekFronty* hlava;
  tPrvekFronty* konec;
  std::int32_t pocet;
};

// One level of a bottom-up build: drains `uroven` front to back into a new queue. Each pair
// (A, kA), (B, kB) becomes `rodic(A, kA, B)`, queued with kB; the odd last node becomes
// `lichy(A, kA)`, queued with kA. Every node stays owned by a queue or a local until linked, so a
// throw from either callback releases everything.
template <class Uzel, class Rodic, class Lichy>
std::unique_ptr<tFrontaObecna<Uzel>> DalsiUroven(tFrontaObecna<Uzel>& uroven, Rodic rodic,
                                                 Lichy lichy) {
  auto dalsi = std::make_unique<tFrontaObecna<Uzel>>();
  while (!uroven.JePrazdna()) {
    std::unique_ptr<Uzel> a;
    std::int32_t klicA = 0;
    uroven.Vyjmi(a, klicA);
    if (uroven.JePrazdna()) {
      dalsi->Vloz(lichy(std::move(a), klicA), klicA); // the last of its level: key never read
      break;
    }
    std::unique_ptr<Uzel> b;
    std::int32_t klicB = 0;
    uroven.Vyjmi(b, klicB);
    dalsi->Vloz(rodic(std::move(a), klicA, std::move(b)), klicB);
  }
  return dalsi;
}

// Builds level after level over a non-empty queue, an odd last node going up unchanged, until
// one node is left: the root.
template <class Uzel, class Rodic>
std::unique_ptr<Uzel> Koren(std::unique_ptr<tFrontaObecna<Uzel>> uroven, Rodic rodic) {
  auto bezeZmeny = [](std::unique_ptr<Uzel> uzel, std::int32_t) { return uzel; };
  while (uroven->DejPocet() > 1) uroven = DalsiUroven(*uroven, rodic, bezeZmeny);
  std::unique_ptr<Uzel> koren;
  std::int32_t klic = 0;
  uroven->Vyjmi(koren, klic);
  return koren;
}

// The parallel variant of a level: the level held in slots, in the order the queue would hold
// it, so that the parents of all its pairs can be made at once. The pairing is DalsiUroven's: the
// slots 2i and 2i + 1 under `rodic`, queued with the key of 2i + 1; an odd last slot under
// `lichy`, with its own key.
template <class Uzel> struct tPozice {
  std::unique_ptr<Uzel> uzel;
  std::int32_t klic = 0;
};

// The next level of `uroven`, each parent into its slot by `spust(pocet, prace)`, which must call
// `prace(i)` once for each i in [0, pocet), in any order and on any threads, and return once all
// have ended, or throw. The nodes stay owned by the slots until their parents take them, so a
// throw releases everything: the slots of both levels, and what a failed call held.
template <class Uzel, class Rodic, class Lichy, class Spust>
std::vector<tPozice<Uzel>> DalsiUroven(std::vector<tPozice<Uzel>>& uroven, Rodic& rodic,
                                       Lichy& lichy, Spust& spust) {
  const std::size_t n = uroven.size();
  std::vector<tPozice<Uzel>> dalsi((n + 1) / 2);
  auto prace = [&](std::size_t i) {
    tPozice<Uzel>& a = uroven[2 * i];
    if (2 * i + 1 < n) {
      tPozice<Uzel>& b = uroven[2 * i + 1];
      dalsi[i].klic = b.klic;
      dalsi[i].uzel = rodic(std::move(a.uzel), a.klic, std::move(b.uzel));
    } else {
      dalsi[i].klic = a.klic; // the last of its level: key never read
      dalsi[i].uzel = lichy(std::move(a.uzel), a.klic);
    }
  };
  spust(dalsi.size(), prace);
  return dalsi;
}

// Koren over slots: level after level, an odd last node going up unchanged (without a call), until
// one node is left.
template <class Uzel, class Rodic, class Spust>
std::unique_ptr<Uzel> Koren(std::vector<tPozice<Uzel>> uroven, Rodic& rodic, Spust& spust) {
  auto bezeZmeny = [](std::unique_ptr<Uzel> uzel, std::int32_t) { return uzel; };
  while (uroven.size() > 1) uroven = DalsiUroven(uroven, rodic, bezeZmeny, spust);
  return std::move(uroven.front().uzel);
}
