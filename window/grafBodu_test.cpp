// The plot at the points' own scale: the pixel mapping of each axis (the values a dragged run of
// pixels stands for are exactly those drawn there, to the ends of the 32-bit range), a drag with
// the mouse against a scan of the points drawn inside it, and the saved pictures (a PNG of the
// plot's size with its blue and red points where the mapping puts them, an SVG that parses).
// Random cases use fixed seeds and say them.
#include "grafBodu.h"

#include <QImage>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

Q_DECLARE_METATYPE(tObdelnik)

namespace {
constexpr qint64 MIN = std::numeric_limits<std::int32_t>::min();
constexpr qint64 MAX = std::numeric_limits<std::int32_t>::max();

std::vector<tBod> NahodneBody(std::uint32_t seme, int pocet, std::int32_t od, std::int32_t po) {
  std::mt19937 g(seme);
  std::uniform_int_distribution<std::int32_t> d(od, po);
  std::vector<tBod> body;
  for (int i = 0; i < pocet; ++i) body.push_back({d(g), d(g)});
  // The ends of the range, where they are in it.
  body.push_back({od, po});
  body.push_back({po, od});
  return body;
}
} // namespace

class TestGrafu : public QObject {
  Q_OBJECT

private slots:
  void meritko_data();
  void meritko();
  void tazeni_data();
  void tazeni();
  void obrazky();
  void chybnyObrazek();
  void priblizeni();
};

void TestGrafu::meritko_data() {
  QTest::addColumn<qint64>("od");
  QTest::addColumn<qint64>("rozsah");
  QTest::addColumn<int>("pixelu");
  // The whole 32-bit range and more across a plot, as CelyPohled makes it for points at both
  // ends; views with fewer values than pixels (zoomed in) and more.
  const tPohled cely = CelyPohled(std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max(), 0, 0);
  QTest::newRow("celý rozsah s okrajem") << qint64(cely.x0) << qint64(cely.dx) << 640;
  QTest::newRow("přesně 2^32 hodnot") << qint64(MIN) << qint64(MAX - MIN + 1) << 977;
  QTest::newRow("konec rozsahu") << qint64(MAX - 1000) << qint64(1500) << 640;
  QTest::newRow("začátek rozsahu") << qint64(MIN - 300) << qint64(1000) << 333;
  QTest::newRow("0 až 99") << qint64(-3) << qint64(106) << 640;
  QTest::newRow("hodnota na pixel") << qint64(-50) << qint64(640) << 640;
  QTest::newRow("32 pixelů na hodnotu") << qint64(7) << qint64(20) << 640;
  QTest::newRow("jediná hodnota") << qint64(5) << qint64(1) << 100;
  QTest::newRow("nesoudělné") << qint64(-123457) << qint64(999983) << 641;
}

// For every run of pixels: the values it stands for are exactly those whose pixel lies in it
// (the neighbours beyond its ends are drawn outside it), clamped to the 32-bit range; where it
// holds none (zoomed in), the value whose pixels it lies on. And every value lands in the run of
// its own pixel.
void TestGrafu::meritko() {
  QFETCH(qint64, od);
  QFETCH(qint64, rozsah);
  QFETCH(int, pixelu);
  const tMeritko m(od, rozsah, pixelu);
  std::mt19937 g(7);
  std::uniform_int_distribution<int> p(0, pixelu - 1);
  for (int i = 0; i < 2000; ++i) {
    int p1 = p(g), p2 = p(g);
    if (i < pixelu) p1 = p2 = i; // every single pixel too
    if (p1 > p2) std::swap(p1, p2);
    const auto [lo, hi] = m.Hodnoty(p1, p2);
    const QByteArray kde =
        QStringLiteral("pixely %1..%2 → %3..%4").arg(p1).arg(p2).arg(lo).arg(hi).toUtf8();
    QVERIFY2(lo <= hi, kde.constData());
    const bool prazdny = m.Prvni(p1) > m.Prvni(p2 + 1) - 1;
    if (prazdny) {
      // The value before the run, whose pixels reach over it.
      QVERIFY2(lo == hi && m.Pixel(lo) < p1 && m.Pixel(std::int64_t{lo} + 1) > p2, kde.constData());
      continue;
    }
    // A run wholly beyond an end of the 32-bit range stands for that end alone.
    if (m.Pixel(MIN) > p2) {
      QVERIFY2(lo == MIN && hi == MIN, kde.constData());
      continue;
    }
    if (m.Pixel(MAX) < p1) {
      QVERIFY2(lo == MAX && hi == MAX, kde.constData());
      continue;
    }
    QVERIFY2(m.Pixel(lo) >= p1 || lo == MIN, kde.constData());
    QVERIFY2(m.Pixel(hi) <= p2 || hi == MAX, kde.constData());
    QVERIFY2(m.Pixel(lo) <= p2 && m.Pixel(hi) >= p1, kde.constData());
    if (lo > MIN) QVERIFY2(m.Pixel(qint64{lo} - 1) < p1, kde.constData());
    if (hi < MAX) QVERIFY2(m.Pixel(qint64{hi} + 1) > p2, kde.constData());
  }
  // The ends of the range, and values across the view.
  std::uniform_int_distribution<qint64> v(std::max(MIN, od), std::min(MAX, od + rozsah - 1));
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t hodnota = i == 0   ? std::max(MIN, od)
                                 : i == 1 ? std::min(MAX, od + rozsah - 1)
                                          : v(g);
    const std::int64_t pixel = m.Pixel(hodnota);
    QVERIFY(pixel >= 0 && pixel < pixelu);
    const auto [lo, hi] = m.Hodnoty(pixel, pixel);
    QVERIFY2(lo <= hodnota && hodnota <= hi,
             QStringLiteral("hodnota %1, pixel %2").arg(hodnota).arg(pixel).toUtf8().constData());
  }
  // The whole view stands for every value in it.
  const auto [lo, hi] = m.Hodnoty(0, pixelu - 1);
  QCOMPARE(qint64(lo), std::clamp(od, MIN, MAX));
  QCOMPARE(qint64(hi), std::clamp(od + rozsah - 1, MIN, MAX));
}

void TestGrafu::tazeni_data() {
  QTest::addColumn<uint>("seme");
  QTest::addColumn<int>("od");
  QTest::addColumn<int>("po");
  QTest::addColumn<double>("priblizeni");
  QTest::newRow("0 až 99") << 1u << 0 << 99 << 1.0;
  QTest::newRow("celý 32bitový rozsah") << 2u << std::numeric_limits<std::int32_t>::min()
                                        << std::numeric_limits<std::int32_t>::max() << 1.0;
  QTest::newRow("přiblíženo") << 3u << -1000 << 1000 << 9.0;
  QTest::newRow("přiblíženo na hodnoty") << 4u << 0 << 99 << 20.0;
  QTest::newRow("oddáleno") << 5u << -5000 << 5000 << 0.2;
}

// A rectangle dragged with the mouse is the query of exactly the points drawn inside it.
void TestGrafu::tazeni() {
  QFETCH(uint, seme);
  QFETCH(int, od);
  QFETCH(int, po);
  QFETCH(double, priblizeni);
  const std::vector<tBod> body = NahodneBody(seme, 3000, od, po);
  tSeznam seznam;
  for (const tBod b : body) seznam.Pridej(b);
  const t2Strom strom(seznam);
  TGrafBodu graf;
  graf.resize(400, 300);
  graf.NastavStrom(&strom);
  if (priblizeni != 1.0) graf.Priblizit(priblizeni, QPoint(123, 201));
  QSignalSpy tazeno(&graf, &TGrafBodu::ObdelnikTazen);
  std::mt19937 g(seme);
  std::uniform_int_distribution<int> sx(0, 399), sy(0, 299);
  const tMeritko mx(graf.Pohled().x0, graf.Pohled().dx, 400);
  const tMeritko my(graf.Pohled().y0, graf.Pohled().dy, 300);
  for (int i = 0; i < 20; ++i) {
    QPoint a(sx(g), sy(g)), b(sx(g), sy(g));
    if (std::abs(a.x() - b.x()) < 2) b.setX(a.x() < 200 ? a.x() + 5 : a.x() - 5);
    QTest::mousePress(&graf, Qt::LeftButton, {}, a);
    QTest::mouseMove(&graf, b);
    QTest::mouseRelease(&graf, Qt::LeftButton, {}, b);
    QCOMPARE(tazeno.count(), i + 1);
    const auto r = qvariant_cast<tObdelnik>(tazeno.at(i).at(0));
    QVERIFY(!r.JeObraceny());
    // Both corners' pixels included (QRect::normalized would leave out the last row or column).
    const QRect pixely(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                       QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    for (const tBod bod : body) {
      const QPoint kde(static_cast<int>(mx.Pixel(bod.x)), static_cast<int>(my.Pixel(bod.y)));
      // Zoomed in beyond a value a pixel, a point covers the pixels up to its neighbour's.
      const bool nakreslen = pixely.contains(kde);
      if (nakreslen)
        QVERIFY2(r.Obsahuje(bod), QStringLiteral("bod %1,%2 v tažení, ne v obdélníku")
                                      .arg(bod.x)
                                      .arg(bod.y)
                                      .toUtf8()
                                      .constData());
      else if (mx.Rozsah() >= 400 && my.Rozsah() >= 300)
        QVERIFY2(!r.Obsahuje(bod), QStringLiteral("bod %1,%2 mimo tažení, v obdélníku")
                                       .arg(bod.x)
                                       .arg(bod.y)
                                       .toUtf8()
                                       .constData());
    }
  }
  // A drag past the plot's edges ends at them.
  QTest::mousePress(&graf, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(&graf, QPoint(5000, 4000));
  QTest::mouseRelease(&graf, Qt::LeftButton, {}, QPoint(5000, 4000));
  QCOMPARE(qvariant_cast<tObdelnik>(tazeno.last().at(0)),
           graf.ObdelnikTazeni(QPoint(10, 10), QPoint(399, 299)));
  tazeno.clear();
  // A click is no drag.
  QTest::mouseClick(&graf, Qt::LeftButton, {}, QPoint(50, 50));
  QCOMPARE(tazeno.count(), 0);
}

// The pictures saved of a plot: the PNG at the plot's size with its points blue and the found
// ones red where the mapping puts them; the SVG well-formed and drawable.
void TestGrafu::obrazky() {
  const std::vector<tBod> body = NahodneBody(11, 500, -1000, 1000);
  tSeznam seznam;
  for (const tBod b : body) seznam.Pridej(b);
  const t2Strom strom(seznam);
  const tObdelnik dotaz{-300, 200, -100, 700};
  std::vector<tBod> nalezene;
  strom.Hledej(dotaz.x1, dotaz.x2, dotaz.y1, dotaz.y2, nalezene);
  QVERIFY(!nalezene.empty());
  TGrafBodu graf;
  graf.resize(500, 350);
  graf.NastavStrom(&strom);
  graf.NastavDotaz(dotaz, &nalezene);
  QTemporaryDir adresar;
  QVERIFY(adresar.isValid());
  const QString png = adresar.filePath(QStringLiteral("graf.PNG"));
  const QString svg = adresar.filePath(QStringLiteral("graf.svg"));
  for (const QString& cesta : {png, svg})
    UlozObrazek(cesta, graf.size(), [&](QPainter& p) { graf.Kresli(p); });

  QImage obraz(png);
  QCOMPARE(obraz.size(), QSize(500, 350));
  const tMeritko mx(graf.Pohled().x0, graf.Pohled().dx, 500);
  const tMeritko my(graf.Pohled().y0, graf.Pohled().dy, 350);
  auto barva = [&](tBod b) {
    return obraz.pixel(static_cast<int>(mx.Pixel(b.x)), static_cast<int>(my.Pixel(b.y))) & 0xffffff;
  };
  int modrych = 0;
  // The rectangle's frame lies just outside it, over whatever is drawn there.
  const std::int64_t ramX[2] = {mx.Pixel(dotaz.x1) - 1, mx.Pixel(dotaz.x2 + 1)};
  const std::int64_t ramY[2] = {my.Pixel(dotaz.y1) - 1, my.Pixel(dotaz.y2 + 1)};
  for (const tBod b : body) {
    const bool naRamu = mx.Pixel(b.x) == ramX[0] || mx.Pixel(b.x) == ramX[1] ||
                        my.Pixel(b.y) == ramY[0] || my.Pixel(b.y) == ramY[1];
    if (dotaz.Obsahuje(b) && !naRamu) {
      QCOMPARE(barva(b), barvaNalezenych & 0xffffff);
    } else if (barva(b) == (barvaBodu & 0xffffff)) {
      ++modrych; // unless a red neighbour's square or the frame covers it
    }
  }
  QVERIFY(modrych > static_cast<int>(body.size()) / 2);

  QFile soubor(svg);
  QVERIFY(soubor.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&soubor);
  bool koren = false;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && !koren) {
      koren = true;
      QCOMPARE(xml.name().toString(), QStringLiteral("svg"));
      QCOMPARE(xml.attributes().value(QStringLiteral("viewBox")).toString(),
               QStringLiteral("0 0 500 350"));
    }
  QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
  QVERIFY(koren);
  QSvgRenderer kresba(svg);
  QVERIFY(kresba.isValid());
  QCOMPARE(kresba.viewBox(), QRect(0, 0, 500, 350));
}

// A name of another kind, or a place that cannot be written, is told, and nothing is left there.
void TestGrafu::chybnyObrazek() {
  QTemporaryDir adresar;
  auto nic = [](QPainter&) {};
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                           UlozObrazek(adresar.filePath(QStringLiteral("a.jpg")), {10, 10}, nic));
  QVERIFY_THROWS_EXCEPTION(
      std::runtime_error,
      UlozObrazek(adresar.filePath(QStringLiteral("neni/a.png")), {10, 10}, nic));
  QVERIFY(QDir(adresar.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// Zooming keeps the value under the mouse where it is, and goes no closer than 32 pixels a
// value; double click shows the whole set again.
void TestGrafu::priblizeni() {
  tSeznam seznam;
  for (const tBod b : NahodneBody(3, 100, 0, 99)) seznam.Pridej(b);
  const t2Strom strom(seznam);
  TGrafBodu graf;
  graf.resize(640, 480);
  graf.NastavStrom(&strom);
  const tPohled cely = graf.Pohled();
  const QPoint kde(317, 100);
  const auto pred = tMeritko(cely.x0, cely.dx, 640).Hodnoty(kde.x(), kde.x());
  graf.Priblizit(2, kde);
  const auto po = tMeritko(graf.Pohled().x0, graf.Pohled().dx, 640).Hodnoty(kde.x(), kde.x());
  QVERIFY(std::abs(po.first - pred.first) <= 1);
  QVERIFY(graf.Pohled().dx < cely.dx);
  for (int i = 0; i < 20; ++i) graf.Priblizit(2, kde);
  QCOMPARE(graf.Pohled().dx, qint64(640 / 32));
  QTest::mouseDClick(&graf, Qt::LeftButton, {}, kde);
  QCOMPARE(graf.Pohled(), cely);
}

QTEST_MAIN(TestGrafu)
#include "grafBodu_test.moc"
