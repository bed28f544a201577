// The main window around the test window: the menu bar above the unchanged client area, saving
// and opening point files, pasting points, dropping a file, and what every failure leaves behind
// (nothing changed, one message that says where). Message boxes and file dialogs are answered by
// a timer while the command that opened them is still running.
#include "hlavniOkno.h"
#include "oknoTesty.h"

#include "pole.h"
#include "pruvodce.h"
#include "test.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <sys/resource.h>

Q_DECLARE_METATYPE(std::vector<tBod>)

namespace {
// While it lives, answers every modal box as soon as it opens: a message box with its OK button
// (recording it), a file dialog with `soubor` (or cancels it when none is set).
class tOdpovidac : public testy::tChytacZprav {
public:
  tOdpovidac()
      : tChytacZprav([this](QWidget* modalni) {
          auto* dialog = qobject_cast<QFileDialog*>(modalni);
          if (dialog == nullptr) return;
          dialogy.push_back(dialog->windowTitle());
          if (soubor.isEmpty()) {
            dialog->reject();
          } else {
            dialog->selectFile(soubor);
            static_cast<QDialog*>(dialog)->accept(); // as the dialog's own button does
          }
        }) {}
  QStringList dialogy;
  QString soubor;
};

using testy::Radek;

// Where a file dialog is opened from.
enum tDialog { otevrit, ulozit, ulozitObrazek };

QStringList Radky(const std::vector<tBod>& body) {
  if (body.empty()) return {QStringLiteral("Interval je prazdny")};
  QStringList radky;
  for (tBod bod : body) radky << Radek(bod);
  return radky;
}

// The file text of `body`, made here with Qt's own number formatting.
QByteArray Text(const std::vector<tBod>& body) {
  QByteArray text = "x,y\n";
  for (tBod bod : body) text += QByteArray::number(bod.x) + ',' + QByteArray::number(bod.y) + '\n';
  return text;
}

QByteArray Obsah(const QString& cesta) {
  QFile soubor(cesta);
  if (!soubor.open(QIODevice::ReadOnly)) return "(cannot be read)";
  return soubor.readAll();
}

void Zapis(const QString& cesta, const QByteArray& text) {
  QFile soubor(cesta);
  if (!soubor.open(QIODevice::WriteOnly) || soubor.write(text) != text.size())
    qFatal("cannot write %s", qPrintable(cesta));
}

constexpr std::int32_t MIN = INT32_MIN;
constexpr std::int32_t MAX = INT32_MAX;
} // namespace

class TestHlavnihoOkna : public QObject, public testy::tOvladac {
  Q_OBJECT

private:
  THlavniOkno* okno = nullptr;
  std::optional<QTemporaryDir> slozka;

  TForm1& Form() { return okno->Formular(); }
  QString Cesta(const char* jmeno) const { return slozka->filePath(QString::fromUtf8(jmeno)); }
  QString Cesta(const QString& jmeno) const { return slozka->filePath(jmeno); }

  // Everything a failed command must leave as it was.
  struct tStav {
    testy::tStav formular;
    std::vector<tBod> zadane;
    bool operator==(const tStav&) const = default;
  };
  tStav Stav() { return {tOvladac::Stav(), Form().ZadaneBody()}; }

  // Some entered points, a tree over them, a search shown and a point added after it: a window
  // with something to lose.
  void Priprav() {
    QVERIFY(Form().NahradBody({{3, 4}, {0, 0}, {8, 8}, {50, 60}}));
    Klikni("Button7");
    Hledej(0, 10, 0, 10);
    QVERIFY(Form().PridejBody({{9, 9}}));
  }
  // The tree Priprav built still answers over its points (the search redraws the displays, so it
  // comes after the comparison of the state).
  void OverStromPripravy() {
    Hledej(MIN, MAX, MIN, MAX);
    QCOMPARE(Memo("Memo2"), Radky({{0, 0}, {3, 4}, {8, 8}, {50, 60}}));
  }

private slots:
  void init() {
    slozka.emplace();
    QVERIFY(slozka->isValid());
    QVERIFY(Vytvor(okno));
  }
  void cleanup() {
    Zrus(okno);
    slozka.reset();
  }

  // The form's client area, untouched, below the menu bar; the window fixed around both.
  void Okno() {
    QCOMPARE(okno->windowTitle(), QStringLiteral("2D Meridax - test util"));
    QCOMPARE(okno->centralWidget(), &Form());
    QMenuBar* lista = okno->menuBar();
    QVERIFY(lista->isVisible());
    QVERIFY(lista->height() > 0);
    QCOMPARE(Form().geometry(), QRect(0, lista->geometry().bottom() + 1, 585, 257));
    QCOMPARE(okno->size(), QSize(585, 257 + lista->height()));
    QCOMPARE(okno->minimumSize(), okno->maximumSize());
    QCOMPARE(okno->minimumSize(), okno->size());
    QVERIFY(!(okno->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Settled before it is first shown, so that the program can centre it on the desktop.
    const THlavniOkno neukazane;
    QCOMPARE(neukazane.size(), okno->size());
  }

  // Every control where the form puts it, in the form's coordinates.
  void Rozlozeni_data() {
    QTest::addColumn<QString>("jmeno");
    QTest::addColumn<QRect>("misto");
    const auto r = [](const char* jmeno, QRect misto) {
      QTest::newRow(jmeno) << QString::fromLatin1(jmeno) << misto;
    };
    r("Image1", {296, 8, 200, 200});
    r("SpinEditX", {24, 8, 57, 22});
    r("SpinEditY", {24, 32, 57, 22});
    r("Button1", {8, 56, 75, 25});
    r("Memo1", {88, 8, 73, 241});
    r("Button3", {8, 192, 75, 25});
    r("Button4", {8, 160, 75, 25});
    r("Memo2", {504, 8, 73, 241});
    r("MinY", {200, 77, 41, 22});
    r("MaxY", {248, 77, 41, 22});
    r("Button7", {8, 224, 75, 25});
    r("MinX", {200, 53, 41, 22});
    r("MaxX", {248, 53, 41, 22});
    r("Button8", {200, 104, 75, 25});
    r("RadioGroup1", {176, 144, 81, 65});
    r("Edit1", {8, 136, 73, 21});
    r("Label1", {392, 216, 0, 0});
    r("Label6", {176, 8, 0, 0});
    r("Label10", {296, 216, 0, 0});
    r("Label11", {296, 232, 0, 0});
    r("Label12", {392, 232, 0, 0});
  }
  void Rozlozeni() {
    QFETCH(QString, jmeno);
    QFETCH(QRect, misto);
    auto* prvek = Form().findChild<QWidget*>(jmeno);
    QVERIFY(prvek != nullptr);
    const QRect skutecne(prvek->mapTo(&Form(), QPoint(0, 0)), prvek->size());
    if (misto.width() == 0) {
      QCOMPARE(skutecne.topLeft(), misto.topLeft()); // a label sizes itself to its caption
    } else {
      QCOMPARE(skutecne, misto);
    }
    // Below the menu bar, inside the window.
    const QRect vOkne(prvek->mapTo(okno, QPoint(0, 0)), prvek->size());
    QVERIFY(vOkne.top() > okno->menuBar()->geometry().bottom());
    QVERIFY(okno->rect().contains(vOkne));
  }

  void PoradiTabulatoru() {
    QCOMPARE(testy::PoradiTabulatoru(Prvek("SpinEditX")), testy::poradiTabulatoru);
  }

  void Nabidky() {
    const QList<QAction*> nabidky = okno->menuBar()->actions();
    QCOMPARE(nabidky.size(), 3);
    QCOMPARE(nabidky[0]->text(), QStringLiteral("&Soubor"));
    QCOMPARE(nabidky[1]->text(), QStringLiteral("Ú&pravy"));
    QCOMPARE(nabidky[2]->text(), QStringLiteral("&Zobrazit"));
    const auto polozky = [](QAction* nabidka) {
      QStringList texty;
      for (QAction* akce : nabidka->menu()->actions())
        if (!akce->isSeparator())
          texty << akce->text() + QLatin1Char('|') + akce->shortcut().toString();
      return texty;
    };
    QCOMPARE(polozky(nabidky[0]), (QStringList{"&Otevřít body…|Ctrl+O", "&Uložit body…|Ctrl+S",
                                               "Uložit &nalezené…|", "&Konec|Ctrl+Q"}));
    QCOMPARE(polozky(nabidky[1]), QStringList{"&Vložit body|Ctrl+V"});
    QCOMPARE(polozky(nabidky[2]), QStringList{"&Strom a hledání…|Ctrl+T"});
  }

  // Entered points saved and opened again in a fresh window: the exact file text, then the same
  // points in the same order, shown, counted and ready for "Vytvoř strom".
  void UlozeniOtevreni_data() {
    QTest::addColumn<std::vector<tBod>>("body");
    // A name beyond ASCII reaches the system as the locale encodes it, and is found again.
    QTest::addColumn<QString>("jmeno");
    const QString body = QStringLiteral("body.csv");
    QTest::newRow("none") << std::vector<tBod>{} << body;
    QTest::newRow("one") << std::vector<tBod>{{5, 17}} << body;
    QTest::newRow("negative, not sorted") << std::vector<tBod>{{9, -1}, {-3, 0}, {2, 2}} << body;
    QTest::newRow("ends of the range")
        << std::vector<tBod>{{MIN, MAX}, {MAX, MIN}, {MIN, MIN}, {MAX, MAX}, {0, -1}} << body;
    QTest::newRow("duplicates") << std::vector<tBod>{{1, 1}, {1, 1}, {0, 0}, {1, 1}} << body;
    QTest::newRow("a Czech name") << std::vector<tBod>{{5, 17}, {-1, 2}}
                                  << QStringLiteral("body – žluťoučký kůň.csv");
  }
  void UlozeniOtevreni() {
    QFETCH(std::vector<tBod>, body);
    QFETCH(QString, jmeno);
    tOdpovidac odpovidac;
    QVERIFY(Form().NahradBody(body));
    const QString cesta = slozka->filePath(jmeno);
    QVERIFY(okno->UlozBody(cesta));
    QVERIFY(QFile::exists(cesta));
    QCOMPARE(Obsah(cesta), Text(body));

    QVERIFY(Vytvor(okno));
    QVERIFY(okno->OtevriSoubor(cesta));
    QCOMPARE(Memo("Memo1"), Radky(body));
    QCOMPARE(Popisek("Label1"), QString::number(body.size()));
    QVERIFY(Prvek("Button7")->isEnabled());
    QVERIFY(!Prvek("Button8")->isEnabled());
    QCOMPARE(Form().ZadaneBody(), body);
    QCOMPARE(odpovidac.Texty(), QStringList());
  }

  // Saving over a longer file replaces it whole: no tail of the old text stays.
  void UlozeniPrepise() {
    const QString cesta = Cesta("body.csv");
    Zapis(cesta, Text({{1000000, 1000000}, {2000000, 2000000}, {3000000, 3000000}}));
    QVERIFY(Form().NahradBody({{1, 2}}));
    QVERIFY(okno->UlozBody(cesta));
    QCOMPARE(Obsah(cesta), QByteArray("x,y\n1,2\n"));
  }

  // The found points are saved as Memo2 shows them, in the order of the sort choice.
  void UlozeniNalezenych_data() {
    QTest::addColumn<int>("poradi");
    QTest::addColumn<std::vector<tBod>>("ocekavane");
    QTest::newRow("x") << 0 << std::vector<tBod>{{1, 9}, {2, 3}, {2, 3}, {7, 1}};
    QTest::newRow("y") << 1 << std::vector<tBod>{{7, 1}, {2, 3}, {2, 3}, {1, 9}};
  }
  void UlozeniNalezenych() {
    QFETCH(int, poradi);
    QFETCH(std::vector<tBod>, ocekavane);
    QVERIFY(Form().NahradBody({{7, 1}, {2, 3}, {50, 50}, {1, 9}, {2, 3}, {-1, 4}}));
    Klikni("Button7");
    Zvol(poradi);
    Hledej(0, 10, 0, 10);
    QCOMPARE(Memo("Memo2"), Radky(ocekavane));
    const QString cesta = Cesta("nalezene.csv");
    QVERIFY(okno->UlozNalezene(cesta));
    QCOMPARE(Obsah(cesta), Text(ocekavane));
  }

  // "neřadit": the order the tree gave, whatever it is, is the order saved.
  void UlozeniNalezenychNeradit() {
    std::mt19937 nahoda(7);
    std::vector<tBod> body;
    for (int i = 0; i < 300; ++i)
      body.push_back(
          {static_cast<std::int32_t>(nahoda() % 20), static_cast<std::int32_t>(nahoda() % 20)});
    QVERIFY(Form().NahradBody(body));
    Klikni("Button7");
    Zvol(2);
    Hledej(3, 15, 2, 11);
    const QString cesta = Cesta("nalezene.csv");
    QVERIFY(okno->UlozNalezene(cesta));
    QList<QByteArray> radky = Obsah(cesta).split('\n');
    QCOMPARE(radky.takeFirst(), QByteArray("x,y"));
    QCOMPARE(radky.takeLast(), QByteArray());
    QStringList zMema;
    for (const QByteArray& radek : radky) {
      const QList<QByteArray> xy = radek.split(',');
      zMema << Radek({xy[0].toInt(), xy[1].toInt()});
    }
    QCOMPARE(zMema, Memo("Memo2"));
  }

  // Before any search there is nothing found to save: the menu item is disabled, and the command
  // itself says so and writes nothing.
  void NalezeneBezHledani() {
    tOdpovidac odpovidac;
    QVERIFY(Form().NahradBody({{1, 1}}));
    QMenu* soubor = okno->menuBar()->actions()[0]->menu();
    QMetaObject::invokeMethod(soubor, "aboutToShow");
    QVERIFY(!okno->akceUlozitNalezene->isEnabled());
    QVERIFY(!okno->UlozNalezene(Cesta("nalezene.csv")));
    QCOMPARE(odpovidac.zpravy.size(), 1);
    QVERIFY(!QFile::exists(Cesta("nalezene.csv")));
    Klikni("Button7");
    Hledej(5, 5, 5, 5); // finds nothing: an empty result is still a result
    QMetaObject::invokeMethod(soubor, "aboutToShow");
    QVERIFY(okno->akceUlozitNalezene->isEnabled());
    QVERIFY(okno->UlozNalezene(Cesta("nalezene.csv")));
    QCOMPARE(Obsah(Cesta("nalezene.csv")), QByteArray("x,y\n"));
  }

  // Through the menu: the file dialog, then the command.
  void PresNabidku() {
    tOdpovidac odpovidac;
    QVERIFY(Form().NahradBody({{4, 5}, {-6, 7}}));
    odpovidac.soubor = Cesta("z_nabidky.csv");
    okno->akceUlozit->trigger();
    QCOMPARE(Obsah(odpovidac.soubor), Text({{4, 5}, {-6, 7}}));
    QVERIFY(Form().NahradBody({}));
    okno->akceOtevrit->trigger();
    QCOMPARE(Memo("Memo1"), Radky({{4, 5}, {-6, 7}}));
    QCOMPARE(odpovidac.dialogy.size(), 2);
    // A cancelled dialog does nothing.
    odpovidac.soubor.clear();
    QVERIFY(Form().NahradBody({{1, 1}}));
    okno->akceOtevrit->trigger();
    QCOMPARE(Memo("Memo1"), Radky({{1, 1}}));
    QCOMPARE(odpovidac.Texty(), QStringList());
  }

  // Opening replaces the points but not the tree, which stays the snapshot of what it was built
  // from; the menu bar and the second window say so, with the tree's count and time, until the
  // next build.
  void OtevreniNechaStrom() {
    auto* stari = okno->findChild<QLabel*>(QStringLiteral("StariStromu"));
    QVERIFY(stari != nullptr);
    QLabel& vDruhem = okno->Pruvodce().PopisekStari();
    QVERIFY(Form().NahradBody({{1, 1}, {2, 2}}));
    Klikni("Button7");
    QVERIFY(stari->isHidden());
    QVERIFY(vDruhem.isHidden());
    Zapis(Cesta("jine.csv"), "x,y\n3,3\n");
    QVERIFY(okno->OtevriSoubor(Cesta("jine.csv")));
    QVERIFY(Prvek("Button8")->isEnabled());
    Hledej(0, 5, 0, 5);
    QCOMPARE(Memo("Memo1"), Radky({{3, 3}}));
    QCOMPARE(Memo("Memo2"), Radky({{1, 1}, {2, 2}}));
    const QRegularExpression text(
        QStringLiteral("^Strom je z dřívějších bodů \\(2 body, \\d{1,2}:\\d\\d:\\d\\d\\)$"));
    QVERIFY2(text.match(stari->text()).hasMatch(), qPrintable(stari->text()));
    QVERIFY(stari->isVisible());
    QVERIFY(okno->menuBar()->rect().contains(stari->geometry()));
    QCOMPARE(vDruhem.text(), stari->text());
    QVERIFY(!vDruhem.isHidden());
    // The window itself keeps its size.
    QCOMPARE(Form().size(), QSize(585, 257));
    Klikni("Button7");
    QVERIFY(stari->isHidden());
    QVERIFY(vDruhem.isHidden());
    // A sort changes no point: the tree is still theirs.
    Klikni("Button3");
    QVERIFY(stari->isHidden());
  }

  // The found points, their count and their red squares stay together when the menus replace or
  // extend the entered points: Memo2 and Label12 keep the last search, and so does the picture.
  void NalezeneZustanouSpolu_data() {
    QTest::addColumn<int>("jak");
    QTest::newRow("Otevřít body") << 0;
    QTest::newRow("Vložit body") << 1;
  }
  void NalezeneZustanouSpolu() {
    QFETCH(int, jak);
    QVERIFY(Form().NahradBody({{1, 1}, {2, 2}, {40, 40}}));
    Klikni("Button7");
    Hledej(0, 5, 0, 5);
    Zapis(Cesta("jine.csv"), "x,y\n3,3\n");
    if (jak == 0) {
      QVERIFY(okno->OtevriSoubor(Cesta("jine.csv")));
    } else {
      QApplication::clipboard()->setText(QStringLiteral("3,3\n"));
      QVERIFY(okno->VlozBody());
    }
    QCOMPARE(Memo("Memo2"), Radky({{1, 1}, {2, 2}}));
    QCOMPARE(Popisek("Label12"), QStringLiteral("2"));
    const QImage obraz = Obraz();
    QCOMPARE(obraz.pixel(2, 2), qRgb(255, 0, 0));
    QCOMPARE(obraz.pixel(5, 5), qRgb(255, 0, 0));
    QCOMPARE(obraz.pixel(6, 6), qRgb(0, 0, 255));
    QCOMPARE(obraz.pixel(80, 80), jak == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
  }

  // A file or a clipboard text that is not a point list: one message naming the file (or the
  // clipboard), the line and its text, and nothing changed: points, memos, picture, buttons, tree.
  void SpatnyVstup_data() {
    QTest::addColumn<bool>("schranka");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("radek");
    QTest::addColumn<QString>("ukazka");
    for (const bool schranka : {false, true}) {
      const char* kde = schranka ? "clipboard: " : "file: ";
      const auto r = [&](const char* jmeno, const QByteArray& text, int radek, const char* ukazka) {
        QTest::newRow(qPrintable(QString::fromLatin1(kde) + QString::fromLatin1(jmeno)))
            << schranka << text << radek << QString::fromUtf8(ukazka);
      };
      r("a word", "1,2\nabc\n", 2, "abc");
      r("three values", "x,y\n1,2\n3,4\n1,2,3\n", 4, "1,2,3");
      r("one value after blank lines", "\n\n7\n", 3, "7");
      r("past the 32-bit range", "2147483648,0\n", 1, "2147483648,0");
      r("below the 32-bit range", "1,1\r\n0,-2147483649\r\n", 2, "0,-2147483649");
      r("a decimal point", "1.5,2", 1, "1.5,2");
      r("a second header", "x,y\n1,2\nx,y\n", 3, "x,y");
      r("the memo's empty line", "Interval je prazdny\n", 1, "Interval je prazdny");
      if (!schranka) r("bytes that are not text", QByteArray("1,2\n\x01\xff\xfe,3\n", 10), 2, "?");
    }
  }
  void SpatnyVstup() {
    QFETCH(bool, schranka);
    QFETCH(QByteArray, text);
    QFETCH(int, radek);
    QFETCH(QString, ukazka);
    Priprav();
    const tStav pred = Stav();

    tOdpovidac odpovidac;
    const QString cesta = Cesta("spatny.csv");
    if (schranka) {
      QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
      QVERIFY(!okno->VlozBody());
    } else {
      Zapis(cesta, text);
      QVERIFY(!okno->OtevriSoubor(cesta));
    }
    QCOMPARE(odpovidac.zpravy.size(), 1);
    const QString zprava = odpovidac.zpravy[0].text;
    QVERIFY2(
        zprava.contains(schranka ? QStringLiteral("schránce") : QDir::toNativeSeparators(cesta)),
        qPrintable(zprava));
    QVERIFY2(zprava.contains(QStringLiteral("Řádek %1 ").arg(radek)), qPrintable(zprava));
    QVERIFY2(zprava.contains(ukazka), qPrintable(zprava));
    QCOMPARE(Stav(), pred);
    OverStromPripravy();
  }

  // A file that cannot be opened names itself and the reason, in Czech words, and changes
  // nothing.
  void NeotevrenySoubor_data() {
    QTest::addColumn<QString>("jmeno");
    QTest::addColumn<QString>("duvod");
    QTest::newRow("missing") << "chybi.csv"
                             << "soubor nebo složka na cestě neexistuje";
    QTest::newRow("a folder") << "slozka"
                              << "je to složka, ne soubor";
    QTest::newRow("below a file") << "soubor/body.csv"
                                  << "část cesty není složka";
  }
  void NeotevrenySoubor() {
    QFETCH(QString, jmeno);
    QFETCH(QString, duvod);
    QVERIFY(QDir(slozka->path()).mkdir(QStringLiteral("slozka")));
    Zapis(Cesta("soubor"), "1,2\n");
    Priprav();
    const tStav pred = Stav();
    tOdpovidac odpovidac;
    const QString cesta = slozka->filePath(jmeno);
    QVERIFY(!okno->OtevriSoubor(cesta));
    QCOMPARE(odpovidac.zpravy.size(), 1);
    QCOMPARE(odpovidac.zpravy[0].text, QStringLiteral("Soubor „%1“ nelze otevřít: %2")
                                           .arg(QDir::toNativeSeparators(cesta), duvod));
    QCOMPARE(Stav(), pred);
    OverStromPripravy();
  }

  // A file whose points might not fit in memory is refused before it is read, with the window's
  // "Out of memory", and nothing changes; one that fits opens. The same for a pasted text.
  void PametNestaci_data() {
    QTest::addColumn<bool>("schranka");
    QTest::newRow("file") << false;
    QTest::newRow("clipboard") << true;
  }
  void PametNestaci() {
    QFETCH(bool, schranka);
    Priprav();
    const QByteArray text = Text(std::vector<tBod>(1000, tBod{1, 2}));
    Zapis(Cesta("velky.csv"), text);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
    const tStav pred = Stav();
    tOdpovidac odpovidac;
    Form().NastavRozpocetPameti([] { return std::uint64_t{8192}; });
    QVERIFY(schranka ? !okno->VlozBody() : !okno->OtevriSoubor(Cesta("velky.csv")));
    QCOMPARE(odpovidac.Texty(), QStringList{"Out of memory"});
    QCOMPARE(Stav(), pred);
    OverStromPripravy();
    Form().NastavRozpocetPameti([] { return std::uint64_t{1} << 30; });
    QVERIFY(schranka ? okno->VlozBody() : okno->OtevriSoubor(Cesta("velky.csv")));
    QCOMPARE(Popisek("Label1"), schranka ? QStringLiteral("1005") : QStringLiteral("1000"));
  }

  // A save that cannot be done says so, names the file, and leaves what was there: a folder
  // that is a regular file (no permissions involved, so the test holds as root too), and a target
  // that is a folder, where the new text is written beside it but cannot take its place.
  // A file that grows past what the system lets it (here the process's file-size limit, which
  // stands in for a full disk: both fail the write itself) is "too large", in Czech words, and the
  // old file stays whole.
  void UlozeniPresLimit() {
    std::vector<tBod> body(2000, tBod{-1000000, 1000000});
    QVERIFY(Form().NahradBody(body));
    Zapis(Cesta("body.csv"), "stary obsah\n");
    rlimit puvodni{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &puvodni), 0);
    rlimit maly = puvodni;
    maly.rlim_cur = 4096;
    // Past the limit, the system would otherwise end the process with SIGXFSZ.
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &maly), 0);
    tOdpovidac odpovidac;
    const bool ulozeno = okno->UlozBody(Cesta("body.csv"));
    setrlimit(RLIMIT_FSIZE, &puvodni);
    std::signal(SIGXFSZ, signal);
    QVERIFY(!ulozeno);
    QCOMPARE(odpovidac.zpravy.size(), 1);
    QVERIFY2(
        odpovidac.zpravy[0].text.endsWith(QStringLiteral("nelze uložit: soubor je příliš velký")),
        qPrintable(odpovidac.zpravy[0].text));
    QCOMPARE(Obsah(Cesta("body.csv")), QByteArray("stary obsah\n"));
    QCOMPARE(QDir(slozka->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"body.csv"});
  }

  void UlozeniSelze() {
    QVERIFY(Form().NahradBody({{1, 2}}));
    Zapis(Cesta("soubor"), "stary obsah\n");
    QVERIFY(QDir(slozka->path()).mkdir(QStringLiteral("slozka")));
    // The reason in Czech words, as the window says everything else.
    const std::pair<QString, QString> pripady[] = {
        {Cesta("soubor") + QStringLiteral("/body.csv"), QStringLiteral("část cesty není složka")},
        {Cesta("slozka"), QStringLiteral("je to složka, ne soubor")}};
    for (const auto& [cesta, duvod] : pripady) {
      tOdpovidac odpovidac;
      QVERIFY(!okno->UlozBody(cesta));
      QCOMPARE(odpovidac.zpravy.size(), 1);
      QVERIFY2(odpovidac.zpravy[0].text.contains(QDir::toNativeSeparators(cesta)),
               qPrintable(odpovidac.zpravy[0].text));
      QVERIFY2(odpovidac.zpravy[0].text.contains(QStringLiteral("nelze uložit: ") + duvod),
               qPrintable(odpovidac.zpravy[0].text));
    }
    QCOMPARE(Obsah(Cesta("soubor")), QByteArray("stary obsah\n"));
    QVERIFY(QFileInfo(Cesta("slozka")).isDir());
    // No half-written file is left beside them.
    QCOMPARE(QDir(slozka->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"slozka", "soubor"}));
  }

  // Pasting appends the clipboard's points as "Pridej Bod" appends one, in every accepted shape:
  // from the menu, and by Ctrl+V wherever no text field has the focus.
  void Vlozeni() {
    tOdpovidac odpovidac;
    QVERIFY(Form().NahradBody({{9, 9}}));
    QGuiApplication::clipboard()->setText(QStringLiteral("x:1, y:2\r\n3;4\n\n 5 6 \n"));
    okno->akceVlozit->trigger();
    QCOMPARE(Memo("Memo1"), Radky({{9, 9}, {1, 2}, {3, 4}, {5, 6}}));
    QCOMPARE(Popisek("Label1"), QStringLiteral("4"));
    QVERIFY(Prvek("Button7")->isEnabled());

    QGuiApplication::clipboard()->setText(QStringLiteral("7,8"));
    Prvek("Memo1")->setFocus();
    QTest::keyClick(Prvek("Memo1"), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Memo("Memo1"), Radky({{9, 9}, {1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    QCOMPARE(odpovidac.Texty(), QStringList());
  }

  // In a text field Ctrl+V is the field's own paste: the text goes into the field, no points are
  // added.
  void VlozeniDoPole_data() {
    QTest::addColumn<QString>("pole");
    QTest::newRow("SpinEditX") << "SpinEditX";
    QTest::newRow("MaxY") << "MaxY";
    QTest::newRow("Edit1") << "Edit1";
  }
  void VlozeniDoPole() {
    QFETCH(QString, pole);
    QVERIFY(Form().NahradBody({{9, 9}}));
    QWidget* prvek = Form().findChild<QWidget*>(pole);
    testy::Vloz(prvek, QStringLiteral("42"));
    QCOMPARE(Memo("Memo1"), Radky({{9, 9}}));
    if (auto* cislo = qobject_cast<TCeloCislo*>(prvek)) {
      QCOMPARE(cislo->Hodnota(), 42);
    } else {
      QCOMPARE(qobject_cast<QLineEdit*>(prvek)->text(), QStringLiteral("42"));
    }
  }

  // A file dropped anywhere on the window opens, also onto a text field, which would otherwise
  // take the file's name as text; a drop of anything but a local file is refused.
  void Upusteni_data() {
    QTest::addColumn<QString>("cil");
    QTest::newRow("the picture") << "Image1";
    QTest::newRow("a memo") << "Memo1";
    QTest::newRow("a text field") << "Edit1";
    QTest::newRow("an integer field") << "SpinEditX";
  }
  void Upusteni() {
    QFETCH(QString, cil);
    Zapis(Cesta("upusteny.csv"), "x,y\n4,4\n-5,5\n");
    QWidget* prvek = Form().findChild<QWidget*>(cil);
    if (auto* seznam = qobject_cast<QListView*>(prvek)) prvek = seznam->viewport();
    const QString predtim = cil == "Edit1" ? Prvek<QLineEdit>("Edit1")->text() : QString();

    QMimeData jinam;
    jinam.setUrls({QUrl(QStringLiteral("https://example.com/body.csv"))});
    QDragEnterEvent odmitnuty(QPoint(5, 5), Qt::CopyAction, &jinam, Qt::LeftButton, {});
    QApplication::sendEvent(okno, &odmitnuty);
    QVERIFY(!odmitnuty.isAccepted());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Cesta("upusteny.csv"))});
    data.setText(Cesta("upusteny.csv"));
    QDragEnterEvent vstup(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(prvek, &vstup);
    QVERIFY(vstup.isAccepted());
    QDropEvent upusteni(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(prvek, &upusteni);
    QCOMPARE(Memo("Memo1"), Radky({{4, 4}, {-5, 5}}));
    if (cil == "Edit1") QCOMPARE(Prvek<QLineEdit>("Edit1")->text(), predtim);
  }

  // The file dialogs are Czech whatever the system's locale: Qt's own dialog, and the columns
  // Qt writes in the system's locale (a folder's type, a size, a date) in Czech; the second
  // window's "Uložit obrázek…" as well as the main window's.
  void DialogSouboruCesky_data() {
    QTest::addColumn<int>("kde");
    QTest::addColumn<QString>("pripona"); // of the files the dialog's filter shows
    QTest::newRow("Otevřít body") << int{otevrit} << QStringLiteral("csv");
    QTest::newRow("Uložit body") << int{ulozit} << QStringLiteral("csv");
    QTest::newRow("Uložit obrázek") << int{ulozitObrazek} << QStringLiteral("png");
  }
  void DialogSouboruCesky() {
    QFETCH(int, kde);
    QFETCH(QString, pripona);
    const QString body = QStringLiteral("body.") + pripona;
    const QString bod = QStringLiteral("bod.") + pripona;
    QVERIFY(QDir(slozka->path()).mkdir(QStringLiteral("podslozka")));
    Zapis(Cesta(body), "x,y\n1,2\n3,4\n"); // 12 bytes
    Zapis(Cesta(bod), "1");                // 1 byte
    const QLocale cesky(QLocale::Czech);
    QStringList texty;
    bool nativni = true;
    testy::tChytacZprav chytac([&](QWidget* modalni) {
      auto* dialog = qobject_cast<QFileDialog*>(modalni);
      if (dialog == nullptr) return;
      nativni = !dialog->testOption(QFileDialog::DontUseNativeDialog);
      if (dialog->directory() != QDir(slozka->path())) {
        dialog->setDirectory(slozka->path());
        return;
      }
      // What the dialog's list shows, read once its model has looked at the files.
      auto* soubory = dialog->findChild<QFileSystemModel*>();
      auto* seznam = dialog->findChild<QTreeView*>();
      if (soubory == nullptr || seznam == nullptr) return;
      const auto ukazano = [&](const QString& cesta, int sloupec) {
        QModelIndex i = soubory->index(cesta, sloupec);
        if (auto* proxy = qobject_cast<QAbstractProxyModel*>(seznam->model()))
          i = proxy->mapFromSource(i);
        return seznam->model()->data(i).toString();
      };
      if (ukazano(Cesta(body), 1).isEmpty()) return; // not read yet
      texty = {ukazano(Cesta("podslozka"), 2), ukazano(Cesta(body), 1), ukazano(Cesta(bod), 1),
               ukazano(Cesta(body), 2), ukazano(Cesta(body), 3)};
      dialog->reject();
    });
    if (kde == ulozitObrazek) {
      okno->akcePruvodce->trigger();
      QVERIFY(QTest::qWaitForWindowExposed(&okno->Pruvodce()));
      okno->Pruvodce().TlacitkoUlozit().click();
    } else {
      (kde == ulozit ? okno->akceUlozit : okno->akceOtevrit)->trigger();
    }
    QVERIFY(!nativni);
    QCOMPARE(
        texty,
        (QStringList{QStringLiteral("Složka"), QStringLiteral("12 bajtů"), QStringLiteral("1 bajt"),
                     QStringLiteral("Soubor ") + pripona.toUpper(),
                     cesky.toString(QFileInfo(Cesta(body)).lastModified(), QLocale::ShortFormat)}));
  }

  // Closing the main window ends the program: the second window goes with it, open or not, and
  // nothing of the program stays on the screen. During a command, the command is cancelled first
  // (nothing changed), and the window closes once it has unwound.
  void Zavreni_data() {
    QTest::addColumn<bool>("otevreny");
    QTest::addColumn<bool>("behemPrikazu");
    QTest::newRow("the second window open") << true << false;
    QTest::newRow("the second window hidden") << false << false;
    QTest::newRow("during a command, the second window open") << true << true;
  }
  void Zavreni() {
    QFETCH(bool, otevreny);
    QFETCH(bool, behemPrikazu);
    QVERIFY(Form().NahradBody({{1, 1}, {2, 2}}));
    if (otevreny) {
      okno->akcePruvodce->trigger();
      QVERIFY(QTest::qWaitForWindowExposed(&okno->Pruvodce()));
    }
    const tStav pred = Stav();
    if (behemPrikazu) {
      // The command shows its dialog at once and reports every few points.
      Form().NastavPrubeh({std::chrono::milliseconds(0), 4, std::chrono::hours(1)});
      Napis("Edit1", 2000);
      QTimer::singleShot(0, okno, [this] { okno->close(); });
      Klikni("Button4");
      QCOMPARE(Stav(), pred);
    } else {
      okno->close();
    }
    QVERIFY(!okno->isVisible());
    QVERIFY(!okno->Pruvodce().isVisible());
    for (QWidget* prvek : QApplication::topLevelWidgets())
      QVERIFY2(!prvek->isVisible(), prvek->metaObject()->className());
  }

  void Konec() {
    okno->akceKonec->trigger();
    QVERIFY(!okno->isVisible());
  }
};

QTEST_MAIN(TestHlavnihoOkna)
#include "hlavniOkno_test.moc"
