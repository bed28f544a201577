// The threads of a build.
//
// A build splits the independent work of each of its steps (the parts of the sort, the leaves,
// the parents of one level) into pieces and has them made by a crew of threads, while the thread
// that started the build only waits and reports progress. The crew belongs to one build: its
// threads start with it and end with it, each with a small stack of its own
// (tOdhadPameti::zasobnikVlakna) and nothing else: whatever a piece makes goes into the arena of
// the thread that makes it (the build hands each thread's arena to the tree), so no thread keeps
// any memory once the build is over, and the workers never touch the C library's heap (which
// would give each of them a heap arena of its own, tens of megabytes of address space).
//
// On one thread there is no crew: the pieces run in order on the calling thread, the progress
// told after each. The same pieces, in the same order of their results.
#pragma once

#include "uOdhad.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

// The threads a build over `bodu` points runs on: `pozadovano` (at most `nejviceVlaken`), or when
// it is 0, ROZSAH_VLAKNA from the environment (a whole number from 1 to the machine's cores;
// anything else is refused with a message on standard error, once, and the default used, a
// number above the cores is lowered to them with a message), or else as many as the machine has
// but no more than one for every `boduNaVlakno` points: below that a thread costs more than the
// work it takes off the others.
inline constexpr std::int64_t boduNaVlakno = 50'000;
inline constexpr unsigned nejviceVlaken = 256;
unsigned PocetVlaken(unsigned pozadovano, std::int64_t bodu);
// The same reading of a value of ROZSAH_VLAKNA (null: not set) on a machine of `jader` cores:
// the count, or 0 when the value is refused; `zprava` gets the message to print, if any.
unsigned VlaknaZProstredi(const char* hodnota, unsigned jader, const char*& zprava,
                          char (&text)[256]);

// A reference to a callable, which stays with its caller: making one allocates nothing.
template <class Podpis> class tOdkaz;
template <class Vysledek, class... Argumenty> class tOdkaz<Vysledek(Argumenty...)> {
public:
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, tOdkaz>) tOdkaz(F& f)
  noexcept // NOLINT: made implicitly where a callable is passed
      : objekt(&f), volej([](void* o, Argumenty... a) -> Vysledek {
          return (*static_cast<F*>(o))(std::forward<Argumenty>(a)...);
        }) {}
  Vysledek operator()(Argumenty... a) const { return volej(objekt, std::forward<Argumenty>(a)...); }

private:
  void* objekt;
  Vysledek (*volej)(void*, Argumenty...);
};

// The crew of one build: `vlakna` threads (none for 1), started here, ended by the destructor.
// A thread that cannot be started only leaves the crew smaller (with none, the calling thread
// does the work).
class tPosadka {
public:
  explicit tPosadka(unsigned vlakna);
  ~tPosadka();
  tPosadka(const tPosadka&) = delete;
  tPosadka& operator=(const tPosadka&) = delete;

  // The places a piece may be told it runs on: 0 .. Mist() - 1, one for each thread of the crew
  // (one for the calling thread when there is no crew). No two pieces run on one place at once.
  unsigned Mist() const;

  // The heap blocks a crew of `vlakna` threads keeps while it lives (its state, the threads'
  // handles and start records); their stacks are the account's NaVlaknech.
  static tOdhadPameti Odhad(unsigned vlakna);

  // Runs `prace(od, po, misto)` over the pieces [k * davka, (k + 1) * davka) of [0, pocet) (the
  // last one shorter), in any order, and returns once every piece that started has ended. The
  // calling thread calls `hlas(hotovych)` as pieces end (after each, without a crew), with the
  // indices of the pieces ended so far; several ends may come in one call. `hlas` stops the run
  // by throwing: no further piece starts, and the exception comes out of here once the pieces
  // under way have ended; with `doKonce`, every piece still runs first and `hlas` is not asked
  // again. The first exception a piece throws stops the run the same way (without `doKonce`).
  void Rozdel(std::size_t pocet, std::size_t davka,
              tOdkaz<void(std::size_t, std::size_t, unsigned)> prace,
              tOdkaz<void(std::size_t)> hlas, bool doKonce = false);

private:
  struct tStav;
  std::unique_ptr<tStav> stav;
};
