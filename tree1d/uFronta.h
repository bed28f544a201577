// The build queue: a first-in, first-out queue of (node, key) pairs that carries one level of a
// tree under construction to the next. One design serves both trees: `tFronta` holds nodes of the
// one-dimensional tree, `t2Fronta` (in the two-dimensional tree's unit) nodes of that tree.
//
// Ownership: the queue refers to its nodes and owns none: the nodes belong to the arena of the
// tree being built, which releases them all if the build fails half-way. Its own storage is one
// ring of slots, taken once for the most pairs it will hold (the leaves: tTvarStromu), where the
// caller says (the stack of a build thread, or its work memory) or from the heap.
//
// Shape: the pairs are the slots from `zacatek` on, `pocet` of them, wrapping round the ring.
// Every operation is constant time.
//
// `Koren` pairs the levels as tTvarStromu describes: each level is drained from the front in
// pairs, a parent queued at the back with the right node's key (the largest below it), the odd
// last node queued again unchanged, until one node is left.
#pragma once

#include "uArena.h"
#include "uSeznam.h"

#include <cstddef>
#include <cstdint>
#include <memory>

template <class Uzel> class tFrontaObecna {
public:
  struct tPrvekFronty {
    Uzel* uzel;
    std::int32_t klic;
  };

  // Room for `kapacita` pairs: in `mimo` when given (room the caller keeps for as long as the
  // queue lives), else on the heap.
  explicit tFrontaObecna(std::size_t kapacita_, tPrvekFronty* mimo = nullptr)
      : kapacita(Aspon1(kapacita_)) {
    if (mimo != nullptr) {
      sloty = mimo;
    } else {
      vlastni.reset(new tPrvekFronty[kapacita]);
      sloty = vlastni.get();
    }
  }
  tFrontaObecna(const tFrontaObecna&) = delete;
  tFrontaObecna& operator=(const tFrontaObecna&) = delete;

  // Appends (node, key) at the back; the queue must have room.
  void Vloz(Uzel* uzel, std::int32_t klic) {
    SEZNAM_OVER(pocet < kapacita);
    std::size_t i = zacatek + pocet;
    if (i >= kapacita) i -= kapacita;
    sloty[i] = {uzel, klic};
    ++pocet;
  }

  // Takes the front pair out; the queue must not be empty.
  void Vyjmi(Uzel*& uzel, std::int32_t& klic) {
    SEZNAM_OVER(pocet > 0);
    uzel = sloty[zacatek].uzel;
    klic = sloty[zacatek].klic;
    if (++zacatek == kapacita) zacatek = 0;
    --pocet;
  }

  bool JePrazdna() const { return pocet == 0; }
  std::int32_t DejPocet() const { return static_cast<std::int32_t>(pocet); }

  // The bytes a queue of `kapacita` pairs takes.
  static std::size_t Bajtu(std::size_t kapacita) { return Aspon1(kapacita) * sizeof(tPrvekFronty); }

private:
  static std::size_t Aspon1(std::size_t n) { return n == 0 ? 1 : n; }

  std::size_t kapacita;
  std::unique_ptr<tPrvekFronty[]> vlastni;
  tPrvekFronty* sloty = nullptr;
  std::size_t zacatek = 0;
  std::size_t pocet = 0;
};

// One level, as tTvarStromu pairs it: its `pocet` nodes are drained from the front of `fronta`;
// each pair (A, kA), (B, kB) goes back as `rodic(A, kA, B)` with kB; an odd last node goes back as
// `lichy(A, kA)` with kA.
template <class Uzel, class Rodic, class Lichy>
void DalsiUroven(tFrontaObecna<Uzel>& fronta, std::int32_t pocet, Rodic&& rodic, Lichy&& lichy) {
  for (; pocet >= 2; pocet -= 2) {
    Uzel* a = nullptr;
    Uzel* b = nullptr;
    std::int32_t klicA = 0;
    std::int32_t klicB = 0;
    fronta.Vyjmi(a, klicA);
    fronta.Vyjmi(b, klicB);
    fronta.Vloz(rodic(a, klicA, b), klicB);
  }
  if (pocet == 1) {
    Uzel* a = nullptr;
    std::int32_t klicA = 0;
    fronta.Vyjmi(a, klicA);
    fronta.Vloz(lichy(a, klicA), klicA); // the last of its level: key never read
  }
}

// Pairs level after level, an odd last node going up unchanged, until one node is left: the
// root. The queue holds the first level to pair.
template <class Uzel, class Rodic> Uzel* Koren(tFrontaObecna<Uzel>& fronta, Rodic&& rodic) {
  auto bezeZmeny = [](Uzel* uzel, std::int32_t) { return uzel; };
  while (fronta.DejPocet() > 1) DalsiUroven(fronta, fronta.DejPocet(), rodic, bezeZmeny);
  Uzel* koren = nullptr;
  std::int32_t klic = 0;
  fronta.Vyjmi(koren, klic);
  return koren;
}
