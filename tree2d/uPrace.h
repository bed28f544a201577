// The threads of a parallel build.
//
// A build splits its independent work (the parents of one level, the leaves) into pieces and has
// them made by a crew of worker threads, while the thread that started the build only waits and
// reports progress. The crew is made once, on the first parallel build, and grows to the largest
// number of threads asked for; its threads sleep between builds and end with the program. While
// idle they hold no pools (uBazen.h), so that blocks returned to their pools on other threads can
// be taken back at once.
//
// One parallel run at a time: a run started while another one is going (on another thread, or
// from inside a piece of work) runs its pieces on its own thread, one after another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// The threads a build over `bodu` points runs on: `pozadovano`, or when it is 0, a positive
// ROZSAH_VLAKNA from the environment, or else as many as the machine has but no more than one for
// every `boduNaVlakno` points: below that a thread costs more (its start, its own pools' slabs)
// than the work it takes off the others.
inline constexpr std::int64_t boduNaVlakno = 50'000;
unsigned PocetVlaken(unsigned pozadovano, std::int64_t bodu);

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

// Runs `prace(od, do)` over the pieces [k * davka, (k + 1) * davka) of [0, pocet) (the last one
// shorter) on `vlakna` threads, in any order, and returns once every piece that started has
// ended. The calling thread makes no piece of its own when other threads do: it waits and calls
// `hlas()` every few milliseconds; when `hlas` returns false, no further piece starts and Rozdel
// returns false. On one thread (vlakna 1, or a run already going), the pieces run in order on
// the calling thread, with `hlas()` asked before each. The first exception a piece or `hlas`
// throws stops the run the same way and is thrown again once it has ended.
bool Rozdel(unsigned vlakna, std::size_t pocet, std::size_t davka,
            tOdkaz<void(std::size_t, std::size_t)> prace, tOdkaz<bool()> hlas);
