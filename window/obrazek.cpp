/*
 * Draws points into an off-screen image that paintEvent copies to the widget. The drawing methods
 * first bring the canvas to the widget's size and end by asking for a repaint.
 */
#include "obrazek.h"

#include "zobrazeni.h"

#include <QPainter>

TObrazek::TObrazek(QWidget* parent) : QWidget(parent) {}

void TObrazek::ZajistiPlatno() {
  // After a resize the next drawing call starts from a new white canvas, and the earlier picture
  // is dropped.
  if (!platno.isNull() && platno.size() == size()) return;
  QImage nove(size(), QImage::Format_RGB32);
  if (nove.isNull()) throw std::bad_alloc();
  nove.fill(Qt::white);
  platno = std::move(nove);
}

void TObrazek::Vymaz() {
  ZajistiPlatno();
  platno.fill(Qt::white);
  update();
}

void TObrazek::Nakresli(const std::vector<tBod>& body, QRgb barva) {
  ZajistiPlatno();
  Kresli(platno, body, barva);
  update();
}

void TObrazek::Nakresli(const std::vector<tBod>& body, QRgb barva, bool vymazat,
                        tHlaseni& hlaseni) {
  ZajistiPlatno();
  QImage nove = platno.copy();
  if (nove.isNull()) throw std::bad_alloc();
  hlaseni.Vyckej([&] {
    if (vymazat) nove.fill(Qt::white);
    Kresli(nove, body, barva);
  });
  // Reached only when the wait did not throw, so a stopped drawing leaves `platno` without
  // half-drawn points.
  platno = std::move(nove);
  update();
}

void TObrazek::Kresli(QImage& kam, const std::vector<tBod>& body, QRgb barva) {
  const int sirka = kam.width();
  const int vyska = kam.height();
  // One detach, then raw rows: the loop below must not touch Qt's copy-on-write machinery.
  uchar* pixely = kam.bits();
  const qsizetype radek = kam.bytesPerLine();
  for (const tBod& bod : body) {
    const auto roh = PixelBodu(bod, sirka, vyska);
    if (!roh) continue;
    // On a 200 x 200 canvas point (3, 4) has its corner at (6, 8) and fills columns 6 and 7 of
    // rows 8 and 9.
    auto* horni = reinterpret_cast<QRgb*>(pixely + roh->y() * radek) + roh->x();
    auto* dolni = reinterpret_cast<QRgb*>(pixely + (roh->y() + 1) * radek) + roh->x();
    horni[0] = horni[1] = dolni[0] = dolni[1] = barva;
  }
}

void TObrazek::paintEvent(QPaintEvent*) {
  if (platno.isNull()) return;
  QPainter malir(this);
  malir.drawImage(0, 0, platno);
}
