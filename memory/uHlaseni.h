// How long work tells whoever runs it how far it has got, and learns that it is to stop: the one
// hook of the program (tHlaseni), the one stop (tZruseno) and the one loop that reports
// (tOdpocet). Below the list, so that everything that reports takes the same hook: the commands,
// the file readers, the random points, the list's sort, the tree's build and its estimate.
//
// Work is handed a tHlaseni and reports to it now and then: `Etapa` at the start of each stage,
// `Hlas` (or `Pokracuj`, which only asks) as a loop advances, through a tOdpocet that counts the
// loop's units and reports every `Krok()` of them. The window's dialog is one hook (it keeps the
// window painted at every report and shows "Zrušit"); the command line passes the plain one,
// `tHlaseni::Tiche()`, which never stops anything. A report of stopped work throws tZruseno; a
// command changes what it changes only after its last report, so a stopped command leaves
// everything as it was.
//
// Work that cannot report (the tree's query, the release of an old tree) runs through
// `Vyckej`: the plain hook runs it in place; the window's runs it on a worker thread and keeps the
// window painted meanwhile. Work handed to `Vyckej` may report from that thread, and must not
// change what the window shows or reads: it prepares, and the command changes its state after
// `Vyckej` has returned.
//
// Cost: a report is a virtual call every `Krok()` units; a unit counted is a decrement and a
// branch.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

// Units of work (points, lines, bytes) between two reports of a loop: about a millisecond of work,
// often enough for a smooth bar and a prompt stop, rare enough to cost nothing.
inline constexpr std::int64_t krokHlaseni = std::int64_t{1} << 16;

// Thrown by a report once the work has been stopped. Not an error: it ends the command without a
// message.
struct tZruseno : std::exception {
  const char* what() const noexcept override { return "Příkaz byl zrušen"; }
};

class tHlaseni {
public:
  virtual ~tHlaseni() = default;

  // The plain hook: never stops, shows nothing, runs `Vyckej`'s work in place. It holds no state,
  // so one serves every thread.
  static tHlaseni& Tiche() {
    static tHlaseni tiche;
    return tiche;
  }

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
  // The last report of a command: its work is prepared and nothing is changed yet, so a stop
  // here still leaves everything as it was.
  void Naposledy() { Hlas(1, 1); }
  // Units of work between two reports of a loop.
  virtual std::int64_t Krok() const { return krokHlaseni; }
  // Runs `prace` to its end (see above); what it throws comes out of here.
  virtual void Vyckej(const std::function<void()>& prace) { prace(); }
};

// The one loop that reports: counts the units of a walk over `celkem` of them and reports to the
// hook once a step of them (`Krok()`) has gathered, throwing tZruseno once the work is stopped.
// Units come one at a time (`Krok`), a piece at a time (`Pridej`: a piece of a step or more
// reports at once), or by the loop's own pieces (`PoKrocich`); `Ohlas` reports at once, at the
// end of a step of the work. A report never says more than `celkem` units.
class tOdpocet {
public:
  tOdpocet(tHlaseni& hlaseni_, std::int64_t celkem_)
      : hlaseni(hlaseni_), celkem(celkem_), krok(std::max<std::int64_t>(hlaseni_.Krok(), 1)),
        zbyva(krok) {}

  // One unit done.
  void Krok() {
    ++hotovo;
    if (--zbyva == 0) Ohlas();
  }
  // `kolik` units done.
  void Pridej(std::int64_t kolik) {
    hotovo += kolik;
    zbyva -= kolik;
    if (zbyva <= 0) Ohlas();
  }
  // A report now; the next one a step from here.
  void Ohlas() {
    zbyva = krok;
    hlaseni.Hlas(std::min(hotovo, celkem), celkem);
  }
  // Runs `telo(od, po)` over [0, pocet) in pieces of a step, reporting after each: the loop
  // inside a piece is the plain loop, with no count of its own.
  template <class Telo> void PoKrocich(std::int64_t pocet, Telo&& telo) {
    for (std::int64_t od = 0; od < pocet;) {
      const std::int64_t po = pocet - od > krok ? od + krok : pocet;
      telo(od, po);
      Pridej(po - od);
      od = po;
    }
  }

  std::int64_t Hotovo() const { return hotovo; }
  std::int64_t Celkem() const { return celkem; }

private:
  tHlaseni& hlaseni;
  std::int64_t celkem;
  std::int64_t krok;
  std::int64_t zbyva;
  std::int64_t hotovo = 0;
};
