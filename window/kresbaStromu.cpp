#include "kresbaStromu.h"

#include "zobrazeni.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

const QColor TKresbaStromu::barvaSestupu = QColor(30, 90, 200);
const QColor TKresbaStromu::barvaRozdeleni = QColor(255, 160, 40);
const QColor TKresbaStromu::barvaLeve = QColor(150, 40, 170);
const QColor TKresbaStromu::barvaPrave = QColor(0, 140, 140);
const QColor TKresbaStromu::barvaPrispevku = QColor(120, 200, 120);
const QColor TKresbaStromu::barvaVybraneho = QColor(255, 235, 60);
const QColor TKresbaStromu::barvaKroku = QColor(255, 190, 0);
const QColor TKresbaStromu::barvaUvnitr = QColor(220, 245, 220);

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

void TKresbaStromu::NastavKrok(std::optional<std::vector<const t2Uzel*>> nove,
                               const t2Uzel* novyAktualni) {
  dosazene.reset();
  if (nove) dosazene.emplace(nove->begin(), nove->end());
  aktualni = novyAktualni;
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
  // Stepping, a box shows its role once a step has reached it (parents come before children).
  std::vector<unsigned> role(rozvrh.uzly.size());
  for (std::size_t i = 0; i < rozvrh.uzly.size(); ++i) {
    const tKresbaUzlu& k = rozvrh.uzly[i];
    const bool uvnitr =
        (k.role & roleUvnitr) && k.rodic >= 0 && role[static_cast<std::size_t>(k.rodic)] != 0;
    role[i] = !dosazene || dosazene->contains(k.uzel) || uvnitr ? k.role : 0;
  }
  // The edges first: a step of a walk in its walk's colour.
  for (std::size_t i = 0; i < rozvrh.uzly.size(); ++i) {
    const tKresbaUzlu& k = rozvrh.uzly[i];
    if (k.rodic < 0) continue;
    const QRect a = Obdelnik(static_cast<std::size_t>(k.rodic));
    const QRect b = Obdelnik(i);
    const unsigned r = role[i];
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
    const unsigned r = role[i];
    QColor vypln = Qt::white;
    if (r & roleUvnitr) vypln = barvaUvnitr;
    if (r & rolePrispevek) vypln = k.prispevek == vybrany ? barvaVybraneho : barvaPrispevku;
    if (r & roleRozdeleni) vypln = barvaRozdeleni;
    QPen obrys(QColor(90, 90, 90), 1);
    if (r & roleSestup) obrys = QPen(barvaSestupu, 2);
    if (r & roleLeva) obrys = QPen(barvaLeve, 2);
    if (r & rolePrava) obrys = QPen(barvaPrave, 2);
    if (r & roleRozdeleni) obrys = QPen(barvaRozdeleni.darker(160), 3);
    if (k.slozeny && !(r & rolePrispevek)) obrys.setStyle(Qt::DashLine);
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
    if (aktualni != nullptr && k.uzel == aktualni) {
      // The current step: a wide frame around its box.
      p.setPen(QPen(barvaKroku, 4));
      p.setBrush(Qt::NoBrush);
      p.drawRect(o.adjusted(-4, -4, 4, 4));
    }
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
