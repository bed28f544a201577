#include "prubeh.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QWindow>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>

namespace {
// The bar's range: fine enough that every report moves it.
constexpr int dilku = 10000;

// Installed on the application while a dialog shows: drops every user input meant for anything
// but the dialog, and brings the dialog back to the front when another window of the program is
// activated. Painting, timers and close requests pass.
class tZadrzVstup : public QObject {
public:
  explicit tZadrzVstup(QProgressDialog* dialog_) : dialog(dialog_) {}

  bool eventFilter(QObject* cil, QEvent* udalost) override {
    if (JeVstup(udalost->type())) {
      if (PatriDialogu(cil)) return false;
      // Without a window manager the keyboard may stay with the window behind, whatever the
      // dialog asked for: its keys go to the dialog, so that Escape cancels there too.
      if (udalost->type() == QEvent::KeyPress || udalost->type() == QEvent::KeyRelease)
        Predej(*static_cast<QKeyEvent*>(udalost));
      return true;
    }
    if (udalost->type() == QEvent::WindowActivate && !PatriDialogu(cil) && dialog->isVisible()) {
      dialog->raise();
      dialog->activateWindow();
    }
    return false;
  }

private:
  static bool JeVstup(QEvent::Type typ) {
    switch (typ) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
    }
  }
  void Predej(const QKeyEvent& klavesa) const {
    QWidget* cil = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    QKeyEvent kopie(klavesa.type(), klavesa.key(), klavesa.modifiers(), klavesa.text(),
                    klavesa.isAutoRepeat(), static_cast<ushort>(klavesa.count()));
    QCoreApplication::sendEvent(cil, &kopie);
  }
  bool PatriDialogu(QObject* cil) const {
    if (auto* prvek = qobject_cast<QWidget*>(cil)) return prvek->window() == dialog;
    if (auto* okno = qobject_cast<QWindow*>(cil)) return okno == dialog->windowHandle();
    // A shortcut or an action: the dialog's own (its Escape) has the dialog among its parents.
    for (QObject* rodic = cil->parent(); rodic != nullptr; rodic = rodic->parent())
      if (rodic == dialog) return true;
    return false;
  }

  QProgressDialog* dialog;
};
// The one worker thread of the window's commands: every command's heavy work runs on it, so the
// program's pools of small objects fill on one thread besides the event thread, and a build, the
// queries and the release of an old tree meet the same pools every time. It lives as long as the
// program and ends when the program does.
class tPracovnik {
public:
  static tPracovnik& Jediny() {
    static tPracovnik pracovnik;
    return pracovnik;
  }
  bool JeToOno() const { return std::this_thread::get_id() == vlakno.get_id(); }
  // Runs `prace` on the thread; `hotovo` is called there when it has ended.
  void Spust(std::function<void()> prace) {
    {
      std::lock_guard zamek(zamekFronty);
      fronta.push_back(std::move(prace));
    }
    podminka.notify_one();
  }
  ~tPracovnik() {
    {
      std::lock_guard zamek(zamekFronty);
      konec = true;
    }
    podminka.notify_one();
    vlakno.join();
  }

private:
  tPracovnik() : vlakno([this] { Smycka(); }) {}
  void Smycka() {
    for (;;) {
      std::function<void()> prace;
      {
        std::unique_lock zamek(zamekFronty);
        podminka.wait(zamek, [this] { return konec || !fronta.empty(); });
        if (fronta.empty()) return;
        prace = std::move(fronta.front());
        fronta.pop_front();
      }
      prace();
    }
  }

  std::mutex zamekFronty;
  std::condition_variable podminka;
  std::deque<std::function<void()>> fronta;
  bool konec = false;
  std::thread vlakno; // last: it starts once the rest is made
};
} // namespace

TDialogPrubehu* TDialogPrubehu::bezici = nullptr;

TDialogPrubehu::TDialogPrubehu(QWidget* okno_, const tNastaveniPrubehu& nastaveni)
    : okno(okno_), prah(nastaveni.prah), krok(std::max<std::int64_t>(1, nastaveni.krok)),
      takt(nastaveni.takt), predchozi(bezici) {
  hodiny.start();
  bezici = this;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

TDialogPrubehu::~TDialogPrubehu() {
  // The dialog goes first, so that the window takes input again once the command is over.
  zadrzVstup.reset();
  delete dialog.data();
  QApplication::restoreOverrideCursor();
  bezici = predchozi;
}

void TDialogPrubehu::Etapy(int pocet) {
  etap = std::max(1, pocet);
}

void TDialogPrubehu::Etapa(const QString& novyPopis) {
  if (tPracovnik::Jediny().JeToOno()) {
    {
      std::lock_guard z(zamek);
      popisPrace = novyPopis;
      cekaPopis = true;
    }
    Hlas(0, 1);
    return;
  }
  etapa = std::min(etapa + 1, etap - 1);
  popis = novyPopis;
  if (dialog) dialog->setLabelText(popis);
  Hlas(0, 1);
}

bool TDialogPrubehu::Pokracuj(std::int64_t hotovo, std::int64_t celkem) {
  // A cancelled command handles nothing more: its dialog may be gone already, and the window must
  // not take a click before the command has unwound.
  if (zruseno) return false;
  if (tPracovnik::Jediny().JeToOno()) {
    std::unique_lock z(zamek);
    hotovoPrace = hotovo;
    celkemPrace = celkem;
    cekaHlaseni = true;
    podminka.notify_all();
    podminka.wait(z, [this] { return !cekaHlaseni; });
    return !zruseno;
  }
  Ukaz(hotovo, celkem);
  return !zruseno;
}

void TDialogPrubehu::Vyckej(const std::function<void()>& prace) {
  tPracovnik& pracovnik = tPracovnik::Jediny();
  if (pracovnik.JeToOno()) {
    prace();
    return;
  }
  std::exception_ptr chyba;
  praceSkoncila = false;
  pracovnik.Spust([&] {
    try {
      prace();
    } catch (...) {
      chyba = std::current_exception();
    }
    std::lock_guard z(zamek);
    praceSkoncila = true;
    podminka.notify_all();
  });
  // At every report of the work, and every `takt` of work that does not report, the window's
  // events are handled and the bar follows the work. Work that reports often enough is never
  // interrupted by the clock, so a command takes the same turns of the event loop at every run.
  // Nothing that happens here may end this loop before the work does: the work refers to the
  // caller's frame. A failure of the window's side stops the work and comes out after it.
  std::exception_ptr chybaOkna;
  for (;;) {
    std::int64_t hotovo = 0;
    std::int64_t celkem = 1;
    bool hlaseni = false;
    {
      std::unique_lock z(zamek);
      podminka.wait_for(z, takt, [this] { return praceSkoncila || cekaHlaseni; });
      if (praceSkoncila) break;
      hotovo = hotovoPrace;
      celkem = celkemPrace;
      hlaseni = cekaHlaseni;
      PrevezmiEtapu();
    }
    try {
      if (!zruseno) {
        Ukaz(hotovo, celkem);
      } else if (!hlaseni) {
        // Cancelled, and the work has not seen it yet: it stops at its next report. Until then
        // the window is still painted, but takes no input.
        if (dialog && dialog->labelText() != QStringLiteral("Ruším…"))
          dialog->setLabelText(QStringLiteral("Ruším…"));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      }
    } catch (...) {
      if (!chybaOkna) chybaOkna = std::current_exception();
      zruseno = true;
    }
    if (hlaseni) {
      std::lock_guard z(zamek);
      cekaHlaseni = false;
      podminka.notify_all();
    }
  }
  {
    std::lock_guard z(zamek);
    PrevezmiEtapu();
  }
  if (chyba) std::rethrow_exception(chyba);
  if (chybaOkna) std::rethrow_exception(chybaOkna);
}

void TDialogPrubehu::PrevezmiEtapu() {
  if (!cekaPopis) return;
  cekaPopis = false;
  etapa = std::min(etapa + 1, etap - 1);
  popis = popisPrace;
  if (dialog) dialog->setLabelText(popis);
}

void TDialogPrubehu::Ukaz(std::int64_t hotovo, std::int64_t celkem) {
  if (!dialog) {
    // Nothing keeps the user's input from the window yet: paint and timers only, the input waits.
    // A close request that came meanwhile is handled before any dialog shows.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (zruseno || hodiny.elapsed() < prah.count()) return;
    UkazDialog();
  }
  const std::int64_t dil =
      celkem > 0 ? std::clamp<std::int64_t>(hotovo, 0, celkem) * dilku / celkem : 0;
  const std::int64_t predtim = std::max(etapa, 0) * std::int64_t{dilku};
  dialog->setValue(static_cast<int>((predtim + dil) / etap));
  QCoreApplication::processEvents();
}

void TDialogPrubehu::UkazDialog() {
  auto* novy = new QProgressDialog(popis, QStringLiteral("Zrušit"), 0, dilku, okno);
  novy->setWindowTitle(okno != nullptr ? okno->windowTitle() : QString());
  // It is shown here, after the wait; its own timing would only delay it further.
  novy->setMinimumDuration(0);
  // At the end of a stage the command goes on: the dialog stays until the command is over.
  novy->setAutoReset(false);
  novy->setAutoClose(false);
  // The button and the dialog's close both emit `canceled`; Escape rejects the dialog.
  QObject::connect(novy, &QProgressDialog::canceled, novy, [this] { zruseno = true; });
  QObject::connect(novy, &QDialog::rejected, novy, [this] { zruseno = true; });
  dialog = novy;
  zadrzVstup = std::make_unique<tZadrzVstup>(novy);
  QCoreApplication::instance()->installEventFilter(zadrzVstup.get());
  dialog->show();
  // The keyboard is the dialog's from now on: Escape cancels at once.
  dialog->raise();
  dialog->activateWindow();
  dialog->setFocus(Qt::ActiveWindowFocusReason);
  // The user can now point at "Zrušit": the arrow with the busy sign.
  QApplication::changeOverrideCursor(Qt::BusyCursor);
}
