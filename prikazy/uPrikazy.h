// The program's commands and the state they work on, without a window: the form's handlers, the
// main window's menus, the second window and the command line all call them, so each command is
// written once.
//
// Owns the test window's state: the entered points (from `Vytvor` to `Zrus`), the last tree built
// (a snapshot: it answers over the points it was built from until the next build replaces it),
// the last query's points and their order, and what the last command replaced, until `Uklid`.
//
// Every command checks its memory on the estimates of what it makes, and throws std::bad_alloc
// before it changes anything when that does not fit; it reports to its hook (uHlaseni.h) and
// replaces the old state only after its last report, so a failed, refused or stopped command
// leaves everything as it was. Heavy work runs in the hook's `Vyckej`, which only prepares; the
// state changes on the caller's thread. Each command returns the display of the points, so that a
// caller never walks the list itself.
//
// Cost: a command is linear in the points it touches, a sort or a build n log n; between a
// command and `Uklid` the old list or tree is held beside the new.
#pragma once

#include "u2Strom.h"
#include "uHlaseni.h"
#include "uObdelnik.h"
#include "uPamet.h"
#include "uSeznam.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class tPrikazy {
public:
  tPrikazy();
  ~tPrikazy();
  tPrikazy(const tPrikazy&) = delete;
  tPrikazy& operator=(const tPrikazy&) = delete;

  // Where the commands learn how many bytes they may still allocate; by default (and when `novy`
  // is empty) the system's available memory, read at every command.
  void NastavRozpocet(tRozpocet novy);
  std::uint64_t Rozpocet() const { return rozpocet(); }

  // FormCreate and FormDestroy: an empty list of entered points; nothing at all.
  void Vytvor();
  void Zrus();

  // --- The state
  const tSeznam& Body() const { return *seznamBodu; }
  std::int32_t PocetBodu() const { return seznamBodu ? seznamBodu->DejPocet() : 0; }
  // The last tree built, null before the first.
  const t2Strom* Strom() const { return strom2D.get(); }
  // The points of the last query, in the order they were sorted into; null before any query.
  const std::vector<tBod>* Nalezene() const { return nalezene ? &*nalezene : nullptr; }
  std::optional<tObdelnik> Dotaz() const { return dotaz; }
  // The order the last query's points were sorted in; none for "neřadit".
  std::optional<tPoradi> PoradiNalezenych() const { return poradiNalezenych; }
  // What the last tree was built over: how many entered points, and when. The tree is a
  // snapshot; `zastaraly` tells that the entered points have changed since (a point added,
  // random points, a file opened, points pasted: not a sort), until the next build.
  struct tPuvodStromu {
    std::int32_t bodu = 0;
    std::chrono::system_clock::time_point kdy;
    bool zastaraly = false;
  };
  // None before the first build.
  std::optional<tPuvodStromu> PuvodStromu() const;
  // The order chosen for the next sort and query: (x, y), (y, x), or none.
  std::optional<tPoradi> poradi = podleX;

  // --- The commands
  // "Pridej Bod": appends `bod` to the entered points. Returns their display.
  std::vector<tBod> PridejBod(tBod bod, tHlaseni& hlaseni = tHlaseni::Tiche());
  // "Přidej náhodné": the entered points become `pocet` random points (x and y in 0..99) drawn
  // from `seme`, in the chosen order. Returns their display.
  std::vector<tBod> NahodneBody(std::int32_t pocet, std::uint32_t seme,
                                tHlaseni& hlaseni = tHlaseni::Tiche());
  // "seřaď": sorts the entered points in the chosen order. Returns their display.
  std::vector<tBod> Serad(tHlaseni& hlaseni = tHlaseni::Tiche());
  // "Vytvoř strom": a new tree over the entered points (which it sorts by (x, y)).
  void Postav(tHlaseni& hlaseni = tHlaseni::Tiche());
  // "Hledej": asks the tree for `r` and sorts what it found in the chosen order. Throws
  // std::invalid_argument for an inverted rectangle and std::logic_error before any tree.
  struct tOdpoved {
    std::vector<tBod> zadane;   // the entered points' display, shown again
    std::vector<tBod> nalezene; // the found points' display
  };
  tOdpoved Hledej(tObdelnik r, tHlaseni& hlaseni = tHlaseni::Tiche());
  // The entered points become `body`, in that order (opening a file). Returns their display.
  std::vector<tBod> Nahrad(std::vector<tBod> body, tHlaseni& hlaseni = tHlaseni::Tiche());
  // `body` appended to the entered points (pasting). Returns their display.
  std::vector<tBod> Pripoj(std::vector<tBod> body, tHlaseni& hlaseni = tHlaseni::Tiche());
  // Opening a point file, and pasting a text whose origin `zdroj` names it in its errors.
  std::vector<tBod> Otevri(const std::string& cesta, tHlaseni& hlaseni = tHlaseni::Tiche());
  std::vector<tBod> Vloz(std::string_view text, const std::string& zdroj,
                         tHlaseni& hlaseni = tHlaseni::Tiche());
  // Saving the entered points in list order, and the found points in the order found. The
  // latter throws std::invalid_argument before any query.
  void UlozBody(const std::string& cesta, tHlaseni& hlaseni = tHlaseni::Tiche()) const;
  void UlozNalezene(const std::string& cesta, tHlaseni& hlaseni = tHlaseni::Tiche()) const;
  // Releases what the last command replaced (the old tree, the old list) through the hook's
  // `Vyckej`, so that a window does not stop while tens of millions of elements go. Called once
  // everyone who read the old tree has been told of the new one.
  void Uklid(tHlaseni& hlaseni = tHlaseni::Tiche());

  // The query's pipeline, shared by "Hledej" and the command line: the tree's answer for `r`
  // (not inverted) sorted in the chosen order, in `kam` (emptied first, its storage kept). Needs a
  // tree; changes nothing.
  void Najdi(tObdelnik r, std::vector<tBod>& kam) const;

private:
  tRozpocet rozpocet;
  std::unique_ptr<tSeznam> seznamBodu;
  std::unique_ptr<t2Strom> strom2D;
  std::optional<std::vector<tBod>> nalezene;
  std::optional<tObdelnik> dotaz;
  std::optional<tPoradi> poradiNalezenych;
  // Counts the changes of the entered points; the tree remembers the count it was built at.
  std::uint64_t zmenBodu = 0;
  std::uint64_t zmenPriStavbe = 0;
  tPuvodStromu puvod;
  // Replaced by the last command, released by Uklid.
  std::unique_ptr<t2Strom> staryStrom;
  std::unique_ptr<tSeznam> staryBody;
};

// --- Pieces of the commands, for the command line's many queries over one tree

// Bytes a query over `strom` needs at most beside the tree: its answer of up to every point.
std::uint64_t OdhadOdpovedi(const t2Strom& strom);
// Throws std::bad_alloc unless a tree over `seznam` fits in `rozpocet` bytes: first the scratch
// memory that the estimate itself may take, then the tree's estimate, whose sort reports to
// `hlaseni` (a stop throws tZruseno).
void OverStrom(const tSeznam& seznam, std::uint64_t rozpocet, tHlaseni& hlaseni);
// `body` sorted in the order `poradi` ((x, y) or (y, x)); none leaves them as they are.
void SeradBody(std::vector<tBod>& body, std::optional<tPoradi> poradi);
// The same, reporting to `hlaseni` after every block sorted and every merge, so that a sort of
// tens of millions can be stopped (the points are then in some order of theirs). Takes a buffer
// as large as `body` (OdhadRazeniBodu).
void SeradBody(std::vector<tBod>& body, std::optional<tPoradi> poradi, tHlaseni& hlaseni);
tOdhadPameti OdhadRazeniBodu(std::int64_t pocet);
// The display of `pocet` points: a snapshot of them.
tOdhadPameti OdhadZobrazeni(std::int64_t pocet);

// The user's message for the exception being handled: called inside a catch block, it tells
// what ended a command ("Out of memory" for std::bad_alloc, an exception's own text otherwise).
std::string ZpravaChyby() noexcept;

// The points of `seznam` in list order, reporting every `Krok` of them. The list's cursor is not
// moved.
std::vector<tBod> Snimek(const tSeznam& seznam, tHlaseni& hlaseni = tHlaseni::Tiche());

// The element order of a list, kept to put it back: a command that sorts the entered points in
// place (the tree's build, "seřaď") and then stops re-links them as they were. Holds one pointer
// an element; never copies, allocates or releases an element.
class tPoradiPrvku {
public:
  // Bytes the order of `pocet` elements takes, for a command's memory check.
  static std::uint64_t Bajty(std::int64_t pocet);

  // Throws std::bad_alloc, the list untouched, when the order does not fit; reports to `hlaseni`
  // every `Krok` elements (and so may throw tZruseno, the list untouched).
  explicit tPoradiPrvku(tSeznam& seznam, tHlaseni& hlaseni = tHlaseni::Tiche());
  // Re-links the elements in the order they had, unless `Potvrd` was called; the list's cursor
  // ends on the last element. The list must hold the same elements, in any order or linking.
  ~tPoradiPrvku();
  tPoradiPrvku(const tPoradiPrvku&) = delete;
  tPoradiPrvku& operator=(const tPoradiPrvku&) = delete;

  // The list's new order stays.
  void Potvrd() noexcept { potvrzeno = true; }

private:
  tSeznam& seznam;
  std::vector<tPrvek*> prvky;
  bool potvrzeno = false;
};
