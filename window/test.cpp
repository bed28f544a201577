#include "test.h"

#include "memo.h"
#include "modelBodu.h"
#include "nahodne.h"
#include "pamet.h"
#include "pametOkna.h"
#include "ui_test.h"

#include <QItemSelection>
#include <QMessageBox>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iterator>
#include <limits>
#include <new>
#include <random>
#include <stdexcept>
#include <vector>

namespace {
constexpr QRgb modra = qRgb(0, 0, 255);
constexpr QRgb cervena = qRgb(255, 0, 0);

// Edit1's count as a decimal integer. Any other text is the conversion error, with the
// message the users know from the platform's own conversion.
std::int32_t CtiPocet(const QString& text) {
  bool platne = false;
  const int pocet = text.toInt(&platne, 10);
  if (!platne)
    throw std::invalid_argument(
        QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
  return pocet;
}

// Copies the points of `seznam`, in list order. The display is defined as a walk with the
// list's cursor, which it leaves on the last element; so does this.
std::vector<tBod> Snimek(tSeznam& seznam) {
  std::vector<tBod> body(seznam.begin(), seznam.end());
  if (!seznam.JePrazdny()) seznam.NastavAktualni(seznam.Prvek(std::prev(seznam.end())));
  return body;
}
} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), model1(new TModelBodu(this)),
      model2(new TModelBodu(this)), rozpocet([] { return DostupnaPamet(); }) {
  ui->setupUi(this);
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
  // A copy from a memo is a command of the window: the same memory budget, the same messages.
  for (TMemo* memo : {ui->Memo1, ui->Memo2}) {
    memo->NastavRozpocetPameti([this] { return rozpocet(); });
    memo->NastavOchranu([this](const std::function<void()>& telo) { Chran(telo); });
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

void TForm1::NastavRozpocetPameti(tRozpocetPameti novy) {
  rozpocet = std::move(novy);
}

template <class Telo> void TForm1::Chran(Telo&& telo) noexcept {
  try {
    telo();
  } catch (const std::bad_alloc&) {
    UkazChybu(QStringLiteral("Out of memory"));
  } catch (const std::exception& chyba) {
    UkazChybu(QString::fromUtf8(chyba.what()));
  } catch (...) {
    UkazChybu(QStringLiteral("Neznámá chyba"));
  }
}

void TForm1::UkazChybu(const QString& text) noexcept {
  try {
    QMessageBox::critical(this, windowTitle(), text);
  } catch (...) {
    // Not even the message box could be made: the command has ended, the window goes on.
  }
}

void TForm1::FormCreate() {
  seznamBodu = std::make_unique<tSeznam>();
}

void TForm1::FormDestroy() {
  strom2D.reset();
  seznamBodu.reset();
}

void TForm1::Button1Click() {
  Chran([this] {
    const tBod bod{ui->SpinEditX->Hodnota(), ui->SpinEditY->Hodnota()};
    seznamBodu->Pridej(bod);
    Zobraz(*seznamBodu, zadane);
    ui->Button7->setEnabled(true);
  });
}

void TForm1::Button3Click() {
  Chran([this] {
    OverPamet(OdhadSerazeni(seznamBodu->DejPocet()), rozpocet());
    SeradPodleVolby(*seznamBodu);
    Zobraz(*seznamBodu, zadane);
  });
}

void TForm1::Button4Click() {
  Chran([this] {
    // A new seed at every click, so that every click gives other points.
    std::mt19937 nahoda(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    // The count is read and checked, and the memory it needs, before the entered points are
    // touched: a typo or an impossible count leaves them, and their display, as they were.
    const std::int32_t pocet = CtiPocet(ui->Edit1->text());
    OverPamet(OdhadNahodnych(pocet), rozpocet());

    // The new list is complete before it replaces the old one, so a failure on the way leaves
    // the old points in place.
    // Appended in the order the sort will give them, the elements lie in memory in the order
    // the list is walked, and every later walk over a million of them reads memory in sequence
    // instead of jumping at every element. The list's own sort then finds them in order.
    const std::vector<tBod> body = NahodneBody(pocet, nahoda, ZvolenePoradi());
    auto nove = std::make_unique<tSeznam>();
    for (const tBod bod : body) nove->Pridej(bod);
    SeradPodleVolby(*nove);
    seznamBodu = std::move(nove);

    Zobraz(*seznamBodu, zadane);
    ui->Button7->setEnabled(true);
  });
}

void TForm1::Button7Click() {
  Chran([this] {
    OverStrom(*seznamBodu, rozpocet());
    // The old tree answers until the new one is complete; "Hledej" is enabled only once there
    // is a tree to ask.
    auto novy = std::make_unique<t2Strom>(*seznamBodu);
    strom2D = std::move(novy);
    ui->Button8->setEnabled(true);
    emit StromPostaven();
  });
}

void TForm1::Button8Click() {
  Chran([this] {
    const std::int32_t x1 = ui->MinX->Hodnota();
    const std::int32_t x2 = ui->MaxX->Hodnota();
    const std::int32_t y1 = ui->MinY->Hodnota();
    const std::int32_t y2 = ui->MaxY->Hodnota();
    if (x1 > x2 || y1 > y2) {
      QMessageBox::information(this, windowTitle(),
                               QStringLiteral("Chybně zadaný interval vyhledávání: dolní mez "
                                              "(Min) je větší než horní mez (Max).\n"
                                              "Opravte prosím zadání."),
                               QMessageBox::Ok);
      return;
    }
    // The button is enabled only once there is a tree; should it ever be pressed before, there
    // is nothing to ask.
    if (!strom2D) return;
    OverPamet(OdhadHledani(*strom2D, seznamBodu->DejPocet()), rozpocet());
    Zobraz(*seznamBodu, zadane);
    const std::unique_ptr<tSeznam> vysledek = strom2D->Hledej(x1, x2, y1, y2);
    SeradPodleVolby(*vysledek);
    Zobraz(*vysledek, nalezene);
    emit Hledano(x1, x2, y1, y2);
  });
}

bool TForm1::Proved(const std::function<void()>& prikaz) {
  bool hotovo = false;
  Chran([&] {
    prikaz();
    hotovo = true;
  });
  return hotovo;
}

// Both build the new points in a list of their own first: only once every point is in it does it
// take the place of the entered points (or join them, in constant time), so a failure on the way
// leaves them as they were.
bool TForm1::NahradBody(const std::vector<tBod>& body) {
  return Proved([&] {
    OverPamet(OdhadNahodnych(static_cast<std::int64_t>(body.size())), rozpocet());
    auto nove = std::make_unique<tSeznam>();
    for (const tBod bod : body) nove->Pridej(bod);
    seznamBodu = std::move(nove);
    Zobraz(*seznamBodu, zadane);
    ui->Button7->setEnabled(true);
  });
}

bool TForm1::PridejBody(const std::vector<tBod>& body) {
  return Proved([&] {
    if (body.size() >
        static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - seznamBodu->DejPocet()))
      tSeznam::PrilisMnoho();
    OverPamet(OdhadNahodnych(static_cast<std::int64_t>(body.size()) + seznamBodu->DejPocet()),
              rozpocet());
    tSeznam nove;
    for (const tBod bod : body) nove.Pridej(bod);
    seznamBodu->Pripoj(&nove);
    Zobraz(*seznamBodu, zadane);
    ui->Button7->setEnabled(true);
  });
}

std::vector<tBod> TForm1::ZadaneBody() {
  return Snimek(*seznamBodu);
}

const std::vector<tBod>* TForm1::NalezeneBody() const {
  return model2->JeVyplneno() ? &model2->Body() : nullptr;
}

void TForm1::Zobraz(tSeznam& seznam, tRezim rezim) {
  // The snapshot is the only step that allocates in proportion to the list; taken first, a
  // failure leaves the display as it was.
  std::vector<tBod> body = Snimek(seznam);
  const bool zadaneBody = rezim == zadane;
  TModelBodu& memo = zadaneBody ? *model1 : *model2;
  QLabel& pocet = zadaneBody ? *ui->Label1 : *ui->Label12;
  if (zadaneBody) VymazObrazek();
  pocet.setText(QString::number(seznam.DejPocet()));
  pocet.adjustSize(); // the label grows with its count, as the caption of an auto-sized label
  ui->Image1->Nakresli(body, zadaneBody ? modra : cervena);
  memo.Nastav(std::move(body));
}

void TForm1::VymazObrazek() {
  ui->Image1->Vymaz();
}

void TForm1::SeradPodleVolby(tSeznam& seznam) {
  const std::optional<tPoradi> poradi = ZvolenePoradi();
  if (!seznam.JePrazdny() && poradi) seznam.Serad(*poradi); // "neřadit": the order stays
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
