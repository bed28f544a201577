#include "pruvodce.h"

#include "uObdelniky.h"
#include "uPrikazy.h"
#include "zobrazeni.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <new>

const QColor TKresbaStromu::barvaSestupu = QColor(30, 90, 200);
const QColor TKresbaStromu::barvaRozdeleni = QColor(255, 160, 40);
const QColor TKresbaStromu::barvaLeve = QColor(150, 40, 170);
const QColor TKresbaStromu::barvaPrave = QColor(0, 140, 140);
const QColor TKresbaStromu::barvaPrispevku = QColor(120, 200, 120);
const QColor TKresbaStromu::barvaVybraneho = QColor(255, 235, 60);
const QColor TKresbaStromu::barvaUvnitr = QColor(220, 245, 220);

namespace {
QString Cislo(std::int64_t n) {
  return QLocale(QLocale::Czech).toString(static_cast<qlonglong>(n));
}

QString RozsahX(std::int32_t od, std::int32_t po) {
  return od == po ? QStringLiteral("x %1").arg(od) : QStringLiteral("x %1…%2").arg(od).arg(po);
}

// The bands of neighbouring contributions alternate, so that two adjacent ones stay apart.
const QColor barvyPasu[2] = {QColor(120, 200, 120, 90), QColor(90, 160, 230, 90)};
} // namespace

// ---------------------------------------------------------------------------------------------
// The tree's drawing.

TKresbaStromu::TKresbaStromu(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

QStringList TKresbaStromu::Text(const tKresbaUzlu& k) const {
  // A node shows its key and its points; a folded subtree its x-range and points; a contribution
  // its x-range and the points it gave.
  if (k.dano >= 0) return {RozsahX(k.odX, k.doX), QStringLiteral("→ %1").arg(Cislo(k.dano))};
  if (k.slozeny) return {RozsahX(k.odX, k.doX), Cislo(k.bodu)};
  return {QString::number(k.uzel->klic), Cislo(k.bodu)};
}

void TKresbaStromu::Rozmer() {
  // Each box as wide as its text; a column as wide as the widest box standing alone in one (a
  // box over two children spans two columns at least), so that no two boxes of a level touch.
  const QFontMetrics m(font());
  const int nejmene = m.horizontalAdvance(QStringLiteral("000")) + 10;
  sirky.assign(rozvrh.uzly.size(), nejmene);
  std::vector<int> deti(rozvrh.uzly.size(), 0);
  for (const tKresbaUzlu& k : rozvrh.uzly)
    if (k.rodic >= 0) ++deti[static_cast<std::size_t>(k.rodic)];
  sirkaSloupce = nejmene + 8;
  for (std::size_t i = 0; i < rozvrh.uzly.size(); ++i) {
    for (const QString& radek : Text(rozvrh.uzly[i]))
      sirky[i] = std::max(sirky[i], m.horizontalAdvance(radek) + 10);
    sirkaSloupce = std::max(sirkaSloupce, (deti[i] >= 2 ? sirky[i] / 2 : sirky[i]) + 8);
  }
  vyskaBoxu = 2 * m.height() + 6;
  vyskaHladiny = vyskaBoxu + 26;
}

void TKresbaStromu::Nastav(tRozvrh novy) {
  rozvrh = std::move(novy);
  vybrany = -1;
  Rozmer();
  resize(sizeHint());
  updateGeometry();
  update();
}

void TKresbaStromu::Zvyrazni(int prispevek) {
  vybrany = prispevek;
  update();
}

QSize TKresbaStromu::sizeHint() const {
  return {std::max(1, rozvrh.sloupcu) * sirkaSloupce + 20,
          std::max(1, rozvrh.hladin) * vyskaHladiny + 10};
}

QRect TKresbaStromu::Obdelnik(std::size_t i) const {
  const tKresbaUzlu& k = rozvrh.uzly.at(i);
  const int stred = 10 + static_cast<int>(k.sloupec * sirkaSloupce) + sirkaSloupce / 2;
  const int sirka = sirky.at(i);
  return {stred - sirka / 2, 10 + k.hladina * vyskaHladiny, sirka, vyskaBoxu};
}

void TKresbaStromu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The edges first: a step of a walk in its walk's colour.
  for (std::size_t i = 0; i < rozvrh.uzly.size(); ++i) {
    const tKresbaUzlu& k = rozvrh.uzly[i];
    if (k.rodic < 0) continue;
    const QRect a = Obdelnik(static_cast<std::size_t>(k.rodic));
    const QRect b = Obdelnik(i);
    const unsigned r = k.role;
    QColor barva(160, 160, 160);
    int tloustka = 1;
    if (r & roleSestup) {
      barva = barvaSestupu;
      tloustka = 3;
    } else if (r & roleLeva) {
      barva = barvaLeve;
      tloustka = 3;
    } else if (r & rolePrava) {
      barva = barvaPrave;
      tloustka = 3;
    }
    p.setPen(QPen(barva, tloustka));
    p.drawLine(QPoint(a.center().x(), a.bottom()), QPoint(b.center().x(), b.top()));
  }
  for (std::size_t i = 0; i < rozvrh.uzly.size(); ++i) {
    const tKresbaUzlu& k = rozvrh.uzly[i];
    const QRect o = Obdelnik(i);
    QColor vypln = Qt::white;
    if (k.role & roleUvnitr) vypln = barvaUvnitr;
    if (k.role & rolePrispevek) vypln = k.prispevek == vybrany ? barvaVybraneho : barvaPrispevku;
    if (k.role & roleRozdeleni) vypln = barvaRozdeleni;
    QPen obrys(QColor(90, 90, 90), 1);
    if (k.role & roleSestup) obrys = QPen(barvaSestupu, 2);
    if (k.role & roleLeva) obrys = QPen(barvaLeve, 2);
    if (k.role & rolePrava) obrys = QPen(barvaPrave, 2);
    if (k.role & roleRozdeleni) obrys = QPen(barvaRozdeleni.darker(160), 3);
    if (k.slozeny && !(k.role & rolePrispevek)) obrys.setStyle(Qt::DashLine);
    p.setPen(obrys);
    p.setBrush(vypln);
    // Leaves round, inner nodes square; a folded subtree has a dashed frame and says its x-range.
    if (k.uzel->JeList())
      p.drawRoundedRect(o, 8, 8);
    else
      p.drawRect(o);
    p.setPen(Qt::black);
    const QStringList radky = Text(k);
    const int h = o.height() / 2;
    p.drawText(QRect(o.left(), o.top() + 2, o.width(), h - 1), Qt::AlignCenter, radky[0]);
    p.drawText(QRect(o.left(), o.top() + h - 1, o.width(), h - 1), Qt::AlignCenter, radky[1]);
  }
}

void TKresbaStromu::mousePressEvent(QMouseEvent* udalost) {
  for (std::size_t i = 0; i < rozvrh.uzly.size(); ++i) {
    if (rozvrh.uzly[i].prispevek >= 0 && Obdelnik(i).contains(udalost->position().toPoint())) {
      emit PrispevekKliknut(rozvrh.uzly[i].prispevek);
      return;
    }
  }
  QWidget::mousePressEvent(udalost);
}

// ---------------------------------------------------------------------------------------------
// The small picture.

TMapaHledani::TMapaHledani(QWidget* parent) : QWidget(parent) {
  setFixedSize(240, 240);
}

// A margin of 4 pixels; values outside the points' box land just beyond it. One multiplication
// a point (not a 64-bit division) keeps a million points at a few milliseconds.
int TMapaHledani::SloupecX(std::int64_t x) const {
  if (x < minX) return 2;
  if (x > maxX) return width() - 3;
  if (minX == maxX) return width() / 2;
  return 4 + static_cast<int>(static_cast<double>(x - minX) * meritkoX);
}

int TMapaHledani::RadekY(std::int64_t y) const {
  if (y < minY) return 2;
  if (y > maxY) return height() - 3;
  if (minY == maxY) return height() / 2;
  return 4 + static_cast<int>(static_cast<double>(y - minY) * meritkoY);
}

template <class Rozsah> QImage TMapaHledani::Body(const Rozsah& body, QRgb barva) const {
  QImage obraz(size(), QImage::Format_ARGB32_Premultiplied);
  if (obraz.isNull()) throw std::bad_alloc();
  obraz.fill(Qt::transparent);
  // Raw rows, as the test window's picture does: a million points in a few milliseconds.
  uchar* pixely = obraz.bits();
  const qsizetype radek = obraz.bytesPerLine();
  for (const tBod b : body) {
    const int x = SloupecX(b.x);
    const int y = RadekY(b.y);
    reinterpret_cast<QRgb*>(pixely + y * radek)[x] = barva;
  }
  return obraz;
}

void TMapaHledani::NastavBody(const tSeznam* body, const tUdajeStromu& udaje) {
  minX = udaje.minX;
  maxX = udaje.maxX;
  minY = udaje.minY;
  maxY = udaje.maxY;
  // The largest value maps onto the last pixel inside the margin, never past it.
  meritkoX = (width() - 9) / std::max(1.0, static_cast<double>(std::int64_t{maxX} - minX));
  meritkoY = (height() - 9) / std::max(1.0, static_cast<double>(std::int64_t{maxY} - minY));
  obrazVsech = body != nullptr ? Body(*body, qRgb(110, 110, 110)) : QImage();
  obrazNalezenych = QImage();
  dotaz.reset();
  pasy.clear();
  vybrany = -1;
  update();
}

void TMapaHledani::NastavDotaz(const tZaznamHledani* zaznam, std::optional<tDotaz> novy,
                               const std::vector<tBod>& nalezene) {
  dotaz = novy;
  pasy.clear();
  if (zaznam != nullptr)
    for (const tPrispevekHledani& p : zaznam->prispevky) pasy.push_back({p.odX, p.doX});
  obrazNalezenych = dotaz ? Body(nalezene, qRgb(220, 0, 0)) : QImage();
  vybrany = -1;
  update();
}

void TMapaHledani::Zvyrazni(int prispevek) {
  vybrany = prispevek;
  update();
}

void TMapaHledani::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  for (std::size_t i = 0; i < pasy.size(); ++i) {
    const int od = SloupecX(pasy[i].first);
    const int po = SloupecX(pasy[i].second);
    const bool vybran = static_cast<int>(i) == vybrany;
    const QColor barva = vybran ? QColor(255, 220, 0, 150) : barvyPasu[i % 2];
    p.fillRect(QRect(od, 0, po - od + 1, height()), barva);
  }
  if (!obrazVsech.isNull()) p.drawImage(0, 0, obrazVsech);
  if (!obrazNalezenych.isNull()) p.drawImage(0, 0, obrazNalezenych);
  if (dotaz) {
    const QRect r(QPoint(SloupecX(dotaz->x1), RadekY(dotaz->y1)),
                  QPoint(SloupecX(dotaz->x2), RadekY(dotaz->y2)));
    p.setPen(QPen(QColor(200, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
  }
  p.setPen(QColor(150, 150, 150));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------------------------
// The window.

TPruvodceHledani::TPruvodceHledani(const tPrikazy& stav_, QWidget* parent)
    : QWidget(parent), stav(stav_) {
  setWindowFlag(Qt::Window);
  setWindowTitle(QStringLiteral("Průběh hledání"));

  popisStromu = new QLabel(this);
  popisDotazu = new QLabel(this);
  popisOvereni = new QLabel(this);
  popisVyberu = new QLabel(this);
  for (QLabel* l : {popisStromu, popisDotazu, popisOvereni, popisVyberu}) {
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  seznam = new QListWidget(this);
  mapa = new TMapaHledani(this);
  kresba = new TKresbaStromu;
  posuvnik = new QScrollArea(this);
  posuvnik->setWidget(kresba);
  posuvnik->setBackgroundRole(QPalette::Base);

  auto* legenda = new QLabel(this);
  auto ctverec = [](const QColor& c, const QString& text) {
    return QStringLiteral("<span style='color:%1'>■</span> %2").arg(c.name(), text);
  };
  legenda->setText(
      QStringList{ctverec(TKresbaStromu::barvaSestupu, QStringLiteral("sestup")),
                  ctverec(TKresbaStromu::barvaRozdeleni, QStringLiteral("rozdělení")),
                  ctverec(TKresbaStromu::barvaLeve, QStringLiteral("cesta k x1")),
                  ctverec(TKresbaStromu::barvaPrave, QStringLiteral("cesta k x2")),
                  ctverec(TKresbaStromu::barvaPrispevku, QStringLiteral("příspěvek")),
                  QStringLiteral("uzel: klíč / bodů; čárkovaně: podstrom, x-rozsah / bodů; "
                                 "příspěvek: x-rozsah → vydaných bodů")}
          .join(QStringLiteral("&nbsp;&nbsp; ")));
  legenda->setWordWrap(true);

  auto* vlevo = new QVBoxLayout;
  vlevo->addWidget(popisStromu);
  vlevo->addWidget(mapa, 0, Qt::AlignHCenter);
  vlevo->addWidget(popisDotazu);
  vlevo->addWidget(popisOvereni);
  vlevo->addWidget(new QLabel(QStringLiteral("Příspěvky (v pořadí nalezení):"), this));
  vlevo->addWidget(seznam, 1);
  vlevo->addWidget(popisVyberu);
  auto* vpravo = new QVBoxLayout;
  vpravo->addWidget(posuvnik, 1);
  vpravo->addWidget(legenda);
  auto* vse = new QHBoxLayout(this);
  vse->addLayout(vlevo, 0);
  vse->addLayout(vpravo, 1);
  popisStromu->setFixedWidth(280);
  seznam->setFixedWidth(280);
  for (QLabel* l : {popisDotazu, popisOvereni, popisVyberu}) l->setFixedWidth(280);
  resize(1000, 680);

  connect(seznam, &QListWidget::currentRowChanged, this, &TPruvodceHledani::PrispevekVybran);
  connect(kresba, &TKresbaStromu::PrispevekKliknut, seznam,
          [this](int prispevek) { seznam->setCurrentRow(prispevek); });
  Obnov();
}

template <class Telo> void TPruvodceHledani::Chran(Telo&& telo) noexcept {
  QString chyba;
  try {
    telo();
    return;
  } catch (...) {
    chyba = QString::fromStdString(ZpravaChyby());
  }
  try {
    // What was shown no longer matches; the next build or query starts it afresh.
    zaznam = tZaznamHledani{};
    nalezene.clear();
    overeni.reset();
    seznam->clear();
    popisOvereni->setText(QString());
    QMessageBox::critical(this, windowTitle(), chyba);
  } catch (...) {
  }
}

void TPruvodceHledani::PoStavbe() {
  // The record points into the old tree: it goes now, shown or not.
  dotaz.reset();
  zaznam = tZaznamHledani{};
  nalezene.clear();
  overeni.reset();
  stromZmeren = false;
  aktualni = false;
  if (isVisible()) Chran([this] { Obnov(); });
}

void TPruvodceHledani::PoHledani() {
  dotaz = stav.Dotaz();
  poradiDotazu = stav.PoradiNalezenych();
  aktualni = false;
  if (isVisible()) Chran([this] { ObnovDotaz(); });
}

void TPruvodceHledani::showEvent(QShowEvent* udalost) {
  QWidget::showEvent(udalost);
  if (!aktualni) Chran([this] { Obnov(); });
}

void TPruvodceHledani::Obnov() {
  ObnovStrom();
  ObnovDotaz();
}

void TPruvodceHledani::ObnovStrom() {
  if (stromZmeren) return;
  const t2Strom* strom = stav.Strom();
  udaje = strom != nullptr ? Zmer(*strom) : tUdajeStromu{};
  const t2Uzel* koren = strom != nullptr ? strom->DejKoren() : nullptr;
  mapa->NastavBody(koren != nullptr ? &koren->strom->DejSeznam() : nullptr, udaje);
  if (strom == nullptr) {
    popisStromu->setText(QStringLiteral("Strom ještě nebyl vytvořen (Vytvoř strom)."));
  } else {
    popisStromu->setText(
        QStringLiteral("<b>Primární strom</b><br>různých x: %1<br>výška: %2 hladin<br>"
                       "uzlů: %3<br>bodů ve všech sekundárních seznamech: %4<br>"
                       "paměť: asi %5 MiB")
            .arg(Cislo(udaje.ruznychX), Cislo(udaje.hladin), Cislo(udaje.uzlu), Cislo(udaje.bodu),
                 QLocale(QLocale::Czech)
                     .toString(static_cast<double>(udaje.bajtu) / (1024.0 * 1024.0), 'f', 1)));
  }
  stromZmeren = true;
}

void TPruvodceHledani::ObnovDotaz() {
  ObnovStrom();
  const t2Strom* strom = stav.Strom();
  seznam->clear();
  popisVyberu->clear();
  zaznam = tZaznamHledani{};
  nalezene.clear();
  overeni.reset();
  if (strom != nullptr && dotaz) {
    ZaznamenejHledani(*strom, *dotaz, zaznam, nalezene);
    if (const t2Uzel* koren = strom->DejKoren())
      overeni = overovac.Over(koren->strom->DejSeznam(), *dotaz, nalezene);
    else
      overeni = Over(tSeznam{}, *dotaz, nalezene);
  }
  kresba->Nastav(strom != nullptr ? Rozvrhni(*strom, dotaz ? &zaznam : nullptr, udaje.ruznychX)
                                  : tRozvrh{});
  mapa->NastavDotaz(dotaz ? &zaznam : nullptr, dotaz, nalezene);
  // The split node (or the root) in view, near the top, so that the descent above it and both
  // walks below it show.
  const tRozvrh& rozvrh = kresba->Rozvrh();
  for (std::size_t i = 0; i < rozvrh.uzly.size(); ++i) {
    if (i == 0 || (rozvrh.uzly[i].role & roleRozdeleni)) {
      const QRect o = kresba->Obdelnik(i);
      posuvnik->horizontalScrollBar()->setValue(o.center().x() - posuvnik->viewport()->width() / 2);
      posuvnik->verticalScrollBar()->setValue(o.top() - posuvnik->viewport()->height() / 4);
    }
  }

  if (!dotaz) {
    popisDotazu->setText(strom != nullptr ? QStringLiteral("Zatím nehledáno (Hledej).")
                                          : QString());
    popisOvereni->clear();
    aktualni = true;
    return;
  }
  QString text = QStringLiteral("<b>Hledání</b> x %1…%2, y %3…%4<br>")
                     .arg(dotaz->x1)
                     .arg(dotaz->x2)
                     .arg(dotaz->y1)
                     .arg(dotaz->y2);
  if (const t2Uzel* s = zaznam.Rozdeleni()) {
    text += QStringLiteral("rozdělení: %1 s klíčem %2, %3. hladina<br>")
                .arg(s->JeList() ? QStringLiteral("list") : QStringLiteral("uzel"))
                .arg(s->klic)
                .arg(zaznam.sestup.size());
    text += QStringLiteral("cesta k x1: %1 uzlů, cesta k x2: %2 uzlů<br>")
                .arg(zaznam.levaCesta.size())
                .arg(zaznam.pravaCesta.size());
  }
  text += QStringLiteral("příspěvků: %1, bodů celkem: %2")
              .arg(zaznam.prispevky.size())
              .arg(Cislo(zaznam.Celkem()));
  popisDotazu->setText(text);
  popisOvereni->setText(TextOvereni(*overeni));
  popisOvereni->setStyleSheet(overeni->Shodne() ? QStringLiteral("color: darkgreen")
                                                : QStringLiteral("color: red"));

  for (std::size_t i = 0; i < zaznam.prispevky.size(); ++i) {
    const tPrispevekHledani& p = zaznam.prispevky[i];
    seznam->addItem(QStringLiteral("%1.  %2%3  →  %4")
                        .arg(i + 1)
                        .arg(RozsahX(p.odX, p.doX))
                        .arg(p.uzel->JeList() ? QStringLiteral(" (list)") : QString())
                        .arg(Cislo(p.pocet)));
  }
  aktualni = true;
}

QString TPruvodceHledani::TextOvereni(const tOvereni& o) {
  const std::string vsech = Cislo(o.vsech).toStdString();
  if (o.Shodne()) return QString::fromStdString(ZpravaShody(o.vsech, vsech));
  QString text = QStringLiteral("Neshoda %1 (nalezeno %2, má být %3)")
                     .arg(QString::fromStdString(SProhledanim(o.vsech, vsech)), Cislo(o.nalezeno),
                          Cislo(o.ocekavano));
  if (o.chybi) text += QStringLiteral("; chybí %1").arg(RadekBodu(*o.chybi));
  if (o.navic) text += QStringLiteral("; navíc %1").arg(RadekBodu(*o.navic));
  return text;
}

void TPruvodceHledani::PrispevekVybran(int radek) {
  Chran([&] {
    kresba->Zvyrazni(radek);
    mapa->Zvyrazni(radek);
    const tRozvrh& rozvrh = kresba->Rozvrh();
    for (std::size_t i = 0; i < rozvrh.uzly.size(); ++i)
      if (radek >= 0 && rozvrh.uzly[i].prispevek == radek) {
        const QPoint c = kresba->Obdelnik(i).center();
        posuvnik->ensureVisible(c.x(), c.y(), 80, 60);
      }
    if (radek < 0 || static_cast<std::size_t>(radek) >= zaznam.prispevky.size()) {
      popisVyberu->clear();
      return;
    }
    // The found list must be the one this record describes; a search refused since leaves
    // nothing to select.
    const std::vector<tBod>* zobrazene = stav.Nalezene();
    if (zobrazene == nullptr || static_cast<std::int64_t>(zobrazene->size()) != zaznam.Celkem()) {
      popisVyberu->setText(QStringLiteral("Nalezené body v okně neodpovídají tomuto hledání."));
      return;
    }
    // A selection of scattered rows (by y) is kept as ranges; beyond some thousands of them the
    // list view grows slow to paint, so the first ones are selected and the rest told.
    constexpr std::size_t nejviceUseku = 5000;
    const tRadky radky = RadkyPrispevku(zaznam, static_cast<std::size_t>(radek), poradiDotazu,
                                        *zobrazene, nejviceUseku);
    emit VyberNalezene(radky.useky);
    QString text = QStringLiteral("V nalezených vybráno %1 řádků").arg(Cislo(radky.radku));
    if (poradiDotazu)
      text += *poradiDotazu == podleX
                  ? QStringLiteral(" (řazeno podle x: jeden úsek)")
                  : QStringLiteral(" (řazeno podle y: %1 úseků)")
                        .arg(Cislo(static_cast<std::int64_t>(radky.useky.size())));
    if (!radky.vsechnyUseky)
      text += QStringLiteral(", vybráno jen prvních %1 úseků").arg(Cislo(nejviceUseku));
    popisVyberu->setText(text + QLatin1Char('.'));
  });
}
