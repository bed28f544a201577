// The plot of the points at their own scale: every entered point by pixel (a million and more),
// the found points in red, the query's rectangle and the primary tree's split values of its upper
// levels as vertical lines, thicker the nearer the root. It zooms (the wheel, around the mouse)
// and pans (the right or middle button dragged); a rectangle dragged with the left button is a
// query, handed on as the bounds that cover exactly the points drawn inside it.
//
// Each axis has a scale of its own, y growing downwards as in the test window's picture. The
// mapping between values and pixels is exact integer arithmetic (tMeritko), so that the dragged
// rectangle and the drawn points agree to the pixel over the whole 32-bit range.
//
// The drawing itself (KresliGraf) needs no widget and draws no text: the same code paints the
// widget, the PNG and SVG the second window saves and the pictures of `rangetree --picture`,
// which runs without a display. The plot reads the points of a tree's root list and the tree's
// public nodes; it refers to them (never copies them) and is told when the tree goes.
#pragma once

#include "u2Strom.h"
#include "uObdelnik.h"
#include "uSeznam.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

// One axis: `rozsah` values from `od` onwards across `pixelu` pixels. Value v stands at pixel
// floor((v - od) * pixelu / rozsah) (outside [0, pixelu) when outside the view).
class tMeritko {
public:
  tMeritko(std::int64_t od_, std::int64_t rozsah_, int pixelu_)
      : od(od_), rozsah(rozsah_ < 1 ? 1 : rozsah_), pixelu(pixelu_ < 1 ? 1 : pixelu_) {}

  std::int64_t Pixel(std::int64_t v) const { return Dolu((v - od) * pixelu, rozsah); }
  // The smallest value at pixel `p` or beyond: od + ceil(p * rozsah / pixelu).
  std::int64_t Prvni(std::int64_t p) const { return od + Nahoru(p * rozsah, pixelu); }
  // The values drawn in the pixels [p1, p2] (p1 <= p2), clamped into the 32-bit range: exactly
  // those whose pixel lies there. Zoomed in beyond one value a pixel, a run of pixels may hold
  // none: then the value whose pixels it lies on.
  std::pair<std::int32_t, std::int32_t> Hodnoty(std::int64_t p1, std::int64_t p2) const;

  std::int64_t Od() const { return od; }
  std::int64_t Rozsah() const { return rozsah; }
  int Pixelu() const { return pixelu; }

private:
  static std::int64_t Dolu(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
  }
  static std::int64_t Nahoru(std::int64_t a, std::int64_t b) { return -Dolu(-a, b); }

  std::int64_t od;
  std::int64_t rozsah;
  int pixelu;
};

// Which part of the plane is shown: values x0 .. x0 + dx - 1 across, y0 .. y0 + dy - 1 down.
struct tPohled {
  std::int64_t x0 = 0, dx = 100, y0 = 0, dy = 100;
  friend bool operator==(const tPohled&, const tPohled&) = default;
};
// The view that shows the box [minX, maxX] x [minY, maxY] whole, with a margin.
tPohled CelyPohled(std::int32_t minX, std::int32_t maxX, std::int32_t minY, std::int32_t maxY);
// The view of every point of `strom` (the box 0..99 for none): its x-range is its leaves', its
// y-range its root list's, which stands in (y, x) order.
tPohled CelyPohled(const t2Strom* strom);

// A split value of the primary tree: the key of an inner node at `hloubka` below the root, and
// the smallest and largest x below that node.
struct tDeliciCara {
  std::int32_t klic = 0;
  std::int32_t odX = 0, doX = 0;
  int hloubka = 0;
};
// The split values of the upper `hladin` levels of the tree whose root is `koren`.
std::vector<tDeliciCara> DeliciCary(const t2Uzel* koren, int hladin = 12);

// What the plot shows.
struct tObsahGrafu {
  const tSeznam* body = nullptr;               // every point, blue
  const std::vector<tBod>* nalezene = nullptr; // the found points, red: the first `nalezenych`
  std::int64_t nalezenych = -1;                // -1: all of them
  std::optional<tObdelnik> dotaz;              // its rectangle
  std::vector<tDeliciCara> cary;               // the split lines
  // The x-ranges of what the current step has reached, shaded; `vyznacene` the current one.
  std::vector<std::pair<std::int32_t, std::int32_t>> pasy;
  std::optional<std::pair<std::int32_t, std::int32_t>> vyznacene;
};

// The points and the split lines of `strom` (nothing for none), with no query.
tObsahGrafu ObsahStromu(const t2Strom* strom);

inline constexpr QRgb barvaBodu = qRgb(0, 0, 255); // as the test window draws them
inline constexpr QRgb barvaNalezenych = qRgb(255, 0, 0);
// Up to this many points each is drawn as a 3 x 3 square (up to a tenth of it 5 x 5), so that a
// few stand out; beyond it a point is one pixel.
inline constexpr std::int64_t nejviceVelkychBodu = 20000;

// Draws `obsah` seen through `pohled` into a picture of `velikost` pixels on `p`: white, the
// shaded ranges, the points, the split lines, the rectangle. No text: it needs no fonts, so it
// runs under a QCoreApplication too.
void KresliGraf(QPainter& p, QSize velikost, const tObsahGrafu& obsah, const tPohled& pohled);
// The points layer alone: `body` in `barva` on a transparent image, one pass over them.
template <class Rozsah>
QImage VrstvaBodu(const Rozsah& body, std::int64_t pocet, QSize velikost, const tPohled& pohled,
                  QRgb barva);

// Saves a picture of `velikost` pixels drawn by `kresli` as PNG or SVG, as the name ends
// (".png", ".svg", any case); atomically, an old file left whole on failure. Throws
// std::invalid_argument for another ending and std::runtime_error when it cannot be written.
void UlozObrazek(const QString& cesta, QSize velikost,
                 const std::function<void(QPainter&)>& kresli);

class TGrafBodu : public QWidget {
  Q_OBJECT

public:
  explicit TGrafBodu(QWidget* parent = nullptr);

  // A new tree's points and split lines (its root list, its root), shown whole; null for none.
  void NastavStrom(const t2Strom* strom);
  // The last query's rectangle and found points (in the tree's answer order); none for none.
  void NastavDotaz(std::optional<tObdelnik> dotaz, const std::vector<tBod>* nalezene);
  // How far the steps have come: the first `nalezenych` found points in red (-1: all), the
  // contributions' x-ranges so far and the current step's range.
  void NastavKrok(std::int64_t nalezenych, std::vector<std::pair<std::int32_t, std::int32_t>> pasy,
                  std::optional<std::pair<std::int32_t, std::int32_t>> vyznacene);

  const tPohled& Pohled() const { return pohled; }
  void NastavPohled(const tPohled& novy);
  // The whole set in view.
  void Celek();
  // Zooms by `kolikrat` (> 1 in, < 1 out) keeping the value at pixel `kde` where it is.
  void Priblizit(double kolikrat, QPoint kde);

  const tObsahGrafu& Obsah() const { return obsah; }
  // The plot as it is shown, at the widget's size.
  void Kresli(QPainter& p) const;
  // The rectangle a drag from pixel `a` to pixel `b` (either corner first) stands for.
  tObdelnik ObdelnikTazeni(QPoint a, QPoint b) const;

  QSize sizeHint() const override { return {640, 480}; }
  QSize minimumSizeHint() const override { return {160, 120}; }

signals:
  // A rectangle was dragged: its bounds, to be queried.
  void ObdelnikTazen(tObdelnik obdelnik);
  // The value under the mouse.
  void PolohaMysi(std::int32_t x, std::int32_t y);

protected:
  void paintEvent(QPaintEvent* udalost) override;
  void resizeEvent(QResizeEvent* udalost) override;
  void mousePressEvent(QMouseEvent* udalost) override;
  void mouseMoveEvent(QMouseEvent* udalost) override;
  void mouseReleaseEvent(QMouseEvent* udalost) override;
  void mouseDoubleClickEvent(QMouseEvent* udalost) override;
  void wheelEvent(QWheelEvent* udalost) override;

private:
  void Zneplatni(); // the layers are to be drawn again

  tObsahGrafu obsah;
  tPohled pohled;
  tPohled celek; // the whole set
  // The layers drawn for `pohled` at the widget's size, kept while neither changes.
  mutable QImage vrstvaBodu, vrstvaNalezenych;
  mutable std::int64_t nakreslenychNalezenych = -2;
  std::optional<QPoint> zacatekTazeni, konecTazeni;
  std::optional<QPoint> posun; // where a pan started
  tPohled pohledPosunu;
};
