#include "obrazek.h"

#include "zobrazeni.h"

#include <QPainter>

TObrazek::TObrazek(QWidget* parent) : QWidget(parent) {}

void TObrazek::ZajistiPlatno() {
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
  const int sirka = platno.width();
  const int vyska = platno.height();
  // One detach, then raw rows: the loop below must not touch Qt's copy-on-write machinery.
  uchar* pixely = platno.bits();
  const qsizetype radek = platno.bytesPerLine();
  for (const tBod& bod : body) {
    const auto roh = PixelBodu(bod, sirka, vyska);
    if (!roh) continue;
    auto* horni = reinterpret_cast<QRgb*>(pixely + roh->y() * radek) + roh->x();
    auto* dolni = reinterpret_cast<QRgb*>(pixely + (roh->y() + 1) * radek) + roh->x();
    horni[0] = horni[1] = dolni[0] = dolni[1] = barva;
  }
  update();
}

void TObrazek::paintEvent(QPaintEvent*) {
  if (platno.isNull()) return;
  QPainter malir(this);
  malir.drawImage(0, 0, platno);
}
