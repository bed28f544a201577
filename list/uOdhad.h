// What a command will allocate, counted in the units the program really allocates in.
//
// A command that allocates in proportion to its input is checked before it starts (the window's
// commands: Linux overcommits, so work that does not fit must be refused up front). Its estimate
// is made beside the code that allocates: each structure adds the objects it will make to a
// `tOdhadPameti`, by their class, and the account turns them into bytes the way the memory is
// really taken: objects of a class with pooled allocation fill the pool of their size class and
// cost whole 2 MiB slabs, objects with a pool of their own fill that pool, everything else is a
// heap block with the C library's header and rounding. With the pools off (under the address
// sanitizer) every object is a heap block. Sizes come from `sizeof`, so a change of a class's
// layout changes its estimate with it; only a change of how a class allocates (an array beside
// the objects, another pool) has to be added where that class is estimated.
//
// The estimates are upper bounds for a command that starts now: a pool fills the room left in
// the slabs it has mapped before it maps another, so the account takes that room off first (and
// is meant to be asked right before the command runs); memory a command frees on the way (a
// sort's arrays) is counted as if it were still held, because the heap does not necessarily
// give it back to the system.
#pragma once

#include "uBazen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class tOdhadPameti {
public:
  // `pocet` objects of class T, allocated with `new T`.
  template <class T> void Objekty(std::uint64_t pocet) {
    if constexpr (requires { T::zKratkehoBazenu; }) {
      VKratkemBazenu(sizeof(T), pocet); // POUZIJ_VLASTNI_BAZEN
    } else if constexpr (requires { T::operator new(sizeof(T)); }) {
      VeSdilenemBazenu(sizeof(T), pocet); // POUZIJ_BAZEN
    } else {
      Halda(sizeof(T), pocet);
    }
  }
  // `pocet` blocks of `bajty` bytes from the general heap (an array, a vector's storage).
  void Halda(std::uint64_t bajty, std::uint64_t pocet = 1);

  tOdhadPameti& operator+=(const tOdhadPameti& jiny);
  friend tOdhadPameti operator+(tOdhadPameti a, const tOdhadPameti& b) { return a += b; }

  // The objects are made on `pocet` threads: each holds pools of its own, and each may map a
  // slab of every size class it uses that the calling thread's pools would not have needed.
  void NaVlaknech(unsigned pocet) { vlaken = pocet; }

  // The bytes all of it takes: whole slabs in each pool, heap blocks with their overhead. The
  // room left in the calling thread's pools is taken first.
  std::uint64_t Bajty() const;

  // What the heap takes for a block of `bajty`: glibc's chunk with its size word, rounded to
  // 16 bytes, or a whole mapping of pages for a large block.
  static std::uint64_t BlokHaldy(std::uint64_t bajty);
  // Bytes of the new slabs that `bloku` more blocks of `velikost` bytes make `bazen` map.
  static std::uint64_t DeskyBazenu(const tBazen& bazen, std::uint64_t velikost,
                                   std::uint64_t bloku);

private:
  void VeSdilenemBazenu(std::size_t velikost, std::uint64_t pocet);
  void VKratkemBazenu(std::size_t velikost, std::uint64_t pocet);

  // Blocks of each size class, in the pools of the objects that stay and of the short-lived ones.
  std::array<std::uint64_t, nejvetsiVBazenu / 8> sdilene{};
  std::array<std::uint64_t, nejvetsiVBazenu / 8> kratke{};
  std::uint64_t halda = 0; // bytes
  unsigned vlaken = 1;
};
