// The window's memory checks against budgets given to it: a command that fits runs, one that does
// not is refused with the allocation error's box before it changes anything. The estimates follow
// what the commands really build, so a tree over many points with few distinct x fits where it
// does, whatever the span of x.
#include "oknoTesty.h"
#include "test.h"

#include "pole.h"

#include <QRegularExpression>
#include <QTest>

#include <climits>
#include <cstdint>

namespace {
constexpr qulonglong MiB = 1024 * 1024;
} // namespace

class TestPameti : public QObject, public testy::tOvladac {
  Q_OBJECT

private:
  TForm1* okno = nullptr;

  void Rozpocet(qulonglong bajty) {
    okno->NastavRozpocetPameti([bajty] { return bajty; });
  }
  // Clicks `tlacitko` under `bajty` and returns the messages it showed.
  QStringList KlikniSRozpoctem(const char* tlacitko, qulonglong bajty) {
    Rozpocet(bajty);
    testy::tChytacZprav zpravy;
    Klikni(tlacitko);
    Rozpocet(~0ULL);
    return zpravy.Texty();
  }

private slots:
  void init() { QVERIFY(Vytvor(okno)); }
  void cleanup() { Zrus(okno); }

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
    // Every list element a heap block with the sanitizer's red zones: ten million points would
    // take tens of gigabytes there.
    if (tOdhadPameti::podSanitizerem && pocet > 1'000'000) QSKIP("too large under the sanitizer");
    Napis("Edit1", QString::number(pocet));
    Klikni("Button4");
    PridejBod({INT32_MAX, 0});
    const QStringList memo1 = Memo("Memo1");

    const QStringList zpravy = KlikniSRozpoctem("Button7", rozpocet);
    QCOMPARE(Memo("Memo1"), memo1);
    if (!postaven) {
      // "Out of memory", and, once the estimate itself had room to run, about how many points a
      // tree would hold in that memory: fewer than there are.
      QCOMPARE(zpravy.size(), 1);
      const QRegularExpressionMatch m =
          QRegularExpression(QStringLiteral("^Out of memory(\\. Bodů, pro které by paměť na strom "
                                            "stačila: asi (\\d+)\\.)?$"))
              .match(zpravy[0]);
      QVERIFY2(m.hasMatch(), qPrintable(zpravy[0]));
      if (m.hasCaptured(2)) QVERIFY(m.captured(2).toLongLong() < pocet + 1);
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
    Zvol(0);
    QCOMPARE(KlikniSRozpoctem("Button3", 16), QStringList{QStringLiteral("Out of memory")});
    QCOMPARE(Memo("Memo1"), poradi);
    // Shown again without sorting: the list kept its order.
    Zvol(2);
    Klikni("Button3");
    QCOMPARE(Memo("Memo1"), poradi);

    Zvol(0);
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
