// TDialogPrubehu, the commands' hook (uHlaseni.h) in the window, made on a handler's stack for
// the command's whole run. It owns the busy cursor while it lives; the progress dialog with
// "Zrušit" that a report shows once the command has run longer than `prah`; the filter that keeps
// the user's input from every other window of the program while the dialog shows (Qt's own
// modality would also drop the window system's close request, so the program could not be closed
// during a long command); and the one worker thread that runs what commands hand to `Vyckej`,
// while the event thread keeps the window painted and the dialog answering.
//
// A cancel (the button, Escape, the dialog's close, `Zrus` from the window's close) is seen at
// the next report: `Etapa` and `Hlas` throw tZruseno, `Pokracuj` returns false; after it no report
// lets Qt handle anything more. Commands run one at a time: `Bezici` is the one running now.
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
