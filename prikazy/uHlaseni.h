// How a long command tells whoever runs it how far it has got, and learns that it is to stop.
//
// A command is handed a tHlaseni and reports to it now and then: `Etapa` at the start of each
// stage, `Hlas` (or `Pokracuj`, for work that stops on its own) as a loop advances. The window's
// dialog is one (it keeps the window painted at every report and shows "Zrušit"); the command line
// passes the plain tHlaseni, which never stops anything. A report of a stopped command throws
// tZruseno; a command changes what it changes only after its last report, so a stopped command
// leaves everything as it was.
//
// Work that cannot report (a sort, the tree's query, the estimate's sort of the keys) runs through
// `Vyckej`: the plain hook runs it in place; the window's runs it on a worker thread and keeps the
// window painted meanwhile. Work handed to `Vyckej` may report from that thread, and must not
// change what the window shows or reads: it prepares, and the command changes its state after
// `Vyckej` has returned.
#pragma once

#include "uSeznam.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

// Thrown by a report once the command has been stopped. Not an error: it ends the command
// without a message.
struct tZruseno : std::exception {
  const char* what() const noexcept override { return "Příkaz byl zrušen"; }
};

// The user's message for the exception being handled: called inside a catch block, it tells
// what ended a command ("Out of memory" for std::bad_alloc, an exception's own text otherwise).
std::string ZpravaChyby() noexcept;

class tHlaseni {
public:
  virtual ~tHlaseni() = default;

  // The command is made of `pocet` stages (for the bar's share of each).
  virtual void Etapy(int /*pocet*/) {}
  // Starts the next stage, captioned `popis` (UTF-8). A report: throws tZruseno once stopped.
  virtual void Etapa(const std::string& /*popis*/) { Hlas(0, 1); }
  // `hotovo` of the stage's `celkem` units are done; false once stopped.
  virtual bool Pokracuj(std::int64_t /*hotovo*/, std::int64_t /*celkem*/) { return true; }
  // The same report, throwing tZruseno once stopped.
  void Hlas(std::int64_t hotovo, std::int64_t celkem) {
    if (!Pokracuj(hotovo, celkem)) throw tZruseno();
  }
  // Units of work (points, lines) between two reports of a loop.
  virtual std::int64_t Krok() const { return std::int64_t{1} << 16; }
  // Runs `prace` to its end (see above); what it throws comes out of here.
  virtual void Vyckej(const std::function<void()>& prace) { prace(); }
};

// The one loop that reports: counts the steps of a walk over `celkem` units and reports every
// `Krok()` of them (or at every `Pridej` of a piece).
class tOdpocet {
public:
  tOdpocet(tHlaseni& hlaseni_, std::int64_t celkem_)
      : hlaseni(hlaseni_), celkem(celkem_), krok(hlaseni_.Krok() > 0 ? hlaseni_.Krok() : 1),
        zbyva(krok) {}
  void Krok() {
    ++hotovo;
    if (--zbyva == 0) {
      zbyva = krok;
      hlaseni.Hlas(hotovo, celkem);
    }
  }
  // A piece of `kolik` units is done.
  void Pridej(std::int64_t kolik) {
    hotovo += kolik;
    hlaseni.Hlas(hotovo, celkem);
  }

private:
  tHlaseni& hlaseni;
  std::int64_t celkem;
  std::int64_t krok;
  std::int64_t zbyva;
  std::int64_t hotovo = 0;
};

// The points of `seznam` in list order, reporting every `Krok` of them. The list's cursor is not
// moved.
std::vector<tBod> Snimek(const tSeznam& seznam, tHlaseni& hlaseni);

// The element order of a list, kept to put it back: a command that sorts the entered points in
// place (the tree's build, "seřaď") and then stops re-links them as they were. Holds one pointer
// an element; never copies, allocates or releases an element.
class tPoradiPrvku {
public:
  // Bytes the order of `pocet` elements takes, for a command's memory check.
  static std::uint64_t Bajty(std::int64_t pocet);

  // Throws std::bad_alloc, the list untouched, when the order does not fit; reports to
  // `hlaseni`, if given, every `Krok` elements (and so may throw tZruseno, the list untouched).
  explicit tPoradiPrvku(tSeznam& seznam, tHlaseni* hlaseni = nullptr);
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
