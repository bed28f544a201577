#include "test.h"

#include "memo.h"
#include "modelBodu.h"
#include "ochrana.h"
#include "pole.h"
#include "prubeh.h"
#include "uPamet.h"
#include "ui_test.h"

#include <QCloseEvent>
#include <QFile>
#include <QItemSelection>
#include <QMessageBox>

#include <chrono>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr QRgb modra = qRgb(0, 0, 255);
constexpr QRgb cervena = qRgb(255, 0, 0);

// A file's name, from the file dialog or a drop, as the system knows it: in the locale's own
// 8-bit encoding, so that names in a locale other than UTF-8 are found. The commands' messages
// carry these bytes, which a UTF-8 locale shows as they are.
std::string NazevSouboru(const QString& cesta) {
  return QFile::encodeName(cesta).toStdString();
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), model1(new TModelBodu(this)),
      model2(new TModelBodu(this)) {
  ui->setupUi(this);
  UkazujZacatek(*ui->Edit1);
  // The layout was drawn for a narrow 8-point face; the common desktop faces are wider, so the
  // window's face is drawn condensed to 80 % to keep every caption inside its control.
  QFont pismo = font();
  pismo.setStretch(80);
  setFont(pismo);
  // Labels take the size of their caption, keeping their place.
  for (QLabel* popisek : findChildren<QLabel*>()) popisek->adjustSize();
  // A fixed dialog frame: a title and a close button, no resizing, no maximizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(size());

  ui->Memo1->setModel(model1);
  ui->Memo2->setModel(model2);
  // A copy from a memo is a command of the window: the same memory budget, the same messages,
  // the same dialog.
  for (TMemo* memo : {ui->Memo1, ui->Memo2}) {
    memo->NastavRozpocetPameti([this] { return prikazy.Rozpocet(); });
    memo->NastavOchranu([this](const std::function<void()>& telo) { Chran(telo); });
    memo->NastavPrubeh(nastaveniPrubehu);
  }

  connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(ui->Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
  connect(ui->Button8, &QPushButton::clicked, this, &TForm1::Button8Click);

  FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
}

void TForm1::NastavRozpocetPameti(tRozpocet novy) {
  prikazy.NastavRozpocet(std::move(novy));
}

void TForm1::NastavPrubeh(const tNastaveniPrubehu& nove) {
  nastaveniPrubehu = nove;
  for (TMemo* memo : {ui->Memo1, ui->Memo2}) memo->NastavPrubeh(nove);
}

bool TForm1::MuzeZavrit() {
  if (TDialogPrubehu* bezici = TDialogPrubehu::Bezici()) {
    // Not under the command's feet: it stops at its next report, leaving everything as it was,
    // and the guard closes the window once it has unwound.
    bezici->Zrus();
    zavritPoPrikazu = true;
    return false;
  }
  return true;
}

void TForm1::closeEvent(QCloseEvent* udalost) {
  if (!MuzeZavrit()) {
    udalost->ignore();
    return;
  }
  QWidget::closeEvent(udalost);
}

bool TForm1::Chran(const std::function<void()>& telo) noexcept {
  // Commands run one at a time. While one runs, its dialog keeps the user's clicks away; a call
  // from code that still comes (a timer, a second window) is not started.
  if (TDialogPrubehu::Bezici() != nullptr) return false;
  const bool hotovo = ::Chran(*this, telo);
  emit PoPrikazu();
  if (zavritPoPrikazu) {
    zavritPoPrikazu = false;
    window()->close(); // the form's own, or the main window around it
  }
  return hotovo;
}

void TForm1::FormCreate() {
  prikazy.Vytvor();
}

void TForm1::FormDestroy() {
  prikazy.Zrus();
}

void TForm1::Button1Click() {
  Chran([this] {
    TDialogPrubehu prubeh(this, nastaveniPrubehu);
    const tBod bod{ui->SpinEditX->Hodnota(), ui->SpinEditY->Hodnota()};
    Ukaz(zadane, prikazy.PridejBod(bod, prubeh), prubeh);
    ui->Button7->setEnabled(true);
  });
}

void TForm1::Button3Click() {
  Chran([this] {
    TDialogPrubehu prubeh(this, nastaveniPrubehu);
    prikazy.poradi = ZvolenePoradi();
    Ukaz(zadane, prikazy.Serad(prubeh), prubeh);
  });
}

void TForm1::Button4Click() {
  Chran([this] {
    TDialogPrubehu prubeh(this, nastaveniPrubehu);
    // A new seed at every click, so that every click gives other points.
    const auto seme =
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The count is read and checked before the entered points are touched: a typo or an
    // impossible count leaves them, and their display, as they were.
    const std::int32_t pocet = CtiPocet(ui->Edit1->text(), ui->Edit1->locale());
    prikazy.poradi = ZvolenePoradi();
    Ukaz(zadane, prikazy.NahodneBody(pocet, seme, prubeh), prubeh);
    ui->Button7->setEnabled(true);
    prikazy.Uklid(prubeh);
  });
}

void TForm1::Button7Click() {
  Chran([this] {
    TDialogPrubehu prubeh(this, nastaveniPrubehu);
    prikazy.Postav(prubeh);
    // "Hledej" is enabled only once there is a tree to ask.
    ui->Button8->setEnabled(true);
    emit StromPostaven();
    prikazy.Uklid(prubeh); // the old tree, once nobody reads it
  });
}

void TForm1::Button8Click() {
  Chran([this] {
    const tObdelnik r{ui->MinX->Hodnota(), ui->MaxX->Hodnota(), ui->MinY->Hodnota(),
                      ui->MaxY->Hodnota()};
    if (r.JeObraceny()) {
      QMessageBox::information(this, windowTitle(), QString::fromStdString(ZpravaObraceneho()),
                               QMessageBox::Ok);
      return;
    }
    // The button is enabled only once there is a tree; should it ever be pressed before, there
    // is nothing to ask.
    if (prikazy.Strom() == nullptr) return;
    TDialogPrubehu prubeh(this, nastaveniPrubehu);
    prikazy.poradi = ZvolenePoradi();
    tPrikazy::tOdpoved odpoved = prikazy.Hledej(r, prubeh);
    Ukaz(zadane, std::move(odpoved.zadane), prubeh);
    Ukaz(nalezene, std::move(odpoved.nalezene), prubeh);
    emit Hledano();
  });
}

void TForm1::HledejObdelnik(tObdelnik r) {
  ui->MinX->setValue(r.x1);
  ui->MaxX->setValue(r.x2);
  ui->MinY->setValue(r.y1);
  ui->MaxY->setValue(r.y2);
  if (ui->Button8->isEnabled()) Button8Click();
}

bool TForm1::Proved(const std::function<void()>& prikaz) {
  return Chran(prikaz);
}

bool TForm1::ProvedSPrubehem(const std::function<void(TDialogPrubehu&)>& prikaz) {
  return Proved([&] {
    TDialogPrubehu prubeh(this, nastaveniPrubehu);
    prikaz(prubeh);
  });
}

bool TForm1::NahradBody(const std::vector<tBod>& body) {
  return ProvedSPrubehem([&](TDialogPrubehu& prubeh) {
    UkazZadane(prikazy.Nahrad(body, prubeh), prubeh);
    ui->Button7->setEnabled(true);
    prikazy.Uklid(prubeh);
  });
}

bool TForm1::PridejBody(const std::vector<tBod>& body) {
  return ProvedSPrubehem([&](TDialogPrubehu& prubeh) {
    UkazZadane(prikazy.Pripoj(body, prubeh), prubeh);
    ui->Button7->setEnabled(true);
  });
}

bool TForm1::OtevriSoubor(const QString& cesta) {
  return ProvedSPrubehem([&](TDialogPrubehu& prubeh) {
    UkazZadane(prikazy.Otevri(NazevSouboru(cesta), prubeh), prubeh);
    ui->Button7->setEnabled(true);
    prikazy.Uklid(prubeh);
  });
}

bool TForm1::VlozText(const QByteArray& text, const QString& zdroj) {
  return ProvedSPrubehem([&](TDialogPrubehu& prubeh) {
    UkazZadane(
        prikazy.Vloz(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                     zdroj.toStdString(), prubeh),
        prubeh);
    ui->Button7->setEnabled(true);
  });
}

bool TForm1::UlozBody(const QString& cesta) {
  return ProvedSPrubehem(
      [&](TDialogPrubehu& prubeh) { prikazy.UlozBody(NazevSouboru(cesta), prubeh); });
}

bool TForm1::UlozNalezene(const QString& cesta) {
  return ProvedSPrubehem(
      [&](TDialogPrubehu& prubeh) { prikazy.UlozNalezene(NazevSouboru(cesta), prubeh); });
}

std::vector<tBod> TForm1::ZadaneBody() const {
  return {prikazy.Body().begin(), prikazy.Body().end()};
}

const std::vector<tBod>* TForm1::NalezeneBody() const {
  return model2->JeVyplneno() ? &model2->Body() : nullptr;
}

void TForm1::Ukaz(tRezim rezim, std::vector<tBod> body, TDialogPrubehu& prubeh) {
  const bool zadaneBody = rezim == zadane;
  TModelBodu& memo = zadaneBody ? *model1 : *model2;
  QLabel& pocet = zadaneBody ? *ui->Label1 : *ui->Label12;
  ui->Image1->Nakresli(body, zadaneBody ? modra : cervena, zadaneBody, prubeh);
  pocet.setText(QString::number(body.size()));
  pocet.adjustSize(); // the label grows with its count, as the caption of an auto-sized label
  std::vector<tBod> stare = memo.Vymen(std::move(body));
  if (stare.size() > (std::size_t{1} << 20))
    prubeh.Vyckej([&stare] { std::vector<tBod>().swap(stare); });
}

void TForm1::UkazZadane(std::vector<tBod> body, TDialogPrubehu& prubeh) {
  Ukaz(zadane, std::move(body), prubeh);
  if (model2->JeVyplneno()) ui->Image1->Nakresli(model2->Body(), cervena, false, prubeh);
}

void TForm1::VymazObrazek() {
  ui->Image1->Vymaz();
}

void TForm1::VyberNalezene(const std::vector<std::pair<std::int64_t, std::int64_t>>& useky) {
  QItemSelection vyber;
  const int radku = model2->rowCount();
  for (const auto& [od, po] : useky) {
    if (od < 0 || po > radku || od >= po) continue;
    vyber.select(model2->index(static_cast<int>(od)), model2->index(static_cast<int>(po - 1)));
  }
  QItemSelectionModel& model = *ui->Memo2->selectionModel();
  model.select(vyber, QItemSelectionModel::ClearAndSelect);
  if (!vyber.isEmpty()) {
    model.setCurrentIndex(vyber.first().topLeft(), QItemSelectionModel::NoUpdate);
    ui->Memo2->scrollTo(vyber.first().topLeft(), QAbstractItemView::PositionAtTop);
  }
}

std::optional<tPoradi> TForm1::ZvolenePoradi() const {
  if (ui->RadioGroup1_0->isChecked()) return podleX;
  if (ui->RadioGroup1_1->isChecked()) return podleY;
  return std::nullopt;
}
