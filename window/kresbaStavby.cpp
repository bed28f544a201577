/*
 * Draws the bottom-up building of a tree as a sequence of steps that can be shown up to a chosen
 * position, and puts the step at that position into words. Nastav takes the steps and the level
 * totals from the tree, works out the sizes and goes to the last position; NastavPolohu then moves
 * among them, and painting replays the steps up to there. When there are no single steps,
 * positions, text and picture all fall back to one line a level. Steps keep pointers to tree nodes
 * that are read again later, so the nodes must outlive them.
 */
#include "kresbaStavby.h"

#include "zobrazeni.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <map>

namespace {
// The nouns the build's steps count, in Czech agreement with their counts (Slovo).
constexpr tTvary tvaryListu{"list", "listy", "listů"};
constexpr tTvary novychUzlu{"nový uzel", "nové uzly", "nových uzlů"};
// The first points of a node's list, in its (y, x) order: what the merge made.
QString Body(const t2Uzel& uzel, int nejvice = 12) {
  QStringList casti;
  int n = 0;
  for (const tBod b : uzel.strom->DejSeznam()) {
    // The test comes before the point is added, so exactly 12 points print whole and only a 13th
    // brings the ellipsis.
    if (n++ == nejvice) {
      casti << QStringLiteral("…");
      break;
    }
    casti << QStringLiteral("(%1,%2)").arg(b.x).arg(b.y);
  }
  return casti.join(QLatin1Char(' '));
}

const QColor barvaAktualni(255, 220, 60);
const QColor barvaHotova(225, 238, 255);
const QColor barvaListu(235, 245, 235);
} // namespace

TKresbaStavby::TKresbaStavby(QWidget* parent) : QWidget(parent) {
  setBackgroundRole(QPalette::Base);
  // Qt fills the background before each paintEvent, so boxes of later steps vanish when the
  // position goes back.
  setAutoFillBackground(true);
}

// A null tree empties both lists, which leaves position 0 and nothing to draw. The lists and listu
// must be set before Rozmer, because sizeHint reads them.
void TKresbaStavby::Nastav(const t2Strom* strom) {
  kroky = strom != nullptr ? KrokyStavby(*strom) : std::vector<tKrokStavby>{};
  hladiny = strom != nullptr ? HladinyStavby(*strom) : std::vector<tHladinaStavby>{};
  listu = hladiny.empty() ? 0 : hladiny.front().uzlu;
  poloha = PocetKroku();
  Rozmer();
  update();
}

int TKresbaStavby::PocetKroku() const {
  return !kroky.empty() ? static_cast<int>(kroky.size()) : static_cast<int>(hladiny.size());
}

// Position 0 is before the first step; position p means steps 1 to p are done, the last of them at
// index p - 1.
void TKresbaStavby::NastavPolohu(int nova) {
  poloha = std::clamp(nova, 0, PocetKroku());
  update();
}

void TKresbaStavby::Rozmer() {
  const QFontMetrics m(font());
  sirkaListu = m.horizontalAdvance(QStringLiteral("-2147483648")) / 2 + 16;
  vyskaBoxu = 2 * m.height() + 6;
  vyskaHladiny = vyskaBoxu + 28;
  // sizeHint uses the widths and heights set just above, so they have to be computed first.
  resize(sizeHint());
  updateGeometry();
}

QSize TKresbaStavby::sizeHint() const {
  // The 22 pixels a level match the line step in paintEvent.
  if (kroky.empty()) return {520, static_cast<int>(hladiny.size()) * 22 + 40};
  return {static_cast<int>(listu) * sirkaListu + 20,
          static_cast<int>(hladiny.size()) * vyskaHladiny + 20};
}

// Node i of level j stands over its leaves, i * 2^j onwards; the leaves at the bottom.
QRect TKresbaStavby::Box(const tKrokStavby& k) const {
  const std::int64_t od = k.index << k.hladina;
  // The last node of a level may cover fewer leaves than 2^j, so its end is cut to the leaf count.
  // With 5 leaves, node 1 of level 2 spans 4 to 5, not 4 to 8, and its centre falls at 4.5 leaf
  // widths, right over leaf 4.
  const std::int64_t po = std::min(listu, (k.index + 1) << k.hladina);
  const int stred = 10 + static_cast<int>((od + po) * sirkaListu / 2);
  const int sirka = sirkaListu - 8 + (k.hladina > 0 ? 14 : 0);
  // Rows count from the top and levels from the bottom: of four levels, level 0 goes to row 3.
  const int radek = static_cast<int>(hladiny.size()) - 1 - k.hladina;
  return {stred - sirka / 2, 10 + radek * vyskaHladiny, sirka, vyskaBoxu};
}

QRect TKresbaStavby::BoxKroku(int p) const {
  // Also gives an empty rectangle for every position in the summary, where there are no boxes.
  if (p <= 0 || p > static_cast<int>(kroky.size())) return {};
  return Box(kroky[static_cast<std::size_t>(p - 1)]);
}

QString TKresbaStavby::Popis(int p) const {
  if (p <= 0 || p > PocetKroku()) return {};
  if (kroky.empty()) {
    const tHladinaStavby& h = hladiny[static_cast<std::size_t>(p - 1)];
    QString t = h.hladina == 0 ? QStringLiteral("hladina 0: %1 %2, jeden na každé různé x")
                                     .arg(Cislo(h.uzlu), Slovo(h.uzlu, tvaryListu))
                               : QStringLiteral("hladina %1: z fronty po dvou %2 %3")
                                     .arg(h.hladina)
                                     .arg(Cislo(h.novych), Slovo(h.novych, novychUzlu));
    if (h.jediny) t += QStringLiteral(", lichý list pod vlastním uzlem s jedním potomkem");
    if (h.neseny) t += QStringLiteral(", lichý poslední uzel přenesen beze změny");
    return t + QStringLiteral("; seznamy hladiny slity, dohromady %1 %2")
                   .arg(Cislo(h.bodu), Slovo(h.bodu, bodu));
  }
  const tKrokStavby& k = kroky[static_cast<std::size_t>(p - 1)];
  // The queue this level takes its pairs from: the keys of the level below, in order, the
  // current pair in brackets.
  QString fronta;
  if (k.hladina > 0) {
    QStringList klice;
    for (const tKrokStavby& d : kroky) {
      if (d.hladina != k.hladina - 1) continue;
      // A carried node is the same object on both levels, so it is found in the queue by its own
      // pointer rather than as a child.
      const bool vPari = d.uzel == k.levy || d.uzel == k.pravy ||
                         (k.druh == tDruhStavby::neseny && d.uzel == k.uzel);
      klice << (vPari ? QStringLiteral("[%1]").arg(d.klic) : QString::number(d.klic));
    }
    fronta = QStringLiteral("\nfronta hladiny %1: %2").arg(k.hladina - 1).arg(klice.join(' '));
  }
  switch (k.druh) {
  case tDruhStavby::list:
    return QStringLiteral("list x = %1 do fronty: %2 %3 %4")
        .arg(k.klic)
        .arg(Cislo(k.bodu), Slovo(k.bodu, bodu), Body(*k.uzel));
  case tDruhStavby::par:
    return QStringLiteral("hladina %1: pár (%2, %3) z fronty spojen pod uzel s klíčem %4 "
                          "(největší x vlevo); seznamy %5 + %6 slity: %7")
               .arg(k.hladina)
               .arg(k.levy->klic)
               .arg(k.pravy->klic)
               .arg(k.klic)
               .arg(Cislo(k.levy->strom->DejSeznam().DejPocet()))
               .arg(Cislo(k.pravy->strom->DejSeznam().DejPocet()))
               .arg(Body(*k.uzel)) +
           fronta;
  case tDruhStavby::jediny:
    // Only the left child is read here, as this node has no other.
    return QStringLiteral("hladina 1: lichý list %1 dostal vlastní uzel s jedním potomkem: %2")
               .arg(k.levy->klic)
               .arg(Body(*k.uzel)) +
           fronta;
  case tDruhStavby::neseny:
    return QStringLiteral("hladina %1: lichý uzel s klíčem %2 přenesen do fronty beze změny")
               .arg(k.hladina)
               .arg(k.klic) +
           fronta;
  }
  return {};
}

void TKresbaStavby::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (kroky.empty()) {
    // The summary: a line a level, the levels done so far in black.
    int y = 20;
    for (std::size_t i = 0; i < hladiny.size(); ++i) {
      const tHladinaStavby& h = hladiny[i];
      p.setPen(static_cast<int>(i) < poloha ? Qt::black : QColor(170, 170, 170));
      // The bar is filled before the text is drawn, or it would cover it; y is the text's
      // baseline, so the bar reaches 15 pixels above it.
      if (static_cast<int>(i) + 1 == poloha)
        p.fillRect(QRect(6, y - 15, width() - 12, 20), barvaAktualni);
      p.drawText(
          10, y,
          QStringLiteral("hladina %1: ve frontě %2, nových %3%4%5")
              .arg(h.hladina)
              .arg(Cislo(h.uzlu))
              .arg(Cislo(h.novych))
              .arg(h.neseny ? QStringLiteral(", poslední přenesen") : QString())
              .arg(h.jediny ? QStringLiteral(", poslední list s vlastním uzlem") : QString()));
      y += 22;
    }
    return;
  }
  // The boxes made so far: a carried node on every level it is carried to, dashed, over the
  // same node below.
  std::map<const t2Uzel*, QRect> kde; // where each node stands last
  // Steps are replayed from the first on every paint, since an edge can be drawn only to a node
  // whose box is already in the map.
  for (int i = 0; i < poloha; ++i) {
    const tKrokStavby& k = kroky[static_cast<std::size_t>(i)];
    const QRect o = Box(k);
    const bool aktualni = i + 1 == poloha;
    auto hrana = [&](const t2Uzel* dite) {
      const auto it = kde.find(dite);
      if (it == kde.end()) return;
      p.setPen(QPen(aktualni ? QColor(200, 120, 0) : QColor(140, 140, 140), aktualni ? 3 : 1,
                    k.druh == tDruhStavby::neseny ? Qt::DashLine : Qt::SolidLine));
      p.drawLine(QPoint(o.center().x(), o.bottom()),
                 QPoint(it->second.center().x(), it->second.top()));
    };
    if (k.druh == tDruhStavby::neseny) {
      // The map still holds this node's box from the level below, so the dashed line joins the two
      // places of one node.
      hrana(k.uzel);
    } else {
      if (k.levy != nullptr) hrana(k.levy);
      if (k.pravy != nullptr) hrana(k.pravy);
    }
    QPen obrys(QColor(90, 90, 90), aktualni ? 2 : 1);
    if (k.druh == tDruhStavby::neseny) obrys.setStyle(Qt::DashLine);
    // The edges above changed the painter's pen, so the outline must set its own.
    p.setPen(obrys);
    p.setBrush(aktualni ? barvaAktualni : k.hladina == 0 ? barvaListu : barvaHotova);
    if (k.hladina == 0)
      p.drawRoundedRect(o, 8, 8);
    else
      p.drawRect(o);
    p.setPen(Qt::black);
    // The upper half holds the key, the lower half the number of points.
    const int h = o.height() / 2;
    p.drawText(QRect(o.left(), o.top() + 2, o.width(), h - 1), Qt::AlignCenter,
               QString::number(k.klic));
    p.drawText(QRect(o.left(), o.top() + h - 1, o.width(), h - 1), Qt::AlignCenter, Cislo(k.bodu));
    // Stored only after the edges are drawn: earlier, a carried node would find its new box and
    // lose the line to the old one. Overwriting makes later parents join to the highest place.
    kde[k.uzel] = o;
  }
}
