// The build queue: a first-in, first-out queue of (node, key) pairs that carries one level of a
// tree under construction to the next. Both trees use it: `tFronta` holds nodes of the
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
// `DalsiUroven` and `Koren` pair the levels as tTvarStromu describes them: each level is drained
// from the front, a parent queued at the back with its right child's key (the largest below it),
// the carried node queued again unchanged, until the root is left.
#pragma once

#include "uArena.h"
#include "uSeznam.h"
#include "uTvar.h"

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
      vlastni = std::make_unique_for_overwrite<tPrvekFronty[]>(kapacita);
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

// Level j (j >= 1) of `tvar`, out of a queue that holds level j - 1 in order: for each node i
// made on level j its children come out of the front, (A, kA) and (B, kB), and `rodic(i, A, kA,
// B)` goes in at the back with kB; the single-child node's one child (B null) goes in as
// `rodic(i, A, kA, nullptr)` with kA. The carried node then goes round unchanged.
template <class Uzel, class Rodic>
void DalsiUroven(const tTvarStromu& tvar, int j, tFrontaObecna<Uzel>& fronta, Rodic&& rodic) {
  const std::int64_t novych = tvar.Novych(j);
  for (std::int64_t i = 0; i < novych; ++i) {
    Uzel* a = nullptr;
    std::int32_t klicA = 0;
    fronta.Vyjmi(a, klicA);
    Uzel* b = nullptr;
    std::int32_t klicB = klicA;
    if (tvar.MaPraveho({j, i})) fronta.Vyjmi(b, klicB);
    fronta.Vloz(rodic(i, a, klicA, b), klicB);
  }
  if (tvar.Neseny(j)) {
    Uzel* neseny = nullptr;
    std::int32_t klic = 0;
    fronta.Vyjmi(neseny, klic);
    fronta.Vloz(neseny, klic); // the last of its level: key read only once it is paired
  }
}

// Every level of `tvar` in turn, from a queue that holds its leaves in order: the root.
template <class Uzel, class Rodic>
Uzel* Koren(const tTvarStromu& tvar, tFrontaObecna<Uzel>& fronta, Rodic&& rodic) {
  for (int j = 1; j <= tvar.Urovni(); ++j) DalsiUroven(tvar, j, fronta, rodic);
  Uzel* koren = nullptr;
  std::int32_t klic = 0;
  fronta.Vyjmi(koren, klic);
  return koren;
}
