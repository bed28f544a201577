#include "mapaHledani.h"

#include <QPainter>

#include <algorithm>
#include <new>

namespace {
// The bands of neighbouring contributions alternate, so that two adjacent ones stay apart.
const QColor barvyPasu[2] = {QColor(120, 200, 120, 90), QColor(90, 160, 230, 90)};
} // namespace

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

void TMapaHledani::NastavDotaz(const tZaznamHledani* zaznam, std::optional<tObdelnik> novy,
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
