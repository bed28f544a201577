// The test window, driven as a person drives it: type into the fields, click the buttons, then
// read the memos, the labels, the buttons' states and the pixels the picture shows. Message
// boxes are caught and closed by a timer while the click that opened them is still running.
#include "test.h"
#include "oknoTesty.h"

#include "nahodne.h"
#include "pole.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

Q_DECLARE_METATYPE(tBod)
Q_DECLARE_METATYPE(std::vector<tBod>)

namespace {
using testy::Radek;
using testy::tChytacZprav;

constexpr QRgb bila = qRgb(255, 255, 255);
constexpr QRgb modra = qRgb(0, 0, 255);
constexpr QRgb cervena = qRgb(255, 0, 0);

bool PodleKlice(tBod a, tBod b, int poradi) {
  return Porovnej(a, b, poradi == 1) < 0;
}

// The radio group's item as the order it selects: 0 "x", 1 "y", 2 "neřadit".
std::optional<tPoradi> Poradi(int volba) {
  if (volba == 2) return std::nullopt;
  return volba == 1 ? podleY : podleX;
}

QStringList Radky(const std::vector<tBod>& body) {
  QStringList radky;
  for (tBod bod : body) radky << Radek(bod);
  return radky;
}

QString Text(const std::vector<tBod>& body) {
  return Radky(body).join(QStringLiteral("; "));
}
} // namespace

class TestOkna : public QObject, public testy::tOvladac {
  Q_OBJECT

private:
  TForm1* okno = nullptr;

  static qsizetype PocetPixelu(const QImage& obraz, QRgb barva) {
    qsizetype pocet = 0;
    for (int y = 0; y < obraz.height(); ++y)
      for (int x = 0; x < obraz.width(); ++x)
        pocet += (obraz.pixel(x, y) & 0xffffff) == (barva & 0xffffff);
    return pocet;
  }
  static bool Ctverec(const QImage& obraz, tBod bod, QRgb barva) {
    const int x = 2 * bod.x;
    const int y = 2 * bod.y;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        if ((obraz.pixel(x + dx, y + dy) & 0xffffff) != (barva & 0xffffff)) return false;
    return true;
  }

private slots:
  void init() { QVERIFY(Vytvor(okno)); }
  void cleanup() { Zrus(okno); }

  void Okno() {
    QCOMPARE(okno->windowTitle(), QStringLiteral("2D Meridax - test util"));
    QCOMPARE(okno->size(), QSize(585, 257));
    QCOMPARE(okno->minimumSize(), QSize(585, 257));
    QCOMPARE(okno->maximumSize(), QSize(585, 257));
  }

  void Rozlozeni_data() {
    QTest::addColumn<QString>("jmeno");
    QTest::addColumn<QString>("trida");
    QTest::addColumn<QRect>("misto"); // a label sizes itself to its caption: only its place
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tucne");
    QTest::addColumn<int>("velikost");
    const auto r = [](const char* jmeno, const char* trida, QRect misto, const char* text,
                      bool tucne, int velikost) {
      QTest::newRow(jmeno) << QString::fromLatin1(jmeno) << QString::fromLatin1(trida) << misto
                           << QString::fromUtf8(text) << tucne << velikost;
    };
    const auto misto = [](int x, int y) { return QRect(QPoint(x, y), QSize()); };
    r("Image1", "TObrazek", {296, 8, 200, 200}, "", false, 8);
    r("Label1", "QLabel", misto(392, 216), "0", true, 8);
    r("Label2", "QLabel", misto(200, 32), "Min", true, 10);
    r("Label3", "QLabel", misto(248, 32), "Max", true, 10);
    r("Label4", "QLabel", misto(184, 56), "x", true, 10);
    r("Label5", "QLabel", misto(184, 80), "y", true, 10);
    r("Label6", "QLabel", misto(176, 8), "Vyhledávání:", true, 12);
    r("Label7", "QLabel", misto(8, 11), "x", true, 10);
    r("Label8", "QLabel", misto(8, 35), "y", true, 10);
    r("Label10", "QLabel", misto(296, 216), "Zadaných bodů:", false, 8);
    r("Label11", "QLabel", misto(296, 232), "Nalezených bodů:", false, 8);
    r("Label12", "QLabel", misto(392, 232), "0", true, 8);
    r("SpinEditX", "TCeloCislo", {24, 8, 57, 22}, "0", false, 8);
    r("SpinEditY", "TCeloCislo", {24, 32, 57, 22}, "0", false, 8);
    r("Button1", "QPushButton", {8, 56, 75, 25}, "Pridej Bod", false, 8);
    r("Memo1", "QListView", {88, 8, 73, 241}, "", false, 8);
    r("Button3", "QPushButton", {8, 192, 75, 25}, "seřaď", false, 8);
    r("Button4", "QPushButton", {8, 160, 75, 25}, "Přidej náhodné", false, 8);
    r("Memo2", "QListView", {504, 8, 73, 241}, "", false, 8);
    r("MinY", "TCeloCislo", {200, 77, 41, 22}, "0", false, 8);
    r("MaxY", "TCeloCislo", {248, 77, 41, 22}, "0", false, 8);
    r("Button7", "QPushButton", {8, 224, 75, 25}, "Vytvoř strom", true, 8);
    r("MinX", "TCeloCislo", {200, 53, 41, 22}, "0", false, 8);
    r("MaxX", "TCeloCislo", {248, 53, 41, 22}, "0", false, 8);
    r("Button8", "QPushButton", {200, 104, 75, 25}, "Hledej", true, 8);
    r("RadioGroup1", "QGroupBox", {176, 144, 81, 65}, "Řadit podle", false, 8);
    r("RadioGroup1_0", "QRadioButton", {}, "x", false, 8);
    r("RadioGroup1_1", "QRadioButton", {}, "y", false, 8);
    r("RadioGroup1_2", "QRadioButton", {}, "neřadit", false, 8);
    r("Edit1", "QLineEdit", {8, 136, 73, 21}, "100", false, 8);
  }
  void Rozlozeni() {
    QFETCH(QString, jmeno);
    QFETCH(QString, trida);
    QFETCH(QRect, misto);
    QFETCH(QString, text);
    QFETCH(bool, tucne);
    QFETCH(int, velikost);
    auto* prvek = okno->findChild<QWidget*>(jmeno);
    QVERIFY(prvek != nullptr);
    QCOMPARE(QString::fromLatin1(prvek->metaObject()->className()), trida);
    if (misto.isValid()) {
      QCOMPARE(prvek->geometry(), misto);
    } else if (misto.topLeft() != QPoint()) {
      QCOMPARE(prvek->pos(), misto.topLeft());
      // An auto-sized label shows its whole caption.
      QVERIFY(prvek->width() >= prvek->sizeHint().width());
    }
    if (auto* popisek = qobject_cast<QLabel*>(prvek)) QCOMPARE(popisek->text(), text);
    if (auto* tlacitko = qobject_cast<QAbstractButton*>(prvek)) {
      QCOMPARE(tlacitko->text(), text);
      // The caption fits inside the button.
      const int sirkaTextu = tlacitko->fontMetrics().horizontalAdvance(text);
      QVERIFY2(sirkaTextu <= tlacitko->width() - 4, qPrintable(QString::number(sirkaTextu)));
    }
    if (auto* skupina = qobject_cast<QGroupBox*>(prvek)) QCOMPARE(skupina->title(), text);
    if (qobject_cast<QSpinBox*>(prvek) || qobject_cast<QLineEdit*>(prvek))
      QCOMPARE(TextPole(qPrintable(jmeno)), text);
    QCOMPARE(prvek->font().bold(), tucne);
    QCOMPARE(prvek->font().pointSize(), velikost);
    // Nothing sticks out of the window.
    QVERIFY(okno->rect().contains(prvek->mapTo(okno, prvek->rect().bottomRight())));
  }

  void PoradiTabulatoru() {
    QCOMPARE(testy::PoradiTabulatoru(Prvek("SpinEditX")), testy::poradiTabulatoru);
  }

  void Start() {
    QCOMPARE(Memo("Memo1"), QStringList());
    QCOMPARE(Memo("Memo2"), QStringList());
    QCOMPARE(Popisek("Label1"), QStringLiteral("0"));
    QCOMPARE(Popisek("Label12"), QStringLiteral("0"));
    QVERIFY(Povoleno("Button1") && Povoleno("Button3") && Povoleno("Button4"));
    QVERIFY(!Povoleno("Button7"));
    QVERIFY(!Povoleno("Button8"));
    QVERIFY(Prvek<QRadioButton>("RadioGroup1_0")->isChecked());
    QCOMPARE(TextPole("Edit1"), QStringLiteral("100"));
    // No picture yet: the window's background shows, nothing white, blue or red.
    const QImage obraz = Obraz();
    QCOMPARE(obraz.size(), QSize(200, 200));
    QCOMPARE(PocetPixelu(obraz, bila) + PocetPixelu(obraz, modra) + PocetPixelu(obraz, cervena), 0);
    // Clicking the disabled buttons does nothing.
    tChytacZprav zpravy;
    Klikni("Button7");
    Klikni("Button8");
    QVERIFY(!Povoleno("Button8"));
    QCOMPARE(zpravy.zpravy.size(), 0);
  }

  // A call of the "Hledej" handler before any tree (its button is still disabled) finds nothing
  // to ask and changes nothing: no message, no display.
  void HledejBezStromu() {
    PridejBod({1, 1});
    tChytacZprav zpravy;
    okno->Button8Click();
    QCOMPARE(zpravy.zpravy.size(), 0);
    QCOMPARE(Memo("Memo2"), QStringList());
    QCOMPARE(Popisek("Label12"), QStringLiteral("0"));
    QCOMPARE(Memo("Memo1"), QStringList{QStringLiteral("x:1, y:1")});
  }

  // Points are listed in the order they were entered, and each is a blue 2 x 2 square at
  // (2x, 2y) on an otherwise white picture.
  void ZadavaniBodu_data() {
    QTest::addColumn<std::vector<tBod>>("body");
    QTest::newRow("origin") << std::vector<tBod>{{0, 0}};
    QTest::newRow("entry order") << std::vector<tBod>{{99, 99}, {5, 17}};
    QTest::newRow("not re-sorted") << std::vector<tBod>{{50, 3}, {2, 80}, {50, 1}, {2, 80}};
    QTest::newRow("neighbours") << std::vector<tBod>{{10, 10}, {11, 10}, {10, 11}, {11, 11}};
  }
  void ZadavaniBodu() {
    QFETCH(std::vector<tBod>, body);
    for (std::size_t i = 0; i < body.size(); ++i) {
      PridejBod(body[i]);
      QVERIFY(Povoleno("Button7"));
      QVERIFY(!Povoleno("Button8"));
      QCOMPARE(Popisek("Label1"), QString::number(i + 1));
    }
    QCOMPARE(Memo("Memo1"), Radky(body));
    QCOMPARE(Memo("Memo2"), QStringList());
    const QImage obraz = Obraz();
    std::vector<tBod> ruzne = body;
    std::sort(ruzne.begin(), ruzne.end(), [](tBod a, tBod b) { return Porovnej(a, b, false) < 0; });
    ruzne.erase(std::unique(ruzne.begin(), ruzne.end()), ruzne.end());
    for (tBod bod : ruzne) QVERIFY2(Ctverec(obraz, bod, modra), qPrintable(Radek(bod)));
    QCOMPARE(PocetPixelu(obraz, modra), 4 * static_cast<qsizetype>(ruzne.size()));
    QCOMPARE(PocetPixelu(obraz, modra) + PocetPixelu(obraz, bila), 200 * 200);
  }

  // What a field reads at the moment of the click: the text typed, or 0 for anything that is not
  // a whole integer; the memo line shows it with no padding.
  void CteniPoli_data() {
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("radek");
    QTest::newRow("plain") << "5"
                           << "17"
                           << "x:5, y:17";
    QTest::newRow("negative") << "-3"
                              << "0"
                              << "x:-3, y:0";
    QTest::newRow("negative, off the picture") << "-3"
                                               << "12"
                                               << "x:-3, y:12";
    QTest::newRow("both ends of the range") << "-2147483648"
                                            << "2147483647"
                                            << "x:-2147483648, y:2147483647";
    QTest::newRow("empty reads 0") << ""
                                   << "7"
                                   << "x:0, y:7";
    QTest::newRow("lone minus reads 0") << "-"
                                        << "-"
                                        << "x:0, y:0";
    QTest::newRow("letters are refused, reads 0") << "abc"
                                                  << "4"
                                                  << "x:0, y:4";
    QTest::newRow("typing past the range stops at its end") << "21474836470"
                                                            << "-21474836480"
                                                            << "x:2147483647, y:-2147483648";
  }
  void CteniPoli() {
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, radek);
    // The fields held other values before: what counts is the text at the click.
    Napis("SpinEditX", "9");
    Napis("SpinEditY", "9");
    Napis("SpinEditX", x);
    Napis("SpinEditY", y);
    Klikni("Button1");
    QCOMPARE(Memo("Memo1"), QStringList{radek});
    QCOMPARE(Popisek("Label1"), QStringLiteral("1"));
    QVERIFY(Povoleno("Button7"));
    // The field shows what was read once it is left.
    Prvek("Button1")->setFocus();
    QCOMPARE(Prvek<TCeloCislo>("SpinEditX")->Hodnota(), Prvek<TCeloCislo>("SpinEditX")->value());
  }

  // While the text is still being typed, before the field is left, a half-typed text reads 0
  // and a whole one its value, never the value the field held before.
  void PolePriPsani_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hodnota");
    QTest::newRow("lone minus") << "-" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("plain") << "12" << 12;
  }
  void PolePriPsani() {
    QFETCH(QString, text);
    QFETCH(int, hodnota);
    Napis("MaxY", "9");
    Napis("MaxY", text);
    QCOMPARE(TextPole("MaxY"), text);
    QCOMPARE(Prvek<TCeloCislo>("MaxY")->Hodnota(), hodnota);
  }

  // The arrows step by 1 and stop at the ends of the 32-bit range instead of wrapping.
  void SipkyPoli_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("klavesa");
    QTest::addColumn<int>("cil");
    QTest::newRow("up") << "5" << int(Qt::Key_Up) << 6;
    QTest::newRow("down through zero") << "0" << int(Qt::Key_Down) << -1;
    QTest::newRow("up at the top") << "2147483647" << int(Qt::Key_Up) << INT_MAX;
    QTest::newRow("down at the bottom") << "-2147483648" << int(Qt::Key_Down) << INT_MIN;
  }
  void SipkyPoli() {
    QFETCH(QString, start);
    QFETCH(int, klavesa);
    QFETCH(int, cil);
    Napis("MinX", start);
    QTest::keyClick(Prvek("MinX"), static_cast<Qt::Key>(klavesa));
    QCOMPARE(Prvek<TCeloCislo>("MinX")->Hodnota(), cil);
  }

  // Points off the picture are listed and counted but not drawn; doubling never wraps a far
  // point back onto the picture.
  void BodyMimoObrazek_data() {
    QTest::addColumn<tBod>("bod");
    QTest::newRow("left of it") << tBod{-1, 0};
    QTest::newRow("above it") << tBod{0, -1};
    QTest::newRow("right of it") << tBod{100, 50};
    QTest::newRow("below it") << tBod{50, 100};
    QTest::newRow("doubling wraps to 0") << tBod{INT_MIN, 0};
    QTest::newRow("doubling wraps to 96") << tBod{-2147483600, 3};
    QTest::newRow("doubling wraps to -2") << tBod{INT_MAX, INT_MAX};
    QTest::newRow("doubling reaches 2^31") << tBod{1073741824, 1073741824};
  }
  void BodyMimoObrazek() {
    QFETCH(tBod, bod);
    PridejBod({99, 0}); // the corner square, to show the picture is drawn at all
    PridejBod(bod);
    QCOMPARE(Memo("Memo1"), (QStringList{"x:99, y:0", Radek(bod)}));
    QCOMPARE(Popisek("Label1"), QStringLiteral("2"));
    const QImage obraz = Obraz();
    QVERIFY(Ctverec(obraz, {99, 0}, modra));
    QCOMPARE(PocetPixelu(obraz, modra), 4);
    QCOMPARE(PocetPixelu(obraz, bila), 200 * 200 - 4);
  }

  // "Přidej náhodné" with a count: that many points from 0..99, sorted by the choice, replacing
  // what was entered; 0 or less leaves the list empty and still enables "Vytvoř strom".
  void NahodneBody_data() {
    QTest::addColumn<QString>("pocet");
    QTest::addColumn<int>("poradi");
    QTest::addColumn<int>("ocekavano");
    QTest::newRow("default 100, by x") << "100" << 0 << 100;
    QTest::newRow("by y") << "250" << 1 << 250;
    QTest::newRow("not sorted") << "30" << 2 << 30;
    QTest::newRow("one") << "1" << 0 << 1;
    QTest::newRow("zero") << "0" << 0 << 0;
    QTest::newRow("negative") << "-5" << 0 << 0;
  }
  void NahodneBody() {
    QFETCH(QString, pocet);
    QFETCH(int, poradi);
    QFETCH(int, ocekavano);
    PridejBod({1, 1}); // replaced, not kept
    Zvol(poradi);
    Napis("Edit1", pocet);
    tChytacZprav zpravy;
    Klikni("Button4");
    QCOMPARE(zpravy.zpravy.size(), 0);
    QCOMPARE(Popisek("Label1"), QString::number(ocekavano));
    QVERIFY(Povoleno("Button7"));
    const QImage obraz = Obraz();
    if (ocekavano == 0) {
      QCOMPARE(Memo("Memo1"), QStringList{"Interval je prazdny"});
      QCOMPARE(PocetPixelu(obraz, bila), 200 * 200);
      // A tree over nothing finds nothing.
      Klikni("Button7");
      QVERIFY(Povoleno("Button8"));
      Hledej(INT_MIN, INT_MAX, INT_MIN, INT_MAX);
      QCOMPARE(Memo("Memo2"), QStringList{"Interval je prazdny"});
      QCOMPARE(Popisek("Label12"), QStringLiteral("0"));
      return;
    }
    const std::vector<tBod> body = BodyMema("Memo1");
    QCOMPARE(body.size(), static_cast<std::size_t>(ocekavano));
    for (tBod bod : body) {
      QVERIFY2(bod.x >= 0 && bod.x <= 99 && bod.y >= 0 && bod.y <= 99, qPrintable(Radek(bod)));
      QVERIFY2(Ctverec(obraz, bod, modra), qPrintable(Radek(bod)));
    }
    if (poradi != 2) {
      QVERIFY(std::is_sorted(body.begin(), body.end(),
                             [&](tBod a, tBod b) { return PodleKlice(a, b, poradi); }));
    }
  }

  // The generator's points for a seed are the points drawn with that seed (x first), in the
  // order asked for: ordered as std::sort orders them, or as drawn.
  void NahodneBodyJakoRazeni() {
    for (const std::int32_t pocet : {0, 1, 2, 1000, 100000}) {
      for (int poradi = 0; poradi < 3; ++poradi) {
        const auto seminko = static_cast<std::mt19937::result_type>(pocet * 3 + poradi);
        std::mt19937 nahoda(seminko);
        std::uniform_int_distribution<std::int32_t> souradnice(0, 99);
        std::vector<tBod> ocekavane;
        for (std::int32_t i = 0; i < pocet; ++i) {
          const std::int32_t x = souradnice(nahoda);
          ocekavane.push_back({x, souradnice(nahoda)});
        }
        if (poradi != 2)
          std::sort(ocekavane.begin(), ocekavane.end(),
                    [&](tBod a, tBod b) { return PodleKlice(a, b, poradi); });
        std::mt19937 stejna(seminko);
        QVERIFY2(::NahodneBody(pocet, stejna, Poradi(poradi)) == ocekavane,
                 qPrintable(QStringLiteral("bodu %1, poradi %2").arg(pocet).arg(poradi)));
      }
    }
  }

  // A count that is not a valid integer is the conversion error, and nothing changes: the
  // entered points stay, listed and drawn, and "seřaď" still shows them.
  void NeplatnyPocet_data() {
    QTest::addColumn<QString>("pocet");
    QTest::addColumn<bool>("predemBody");
    QTest::newRow("letters") << "abc" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("trailing letters") << "12x" << true;
    QTest::newRow("decimal point") << "1.5" << true;
    QTest::newRow("past 32 bits") << "2147483648" << true;
    QTest::newRow("letters, nothing entered yet") << "abc" << false;
  }
  void NeplatnyPocet() {
    QFETCH(QString, pocet);
    QFETCH(bool, predemBody);
    if (predemBody) {
      PridejBod({7, 3});
      PridejBod({2, 9});
    }
    const QStringList pred = Memo("Memo1");
    const QImage obrazPred = Obraz();
    Zvol(0);
    Napis("Edit1", pocet);
    tChytacZprav zpravy;
    Klikni("Button4");
    QCOMPARE(zpravy.zpravy.size(), 1);
    QCOMPARE(zpravy.zpravy[0].text, QStringLiteral("'%1' is not a valid integer value").arg(pocet));
    QCOMPARE(Memo("Memo1"), pred);
    QCOMPARE(Obraz(), obrazPred);
    QCOMPARE(Povoleno("Button7"), predemBody);
    Klikni("Button3");
    if (predemBody) {
      QCOMPARE(Memo("Memo1"), (QStringList{"x:2, y:9", "x:7, y:3"}));
      QCOMPARE(Popisek("Label1"), QStringLiteral("2"));
    } else {
      QCOMPARE(Memo("Memo1"), QStringList{"Interval je prazdny"});
    }
    // The window goes on working.
    PridejBod({4, 4});
    QVERIFY(Memo("Memo1").contains("x:4, y:4"));
  }

  // A rectangle with a lower bound above its upper bound: one information box with one OK
  // button that names the search interval; the displays stay as they were. Equal bounds are a
  // valid rectangle.
  void Obdelnik_data() {
    QTest::addColumn<QList<int>>("meze"); // MinX, MaxX, MinY, MaxY
    QTest::addColumn<bool>("platny");
    QTest::newRow("x reversed") << QList<int>{10, 5, 0, 99} << false;
    QTest::newRow("y reversed") << QList<int>{0, 99, 6, 5} << false;
    QTest::newRow("both reversed") << QList<int>{1, 0, 1, 0} << false;
    QTest::newRow("x reversed by the whole range") << QList<int>{INT_MAX, INT_MIN, 0, 0} << false;
    QTest::newRow("equal bounds") << QList<int>{3, 3, 4, 4} << true;
    QTest::newRow("all zero, the start values") << QList<int>{0, 0, 0, 0} << true;
  }
  void Obdelnik() {
    QFETCH(QList<int>, meze);
    QFETCH(bool, platny);
    for (tBod bod : {tBod{3, 4}, tBod{0, 0}, tBod{8, 8}, tBod{0, 0}}) PridejBod(bod);
    Klikni("Button7");
    Hledej(0, 5, 0, 5); // something in Memo2 to keep
    PridejBod({9, 9});  // and a Memo1 the next search would redraw
    const QStringList memo1 = Memo("Memo1");
    const QStringList memo2 = Memo("Memo2");
    const QString label1 = Popisek("Label1");
    const QString label12 = Popisek("Label12");
    const QImage obraz = Obraz();

    tChytacZprav zpravy;
    Hledej(meze[0], meze[1], meze[2], meze[3]);
    if (platny) {
      QCOMPARE(zpravy.zpravy.size(), 0);
      std::vector<tBod> nalezene;
      for (tBod bod : {tBod{0, 0}, tBod{0, 0}, tBod{3, 4}})
        if (bod.x >= meze[0] && bod.x <= meze[1] && bod.y >= meze[2] && bod.y <= meze[3])
          nalezene.push_back(bod);
      QCOMPARE(Memo("Memo2"), Radky(nalezene));
      QCOMPARE(Popisek("Label12"), QString::number(nalezene.size()));
      return;
    }
    QCOMPARE(zpravy.zpravy.size(), 1);
    QCOMPARE(zpravy.zpravy[0].ikona, QMessageBox::Information);
    QCOMPARE(zpravy.zpravy[0].tlacitek, 1);
    QVERIFY2(zpravy.zpravy[0].text.contains(QStringLiteral("interval vyhledávání")) &&
                 zpravy.zpravy[0].text.contains(QStringLiteral("Opravte")),
             qPrintable(zpravy.zpravy[0].text));
    QCOMPARE(Memo("Memo1"), memo1);
    QCOMPARE(Memo("Memo2"), memo2);
    QCOMPARE(Popisek("Label1"), label1);
    QCOMPARE(Popisek("Label12"), label12);
    QCOMPARE(Obraz(), obraz);
  }

  // The tree answers over the points it was built from: a point added afterwards is listed and
  // drawn in blue, but not found until the tree is built again.
  void StromJeSnimek() {
    PridejBod({1, 1});
    Klikni("Button7");
    PridejBod({2, 2});
    Hledej(0, 5, 0, 5);
    QCOMPARE(Memo("Memo1"), (QStringList{"x:1, y:1", "x:2, y:2"}));
    QCOMPARE(Memo("Memo2"), QStringList{"x:1, y:1"});
    QCOMPARE(Popisek("Label12"), QStringLiteral("1"));
    QImage obraz = Obraz();
    QVERIFY(Ctverec(obraz, {1, 1}, cervena));
    QVERIFY(Ctverec(obraz, {2, 2}, modra));
    // "Přidej náhodné" replaces the points but not the tree.
    Napis("Edit1", "0");
    Klikni("Button4");
    Hledej(0, 5, 0, 5);
    QCOMPARE(Memo("Memo1"), QStringList{"Interval je prazdny"});
    QCOMPARE(Memo("Memo2"), QStringList{"x:1, y:1"});
    // Built again, it knows the new state.
    Klikni("Button7");
    Hledej(0, 5, 0, 5);
    QCOMPARE(Memo("Memo2"), QStringList{"Interval je prazdny"});
    obraz = Obraz();
    QCOMPARE(PocetPixelu(obraz, bila), 200 * 200);
  }

  // Building sorts the entered list by (x, y) whatever the choice, showing the new order at the
  // next display; the found points follow the choice, and "neřadit" shows them in the order the
  // tree reported them.
  void StavbaARazeni_data() {
    QTest::addColumn<std::vector<tBod>>("body");
    QTest::addColumn<int>("poradi");
    const std::vector<tBod> dva{{3, 1}, {1, 1}};
    const std::vector<tBod> vic{{3, 7}, {1, 2}, {3, 1}, {2, 9}, {1, 5}, {4, 0}, {0, 4}, {2, 2}};
    QTest::newRow("(3,1) (1,1), neřadit") << dva << 2;
    QTest::newRow("(3,1) (1,1), by x") << dva << 0;
    QTest::newRow("eight points, by x") << vic << 0;
    QTest::newRow("eight points, by y") << vic << 1;
    QTest::newRow("eight points, neřadit") << vic << 2;
  }
  void StavbaARazeni() {
    QFETCH(std::vector<tBod>, body);
    QFETCH(int, poradi);
    Zvol(poradi);
    for (tBod bod : body) PridejBod(bod);
    Klikni("Button7");
    QVERIFY(Povoleno("Button8"));
    QCOMPARE(Memo("Memo1"), Radky(body)); // not redrawn by the build
    Hledej(0, 5, 0, 5);

    std::vector<tBod> podleX = body;
    std::sort(podleX.begin(), podleX.end(), [](tBod a, tBod b) { return PodleKlice(a, b, 0); });
    QCOMPARE(Memo("Memo1"), Radky(podleX));

    std::vector<tBod> ocekavane;
    if (poradi == 2) {
      // The query order is the tree's own: ask a tree over the same points.
      tSeznam kopie;
      for (tBod bod : body) kopie.Pridej(bod);
      t2Strom strom(kopie);
      const std::unique_ptr<tSeznam> vysledek = strom.Hledej(0, 5, 0, 5);
      if (!vysledek->JePrazdny()) {
        tBod bod;
        vysledek->PrvniBod(bod);
        ocekavane.push_back(bod);
        while (!vysledek->JeKonec()) {
          vysledek->DalsiBod(bod);
          ocekavane.push_back(bod);
        }
      }
    } else {
      for (tBod bod : podleX)
        if (bod.x >= 0 && bod.x <= 5 && bod.y >= 0 && bod.y <= 5) ocekavane.push_back(bod);
      std::sort(ocekavane.begin(), ocekavane.end(),
                [&](tBod a, tBod b) { return PodleKlice(a, b, poradi); });
    }
    QCOMPARE(Memo("Memo2"), Radky(ocekavane));
    QCOMPARE(Popisek("Label12"), QString::number(ocekavane.size()));
    const QImage obraz = Obraz();
    for (tBod bod : ocekavane) QVERIFY2(Ctverec(obraz, bod, cervena), qPrintable(Radek(bod)));
    QCOMPARE(PocetPixelu(obraz, cervena), 4 * static_cast<qsizetype>(ocekavane.size()));
  }

  // Work that cannot fit in memory is refused before it starts, with the allocation error's
  // box; the points, their display and the previous tree stay as they were.
  void Pamet_data() {
    QTest::addColumn<QString>("prikaz");      // "Button4" or "Button7"
    QTest::addColumn<QString>("pocet");       // Edit1's count for Button4, points for Button7
    QTest::addColumn<qulonglong>("rozpocet"); // bytes; 0: what the system has
    QTest::addColumn<bool>("odmitnuto");
    QTest::addColumn<bool>("predemStrom");
    const auto r = [](const char* nazev, const char* prikaz, const char* pocet, qulonglong rozpocet,
                      bool odmitnuto, bool predemStrom) {
      QTest::newRow(nazev) << QString::fromLatin1(prikaz) << QString::fromLatin1(pocet) << rozpocet
                           << odmitnuto << predemStrom;
    };
    r("2e9 random points", "Button4", "2000000000", 0, true, true);
    r("1000 random points in 10 kB", "Button4", "1000", 10'000, true, true);
    r("1000 random points in 1 MB", "Button4", "1000", 1'000'000, false, true);
    r("tree over 2000 points in 20 kB", "Button7", "2000", 20'000, true, true);
    r("first tree over 2000 points in 20 kB", "Button7", "2000", 20'000, true, false);
    r("tree over 2000 points in 10 MB", "Button7", "2000", 10'000'000, false, true);
  }
  void Pamet() {
    QFETCH(QString, prikaz);
    QFETCH(QString, pocet);
    QFETCH(qulonglong, rozpocet);
    QFETCH(bool, odmitnuto);
    QFETCH(bool, predemStrom);
    // A first tree over (50, 50) and (60, 60); then the points the command works on.
    PridejBod({50, 50});
    PridejBod({60, 60});
    if (predemStrom) Klikni("Button7");
    if (prikaz == QLatin1String("Button7")) {
      Napis("Edit1", pocet);
      Klikni("Button4");
    }
    const QStringList memo1 = Memo("Memo1");
    const QImage obraz = Obraz();
    if (rozpocet != 0) okno->NastavRozpocetPameti([rozpocet] { return rozpocet; });

    if (prikaz == QLatin1String("Button4")) Napis("Edit1", pocet);
    tChytacZprav zpravy;
    Klikni(qPrintable(prikaz));
    if (!odmitnuto) {
      QCOMPARE(zpravy.zpravy.size(), 0);
      return;
    }
    QCOMPARE(zpravy.zpravy.size(), 1);
    QCOMPARE(zpravy.zpravy[0].text, QStringLiteral("Out of memory"));
    QCOMPARE(Memo("Memo1"), memo1);
    QCOMPARE(Obraz(), obraz);
    if (!predemStrom) {
      // No tree came of it: there is still nothing to search.
      QVERIFY(!Povoleno("Button8"));
      return;
    }
    // The old tree still answers, over the old points.
    okno->NastavRozpocetPameti([] { return ~0ULL; });
    Hledej(0, 99, 0, 99);
    QCOMPARE(Memo("Memo2"), (QStringList{"x:50, y:50", "x:60, y:60"}));
  }

  // One random "Hledej" of the oracle against the tree's snapshot `snimek`, sorted as `poradi`
  // chooses; `obraceny` tells that the rectangle was inverted (refused, Memo2 as it was).
  void HledejNahodne(const std::function<int(int, int)>& cislo, const std::vector<tBod>& snimek,
                     int poradi, const QString& kde, bool& obraceny) {
    const bool siroky = cislo(0, 9) == 0;
    std::int32_t x1 = siroky ? INT_MIN : cislo(-4, 14);
    std::int32_t x2 = siroky ? INT_MAX : cislo(-4, 14);
    std::int32_t y1 = siroky ? INT_MIN : cislo(-4, 14);
    std::int32_t y2 = siroky ? INT_MAX : cislo(-4, 14);
    if (cislo(0, 9) != 0) { // now and then a reversed rectangle
      if (x1 > x2) std::swap(x1, x2);
      if (y1 > y2) std::swap(y1, y2);
    }
    const QStringList memo2Pred = Memo("Memo2");
    tChytacZprav zpravy;
    Hledej(x1, x2, y1, y2);
    obraceny = x1 > x2 || y1 > y2;
    if (obraceny) {
      QVERIFY2(zpravy.zpravy.size() == 1, qPrintable(kde));
      QVERIFY2(Memo("Memo2") == memo2Pred, qPrintable(kde));
      return;
    }
    QVERIFY2(zpravy.zpravy.isEmpty(), qPrintable(kde));
    std::vector<tBod> ocekavane;
    for (tBod bod : snimek)
      if (bod.x >= x1 && bod.x <= x2 && bod.y >= y1 && bod.y <= y2) ocekavane.push_back(bod);
    std::vector<tBod> nalezene = BodyMema("Memo2");
    if (ocekavane.empty()) {
      QVERIFY2(Memo("Memo2") == QStringList{"Interval je prazdny"}, qPrintable(kde));
    }
    const auto klic = [&](tBod a, tBod b) { return PodleKlice(a, b, poradi == 1 ? 1 : 0); };
    std::sort(ocekavane.begin(), ocekavane.end(), klic);
    if (poradi == 2) std::sort(nalezene.begin(), nalezene.end(), klic);
    QVERIFY2(nalezene == ocekavane,
             qPrintable(kde + QStringLiteral(": [%1, %2] x [%3, %4]: found %5, expected %6")
                                  .arg(x1)
                                  .arg(x2)
                                  .arg(y1)
                                  .arg(y2)
                                  .arg(Text(nalezene), Text(ocekavane))));
    QVERIFY2(Popisek("Label12") == QString::number(ocekavane.size()), qPrintable(kde));
  }

  // Random sequences of commands against a model of the window kept by the test: after every
  // "Hledej", Memo2 holds exactly the points of the tree's snapshot inside the rectangle, sorted
  // by the chosen key (as a multiset for "neřadit"); Memo1 always lists the entered points in
  // the list's order.
  void Orakulum() {
    for (const unsigned seme : {1u, 2u, 3u, 20241222u}) {
      cleanup();
      init();
      std::mt19937 nahoda(seme);
      const auto cislo = [&](int od, int po) {
        return std::uniform_int_distribution<int>(od, po)(nahoda);
      };
      std::vector<tBod> zadane;    // the entered list, in its order
      std::vector<tBod> zobrazene; // what Memo1 shows: the list as it was last displayed
      bool memo1Vyplneno = false;
      std::vector<tBod> snimek; // the points the tree was built over
      bool stromPostaven = false;
      bool lzeStavet = false;
      int poradi = 0;
      for (int krok = 0; krok < 150; ++krok) {
        const QString kde = QStringLiteral("seed %1, step %2").arg(seme).arg(krok);
        const int akce = cislo(0, 9);
        if (akce <= 2) {
          // Mostly small coordinates with many repeats, now and then the ends of the range.
          const auto souradnice = [&] {
            const int volba = cislo(0, 19);
            return volba == 0 ? INT_MIN : volba == 1 ? INT_MAX : cislo(-3, 12);
          };
          const tBod bod{souradnice(), souradnice()};
          PridejBod(bod);
          zadane.push_back(bod);
          zobrazene = zadane;
          memo1Vyplneno = true;
          lzeStavet = true;
        } else if (akce == 3) {
          Napis("Edit1", QString::number(cislo(-2, 40)));
          Klikni("Button4");
          zadane = BodyMema("Memo1");
          zobrazene = zadane;
          memo1Vyplneno = true;
          lzeStavet = true;
          if (zadane.empty()) QCOMPARE(Memo("Memo1"), QStringList{"Interval je prazdny"});
          for (tBod bod : zadane)
            QVERIFY2(bod.x >= 0 && bod.x <= 99 && bod.y >= 0 && bod.y <= 99, qPrintable(kde));
        } else if (akce == 4) {
          poradi = cislo(0, 2);
          Zvol(poradi);
        } else if (akce == 5) {
          Klikni("Button3");
          if (poradi != 2)
            std::sort(zadane.begin(), zadane.end(),
                      [&](tBod a, tBod b) { return PodleKlice(a, b, poradi); });
          zobrazene = zadane;
          memo1Vyplneno = true;
        } else if (akce == 6) {
          Klikni("Button7");
          if (lzeStavet) {
            std::sort(zadane.begin(), zadane.end(),
                      [](tBod a, tBod b) { return PodleKlice(a, b, 0); });
            snimek = zadane;
            stromPostaven = true;
          }
        } else {
          if (!stromPostaven) {
            QVERIFY2(!Povoleno("Button8"), qPrintable(kde));
            continue;
          }
          bool obraceny = false;
          HledejNahodne(cislo, snimek, poradi, kde, obraceny);
          if (QTest::currentTestFailed()) return;
          if (obraceny) continue;
          zobrazene = zadane;
          memo1Vyplneno = true;
        }
        if (!memo1Vyplneno) {
          QVERIFY2(Memo("Memo1").isEmpty(), qPrintable(kde));
        } else if (zobrazene.empty()) {
          QVERIFY2(Memo("Memo1") == QStringList{"Interval je prazdny"}, qPrintable(kde));
        } else {
          QVERIFY2(BodyMema("Memo1") == zobrazene,
                   qPrintable(kde + QStringLiteral(": Memo1 %1, expected %2")
                                        .arg(Text(BodyMema("Memo1")), Text(zobrazene))));
          QVERIFY2(Popisek("Label1") == QString::number(zobrazene.size()), qPrintable(kde));
        }
        QVERIFY2(Povoleno("Button7") == lzeStavet, qPrintable(kde));
        QVERIFY2(Povoleno("Button8") == stromPostaven, qPrintable(kde));
      }
    }
  }

  // The count reads digits of any script as the six integer fields do: in a locale with its own
  // digits, typed in those digits, in the window made under that locale.
  void PocetVCislicichJazyka_data() {
    QTest::addColumn<QString>("jazyk");
    QTest::addRow("ar_EG") << "ar_EG";
    QTest::addRow("fa_IR") << "fa_IR";
  }
  void PocetVCislicichJazyka() {
    QFETCH(QString, jazyk);
    Zrus(okno);
    QLocale::setDefault(QLocale(jazyk));
    const auto zpet = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    QVERIFY(Vytvor(okno));
    const QLocale mistni(jazyk);
    QVERIFY(mistni.toString(1) != QStringLiteral("1")); // a script of its own
    Napis("Edit1", mistni.toString(1) + mistni.toString(0));
    tChytacZprav zpravy;
    Klikni("Button4");
    QCOMPARE(zpravy.zpravy.size(), 0);
    QCOMPARE(Popisek("Label1"), QStringLiteral("10"));
  }
};

QTEST_MAIN(TestOkna)
#include "test_test.moc"
