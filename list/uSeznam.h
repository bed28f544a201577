// The point list: the one container of the program.
//
// A doubly linked list of points between a head and a tail sentinel, with a built-in cursor.
// Ownership: a list owns every element between its sentinels and releases them when it is
// destroyed. No operation other than the destructor releases an element: `Vynuluj` unlinks them
// all (they stay the list's, for the sort to link them again), `Pripoj` moves them to another
// list, which releases them in its turn, exactly once. Elements are never copied or reallocated
// once linked, so a pointer to an element (a tree leaf keeps such pointers) stays valid for as
// long as the element is in its list.
//
// Storage: a list makes its elements in runs, blocks of neighbouring elements that it takes from
// the heap (`new`) as it grows, each run twice the last, from 8 elements up to 4096; a run belongs
// to the list that made it, and `Pripoj` hands the runs over with the elements. So the list
// releases its elements run by run, without walking them, and a walk of a list made in one pass
// steps through neighbouring memory. An element given by `PridejPrvek` (made with `new`) is kept
// apart and released on its own. A list made in an arena (`tSeznam(tArena&)`, the lists inside a
// tree) takes its elements from that arena and owns none of them: its destructor releases
// nothing, and the arena's owner lets them all go at once. Elements never move between the two
// kinds (`Pripoj` refuses). The sentinels are part of the list object itself.
//
// Shape: walking `dalsi` from the head passes exactly `pocet` elements before the tail; the
// `predchozi` links run the other way. Both sentinels hold the point (INT32_MAX, INT32_MAX), so a
// look-ahead from the last element reads a valid point (it is always combined with `JeKonec`).
//
// Complexity: `Pridej`, `PridejPrvek`, `JeKonec`, `JePrazdny` and `DejPocet` are constant time
// (amortised over a run); `Pripoj` is linear in the other list's runs, never its elements; `Spoj`
// and `VyberStejne` are linear in what they copy; `Serad` is a quicksort with a middle pivot (so
// already sorted input is fast too) that finishes by heapsort any part its partitions fail to
// halve: n log n whatever the order.
//
// Preconditions (a non-null cursor before stepping it, a non-empty list before reading the first
// element) are the caller's to keep; breaking one stops the program at a check instead of
// reading memory the list does not own.
#pragma once

#include "uArena.h"
#include "uHlaseni.h"
#include "uOdhad.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <vector>

// A check that stays on in release builds: a broken precondition must stop the program, never
// corrupt a list silently.
#define SEZNAM_OVER(podminka)                                                                      \
  ((podminka) ? static_cast<void>(0) : ::seznam_detail::Selhani(#podminka, __FILE__, __LINE__))

namespace seznam_detail {
[[noreturn]] void Selhani(const char* podminka, const char* soubor, int radek) noexcept;
}

struct tBod {
  std::int32_t x;
  std::int32_t y;
  friend bool operator==(tBod, tBod) = default;
};

struct tPrvek {
  tPrvek* predchozi;
  tPrvek* dalsi;
  tBod bod;
};

// Element references gathered for one sort.
using tA = std::vector<tPrvek*>;

// The two orders of points, and the one selector of them inside the program: by (x, y) or by
// (y, x). The list's published operations also take the raw selector 0 / 1 (`Serad`,
// `VyberStejne`) and a Boolean (`Porovnej`); they map it onto this type and nothing else does.
enum class tPoradi : std::uint8_t { podleX = 0, podleY = 1 };
inline constexpr tPoradi podleX = tPoradi::podleX;
inline constexpr tPoradi podleY = tPoradi::podleY;

// -1, 0 or +1 as a < b, a == b, a > b; exact on the whole 32-bit range.
inline std::int32_t Znamenko(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(a > b) - static_cast<std::int32_t>(a < b);
}

// Negative, zero or positive as a sorts before, with or after b in the order `poradi`.
// Compares, never subtracts, so no coordinate pair can overflow.
inline std::int32_t Porovnej(tBod a, tBod b, tPoradi poradi) {
  const bool y = poradi == podleY;
  const std::int32_t prvni = y ? Znamenko(a.y, b.y) : Znamenko(a.x, b.x);
  if (prvni != 0) return prvni;
  return y ? Znamenko(a.x, b.x) : Znamenko(a.y, b.y);
}
// The same with the order given as "by y first".
inline std::int32_t Porovnej(tBod a, tBod b, bool podleY) {
  return Porovnej(a, b, podleY ? tPoradi::podleY : tPoradi::podleX);
}

// A point's place in the order `poradi` as one unsigned number: flipping the sign bit maps the
// signed range onto the unsigned one in order, and the coordinate compared first goes into the
// high half. Two such numbers compare exactly as Porovnej compares the points (the sort scans
// these instead of following element references).
inline std::uint64_t KlicPoradi(tBod b, tPoradi poradi) {
  auto posun = [](std::int32_t v) { return static_cast<std::uint32_t>(v) ^ 0x80000000u; };
  const bool y = poradi == podleY;
  const std::uint32_t prvni = posun(y ? b.y : b.x);
  const std::uint32_t druhy = posun(y ? b.x : b.y);
  return (std::uint64_t{prvni} << 32) | druhy;
}
// The point a KlicPoradi(bod, poradi) was made from.
inline tBod BodKlice(std::uint64_t klic, tPoradi poradi) {
  auto zpet = [](std::uint32_t v) { return static_cast<std::int32_t>(v ^ 0x80000000u); };
  const std::int32_t prvni = zpet(static_cast<std::uint32_t>(klic >> 32));
  const std::int32_t druhy = zpet(static_cast<std::uint32_t>(klic));
  return poradi == podleY ? tBod{druhy, prvni} : tBod{prvni, druhy};
}

// Runs `ukol(i)` for every i in [0, pocet), in any order and on any threads, and returns once
// all have ended (or throws what one threw): how a caller lends its threads to the list's sort.
using tSoubeh =
    std::function<void(std::size_t pocet, const std::function<void(std::size_t)>& ukol)>;

class tSeznam {
public:
  // A read-only walk over the elements, first to last (or back), never the sentinels. It never
  // moves the cursor, so a walk can run beside the operations defined with the cursor without
  // changing what they do. Invalidated only by unlinking the element it stands on.
  class const_iterator {
  public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = tBod;
    using difference_type = std::ptrdiff_t;
    using pointer = const tBod*;
    using reference = const tBod&;

    const_iterator() = default;
    reference operator*() const { return prvek->bod; }
    pointer operator->() const { return &prvek->bod; }
    // Elements that were linked one after another in one pass mostly lie one after another in
    // memory (an arena hands out neighbouring bytes, a list's run neighbouring elements), so the
    // next element is nearly always the next block: the step is predicted to be that block (a
    // branch, not a load), and a walk does not wait for each element's link before reading the next
    // one; where the guess fails, the link is followed. The same element either way.
    const_iterator& operator++() {
      __builtin_prefetch(prvek + 12); // never faults, even past the end of a mapping
      const tPrvek* dalsi = prvek + 1;
      asm("" : "+r"(dalsi)); // keeps the guess a guess: not folded into prvek->dalsi
      if (__builtin_expect(prvek->dalsi != dalsi, 0)) {
        dalsi = prvek->dalsi;
        asm("" : "+r"(dalsi));
      }
      prvek = dalsi;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator bylo = *this;
      ++*this;
      return bylo;
    }
    const_iterator& operator--() {
      prvek = prvek->predchozi;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator bylo = *this;
      --*this;
      return bylo;
    }
    friend bool operator==(const_iterator, const_iterator) = default;

  private:
    friend class tSeznam;
    explicit const_iterator(const tPrvek* p) : prvek(p) {}
    const tPrvek* prvek = nullptr;
  };

  // A list that owns its elements.
  tSeznam();
  // A list whose elements come from `arena` and stay its: the list releases none of them.
  explicit tSeznam(tArena& arena);
  ~tSeznam();
  tSeznam(const tSeznam&) = delete;
  tSeznam& operator=(const tSeznam&) = delete;

  // Appends a new element holding a copy of the point; the cursor moves onto it.
  void Pridej(tBod bod);
  // Links an element after the last one; the cursor moves onto it. After `Vynuluj`, as many
  // calls as the list had elements link its own elements again; any other element must have been
  // allocated with `new` (in an arena list: taken from that arena), and the list takes ownership
  // of it (if the list cannot note it for lack of memory, std::bad_alloc leaves it the caller's).
  // Throws std::overflow_error when the count would pass INT32_MAX.
  void PridejPrvek(tPrvek* prvek);

  // Cursor onto the first element (the tail sentinel when the list is empty).
  tPrvek* Prvni();
  // Cursor one step on; the cursor must stand on an element.
  tPrvek* Dalsi();
  // True when the list is empty or the cursor stands on the last element.
  bool JeKonec() const;
  bool JePrazdny() const { return pocet == 0; }
  std::int32_t DejPocet() const { return pocet; }
  // The element must be one of this list's (or null).
  void NastavAktualni(tPrvek* prvek) { aktualni = prvek; }
  // Unlinks every element without releasing any; the cursor becomes null. The elements stay the
  // list's, to be linked into it again with PridejPrvek (the sort gathers them first and links
  // them all again); a list destroyed meanwhile releases them.
  void Vynuluj();

  void PrvniBod(tBod& bod);
  void DalsiBod(tBod& bod);
  void AktualniBod(tBod& bod) const;

  // Moves all elements of `jiny` to the end of this list, and the runs that hold them, in time
  // linear in `jiny`'s runs (never its elements). This list keeps its sentinels and its cursor;
  // `jiny` is left empty and valid, with a null cursor. Null, empty or this very list: nothing
  // happens. Both lists must own their elements, or neither.
  void Pripoj(tSeznam* jiny);
  // A new list with copies of the points of `a`, then of `b` (either may be null). The cursors of
  // `a` and `b` end on their last elements.
  static std::unique_ptr<tSeznam> Spoj(tSeznam* a, tSeznam* b);
  // Steps the cursor over the following elements whose key (x for podleX, y for podleY) equals
  // `hodnota` and returns copies of their points. With the raw selector, a value other than 0
  // and 1 collects nothing and leaves the cursor.
  std::unique_ptr<tSeznam> VyberStejne(std::int32_t hodnota, tPoradi klic);
  std::unique_ptr<tSeznam> VyberStejne(std::int32_t hodnota, std::uint8_t podle);
  // Sorts in place by re-linking the elements. The cursor ends on the last element. If gathering
  // the elements fails for lack of memory, the list is left exactly as it was. The raw selector:
  // 0 is (x, y), any other value (y, x).
  void Serad(tPoradi poradi);
  void Serad(std::uint8_t podle) { Serad(podle == 0 ? podleX : podleY); }
  // The same sort, its independent parts run by `soubeh` (the parts of the sort, then of the
  // re-linking): the same partitions, so the same order as Serad(poradi) to the last element, on
  // any number of threads. `serazene`, when given, is shown the sorted keys (KlicPoradi) and
  // elements before the sort lets its arrays go, so that a caller reads the order without
  // walking the re-linked list.
  using tSerazene =
      std::function<void(const std::uint64_t* klice, tPrvek* const* prvky, std::size_t pocet)>;
  void Serad(tPoradi poradi, const tSoubeh& soubeh, const tSerazene& serazene = {});
  // The same sort on the calling thread, reporting to `hlaseni` as its parts are sorted: a stop
  // (tZruseno) comes before the list is re-linked, so it leaves the list as it was.
  void Serad(tPoradi poradi, tHlaseni& hlaseni);

  const_iterator begin() const { return const_iterator(hlava->dalsi); }
  // The walk from `prvek`, an element of this list, on.
  const_iterator Od(const tPrvek* prvek) const {
    SEZNAM_OVER(prvek != nullptr && prvek != hlava);
    return const_iterator(prvek);
  }
  const_iterator end() const { return const_iterator(ocas); }
  // The element a walk of this list stands on, for the callers that keep element references
  // (a tree's leaves) or set the cursor; only the list's owner, holding it as non-const, gets it.
  tPrvek* Prvek(const_iterator it) {
    SEZNAM_OVER(it.prvek != nullptr && it.prvek != ocas && it.prvek != hlava);
    return const_cast<tPrvek*>(it.prvek);
  }

  // Appends copies of the points of the elements from `od` on, following `dalsi`, while
  // `dal(bod)` holds and until the tail sentinel of their list; the cursor moves onto the last
  // copy. Returns the last element copied, or null. The same as a Pridej for each, in one pass
  // that keeps this list's end in a register: the loop of a report copying thousands of points.
  // `od` must be an element of another list.
  template <class Podminka> tPrvek* PridejKopie(tPrvek* od, Podminka dal);
  // Appends copies of the points of exactly `kolik` elements from `od` on, following `dalsi`;
  // they must all stand before the tail sentinel of their list. The cursor moves onto the last
  // copy; returns the last element copied, or null when `kolik` is 0. The copies are made as
  // PridejBody makes its elements, a run (or chunk) at a time. Throws std::overflow_error before making anything if the count would pass
  // INT32_MAX; when memory runs out on the way, the copies made so far stay linked at the end of
  // the list, the cursor on the last of them, and std::bad_alloc goes on. `od` must be an element
  // of another list.
  tPrvek* PridejKopie(tPrvek* od, std::int32_t kolik);

  // Appends `kolik` new elements holding the points that `bod()` gives, called `kolik` times in
  // turn (it must not throw); the cursor moves onto the last of them, which is returned (null
  // when `kolik` is 0). The elements are written front to back and linked in that one pass, into
  // room taken a run at a time (in an arena: as much of its current chunk as they fill, the very
  // bytes that a Pridej each would take), and closed onto the tail sentinel at the end: a merge
  // of two lists into a third writes each element once. Throws std::overflow_error before making
  // anything if the count would pass INT32_MAX; when memory runs out on the way, the elements
  // made so far stay linked at the end of the list, the cursor on the last of them, and
  // std::bad_alloc goes on.
  template <class Zdroj> tPrvek* PridejBody(std::int32_t kolik, Zdroj&& bod);

  // What a new list of `pocet` points takes: the list and its elements.
  static tOdhadPameti OdhadSeznamu(std::int64_t pocet);
  // The same for a list made in an arena.
  static tOdhadPameti OdhadSeznamuVArene(std::int64_t pocet);
  // What `Serad` takes over `pocet` elements: its arrays of references and of keys (mappings of
  // their own, unmapped when it returns).
  static tOdhadPameti OdhadRazeni(std::int64_t pocet);

  // The parts a sort of `pocet` elements shares out at most (each of at least two elements, and
  // no more than 1024), held beside its keys and references in one array; from `velkePoleRazeni`
  // bytes of keys up, that array is a mapping of its own, below it a heap block.
  static std::size_t PartiRazeni(std::int64_t pocet) {
    return pocet < 2048 ? static_cast<std::size_t>(pocet / 2 + 1) : 1024;
  }
  static constexpr std::size_t bajtuCastiRazeni = 24;
  static constexpr std::size_t velkePoleRazeni = 128 * 1024;

  // Throws the std::overflow_error of a list that would pass INT32_MAX elements.
  [[noreturn]] static void PrilisMnoho();

  // True for a list in an arena, which owns no element.
  bool VArene() const { return (zdroj & znackaAreny) != 0; }

private:
  // A run of elements, or (with `kapacita` 0) the note of one element given by PridejPrvek.
  struct tBeh {
    tBeh* dalsi;
    std::uint32_t kapacita;
    std::uint32_t pouzito;
    tPrvek* Prvky() { return reinterpret_cast<tPrvek*>(this + 1); }
  };
  static_assert(sizeof(tBeh) == 16 && alignof(tPrvek) <= 16);

public:
  // The runs of a list of `pocet` elements made in one pass: their capacities in turn.
  static constexpr std::uint32_t prvniBeh = 8;
  static constexpr std::uint32_t nejvetsiBeh = 4096;
  static constexpr std::size_t hlavickaBehu = sizeof(tBeh);

private:
  // Room for up to `chci` new elements side by side at the end of the current run (a new run
  // when it is full), or in an arena in its current chunk (tArena::VezmiRadu): the first place,
  // `dostal` of them (at least one).
  tPrvek* Mista(std::size_t chci, std::size_t& dostal) {
    if (VArene()) return static_cast<tPrvek*>(Arena()->VezmiRadu(sizeof(tPrvek), chci, dostal));
    tBeh* b = Behy();
    if (b == nullptr || b->pouzito == b->kapacita) b = NovyBeh();
    dostal = std::min<std::size_t>(chci, b->kapacita - b->pouzito);
    tPrvek* p = b->Prvky() + b->pouzito;
    b->pouzito += static_cast<std::uint32_t>(dostal);
    return p;
  }
  tBeh* NovyBeh();
  // A new element after `posledni`, from the arena or the list's run.
  tPrvek* Novy(tPrvek* posledni, tBod bod) {
    void* blok;
    if (VArene()) {
      blok = Arena()->Vezmi(sizeof(tPrvek));
    } else {
      std::size_t dostal = 0;
      blok = Mista(1, dostal);
    }
    return ::new (blok) tPrvek{posledni, nullptr, bod};
  }
  // Notes an element given by PridejPrvek, to be released with the list.
  void PrevezmiCizi(tPrvek* prvek);
  // Links `prvek` after the last element and moves the cursor onto it.
  void Prilinkuj(tPrvek* prvek);

  // Where the elements come from, in one word: a list in an arena never has runs, and a list of
  // runs has no arena. With the low bit set, the arena (an arena is 8-aligned, so the bit is
  // free); otherwise the list's runs, the current run first, then the older ones and the notes
  // (null: none). A list object is part of every node of a tree, so a word less in it is two
  // words less a point there.
  static constexpr std::uintptr_t znackaAreny = 1;
  tArena* Arena() const { return reinterpret_cast<tArena*>(zdroj & ~znackaAreny); }
  tBeh* Behy() const { return VArene() ? nullptr : reinterpret_cast<tBeh*>(zdroj); }
  void NastavBehy(tBeh* b) {
    SEZNAM_OVER(!VArene());
    zdroj = reinterpret_cast<std::uintptr_t>(b);
  }

  std::int32_t pocet;
  std::int32_t vynulovanych = 0; // own elements unlinked by Vynuluj and not yet linked again
  tPrvek* hlava;
  tPrvek* ocas;
  tPrvek* aktualni;
  std::uintptr_t zdroj = 0; // the arena or the runs, as above
  tPrvek strazce[2];
};
static_assert(sizeof(tSeznam) <= 88, "the counts, three links, one word and the two sentinels");

// The constant-time operations are defined here, so that a walk or a fill over millions of
// elements compiles into a plain loop.

inline void tSeznam::Pridej(tBod bod) {
  // Checked before allocating, so that nothing leaks on overflow.
  if (pocet == std::numeric_limits<std::int32_t>::max()) PrilisMnoho();
  Prilinkuj(Novy(nullptr, bod));
}

inline void tSeznam::PridejPrvek(tPrvek* prvek) {
  SEZNAM_OVER(prvek != nullptr);
  if (pocet == std::numeric_limits<std::int32_t>::max()) PrilisMnoho();
  if (vynulovanych > 0) {
    --vynulovanych;
  } else if (!VArene()) {
    PrevezmiCizi(prvek);
  }
  Prilinkuj(prvek);
}

inline void tSeznam::Prilinkuj(tPrvek* prvek) {
  tPrvek* posledni = ocas->predchozi;
  prvek->predchozi = posledni;
  prvek->dalsi = ocas;
  posledni->dalsi = prvek;
  ocas->predchozi = prvek;
  ++pocet;
  aktualni = prvek;
}

template <class Podminka> tPrvek* tSeznam::PridejKopie(tPrvek* od, Podminka dal) {
  SEZNAM_OVER(od != nullptr);
  tPrvek* posledni = ocas->predchozi;
  std::int32_t n = pocet;
  tPrvek* zdroj = nullptr;
  // Closes the chain appended so far: at the end, and when an allocation throws on the way.
  auto uzavri = [&] {
    posledni->dalsi = ocas;
    ocas->predchozi = posledni;
    if (zdroj != nullptr) aktualni = posledni;
    pocet = n;
  };
  try {
    // The tail sentinel is the one element without a successor.
    for (tPrvek* e = od; e->dalsi != nullptr && dal(e->bod); e = e->dalsi) {
      if (n == std::numeric_limits<std::int32_t>::max()) PrilisMnoho();
      tPrvek* novy = Novy(posledni, e->bod);
      posledni->dalsi = novy;
      posledni = novy;
      ++n;
      zdroj = e;
    }
  } catch (...) {
    uzavri();
    throw;
  }
  uzavri();
  return zdroj;
}

template <class Zdroj> tPrvek* tSeznam::PridejBody(std::int32_t kolik, Zdroj&& bod) {
  static_assert(noexcept(bod()), "a failure half-way through a piece would leave the count wrong");
  SEZNAM_OVER(kolik >= 0);
  if (kolik > std::numeric_limits<std::int32_t>::max() - pocet) PrilisMnoho();
  tPrvek* posledni = ocas->predchozi;
  std::int32_t zbyva = kolik;
  // Closes the chain appended so far: at the end, and when room cannot be had on the way.
  auto uzavri = [&] {
    posledni->dalsi = ocas;
    ocas->predchozi = posledni;
    if (zbyva != kolik) aktualni = posledni;
    pocet += kolik - zbyva;
  };
  try {
    while (zbyva > 0) {
      std::size_t dostal = 0;
      tPrvek* novy = Mista(static_cast<std::size_t>(zbyva), dostal);
      posledni->dalsi = novy;
      // Each element is written whole, once: its successor is the next place of the piece, and
      // the last one's is set by the next piece or by the closing.
      for (tPrvek* const konec = novy + dostal; novy != konec; ++novy) {
        ::new (static_cast<void*>(novy)) tPrvek{posledni, novy + 1, bod()};
        posledni = novy;
      }
      zbyva -= static_cast<std::int32_t>(dostal);
    }
  } catch (...) {
    uzavri();
    throw;
  }
  uzavri();
  return kolik > 0 ? posledni : nullptr;
}

inline tPrvek* tSeznam::PridejKopie(tPrvek* od, std::int32_t kolik) {
  SEZNAM_OVER(od != nullptr && kolik >= 0);
  tPrvek* e = od;
  tPrvek* zdroj = nullptr;
  PridejBody(kolik, [&]() noexcept {
    SEZNAM_OVER(e->dalsi != nullptr); // the tail sentinel is the one without a successor
    zdroj = e;
    e = e->dalsi;
    return zdroj->bod;
  });
  return zdroj;
}

inline tPrvek* tSeznam::Prvni() {
  aktualni = hlava->dalsi;
  return aktualni;
}

inline tPrvek* tSeznam::Dalsi() {
  SEZNAM_OVER(aktualni != nullptr && aktualni != ocas);
  aktualni = aktualni->dalsi;
  return aktualni;
}

inline bool tSeznam::JeKonec() const {
  if (pocet == 0) return true;
  SEZNAM_OVER(aktualni != nullptr);
  return aktualni->dalsi == ocas;
}

inline void tSeznam::Vynuluj() {
  vynulovanych += pocet;
  hlava->dalsi = ocas;
  ocas->predchozi = hlava;
  pocet = 0;
  aktualni = nullptr;
}

inline void tSeznam::PrvniBod(tBod& bod) {
  bod = Prvni()->bod;
}

inline void tSeznam::DalsiBod(tBod& bod) {
  bod = Dalsi()->bod;
}

inline void tSeznam::AktualniBod(tBod& bod) const {
  SEZNAM_OVER(aktualni != nullptr);
  bod = aktualni->bod;
}
