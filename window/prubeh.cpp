#include "prubeh.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWindow>

#include <algorithm>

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
    if (JeVstup(udalost->type())) return !PatriDialogu(cil);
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
} // namespace

TPrubeh* TPrubeh::bezici = nullptr;

TPrubeh::TPrubeh(QWidget* okno_, const tNastaveniPrubehu& nastaveni, int etap_)
    : okno(okno_), prah(nastaveni.prah), krok(std::max<std::int64_t>(1, nastaveni.krok)),
      etap(std::max(1, etap_)), predchozi(bezici) {
  hodiny.start();
  bezici = this;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

TPrubeh::~TPrubeh() {
  // The dialog goes first, so that the window takes input again once the command is over.
  zadrzVstup.reset();
  delete dialog.data();
  QApplication::restoreOverrideCursor();
  bezici = predchozi;
}

void TPrubeh::Etapa(const QString& novyPopis) {
  etapa = std::min(etapa + 1, etap - 1);
  popis = novyPopis;
  if (dialog) dialog->setLabelText(popis);
  Hlas(0, 1);
}

void TPrubeh::Hlas(std::int64_t hotovo, std::int64_t celkem) {
  if (!Pokracuj(hotovo, celkem)) throw tZruseno();
}

bool TPrubeh::Pokracuj(std::int64_t hotovo, std::int64_t celkem) {
  // A cancelled command handles nothing more: its dialog may be gone already, and the window must
  // not take a click before the command has unwound.
  if (zruseno) return false;
  Ukaz(hotovo, celkem);
  return !zruseno;
}

void TPrubeh::Ukaz(std::int64_t hotovo, std::int64_t celkem) {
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

void TPrubeh::UkazDialog() {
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
  // The user can now point at "Zrušit": the arrow with the busy sign.
  QApplication::changeOverrideCursor(Qt::BusyCursor);
}

std::vector<tBod> Snimek(const tSeznam& seznam, TPrubeh& prubeh) {
  std::vector<tBod> body;
  const std::int64_t celkem = seznam.DejPocet();
  body.reserve(static_cast<std::size_t>(celkem));
  const std::int64_t krok = prubeh.Krok();
  std::int64_t doHlaseni = krok;
  for (const tBod bod : seznam) {
    body.push_back(bod);
    if (--doHlaseni == 0) {
      prubeh.Hlas(static_cast<std::int64_t>(body.size()), celkem);
      doHlaseni = krok;
    }
  }
  return body;
}

std::uint64_t tPoradiPrvku::Bajty(std::int64_t pocet) {
  return pocet > 0 ? static_cast<std::uint64_t>(pocet) * sizeof(tPrvek*) : 0;
}

tPoradiPrvku::tPoradiPrvku(tSeznam& seznam_, TPrubeh* prubeh) : seznam(seznam_) {
  const std::int64_t celkem = seznam.DejPocet();
  prvky.reserve(static_cast<std::size_t>(celkem));
  const std::int64_t krok = prubeh != nullptr ? prubeh->Krok() : celkem + 1;
  std::int64_t doHlaseni = krok;
  for (auto it = seznam.begin(); it != seznam.end(); ++it) {
    prvky.push_back(seznam.Prvek(it));
    if (--doHlaseni == 0) {
      prubeh->Hlas(static_cast<std::int64_t>(prvky.size()), celkem);
      doHlaseni = krok;
    }
  }
  // Nothing to put back until the order is complete: the list has not been touched.
}

tPoradiPrvku::~tPoradiPrvku() {
  if (potvrzeno) return;
  // Re-linking all of them is the one way that does not depend on how the list was left: links
  // are overwritten, and no more elements are added than the list held before.
  seznam.Vynuluj();
  for (tPrvek* prvek : prvky) seznam.PridejPrvek(prvek);
}
