// The window's memory checks against budgets given to it: a command that fits runs, one that does
// not is refused with the allocation error's box before it changes anything. The estimates follow
// what the commands really build, so a tree over many points with few distinct x fits where it
// does, whatever the span of x.
#include "test.h"

#include "pole.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <climits>
#include <cstdint>

namespace {
// While it lives, closes every modal message box as soon as it opens and records its text.
class tChytacZprav : public QObject {
public:
  tChytacZprav() {
    connect(&casovac, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      zpravy << box->text();
      if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
      } else {
        box->reject();
      }
    });
    casovac.start(5);
  }
  QStringList zpravy;

private:
  QTimer casovac;
};

constexpr qulonglong MiB = 1024 * 1024;
} // namespace

class TestPameti : public QObject {
  Q_OBJECT

private:
  TForm1* okno = nullptr;

  template <class T = QWidget> T* Prvek(const char* jmeno) const {
    T* prvek = okno->findChild<T*>(QString::fromLatin1(jmeno));
    if (prvek == nullptr) qFatal("the window has no control %s of that kind", jmeno);
    return prvek;
  }
  void Napis(const char* pole, const QString& text) {
    QWidget* prvek = Prvek(pole);
    prvek->setFocus();
    QTest::keyClick(prvek, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(prvek, Qt::Key_Backspace);
    QTest::keyClicks(prvek, text);
  }
  void Napis(const char* pole, std::int32_t hodnota) { Napis(pole, QString::number(hodnota)); }
  void Klikni(const char* tlacitko) { QTest::mouseClick(Prvek(tlacitko), Qt::LeftButton); }
  void Zvol(const char* volba) {
    QWidget* w = Prvek(volba);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    if (!qobject_cast<QRadioButton*>(w)->isChecked()) qFatal("%s not chosen", volba);
  }
  void PridejBod(tBod bod) {
    Napis("SpinEditX", bod.x);
    Napis("SpinEditY", bod.y);
    Klikni("Button1");
  }
  void Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2) {
    Napis("MinX", x1);
    Napis("MaxX", x2);
    Napis("MinY", y1);
    Napis("MaxY", y2);
    Klikni("Button8");
  }
  QStringList Memo(const char* jmeno) const {
    QAbstractItemModel* model = Prvek<QListView>(jmeno)->model();
    QStringList radky;
    for (int i = 0; i < model->rowCount(); ++i) radky << model->index(i, 0).data().toString();
    return radky;
  }
  void Rozpocet(qulonglong bajty) {
    okno->NastavRozpocetPameti([bajty] { return bajty; });
  }
  // Clicks `tlacitko` under `bajty` and returns the messages it showed.
  QStringList KlikniSRozpoctem(const char* tlacitko, qulonglong bajty) {
    Rozpocet(bajty);
    tChytacZprav zpravy;
    Klikni(tlacitko);
    Rozpocet(~0ULL);
    return zpravy.zpravy;
  }

private slots:
  void init() {
    okno = new TForm1;
    okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(okno));
  }
  void cleanup() {
    delete okno;
    okno = nullptr;
  }

  // "Vytvoř strom" over random points (x and y in 0..99) and one point far off in x: 101
  // distinct x, whatever their span, so a tree that fits is built.
  void Strom_data() {
    QTest::addColumn<int>("pocet");
    QTest::addColumn<qulonglong>("rozpocet");
    QTest::addColumn<bool>("postaven");
    QTest::newRow("100 000 points in 64 MiB") << 100'000 << 64 * MiB << true;
    QTest::newRow("100 000 points in 8 MiB") << 100'000 << 8 * MiB << false;
    QTest::newRow("10 000 000 points in 4 GiB") << 10'000'000 << 4096 * MiB << true;
    QTest::newRow("10 000 000 points in 1 GiB") << 10'000'000 << 1024 * MiB << false;
  }
  void Strom() {
    QFETCH(int, pocet);
    QFETCH(qulonglong, rozpocet);
    QFETCH(bool, postaven);
    // Every object a heap block with the sanitizer's red zones: ten million points and their tree
    // would take tens of gigabytes there.
    if (!bazenZapnut && pocet > 1'000'000) QSKIP("too large without the pools");
    Napis("Edit1", QString::number(pocet));
    Klikni("Button4");
    PridejBod({INT32_MAX, 0});
    const QStringList memo1 = Memo("Memo1");

    const QStringList zpravy = KlikniSRozpoctem("Button7", rozpocet);
    QCOMPARE(Memo("Memo1"), memo1);
    if (!postaven) {
      QCOMPARE(zpravy, QStringList{QStringLiteral("Out of memory")});
      QVERIFY(!Prvek("Button8")->isEnabled());
      return;
    }
    QCOMPARE(zpravy, QStringList{});
    QVERIFY(Prvek("Button8")->isEnabled());
    Hledej(100, INT32_MAX, INT32_MIN, INT32_MAX);
    QCOMPARE(Memo("Memo2"), QStringList{QStringLiteral("x:2147483647, y:0")});
  }

  // "seřaď" and "Hledej" are checked too: refused, they leave the points, their order and both
  // memos as they were.
  void Serad() {
    for (const tBod bod : {tBod{3, 1}, tBod{1, 2}, tBod{2, 3}}) PridejBod(bod);
    const QStringList poradi = Memo("Memo1");
    Zvol("RadioGroup1_0");
    QCOMPARE(KlikniSRozpoctem("Button3", 16), QStringList{QStringLiteral("Out of memory")});
    QCOMPARE(Memo("Memo1"), poradi);
    // Shown again without sorting: the list kept its order.
    Zvol("RadioGroup1_2");
    Klikni("Button3");
    QCOMPARE(Memo("Memo1"), poradi);

    Zvol("RadioGroup1_0");
    QCOMPARE(KlikniSRozpoctem("Button3", 1024 * MiB), QStringList{});
    QCOMPARE(Memo("Memo1"), (QStringList{"x:1, y:2", "x:2, y:3", "x:3, y:1"}));
  }

  void HledejVRozpoctu() {
    Napis("Edit1", QStringLiteral("1000"));
    Klikni("Button4");
    Klikni("Button7");
    const QStringList memo1 = Memo("Memo1");
    Napis("MinX", 0);
    Napis("MaxX", 99);
    Napis("MinY", 0);
    Napis("MaxY", 99);
    QCOMPARE(KlikniSRozpoctem("Button8", 16 * 1024), QStringList{QStringLiteral("Out of memory")});
    QCOMPARE(Memo("Memo1"), memo1);
    QCOMPARE(Memo("Memo2"), QStringList{});

    QCOMPARE(KlikniSRozpoctem("Button8", 1024 * MiB), QStringList{});
    QCOMPARE(Memo("Memo2").size(), 1000);
  }
};

QTEST_MAIN(TestPameti)
#include "pametOkna_test.moc"
