// The wait of a command: the busy cursor, and for a long one a dialog that shows how far it has
// got and lets the user cancel it.
//
// A handler makes one TPrubeh on its stack for its whole run. From then on the application shows
// the busy cursor, restored when the object goes, whichever way the handler ends. The work
// reports now and then (`Etapa`, `Hlas`, `Pokracuj`), and every report lets Qt handle what is
// waiting, so the window stays painted and a close request is heard. Once the command has run
// longer than `prah`, a report shows a QProgressDialog with the button "Zrušit", modal in effect:
// while it shows, every click, key and wheel turn meant for another window is dropped, so no other
// command can start meanwhile. Qt's own modality would do that too, but it also drops the window
// system's close request for the window behind the dialog, and the user could then not close the
// program during a long command. Until the dialog shows, reports hold the user's input back for
// later for the same reason.
//
// Cancelling (the button, the dialog's close or Escape, or `Zrus`, which the window's close calls)
// takes effect at the next report: `Etapa` and `Hlas` throw tZruseno, `Pokracuj` returns false for
// work that stops on its own (the tree's build). Once cancelled, no report lets Qt handle anything
// more. A command replaces what it changes only after its last report, so an unwinding command
// leaves the window as it was.
//
// Commands run one at a time on the event thread: `Bezici` is the one running now, if any.
#pragma once

#include "uSeznam.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

class QObject;
class QProgressDialog;
class QWidget;

// Thrown by a report once the user has cancelled the command. Not an error: the guard of the
// handlers lets it end the command without a message.
struct tZruseno : std::exception {
  const char* what() const noexcept override { return "Příkaz byl zrušen"; }
};

struct tNastaveniPrubehu {
  // How long a command runs before its dialog shows: a shorter wait is not worth a window.
  std::chrono::milliseconds prah{500};
  // Units of work (points) between two reports of a loop: about a millisecond of work, often
  // enough for a smooth bar and a prompt cancel, rare enough to cost nothing.
  std::int64_t krok = std::int64_t{1} << 16;
};

class TPrubeh {
public:
  // Starts a command of `okno` made of `etap` stages; the busy cursor from now on.
  TPrubeh(QWidget* okno, const tNastaveniPrubehu& nastaveni, int etap);
  ~TPrubeh();
  TPrubeh(const TPrubeh&) = delete;
  TPrubeh& operator=(const TPrubeh&) = delete;

  // Starts the next stage (the first call the first one), captioned `popis` in the dialog. A
  // report: throws tZruseno once cancelled.
  void Etapa(const QString& popis);
  // `hotovo` of the stage's `celkem` units are done. A report: throws tZruseno once cancelled.
  void Hlas(std::int64_t hotovo, std::int64_t celkem);
  // The same report for work that stops by itself when told: false once cancelled.
  bool Pokracuj(std::int64_t hotovo, std::int64_t celkem);

  // Units of work between two reports of a loop.
  std::int64_t Krok() const { return krok; }

  // Cancels the command from outside (the window's close); seen at the next report.
  void Zrus() noexcept { zruseno = true; }
  bool JeZruseno() const noexcept { return zruseno; }

  // The command running now, or null.
  static TPrubeh* Bezici() noexcept { return bezici; }

private:
  void Ukaz(std::int64_t hotovo, std::int64_t celkem);

  QWidget* okno;
  std::chrono::milliseconds prah;
  std::int64_t krok;
  int etap;
  int etapa = -1;
  QString popis;
  bool zruseno = false;
  QElapsedTimer hodiny;
  void UkazDialog();

  // Made only when the command turns out long; guarded, since Qt may delete it with its parent.
  QPointer<QProgressDialog> dialog;
  std::unique_ptr<QObject> zadrzVstup; // drops the input for other windows while the dialog shows
  TPrubeh* predchozi;

  static TPrubeh* bezici;
};

// The points of `seznam` in list order, reporting to `prubeh` every `Krok` of them. The list's
// cursor is not moved.
std::vector<tBod> Snimek(const tSeznam& seznam, TPrubeh& prubeh);

// The element order of a list, kept to put it back: a command that sorts the entered points in
// place (the tree's build, "seřaď") and then stops re-links them as they were. Holds one pointer
// an element; never copies, allocates or releases an element.
class tPoradiPrvku {
public:
  // Bytes the order of `pocet` elements takes, for a command's memory check.
  static std::uint64_t Bajty(std::int64_t pocet);

  // Throws std::bad_alloc, the list untouched, when the order does not fit; reports to
  // `prubeh`, if given, every `Krok` elements (and so may throw tZruseno, the list untouched).
  explicit tPoradiPrvku(tSeznam& seznam, TPrubeh* prubeh = nullptr);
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
