// The wait of the window's commands: the busy cursor, the progress dialog, cancelling and closing
// during a command. The dialog's threshold and the distance between reports are set small, so a
// few dozen points make a command "long" and give it many reports; an observer looks at every
// turn of the event loop a command's reports allow, as a person watching the screen would, and
// cancels or closes at the turn a test asks for.
#include "oknoTesty.h"
#include "test.h"

#include "pole.h"
#include "uSken.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <vector>

using namespace std::chrono_literals;

namespace {
// Commands show their dialog at once and report every few points; the event loop turns at their
// reports only, never by the clock, so a command takes the same turns however busy the machine.
const tNastaveniPrubehu dlouhe{0ms, 4, std::chrono::hours(1)};
// Commands never show their dialog.
const tNastaveniPrubehu kratke{std::chrono::hours(1), 3};

using testy::tChytacZprav;
using testy::tStav;

// While it lives, looks at each turn of the event loop (a timer of no interval fires at every
// turn) at the command that runs and at its dialog, and records what it sees.
class tPozorovatel : public QObject {
public:
  // `akce(n, dialog)` runs at every turn during a command, n counting the turns with a dialog
  // (0 before it shows, dialog null then).
  explicit tPozorovatel(std::function<void(int, QProgressDialog*)> akce_ = {})
      : akce(std::move(akce_)) {
    connect(&casovac, &QTimer::timeout, this, [this] { Otoc(); });
    casovac.start(0);
  }
  int behem = 0;      // turns while a command ran
  int sDialogem = 0;  // of them, with its dialog shown
  QList<int> kurzory; // the override cursor's shape at each of them, -1 for none
  QStringList popisy; // the dialog's captions
  // No window was blocked by Qt's modality, which would drop the window system's close request.
  bool zavreniSlyset = true;
  QStringList tlacitka; // the dialog's buttons

private:
  void Otoc() {
    if (TDialogPrubehu::Bezici() == nullptr) return;
    ++behem;
    const QCursor* kurzor = QApplication::overrideCursor();
    kurzory << (kurzor != nullptr ? static_cast<int>(kurzor->shape()) : -1);
    QProgressDialog* dialog = Dialog();
    if (dialog != nullptr) {
      ++sDialogem;
      if (!popisy.contains(dialog->labelText())) popisy << dialog->labelText();
      zavreniSlyset = zavreniSlyset && QGuiApplication::modalWindow() == nullptr;
      for (QPushButton* tlacitko : dialog->findChildren<QPushButton*>())
        if (!tlacitka.contains(tlacitko->text())) tlacitka << tlacitko->text();
    } else {
      dialog = nullptr;
    }
    if (akce) akce(dialog != nullptr ? sDialogem : 0, dialog);
  }
  static QProgressDialog* Dialog() {
    for (QWidget* okno : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(okno); dialog && dialog->isVisible())
        return dialog;
    return nullptr;
  }

  std::function<void(int, QProgressDialog*)> akce;
  QTimer casovac;
};

// A person's cancel: a click on the dialog's "Zrušit" at its `kdy`-th turn.
std::function<void(int, QProgressDialog*)> ZrusPri(int kdy) {
  return [kdy](int n, QProgressDialog* dialog) {
    if (dialog == nullptr || n != kdy) return;
    for (QPushButton* tlacitko : dialog->findChildren<QPushButton*>())
      if (tlacitko->text() == QStringLiteral("Zrušit")) QTest::mouseClick(tlacitko, Qt::LeftButton);
  };
}

// The commands a test can run, as the rows name them.
enum tPrikaz : int {
  pridejBod = 1,
  serad = 3,
  pridejNahodne = 4,
  vytvorStrom = 7,
  hledej = 8,
  // The menus' commands, through the form.
  otevri = 10,
  vloz = 11,
};

// A point file for "Otevřít body" and the same points as a text for "Vložit body".
const QByteArray textBodu = "x,y\n3,4\n0,0\n8,8\n50,60\n1,1\n2,2\n9,9\n";
} // namespace

Q_DECLARE_METATYPE(tPrikaz)

class TestPrubehu : public QObject, public testy::tOvladac {
  Q_OBJECT

private:
  TForm1* okno = nullptr;
  QTemporaryDir soubor;

  // Fails the test, saying `kde`, where the window shows other than `cekane`.
  void Porovnej(const tStav& cekane, const QString& kde) const {
    const tStav stav = Stav();
    QVERIFY2(stav.memo1 == cekane.memo1, qPrintable(kde + QStringLiteral(": Memo1")));
    QVERIFY2(stav.memo2 == cekane.memo2, qPrintable(kde + QStringLiteral(": Memo2")));
    QVERIFY2(stav.label1 == cekane.label1, qPrintable(kde + QStringLiteral(": Label1")));
    QVERIFY2(stav.label12 == cekane.label12, qPrintable(kde + QStringLiteral(": Label12")));
    QVERIFY2(stav.button7 == cekane.button7, qPrintable(kde + QStringLiteral(": Button7")));
    QVERIFY2(stav.button8 == cekane.button8, qPrintable(kde + QStringLiteral(": Button8")));
    QVERIFY2(stav.obraz == cekane.obraz, qPrintable(kde + QStringLiteral(": the picture")));
  }

  // A window whose tree was built over 30 points A, whose entered points are 20 others B in the
  // order they were entered, and which shows the query of everything: B in blue in Memo1, what
  // the tree over A finds in red in Memo2. A query of everything gives this very state again as
  // long as the list keeps its order and the tree is the one over A. The points are the same in
  // every window (seed 7), so a command takes the same turns in each.
  void Priprav() {
    QVERIFY(Vytvor(okno));
    okno->NastavPrubeh(kratke);
    Zvol(2);
    Meze(0, 99, 0, 99);
    std::mt19937 nahoda(7);
    std::uniform_int_distribution<int> souradnice(0, 99);
    const auto pridej = [&](int kolik) {
      for (int i = 0; i < kolik; ++i) PridejBod({souradnice(nahoda), souradnice(nahoda)});
    };
    pridej(30);
    Klikni("Button7");
    Napis("Edit1", 0); // no points entered
    Klikni("Button4");
    pridej(20);
    Klikni("Button8");
  }

  // Runs `prikaz` the way its row prepares it.
  void Spust(tPrikaz prikaz) {
    switch (prikaz) {
    case pridejBod:
      Napis("SpinEditX", 7);
      Napis("SpinEditY", 7);
      break;
    case serad:
      Zvol(0);
      break;
    case pridejNahodne:
      Napis("Edit1", 25);
      break;
    case vytvorStrom:
      break;
    case hledej:
      Meze(10, 60, 0, 50);
      break;
    default:
      break;
    }
    switch (prikaz) {
    case pridejBod:
      Klikni("Button1");
      break;
    case serad:
      Klikni("Button3");
      break;
    case pridejNahodne:
      Klikni("Button4");
      break;
    case vytvorStrom:
      Klikni("Button7");
      break;
    case hledej:
      Klikni("Button8");
      break;
    case otevri:
      okno->OtevriSoubor(soubor.filePath(QStringLiteral("body.csv")));
      break;
    case vloz:
      okno->VlozText(textBodu, QStringLiteral("Text"));
      break;
    }
    // Back to what the query of everything in `Priprav` reads.
    Zvol(2);
    Meze(0, 99, 0, 99);
  }

  // The turns with a dialog that `prikaz` takes, run to its end.
  int Otacek(tPrikaz prikaz) {
    Priprav();
    okno->NastavPrubeh(dlouhe);
    tPozorovatel pozorovatel;
    Spust(prikaz);
    return pozorovatel.sDialogem;
  }

  static void Prikazy() {
    QTest::addColumn<tPrikaz>("prikaz");
    QTest::newRow("Pridej Bod") << pridejBod;
    QTest::newRow("seřaď by x") << serad;
    QTest::newRow("Přidej náhodné") << pridejNahodne;
    QTest::newRow("Vytvoř strom") << vytvorStrom;
    QTest::newRow("Hledej") << hledej;
    QTest::newRow("Otevřít body") << otevri;
    QTest::newRow("Vložit body") << vloz;
  }

private slots:
  // The window closes in some tests; the test program goes on.
  void initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    QFile f(soubor.filePath(QStringLiteral("body.csv")));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(textBodu) == textBodu.size());
  }
  void cleanup() { Zrus(okno); }

  // A cancel at any turn of any command leaves the window as it was: the memos, the counts, the
  // buttons, the picture; and then the query of everything shows the same again, so the entered
  // points kept their order and the old tree still answers.
  void ZruseniNicNemeni_data() { Prikazy(); }
  void ZruseniNicNemeni() {
    QFETCH(tPrikaz, prikaz);
    const int otacek = Otacek(prikaz);
    QVERIFY2(otacek >= 3, qPrintable(QString::number(otacek)));
    // The command run to its end changes what the window shows: the cancels below are the
    // reason nothing changes there.
    {
      Priprav();
      const tStav pred = Stav();
      okno->NastavPrubeh(dlouhe);
      Spust(prikaz);
      const tStav hned = Stav();
      okno->NastavPrubeh(kratke);
      Klikni("Button8");
      const tStav potom = Stav();
      QVERIFY(hned.memo1 != pred.memo1 || hned.memo2 != pred.memo2 || potom.memo1 != pred.memo1 ||
              potom.memo2 != pred.memo2);
    }
    for (int kdy = 1; kdy <= otacek; ++kdy) {
      const QString kde = QStringLiteral("cancelled at turn %1 of %2").arg(kdy).arg(otacek);
      Priprav();
      const tStav pred = Stav();
      okno->NastavPrubeh(dlouhe);
      {
        tChytacZprav zpravy;
        tPozorovatel pozorovatel(ZrusPri(kdy));
        Spust(prikaz);
        QVERIFY2(pozorovatel.sDialogem == kdy, qPrintable(kde));
        QVERIFY2(zpravy.zpravy.isEmpty(), qPrintable(kde + QStringLiteral(": a message")));
      }
      QVERIFY2(QApplication::overrideCursor() == nullptr, qPrintable(kde));
      QVERIFY2(okno->findChildren<QProgressDialog*>().isEmpty(), qPrintable(kde));
      Porovnej(pred, kde);
      if (QTest::currentTestFailed()) return;
      okno->NastavPrubeh(kratke);
      Klikni("Button8");
      Porovnej(pred, kde + QStringLiteral(", then Hledej"));
      if (QTest::currentTestFailed()) return;
    }
  }

  // Every way a person cancels: the button, Escape, the dialog's own close.
  void ZpusobyZruseni_data() {
    QTest::addColumn<int>("zpusob");
    QTest::newRow("Zrušit") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("the dialog's close") << 2;
    // Without a window manager the keyboard may stay with the window behind the dialog.
    QTest::newRow("Escape in the window behind") << 3;
  }
  void ZpusobyZruseni() {
    QFETCH(int, zpusob);
    Priprav();
    const tStav pred = Stav();
    okno->NastavPrubeh(dlouhe);
    {
      tPozorovatel pozorovatel([this, zpusob](int n, QProgressDialog* dialog) {
        if (dialog == nullptr || n != 2) return;
        if (zpusob == 0) ZrusPri(2)(n, dialog);
        if (zpusob == 1) QTest::keyClick(dialog, Qt::Key_Escape);
        if (zpusob == 2) dialog->close();
        if (zpusob == 3) {
          // As without a window manager: the window behind keeps the keyboard.
          QApplication::setActiveWindow(Prvek("Memo1")->window());
          QTest::keyClick(Prvek("Memo1"), Qt::Key_Escape);
        }
      });
      Spust(pridejNahodne);
      QCOMPARE(pozorovatel.sDialogem, 2);
    }
    Porovnej(pred, QStringLiteral("after the cancel"));
  }

  // A long command shows a dialog with its caption and the one button "Zrušit", under the busy
  // cursor, without blocking the window against its close; a short one shows none; the dialog
  // goes with the command.
  void Dialog_data() { Prikazy(); }
  void Dialog() {
    QFETCH(tPrikaz, prikaz);
    Priprav();
    okno->NastavPrubeh(kratke);
    {
      tPozorovatel pozorovatel;
      Spust(prikaz);
      QVERIFY(pozorovatel.behem > 0);
      QCOMPARE(pozorovatel.sDialogem, 0);
      // Before there is a dialog to point at: the plain busy cursor.
      for (int kurzor : pozorovatel.kurzory) QCOMPARE(kurzor, static_cast<int>(Qt::WaitCursor));
    }
    Priprav();
    okno->NastavPrubeh(dlouhe);
    {
      tPozorovatel pozorovatel;
      Spust(prikaz);
      QVERIFY(pozorovatel.sDialogem > 0);
      QVERIFY(pozorovatel.zavreniSlyset);
      QCOMPARE(pozorovatel.tlacitka, QStringList{QStringLiteral("Zrušit")});
      QVERIFY(!pozorovatel.popisy.isEmpty());
      for (const QString& popis : pozorovatel.popisy) QVERIFY(popis.endsWith(QChar(0x2026)));
      for (int kurzor : pozorovatel.kurzory)
        QVERIFY2(kurzor == Qt::WaitCursor || kurzor == Qt::BusyCursor,
                 qPrintable(QString::number(kurzor)));
    }
    QVERIFY(okno->findChildren<QProgressDialog*>().isEmpty());
    QVERIFY(QApplication::overrideCursor() == nullptr);
  }

  // The dialog waits for its threshold: a command made slow by the observer shows it only once
  // it has run that long, and then does.
  void DialogPoPrahu() {
    Priprav();
    constexpr auto prah = 60ms;
    okno->NastavPrubeh({prah, 1});
    Napis("Edit1", 200);
    QElapsedTimer hodiny;
    qint64 prvniDialog = -1;
    {
      tPozorovatel pozorovatel([&](int n, QProgressDialog* dialog) {
        if (dialog == nullptr) QTest::qSleep(5);
        if (dialog != nullptr && n == 1) prvniDialog = hodiny.elapsed();
      });
      hodiny.start();
      Klikni("Button4");
    }
    QVERIFY2(prvniDialog >= prah.count(), qPrintable(QString::number(prvniDialog)));
  }

  // While the dialog shows, the window is painted, and neither a click or a key on it (through
  // the window system or straight to the button) nor a command called from code starts another
  // command; the one running ends as if alone.
  void ZadnyDalsiPrikaz() {
    Priprav();
    okno->NastavPrubeh(dlouhe);
    Napis("Edit1", 25);
    int prekresleni = 0;
    QWidget* obrazek = Prvek("Image1");
    struct tFiltr : QObject {
      int* pocet;
      explicit tFiltr(int* p) : pocet(p) {}
      bool eventFilter(QObject*, QEvent* udalost) override {
        if (udalost->type() == QEvent::Paint) ++*pocet;
        return false;
      }
    } filtr(&prekresleni);
    obrazek->installEventFilter(&filtr);
    const int xPred = Prvek<TCeloCislo>("SpinEditX")->value();
    {
      tPozorovatel pozorovatel([&](int n, QProgressDialog*) {
        if (n == 1) obrazek->update();
        if (n != 2) return;
        QPushButton* pridej = Prvek<QPushButton>("Button1");
        const QPoint kde = pridej->mapTo(okno, pridej->rect().center());
        QTest::mouseClick(okno->windowHandle(), Qt::LeftButton, {}, kde);
        QTest::mouseClick(pridej, Qt::LeftButton);
        pridej->setFocus();
        QTest::keyClick(okno->windowHandle(), Qt::Key_Space);
        QTest::keyClick(pridej, Qt::Key_Space);
        // Input that starts no command is kept away as well: the field's arrow keys.
        auto* x = Prvek<TCeloCislo>("SpinEditX");
        x->setFocus();
        QTest::keyClick(okno->windowHandle(), Qt::Key_Up);
        QTest::keyClick(x, Qt::Key_Up);
        okno->Button1Click();
        okno->Button7Click();
      });
      Klikni("Button4");
      QVERIFY(pozorovatel.sDialogem > 2);
    }
    obrazek->removeEventFilter(&filtr);
    QVERIFY(prekresleni > 0);
    QCOMPARE(Prvek<TCeloCislo>("SpinEditX")->value(), xPred);
    // One command ran: 25 new points, no point added, and the tree is still the one over A.
    QCOMPARE(Prvek<QLabel>("Label1")->text(), QStringLiteral("25"));
    QCOMPARE(Memo("Memo1").size(), 25);
    const QStringList nalezene = Memo("Memo2");
    okno->NastavPrubeh(kratke);
    Klikni("Button8");
    QCOMPARE(Memo("Memo2"), nalezene);
  }

  // The cursor is restored on every path, and before a message box shows.
  void KurzorPriChybe_data() {
    QTest::addColumn<int>("pripad");
    QTest::addColumn<QString>("zprava");
    QTest::newRow("count not an integer") << 0 << "'abc' is not a valid integer value";
    QTest::newRow("tree refused for memory") << 1 << "Out of memory";
    QTest::newRow("points refused for memory") << 2 << "Out of memory";
    QTest::newRow("invalid rectangle") << 3 << "Chybně zadaný interval";
  }
  void KurzorPriChybe() {
    QFETCH(int, pripad);
    QFETCH(QString, zprava);
    Priprav();
    const tStav pred = Stav();
    okno->NastavPrubeh(dlouhe);
    {
      tChytacZprav zpravy;
      switch (pripad) {
      case 0:
        Napis("Edit1", QStringLiteral("abc"));
        Klikni("Button4");
        break;
      case 1:
        okno->NastavRozpocetPameti([] { return 0; });
        Klikni("Button7");
        break;
      case 2:
        okno->NastavRozpocetPameti([] { return 0; });
        Napis("Edit1", 1000);
        Klikni("Button4");
        break;
      case 3:
        Meze(10, 5, 0, 0);
        Klikni("Button8");
        break;
      }
      QCOMPARE(zpravy.zpravy.size(), 1);
      QVERIFY2(zpravy.zpravy[0].text.startsWith(zprava), qPrintable(zpravy.zpravy[0].text));
      QVERIFY(!zpravy.zpravy[0].kurzor);
    }
    QVERIFY(QApplication::overrideCursor() == nullptr);
    Meze(0, 99, 0, 99);
    Porovnej(pred, QStringLiteral("after the failure"));
  }

  // A close request during a command stops it, leaving everything as it was, and then the
  // window closes: with the dialog shown (the window's close from code) or before it shows (the
  // window system's close event).
  void ZavreniBehemPrikazu_data() {
    QTest::addColumn<bool>("sDialogem");
    QTest::newRow("with the dialog") << true;
    QTest::newRow("before the dialog") << false;
  }
  void ZavreniBehemPrikazu() {
    QFETCH(bool, sDialogem);
    Priprav();
    const tStav pred = Stav();
    okno->NastavPrubeh(sDialogem ? dlouhe : kratke);
    int zavreni = 0;
    {
      tPozorovatel pozorovatel([&](int n, QProgressDialog* dialog) {
        if ((dialog != nullptr) != sDialogem || zavreni > 0 || (sDialogem && n != 2)) return;
        ++zavreni;
        if (sDialogem) {
          okno->close();
        } else {
          QCloseEvent udalost;
          QCoreApplication::sendEvent(okno->windowHandle(), &udalost);
        }
        // Refused for now: the command is still running.
        QVERIFY(okno->isVisible());
      });
      Spust(pridejNahodne);
    }
    QCOMPARE(zavreni, 1);
    QVERIFY(!okno->isVisible());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(okno));
    Porovnej(pred, QStringLiteral("after the close"));
    // Without a command, a close closes at once.
    okno->close();
    QVERIFY(!okno->isVisible());
  }

  // Shown and reporting at every few points, the commands give what they give without: random
  // points in the chosen order, and every query what a scan of the entered points finds.
  void BezZruseniJakoBezDialogu() {
    Priprav();
    okno->NastavPrubeh(dlouhe);
    std::mt19937 nahoda(20240607);
    for (int kolo = 0; kolo < 6; ++kolo) {
      const int poradi = kolo % 3;
      const QString kde = QStringLiteral("round %1, seed 20240607").arg(kolo);
      Zvol(poradi);
      Napis("Edit1", std::uniform_int_distribution<int>(0, 120)(nahoda));
      const int pocet = Prvek<QLineEdit>("Edit1")->text().toInt();
      Klikni("Button4");
      std::vector<tBod> zadane = BodyMema("Memo1");
      QVERIFY2(static_cast<int>(zadane.size()) == pocet, qPrintable(kde));
      const auto klic = [poradi](tBod a, tBod b) { return ::Porovnej(a, b, poradi == 1) < 0; };
      if (poradi != 2)
        QVERIFY2(std::is_sorted(zadane.begin(), zadane.end(), klic), qPrintable(kde));
      PridejBod({kolo, kolo});
      zadane.push_back({kolo, kolo});
      QVERIFY2(BodyMema("Memo1") == zadane, qPrintable(kde));
      Klikni("Button7");
      for (int dotaz = 0; dotaz < 4; ++dotaz) {
        std::uniform_int_distribution<int> mez(-5, 105);
        int x1 = mez(nahoda), x2 = mez(nahoda), y1 = mez(nahoda), y2 = mez(nahoda);
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        Meze(x1, x2, y1, y2);
        Klikni("Button8");
        const std::vector<tBod> nalezene = BodyMema("Memo2");
        if (poradi != 2)
          QVERIFY2(std::is_sorted(nalezene.begin(), nalezene.end(), klic), qPrintable(kde));
        const tOvereni o = Over(zadane, tObdelnik{x1, x2, y1, y2}, nalezene);
        QVERIFY2(o.Shodne(), qPrintable(kde));
        QVERIFY2(Prvek<QLabel>("Label12")->text() == QString::number(o.ocekavano),
                 qPrintable(kde));
      }
    }
  }
};

QTEST_MAIN(TestPrubehu)
#include "prubeh_test.moc"
