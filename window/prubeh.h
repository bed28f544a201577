// The wait of a command: the busy cursor, and for a long one a dialog that shows how far it has
// got and lets the user cancel it.
//
// A handler makes one TDialogPrubehu on its stack for its whole run. From then on the application
// shows the busy cursor, restored when the object goes, whichever way the handler ends. The work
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
// work that stops on its own. Once cancelled, no report lets Qt handle anything
// more. A command replaces what it changes only after its last report, so an unwinding command
// leaves the window as it was.
//
// It is the commands' hook (uHlaseni.h): work they hand to `Vyckej` runs on one worker thread,
// the same one every time, while the event thread keeps the window painted and the dialog
// answering; reports from that thread only record how far the work has got and tell it whether
// to go on. The dialog's "Zrušit" is heard at once, and the work stops at its next report.
//
// Commands run one at a time on the event thread: `Bezici` is the one running now, if any.
#pragma once

#include "uHlaseni.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class QObject;
class QProgressDialog;
class QWidget;

struct tNastaveniPrubehu {
  // How long a command runs before its dialog shows: a shorter wait is not worth a window.
  std::chrono::milliseconds prah{500};
  // Units of work between two reports of a loop (uHlaseni.h); tests make it small.
  std::int64_t krok = krokHlaseni;
  // How long work that does not report may run before the window's events are handled anyway.
  // A test that counts a command's turns of the event loop sets it out of reach, so that the
  // turns are the reports' alone, whatever the machine's load.
  std::chrono::milliseconds takt{50};
};

class TDialogPrubehu final : public tHlaseni {
public:
  // Starts a command of `okno` (of one stage until the command says how many: `Etapy`); the busy
  // cursor from now on.
  TDialogPrubehu(QWidget* okno, const tNastaveniPrubehu& nastaveni);
  ~TDialogPrubehu() override;
  TDialogPrubehu(const TDialogPrubehu&) = delete;
  TDialogPrubehu& operator=(const TDialogPrubehu&) = delete;

  void Etapy(int pocet) override;
  // Starts the next stage, captioned `popis` in the dialog. A report: throws tZruseno once
  // cancelled.
  void Etapa(const QString& popis);
  void Etapa(const std::string& popis) override { Etapa(QString::fromStdString(popis)); }
  // `hotovo` of the stage's `celkem` units are done; false once cancelled. From the worker
  // thread, it only records them.
  bool Pokracuj(std::int64_t hotovo, std::int64_t celkem) override;
  // Units of work between two reports of a loop.
  std::int64_t Krok() const override { return krok; }
  // Runs `prace` on the worker thread (in place when called from it), handling the window's
  // events until it has ended; rethrows what it threw.
  void Vyckej(const std::function<void()>& prace) override;

  // Cancels the command from outside (the window's close); seen at the next report.
  void Zrus() noexcept { zruseno = true; }
  bool JeZruseno() const noexcept { return zruseno; }

  // The command running now, or null.
  static TDialogPrubehu* Bezici() noexcept { return bezici; }

private:
  void Ukaz(std::int64_t hotovo, std::int64_t celkem);
  void UkazDialog();
  // The stage the worker thread started, shown now; `zamek` held.
  void PrevezmiEtapu();

  QWidget* okno;
  std::chrono::milliseconds prah;
  std::int64_t krok;
  std::chrono::milliseconds takt;
  int etap = 1;
  int etapa = -1;
  QString popis;
  std::atomic<bool> zruseno = false;
  QElapsedTimer hodiny;

  // What the worker thread reports. Each of its reports waits until the event thread has
  // handled the window's events once, as a report on the event thread does.
  std::mutex zamek;
  std::condition_variable podminka;
  std::int64_t hotovoPrace = 0;
  std::int64_t celkemPrace = 1;
  QString popisPrace;     // a new stage's caption
  bool cekaPopis = false; // popisPrace not shown yet
  bool cekaHlaseni = false;
  bool praceSkoncila = false;

  // Made only when the command turns out long; guarded, since Qt may delete it with its parent.
  QPointer<QProgressDialog> dialog;
  std::unique_ptr<QObject> zadrzVstup; // drops the input for other windows while the dialog shows
  TDialogPrubehu* predchozi;

  static TDialogPrubehu* bezici;
};
