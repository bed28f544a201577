/*
 * Paints points, split lines and a query through a view, and turns mouse pixels back into values.
 * A view and a size give two scales, which both directions share, so what is drawn and what is
 * dragged agree. The order is always background, blue points, red points, then rectangle and
 * frame. KresliGraf draws it all anew on a given painter, while the widget caches the two point
 * layers until Zneplatni drops them. Points are only referred to, so the widget needs NastavStrom
 * or NastavDotaz called before a tree or a result it holds goes away.
 */
#include "grafBodu.h"

#include "uKroky.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace {
constexpr std::int64_t nejmensi32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t nejvetsi32 = std::numeric_limits<std::int32_t>::max();
// The widest view: the whole 32-bit range four times over; the narrowest: a value across 32
// pixels (of a plot under 32 000 pixels wide).
constexpr std::int64_t nejvetsiRozsah = std::int64_t{1} << 34;

// A view may reach past the 32-bit range, so the value is clamped while still 64 bits wide;
// narrowing first would wrap it round.
std::int32_t Do32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp(v, nejmensi32, nejvetsi32));
}

tMeritko MeritkoX(const tPohled& p, QSize s) {
  return {p.x0, p.dx, s.width()};
}
tMeritko MeritkoY(const tPohled& p, QSize s) {
  return {p.y0, p.dy, s.height()};
}

// A pixel column or row for a line, kept a little beyond the picture so that a painter never
// sees coordinates far outside it.
int NaPlatne(std::int64_t p, int pixelu) {
  // In a close zoom a far value's pixel may not even fit an int. Eight pixels beyond the edge are
  // enough to keep the moved end out of sight.
  return static_cast<int>(std::clamp<std::int64_t>(p, -8, std::int64_t{pixelu} + 8));
}
} // namespace

std::pair<std::int32_t, std::int32_t> tMeritko::Hodnoty(std::int64_t p1, std::int64_t p2) const {
  // The last value is the one before the first value of pixel p2 + 1. With 1000 values from 0
  // across 100 pixels, pixels 2 to 3 give Prvni(2) = 20 and Prvni(4) - 1 = 39.
  std::int64_t od1 = Prvni(p1);
  std::int64_t do2 = Prvni(p2 + 1) - 1;
  // No value starts in these pixels, so the one begun before them is taken. With 10 values from 0
  // across 100 pixels, pixel 13 gives od1 = 2 and do2 = 1, and the answer is value 1, which starts
  // at pixel 10.
  if (od1 > do2) od1 = do2 = od1 - 1;
  return {Do32(od1), Do32(do2)};
}

tPohled CelyPohled(std::int32_t minX, std::int32_t maxX, std::int32_t minY, std::int32_t maxY) {
  auto osa = [](std::int32_t od, std::int32_t po, std::int64_t& zacatek, std::int64_t& rozsah) {
    // Counted in 64 bits, as the full range holds 2^32 values. For 0..99 the width is 100 and the
    // margin 2, so the view starts at -2 and spans 104; a single value still gets a margin of 1 on
    // each side.
    const std::int64_t sirka = std::int64_t{po} - od + 1;
    const std::int64_t okraj = std::max<std::int64_t>(1, sirka / 40);
    zacatek = od - okraj;
    rozsah = sirka + 2 * okraj;
  };
  tPohled p;
  osa(minX, maxX, p.x0, p.dx);
  osa(minY, maxY, p.y0, p.dy);
  return p;
}

tPohled CelyPohled(const t2Strom* strom) {
  const t2Uzel* koren = strom != nullptr ? strom->DejKoren() : nullptr;
  // The empty list is turned away here because the first point is read below without a further
  // test.
  if (koren == nullptr || koren->strom->DejSeznam().JePrazdny()) return CelyPohled(0, 99, 0, 99);
  const tSeznam& body = koren->strom->DejSeznam();
  std::int32_t maxY = 0;
  // The last y read is the largest, thanks to the list's order; finding it costs a walk over all
  // the points.
  for (const tBod b : body) maxY = b.y;
  return CelyPohled(NejlevejsiX(*koren), NejpravejsiX(*koren), (*body.begin()).y, maxY);
}

tObsahGrafu ObsahStromu(const t2Strom* strom) {
  const t2Uzel* koren = strom != nullptr ? strom->DejKoren() : nullptr;
  tObsahGrafu obsah;
  obsah.body = koren != nullptr ? &koren->strom->DejSeznam() : nullptr;
  obsah.cary = DeliciCary(koren);
  return obsah;
}

std::vector<tDeliciCara> DeliciCary(const t2Uzel* koren, int hladin) {
  std::vector<tDeliciCara> cary;
  // Breadth first, so that the lines near the root come first and are drawn beneath the rest.
  std::vector<std::pair<const t2Uzel*, int>> fronta;
  if (koren != nullptr) fronta.push_back({koren, 0});
  for (std::size_t i = 0; i < fronta.size(); ++i) {
    // The pair is copied, not referenced: the push_back calls below may move the vector's storage.
    const auto [u, hloubka] = fronta[i];
    // With the default of 12 levels, depths 0 to 11 are taken, so at most 4095 lines come out
    // however large the tree is.
    if (u->JeList() || hloubka >= hladin) continue;
    // A single-child node splits nothing.
    if (u->pravy) {
      cary.push_back({u->klic, NejlevejsiX(*u), NejpravejsiX(*u), hloubka});
      fronta.push_back({u->pravy.get(), hloubka + 1});
    }
    // An inner node must have a left child: the pointer is queued untested and read on its turn.
    fronta.push_back({u->levy.get(), hloubka + 1});
  }
  return cary;
}

template <class Rozsah>
QImage VrstvaBodu(const Rozsah& body, std::int64_t pocet, QSize velikost, const tPohled& pohled,
                  QRgb barva) {
  QImage obraz(velikost, QImage::Format_ARGB32_Premultiplied);
  // The image is null when memory ran out, but also when the size is empty, so a caller must pass
  // at least one pixel each way.
  if (obraz.isNull()) throw std::bad_alloc();
  obraz.fill(Qt::transparent);
  const tMeritko mx = MeritkoX(pohled, velikost);
  const tMeritko my = MeritkoY(pohled, velikost);
  const std::int64_t w = velikost.width();
  const std::int64_t h = velikost.height();
  uchar* pixely = obraz.bits();
  const qsizetype radek = obraz.bytesPerLine();
  auto bod = [&](std::int64_t x, std::int64_t y) {
    // The test on each pixel drops points outside the view and cuts the squares at the edges. The
    // colour is stored as it is in a premultiplied format, which suits opaque colours such as the
    // two used here.
    if (x >= 0 && x < w && y >= 0 && y < h) reinterpret_cast<QRgb*>(pixely + y * radek)[x] = barva;
  };
  std::int64_t n = 0;
  // The size follows the number of points asked for, not of those in view, so zooming doesn't
  // change it: 2000 points give 5 x 5, 2001 give 3 x 3, 20001 one pixel each.
  const int r = pocet <= nejviceVelkychBodu / 10 ? 2 : pocet <= nejviceVelkychBodu ? 1 : 0;
  for (const tBod b : body) {
    if (n++ == pocet) break;
    const std::int64_t x = mx.Pixel(b.x);
    const std::int64_t y = my.Pixel(b.y);
    if (r == 0) {
      bod(x, y);
      continue;
    }
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) bod(x + dx, y + dy);
  }
  return obraz;
}
// The template's body is visible only here, so each container type used elsewhere needs its own
// instantiation.
template QImage VrstvaBodu(const tSeznam&, std::int64_t, QSize, const tPohled&, QRgb);
template QImage VrstvaBodu(const std::vector<tBod>&, std::int64_t, QSize, const tPohled&, QRgb);

namespace {
std::int64_t PocetNalezenych(const tObsahGrafu& o) {
  if (o.nalezene == nullptr) return 0;
  // A step's count larger than the result is cut to its size, so the number returned is one that
  // can really be drawn.
  const auto vsech = static_cast<std::int64_t>(o.nalezene->size());
  return o.nalezenych < 0 ? vsech : std::min(o.nalezenych, vsech);
}

// Everything but the points: under them the shaded ranges and the split lines, over them the
// query's rectangle and the frame.
void KresliPod(QPainter& p, QSize velikost, const tObsahGrafu& obsah, const tPohled& pohled) {
  const tMeritko mx = MeritkoX(pohled, velikost);
  p.fillRect(QRect(QPoint(0, 0), velikost), Qt::white);
  auto pas = [&](std::pair<std::int32_t, std::int32_t> r, const QColor& barva) {
    const int od = NaPlatne(mx.Pixel(r.first), velikost.width());
    // The right edge is where the next value starts, so the last value's pixels are all shaded;
    // the sum is 64-bit because r.second may be the 32-bit maximum. With 100 values from 0 across
    // 200 pixels, the range 10..19 fills columns 20 to 39.
    const int po = NaPlatne(mx.Pixel(std::int64_t{r.second} + 1), velikost.width());
    p.fillRect(QRect(od, 0, std::max(1, po - od), velikost.height()), barva);
  };
  const QColor barvyPasu[2] = {QColor(170, 225, 170), QColor(175, 205, 240)};
  for (std::size_t i = 0; i < obsah.pasy.size(); ++i) pas(obsah.pasy[i], barvyPasu[i % 2]);
  // Painted after the other ranges, so the current one stays visible where they overlap.
  if (obsah.vyznacene) pas(*obsah.vyznacene, QColor(255, 230, 120));
  // A line between the key (the largest x on the left) and the next value; drawn while the
  // node's own x-range spans some tens of pixels, so that the lines of a level stay apart and
  // leave the points between them in view.
  for (const tDeliciCara& c : obsah.cary) {
    if (mx.Pixel(c.doX) - mx.Pixel(c.odX) < 40) continue;
    const std::int64_t sloupec = mx.Pixel(std::int64_t{c.klic} + 1);
    if (sloupec < 0 || sloupec > velikost.width()) continue;
    // Five pixels at the root, one less per level, and one from depth 4 down.
    const int tloustka = std::max(1, 5 - c.hloubka);
    p.setPen(
        QPen(QColor(40, 140, 60, c.hloubka < 3 ? 200 : 140), tloustka, Qt::SolidLine, Qt::FlatCap));
    // An odd width is centred on half a pixel so that its edges fall on whole ones: at column 100
    // a width of 5 is centred on 99.5 and covers columns 97 to 101.
    const double x = static_cast<double>(sloupec) - (tloustka % 2 == 1 ? 0.5 : 0.0);
    p.drawLine(QPointF(x, 0), QPointF(x, velikost.height()));
  }
}

void KresliNad(QPainter& p, QSize velikost, const tObsahGrafu& obsah, const tPohled& pohled) {
  const tMeritko mx = MeritkoX(pohled, velikost);
  const tMeritko my = MeritkoY(pohled, velikost);
  if (obsah.dotaz) {
    const tObdelnik& r = *obsah.dotaz;
    // One pixel up and left puts the outline beside the first value's pixels instead of over them;
    // the far corner uses the value after the last, in 64 bits, so that the last value's pixels
    // lie inside.
    const QRect o(QPoint(NaPlatne(mx.Pixel(r.x1), velikost.width()) - 1,
                         NaPlatne(my.Pixel(r.y1), velikost.height()) - 1),
                  QPoint(NaPlatne(mx.Pixel(std::int64_t{r.x2} + 1), velikost.width()),
                         NaPlatne(my.Pixel(std::int64_t{r.y2} + 1), velikost.height())));
    p.setPen(QPen(QColor(200, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(o);
  }
  p.setPen(QColor(150, 150, 150));
  p.setBrush(Qt::NoBrush);
  // Qt strokes a rectangle's right and bottom lines one pixel past its size, hence the -1 that
  // keeps them in the picture.
  p.drawRect(QRect(QPoint(0, 0), velikost).adjusted(0, 0, -1, -1));
}
} // namespace

void KresliGraf(QPainter& p, QSize velikost, const tObsahGrafu& obsah, const tPohled& pohled) {
  KresliPod(p, velikost, obsah, pohled);
  if (obsah.body != nullptr)
    p.drawImage(0, 0, VrstvaBodu(*obsah.body, obsah.body->DejPocet(), velikost, pohled, barvaBodu));
  // Drawn after the blue layer, so a found point hides its blue one.
  if (obsah.nalezene != nullptr)
    p.drawImage(
        0, 0,
        VrstvaBodu(*obsah.nalezene, PocetNalezenych(obsah), velikost, pohled, barvaNalezenych));
  KresliNad(p, velikost, obsah, pohled);
}

void UlozObrazek(const QString& cesta, QSize velikost,
                 const std::function<void(QPainter&)>& kresli) {
  const QString pripona = QFileInfo(cesta).suffix().toLower();
  const std::string jmeno = "„" + cesta.toStdString() + "“";
  // Checked before the file is opened, so a wrong ending touches nothing on disk.
  if (pripona != QLatin1String("png") && pripona != QLatin1String("svg"))
    throw std::invalid_argument("Obrázek " + jmeno + " musí končit .png nebo .svg.");
  QSaveFile soubor(cesta);
  if (!soubor.open(QIODevice::WriteOnly))
    throw std::runtime_error("Obrázek " + jmeno +
                             " nelze zapsat: " + soubor.errorString().toStdString());
  bool zapsano = true;
  if (pripona == QLatin1String("png")) {
    QImage obraz(velikost, QImage::Format_ARGB32_Premultiplied);
    if (obraz.isNull()) throw std::bad_alloc();
    {
      // The inner block ends the painter before the image is read for saving.
      QPainter p(&obraz);
      kresli(p);
    }
    zapsano = obraz.save(&soubor, "PNG");
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&soubor);
    svg.setSize(velikost);
    svg.setViewBox(QRect(QPoint(0, 0), velikost));
    svg.setTitle(QStringLiteral("rangetree"));
    QPainter p;
    if (!p.begin(&svg)) zapsano = false;
    if (zapsano) {
      kresli(p);
      // Ending the painter completes the SVG on the device, so it must come before commit.
      zapsano = p.end();
    }
  }
  // Only commit replaces the old file. On any earlier failure, an exception from `kresli`
  // included, the QSaveFile is destroyed uncommitted and its temporary data dropped.
  if (!zapsano || !soubor.commit())
    throw std::runtime_error("Obrázek " + jmeno +
                             " nelze zapsat: " + soubor.errorString().toStdString());
}

// ---------------------------------------------------------------------------------------------
// The widget.

TGrafBodu::TGrafBodu(QWidget* parent) : QWidget(parent) {
  // Without tracking, moves would arrive only while a button is held, and PolohaMysi would fall
  // silent in between.
  setMouseTracking(true);
  setFocusPolicy(Qt::WheelFocus);
  setCursor(Qt::CrossCursor);
  setToolTip(QStringLiteral("Tažením myší: hledat v obdélníku; kolečkem: přiblížit a oddálit; "
                            "pravým tlačítkem: posunout; dvojklik: celá množina."));
}

void TGrafBodu::Zneplatni() {
  vrstvaBodu = QImage();
  vrstvaNalezenych = QImage();
  // PocetNalezenych never returns a negative number, so -2 matches no count and forces the red
  // layer to be drawn.
  nakreslenychNalezenych = -2;
  update();
}

void TGrafBodu::NastavStrom(const t2Strom* strom) {
  // The whole content is replaced, so the old query, its found points and its steps go too; a
  // query for the new tree is set after this call.
  obsah = ObsahStromu(strom);
  celek = CelyPohled(strom);
  Celek();
}

void TGrafBodu::NastavDotaz(std::optional<tObdelnik> dotaz, const std::vector<tBod>* nalezene) {
  obsah.dotaz = dotaz;
  // Only the pointer is kept. Kresli notices a changed count but not changed points, so this must
  // be called again whenever the vector's content changes.
  obsah.nalezene = nalezene;
  obsah.nalezenych = -1;
  obsah.pasy.clear();
  obsah.vyznacene.reset();
  vrstvaNalezenych = QImage();
  nakreslenychNalezenych = -2;
  update();
}

void TGrafBodu::NastavKrok(std::int64_t nalezenych,
                           std::vector<std::pair<std::int32_t, std::int32_t>> pasy,
                           std::optional<std::pair<std::int32_t, std::int32_t>> vyznacene) {
  // The red layer isn't dropped here: Kresli compares the count and redraws it only if it differs.
  obsah.nalezenych = nalezenych;
  obsah.pasy = std::move(pasy);
  obsah.vyznacene = vyznacene;
  update();
}

void TGrafBodu::NastavPohled(const tPohled& novy) {
  tPohled p = novy;
  p.dx = std::clamp<std::int64_t>(p.dx, 1, nejvetsiRozsah);
  p.dy = std::clamp<std::int64_t>(p.dy, 1, nejvetsiRozsah);
  // Never far off the 32-bit plane.
  p.x0 = std::clamp<std::int64_t>(p.x0, nejmensi32 - nejvetsiRozsah, nejvetsi32);
  // These limits also keep the scale's products, a value's distance times the pixels, well inside
  // 64 bits.
  p.y0 = std::clamp<std::int64_t>(p.y0, nejmensi32 - nejvetsiRozsah, nejvetsi32);
  // Compared after clamping, so a request that ends at the present view keeps the layers.
  if (p == pohled) return;
  pohled = p;
  Zneplatni();
}

void TGrafBodu::Celek() {
  NastavPohled(celek);
  // NastavPohled returns early when the view is unchanged, yet a new tree may have the same bounds
  // as the old one; its layers must be dropped all the same.
  Zneplatni();
}

void TGrafBodu::Priblizit(double kolikrat, QPoint kde) {
  const QSize s = size();
  auto osa = [&](std::int64_t od, std::int64_t rozsah, int pixel, int pixelu, std::int64_t& noveOd,
                 std::int64_t& novyRozsah) {
    // The value under the mouse is found first, then the start is set so that it lands on the same
    // pixel. With 100 values from 0 across 200 pixels, zooming by 2 at pixel 100 finds value 50,
    // takes a range of 50 and starts at 50 - 25 = 25. If a limit leaves the range as it was, the
    // start comes out the same too. `kolikrat` must be above zero.
    const tMeritko m(od, rozsah, pixelu);
    const std::int64_t hodnota = m.Prvni(pixel);
    const double r = static_cast<double>(rozsah) / kolikrat;
    // Not closer than 32 pixels a value, nor wider than the widest view.
    novyRozsah = std::clamp<std::int64_t>(static_cast<std::int64_t>(r),
                                          std::max<std::int64_t>(1, pixelu / 32), nejvetsiRozsah);
    noveOd = hodnota - tMeritko(0, novyRozsah, pixelu).Prvni(pixel);
  };
  tPohled p = pohled;
  osa(pohled.x0, pohled.dx, kde.x(), s.width(), p.x0, p.dx);
  osa(pohled.y0, pohled.dy, kde.y(), s.height(), p.y0, p.dy);
  NastavPohled(p);
}

tObdelnik TGrafBodu::ObdelnikTazeni(QPoint a, QPoint b) const {
  const tMeritko mx = MeritkoX(pohled, size());
  const tMeritko my = MeritkoY(pohled, size());
  // A drag that leaves the plot ends at its edge: the rectangle covers what is in view.
  for (QPoint* roh : {&a, &b})
    *roh = QPoint(std::clamp(roh->x(), 0, std::max(0, width() - 1)),
                  std::clamp(roh->y(), 0, std::max(0, height() - 1)));
  // Hodnoty needs its pixels in rising order, so each axis is sorted on its own, whichever way the
  // drag went.
  const auto [x1, x2] = mx.Hodnoty(std::min(a.x(), b.x()), std::max(a.x(), b.x()));
  const auto [y1, y2] = my.Hodnoty(std::min(a.y(), b.y()), std::max(a.y(), b.y()));
  return {x1, x2, y1, y2};
}

void TGrafBodu::Kresli(QPainter& p) const {
  const QSize s = size();
  KresliPod(p, s, obsah, pohled);
  // The layers are drawn again only when the view, the size or the red points' count changed:
  // a step that adds a contribution redraws only the red layer.
  if (obsah.body != nullptr) {
    // A dropped layer is a null image of size 0 x 0, so this one test covers both a resize and
    // Zneplatni.
    if (vrstvaBodu.size() != s)
      vrstvaBodu = VrstvaBodu(*obsah.body, obsah.body->DejPocet(), s, pohled, barvaBodu);
    p.drawImage(0, 0, vrstvaBodu);
  }
  if (obsah.nalezene != nullptr) {
    const std::int64_t n = PocetNalezenych(obsah);
    if (vrstvaNalezenych.size() != s || n != nakreslenychNalezenych) {
      vrstvaNalezenych = VrstvaBodu(*obsah.nalezene, n, s, pohled, barvaNalezenych);
      nakreslenychNalezenych = n;
    }
    p.drawImage(0, 0, vrstvaNalezenych);
  }
  KresliNad(p, s, obsah, pohled);
}

void TGrafBodu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Kresli(p);
  // The dashed rectangle is drawn here and not in Kresli, so a picture made through Kresli never
  // shows a drag in progress.
  if (zacatekTazeni && konecTazeni) {
    p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
    p.setBrush(QColor(255, 0, 0, 30));
    const QPoint a = *zacatekTazeni, b = *konecTazeni;
    p.drawRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
  }
}

void TGrafBodu::resizeEvent(QResizeEvent* udalost) {
  QWidget::resizeEvent(udalost);
  Zneplatni();
}

void TGrafBodu::mousePressEvent(QMouseEvent* udalost) {
  const QPoint kde = udalost->position().toPoint();
  if (udalost->button() == Qt::LeftButton) {
    zacatekTazeni = kde;
    konecTazeni = kde;
    update();
  } else if (udalost->button() == Qt::RightButton || udalost->button() == Qt::MiddleButton) {
    posun = kde;
    // The view at the press is kept, since each later move is reckoned from it.
    pohledPosunu = pohled;
    setCursor(Qt::ClosedHandCursor);
  } else {
    QWidget::mousePressEvent(udalost);
  }
}

void TGrafBodu::mouseMoveEvent(QMouseEvent* udalost) {
  const QPoint kde = udalost->position().toPoint();
  const tMeritko mx = MeritkoX(pohled, size());
  const tMeritko my = MeritkoY(pohled, size());
  emit PolohaMysi(mx.Hodnoty(kde.x(), kde.x()).first, my.Hodnoty(kde.y(), kde.y()).first);
  if (zacatekTazeni) {
    konecTazeni = kde;
    update();
  }
  if (posun) {
    // The view moves by whole pixels' worth of values, as far as the mouse went.
    const tMeritko px = MeritkoX(pohledPosunu, size());
    const tMeritko py = MeritkoY(pohledPosunu, size());
    tPohled p = pohledPosunu;
    // Reckoned from the start of the pan, so rounding doesn't add up over many moves. With 1000
    // values across 500 pixels, 10 pixels to the right lower x0 by 20, and the points follow the
    // mouse.
    p.x0 = pohledPosunu.x0 - (px.Prvni(kde.x() - posun->x()) - px.Od());
    p.y0 = pohledPosunu.y0 - (py.Prvni(kde.y() - posun->y()) - py.Od());
    NastavPohled(p);
  }
}

void TGrafBodu::mouseReleaseEvent(QMouseEvent* udalost) {
  if (udalost->button() == Qt::LeftButton && zacatekTazeni) {
    const QPoint a = *zacatekTazeni;
    const QPoint b = udalost->position().toPoint();
    // The drag is cleared before the signal goes out, so a slot that repaints the plot no longer
    // sees it.
    zacatekTazeni.reset();
    konecTazeni.reset();
    update();
    // A click (or the first half of a double click) is no drag.
    if (std::abs(b.x() - a.x()) >= 2 || std::abs(b.y() - a.y()) >= 2)
      emit ObdelnikTazen(ObdelnikTazeni(a, b));
    return;
  }
  if (posun && (udalost->button() == Qt::RightButton || udalost->button() == Qt::MiddleButton)) {
    posun.reset();
    setCursor(Qt::CrossCursor);
    return;
  }
  QWidget::mouseReleaseEvent(udalost);
}

void TGrafBodu::mouseDoubleClickEvent(QMouseEvent* udalost) {
  if (udalost->button() == Qt::LeftButton) {
    // A double click is two presses: the first started a drag of no length.
    zacatekTazeni.reset();
    // The release that ends the double click then finds no drag and emits no rectangle.
    konecTazeni.reset();
    Celek();
    return;
  }
  QWidget::mouseDoubleClickEvent(udalost);
}

void TGrafBodu::wheelEvent(QWheelEvent* udalost) {
  const int uhel = udalost->angleDelta().y();
  if (uhel == 0) return;
  // Only the wheel's direction counts, not how far it turned: each event zooms by the same factor.
  Priblizit(uhel > 0 ? 1.5 : 1 / 1.5, udalost->position().toPoint());
  udalost->accept();
}
