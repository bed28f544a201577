// What a command will allocate, counted in the units the program really allocates in.
//
// A command that allocates in proportion to its input is checked before it starts (the window's
// commands: Linux overcommits, so work that does not fit must be refused up front, and under a
// limit of the address space a build that passes the check must not then fail for memory). Each
// structure adds what it will make to a `tOdhadPameti`, beside the code that makes it, in the
// form it takes it: heap blocks (`new`, a vector's storage) with the C library's header and
// rounding, mappings of their own in whole pages, and bytes of objects in arenas, which the
// account turns into whole chunks. A build on several threads adds what each thread takes: its
// stack, and the last chunk of its arena, part full. Sizes come from `sizeof`, so a change of a
// class's layout changes its estimate with it.
//
// Memory a command frees on the way (a sort's arrays) is counted as if it were still held: the
// heap does not necessarily give it back to the system.
//
// An account owns no memory: a few counters, every operation constant time.
#pragma once

#include "uArena.h"

#include <cstddef>
#include <cstdint>

class tOdhadPameti {
public:
  // `pocet` objects of class T, allocated with `new T`.
  template <class T> void Objekty(std::uint64_t pocet) { Halda(sizeof(T), pocet); }
  // `pocet` blocks of `bajty` bytes from the general heap (an array, a vector's storage).
  void Halda(std::uint64_t bajty, std::uint64_t pocet = 1);
  // A mapping of its own of `bajty` bytes (whole pages).
  void Mapovani(std::uint64_t bajty);
  // What is taken and given back to the system before any of the rest is taken: the account
  // counts the larger of the two. Only for a command's own first step (a build's sort).
  void Predem(std::uint64_t bajty) { predem += bajty; }
  // `pocet` objects of class T made in an arena (tArena::Novy).
  template <class T> void VArene(std::uint64_t pocet) {
    VArene(pocet * tArena::Zaokrouhli(sizeof(T)));
  }
  // `bajty` more bytes of requests to an arena, none larger than its limit (VelkyOdAreny).
  void VArene(std::uint64_t bajty) { arena += bajty; }
  // The arenas' requests go into chunks up to `velkyOd` bytes each (tArena's constructor), so a
  // chunk may leave that much unused at its end.
  void VelkyOdAreny(std::size_t velkyOd) { velkyOdAreny = velkyOd; }

  tOdhadPameti& operator+=(const tOdhadPameti& jiny);
  friend tOdhadPameti operator+(tOdhadPameti a, const tOdhadPameti& b) { return a += b; }

  // The arena's objects are made on `pocet` threads started for the purpose: each has a stack
  // and an arena of its own, whose last chunk may stay part full.
  void NaVlaknech(unsigned pocet) { vlaken = pocet; }
  unsigned DejVlaken() const { return vlaken; }

  // The bytes all of it takes: heap blocks with their overhead, mappings, whole chunks, and the
  // threads' stacks.
  std::uint64_t Bajty() const { return BajtyPameti() + BajtyVlaken(); }
  // Of which the threads' stacks alone (mapped by the C library, not by the program).
  std::uint64_t BajtyVlaken() const;
  // And the rest.
  std::uint64_t BajtyPameti() const;

  // What the heap takes for a block of `bajty`: glibc's chunk with its size word, rounded to
  // 16 bytes, or a whole mapping of pages for a large block.
  static std::uint64_t BlokHaldy(std::uint64_t bajty);
  // The stack and its guard page that a build thread maps (uPrace.h starts them with this).
  static constexpr std::uint64_t zasobnikVlakna = 512 * 1024;
  static constexpr std::uint64_t strazVlakna = 4096;
  // Under the address sanitizer the heap is the sanitizer's, padding every block: what the
  // account counts is glibc's.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool podSanitizerem = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr bool podSanitizerem = true;
#else
  static constexpr bool podSanitizerem = false;
#endif
#else
  static constexpr bool podSanitizerem = false;
#endif

private:
  std::uint64_t halda = 0;    // bytes
  std::uint64_t mapovani = 0; // bytes
  std::uint64_t arena = 0;    // bytes of requests
  std::uint64_t predem = 0;   // bytes
  std::size_t velkyOdAreny = tArena::nejvetsiVKusu;
  unsigned vlaken = 1;
};
