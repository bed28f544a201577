#include "prubeh.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>

namespace {
// The bar's range: fine enough that every report moves it.
constexpr int dilku = 10000;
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
  // The dialog goes first, so that the window is no longer blocked once the command is over.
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
  if (!dialog && hodiny.elapsed() >= prah.count()) {
    auto* novy = new QProgressDialog(popis, QStringLiteral("Zrušit"), 0, dilku, okno);
    novy->setWindowTitle(okno != nullptr ? okno->windowTitle() : QString());
    novy->setWindowModality(Qt::ApplicationModal);
    // It is shown here, after the wait; its own timing would only delay it further.
    novy->setMinimumDuration(0);
    // At the end of a stage the command goes on: the dialog stays until the command is over.
    novy->setAutoReset(false);
    novy->setAutoClose(false);
    // The button and the dialog's close both emit `canceled`; Escape rejects the dialog.
    QObject::connect(novy, &QProgressDialog::canceled, novy, [this] { zruseno = true; });
    QObject::connect(novy, &QDialog::rejected, novy, [this] { zruseno = true; });
    dialog = novy;
    dialog->show();
    // The user can now point at "Zrušit": the arrow with the busy sign.
    QApplication::changeOverrideCursor(Qt::BusyCursor);
  }
  if (dialog) {
    const std::int64_t dil =
        celkem > 0 ? std::clamp<std::int64_t>(hotovo, 0, celkem) * dilku / celkem : 0;
    const std::int64_t predtim = std::max(etapa, 0) * std::int64_t{dilku};
    dialog->setValue(static_cast<int>((predtim + dil) / etap));
    // The dialog's own update may have handled a cancel already.
    if (!zruseno) QCoreApplication::processEvents();
  } else {
    // No dialog yet to block the window: paint and timers only, the user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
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
