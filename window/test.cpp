#include "test.h"

#include "memo.h"
#include "modelBodu.h"
#include "nahodne.h"
#include "pamet.h"
#include "pametOkna.h"
#include "pole.h"
#include "prubeh.h"
#include "ui_test.h"

#include <QCloseEvent>
#include <QItemSelection>
#include <QMessageBox>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace {
constexpr QRgb modra = qRgb(0, 0, 255);
constexpr QRgb cervena = qRgb(255, 0, 0);

// A new list of `body`, in that order, reporting to `prubeh` every `Krok` of them.
std::unique_ptr<tSeznam> NovySeznam(const std::vector<tBod>& body, TPrubeh& prubeh) {
  auto seznam = std::make_unique<tSeznam>();
  const auto celkem = static_cast<std::int64_t>(body.size());
  const std::int64_t krok = prubeh.Krok();
  std::int64_t doHlaseni = krok;
  for (const tBod bod : body) {
    seznam->Pridej(bod);
    if (--doHlaseni == 0) {
      prubeh.Hlas(seznam->DejPocet(), celkem);
      doHlaseni = krok;
    }
  }
  return seznam;
}
} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), model1(new TModelBodu(this)),
      model2(new TModelBodu(this)), rozpocet([] { return DostupnaPamet(); }) {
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

void TForm1::NastavPrubeh(const tNastaveniPrubehu& nove) {
  nastaveniPrubehu = nove;
}

void TForm1::closeEvent(QCloseEvent* udalost) {
  if (TPrubeh* bezici = TPrubeh::Bezici()) {
    // Not under the command's feet: it stops at its next report, leaving everything as it was,
    // and the guard closes the window once it has unwound.
    bezici->Zrus();
    zavritPoPrikazu = true;
    udalost->ignore();
    return;
  }
  QWidget::closeEvent(udalost);
}

template <class Telo> void TForm1::Chran(Telo&& telo) noexcept {
  // Commands run one at a time. While one runs, its dialog keeps the user's clicks away; a call
  // from code that still comes (a timer, a second window) is not started.
  if (TPrubeh::Bezici() != nullptr) return;
  try {
    telo();
  } catch (const tZruseno&) {
    // Cancelled by the user: nothing has changed, and there is nothing to report.
  } catch (const t2Zruseno&) {
    // The same, for a tree's build stopped through its report.
  } catch (const std::bad_alloc&) {
    UkazChybu(QStringLiteral("Out of memory"));
  } catch (const std::exception& chyba) {
    UkazChybu(QString::fromUtf8(chyba.what()));
  } catch (...) {
    UkazChybu(QStringLiteral("Neznámá chyba"));
  }
  if (zavritPoPrikazu) {
    zavritPoPrikazu = false;
    close();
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
    TPrubeh prubeh(this, nastaveniPrubehu, 1);
    const tBod bod{ui->SpinEditX->Hodnota(), ui->SpinEditY->Hodnota()};
    // The display's copy is taken before the point is added: a cancel leaves the list as it was.
    prubeh.Etapa(QStringLiteral("Zobrazuji zadané body…"));
    std::vector<tBod> body = Snimek(*seznamBodu, prubeh);
    body.push_back(bod);
    seznamBodu->Pridej(bod);
    Ukaz(*seznamBodu, zadane, std::move(body));
    ui->Button7->setEnabled(true);
  });
}

void TForm1::Button3Click() {
  Chran([this] {
    TPrubeh prubeh(this, nastaveniPrubehu, 2);
    // The sort cannot be stopped half-way; should the display's copy after it be cancelled, the
    // points go back to the order they had.
    prubeh.Etapa(QStringLiteral("Řadím zadané body…"));
    const bool radit = ZvolenePoradi().has_value();
    const std::int32_t pocet = seznamBodu->DejPocet();
    OverPamet(OdhadSerazeni(pocet) + (radit ? tPoradiPrvku::Bajty(pocet) : 0), rozpocet());
    std::optional<tPoradiPrvku> puvodni;
    if (radit) puvodni.emplace(*seznamBodu, &prubeh);
    SeradPodleVolby(*seznamBodu);
    prubeh.Etapa(QStringLiteral("Zobrazuji zadané body…"));
    std::vector<tBod> body = Snimek(*seznamBodu, prubeh);
    if (puvodni) puvodni->Potvrd();
    Ukaz(*seznamBodu, zadane, std::move(body));
  });
}

void TForm1::Button4Click() {
  Chran([this] {
    TPrubeh prubeh(this, nastaveniPrubehu, 2);
    // A new seed at every click, so that every click gives other points.
    std::mt19937 nahoda(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    // The count is read and checked, and the memory it needs, before the entered points are
    // touched: a typo or an impossible count leaves them, and their display, as they were.
    const std::int32_t pocet = CtiPocet(ui->Edit1->text(), ui->Edit1->locale());
    OverPamet(OdhadNahodnych(pocet), rozpocet());

    // The new list is complete before it replaces the old one, so a failure or a cancel on the
    // way leaves the old points in place.
    // Appended in the order the sort would give them, the elements lie in memory in the order
    // the list is walked, and every later walk over a million of them reads memory in sequence
    // instead of jumping at every element. The list's own sort would find them in order and
    // change nothing (equal points are alike), so it is not run: over 50 million points it
    // would hold the window for seconds without a report.
    prubeh.Etapa(QStringLiteral("Losuji náhodné body…"));
    std::vector<tBod> body = NahodneBody(
        pocet, nahoda, ZvolenePoradi(),
        [&prubeh](std::int64_t hotovo, std::int64_t celkem) { prubeh.Hlas(hotovo, celkem); },
        prubeh.Krok());
    prubeh.Etapa(QStringLiteral("Ukládám body do seznamu…"));
    auto nove = NovySeznam(body, prubeh);
    seznamBodu = std::move(nove);

    // The drawn points are the display's copy of the new list.
    Ukaz(*seznamBodu, zadane, std::move(body));
    ui->Button7->setEnabled(true);
  });
}

void TForm1::Button7Click() {
  Chran([this] {
    TPrubeh prubeh(this, nastaveniPrubehu, 1);
    prubeh.Etapa(QStringLiteral("Vytvářím strom…"));
    // The build sorts the entered points in place; their order is kept to be put back should the
    // build stop, so that a cancel or a failure leaves them as they were.
    const std::uint64_t poradi = tPoradiPrvku::Bajty(seznamBodu->DejPocet());
    OverPamet(poradi, rozpocet());
    OverStrom(*seznamBodu, rozpocet() - poradi);
    tPoradiPrvku puvodni(*seznamBodu, &prubeh);
    // The old tree answers until the new one is complete; "Hledej" is enabled only once there
    // is a tree to ask.
    t2Stavba stavba;
    stavba.prubeh = [&prubeh](std::int64_t hotovo, std::int64_t celkem) {
      return prubeh.Pokracuj(hotovo, celkem);
    };
    auto novy = std::make_unique<t2Strom>(*seznamBodu, stavba);
    prubeh.Hlas(1, 1); // the last chance to cancel, before the new tree replaces the old
    puvodni.Potvrd();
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
    TPrubeh prubeh(this, nastaveniPrubehu, 4);
    // Both displays are gathered first and shown at the end, so that a cancel on the way leaves
    // the memos, the counts and the picture as they were. The query and the sort of what it
    // found cannot be stopped half-way; a cancel is seen between the steps.
    prubeh.Etapa(QStringLiteral("Zobrazuji zadané body…"));
    std::vector<tBod> zadaneBody = Snimek(*seznamBodu, prubeh);
    prubeh.Etapa(QStringLiteral("Hledám body…"));
    const std::unique_ptr<tSeznam> vysledek = strom2D->Hledej(x1, x2, y1, y2);
    prubeh.Etapa(QStringLiteral("Řadím nalezené body…"));
    SeradPodleVolby(*vysledek);
    prubeh.Etapa(QStringLiteral("Zobrazuji nalezené body…"));
    std::vector<tBod> nalezeneBody = Snimek(*vysledek, prubeh);
    Ukaz(*seznamBodu, zadane, std::move(zadaneBody));
    Ukaz(*vysledek, nalezene, std::move(nalezeneBody));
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

std::vector<tBod> TForm1::ZadaneBody() const {
  return {seznamBodu->begin(), seznamBodu->end()};
}

const std::vector<tBod>* TForm1::NalezeneBody() const {
  return model2->JeVyplneno() ? &model2->Body() : nullptr;
}

void TForm1::Zobraz(tSeznam& seznam, tRezim rezim) {
  // The snapshot is the only step that allocates in proportion to the list; taken first, a
  // failure leaves the display as it was.
  Ukaz(seznam, rezim, std::vector<tBod>(seznam.begin(), seznam.end()));
}

void TForm1::Ukaz(tSeznam& seznam, tRezim rezim, std::vector<tBod> body) {
  // The display is defined as a walk with the list's cursor, which it leaves on the last element.
  if (!seznam.JePrazdny()) seznam.NastavAktualni(seznam.Prvek(std::prev(seznam.end())));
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
