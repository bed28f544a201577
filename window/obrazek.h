// The picture: a 200 x 200 canvas of its own pixels, shown as it is.
//
// It starts without a picture (the window's background shows through). The first `Vymaz` makes
// the canvas, white; `Nakresli` sets the pixels of one 2 x 2 square per point straight into the
// image, which keeps a million points at a few milliseconds, where one paint call per point would
// take seconds.
#pragma once

#include "uHlaseni.h"
#include "uSeznam.h"

#include <QImage>
#include <QWidget>

#include <vector>

class TObrazek : public QWidget {
  Q_OBJECT

public:
  explicit TObrazek(QWidget* parent = nullptr);

  // Paints the whole canvas white (making it, the size of the widget, on first use).
  void Vymaz();
  // Draws every point as the square of pixels (2x, 2y) .. (2x + 1, 2y + 1), y growing downwards;
  // a square outside the canvas is left out.
  void Nakresli(const std::vector<tBod>& body, QRgb barva);
  // The same, `vymazat` clearing the canvas first, with the pixels set through the hook's `Vyckej`
  // (uHlaseni.h) on a copy of the canvas that replaces it once drawn: tens of millions of points
  // take a tenth of a second, during which the window keeps its old picture painted.
  void Nakresli(const std::vector<tBod>& body, QRgb barva, bool vymazat, tHlaseni& hlaseni);

protected:
  void paintEvent(QPaintEvent* udalost) override;

private:
  void ZajistiPlatno();
  static void Kresli(QImage& kam, const std::vector<tBod>& body, QRgb barva);

  QImage platno;
};
