// The memos driven as a person drives them: clicks with and without Shift and Ctrl, drags, the
// arrow keys, Ctrl+A, Ctrl+C and the context menu; then the selection read row by row, the
// clipboard, and the rows the memo painted where. A memo of INT32_MAX rows shows that nothing is
// kept or walked per row, and a plain list view beside a memo that the lines look as they did.
#include "memo.h"
#include "oknoTesty.h"

#include "modelBodu.h"
#include "test.h"
#include "zobrazeni.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace {
constexpr int nejvic = INT32_MAX;
const QString nicVeSchrance = QStringLiteral("(nic)");

// Lines made only when asked for, "radek 0" to "radek N-1"; counts the questions.
class tModelRadku : public QAbstractListModel {
public:
  explicit tModelRadku(int pocet) : pocet(pocet) {}
  int rowCount(const QModelIndex& rodic = QModelIndex()) const override {
    return rodic.isValid() ? 0 : pocet;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    ++dotazu;
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return Radek(index.row());
  }
  static QString Radek(int radek) { return QStringLiteral("radek %1").arg(radek); }

  mutable std::int64_t dotazu = 0;

private:
  int pocet;
};

// Paints as the default delegate does, and records each row it painted: where, what, how.
class tZapisovac : public QStyledItemDelegate {
public:
  struct tRadek {
    int radek;
    QRect misto;
    QString text;
    bool vybrany;
  };
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* malir, const QStyleOptionViewItem& volby,
             const QModelIndex& index) const override {
    namalovane.push_back({index.row(), volby.rect, index.data().toString(),
                          volby.state.testFlag(QStyle::State_Selected)});
    QStyledItemDelegate::paint(malir, volby, index);
  }
  mutable std::vector<tRadek> namalovane;
};

using testy::tChytacZprav;

std::vector<tBod> Body(int pocet) {
  std::vector<tBod> body;
  for (int i = 0; i < pocet; ++i) body.push_back({i, -1000 * i});
  return body;
}

// The memo as the window lays it out, alone in a window of its own.
void Priprav(TMemo& memo, QAbstractItemModel& model) {
  memo.resize(73, 241);
  memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo.setEditTriggers(QAbstractItemView::NoEditTriggers);
  memo.setModel(&model);
  memo.show();
  if (!QTest::qWaitForWindowExposed(&memo)) qFatal("the memo was never shown");
}

QModelIndex Index(const TMemo& memo, int radek) {
  return memo.model()->index(radek, 0);
}

// A click in the middle of a row, scrolled into view first as a person would.
void Klikni(TMemo& memo, int radek, Qt::KeyboardModifiers modifikatory = {},
            Qt::MouseButton tlacitko = Qt::LeftButton) {
  memo.scrollTo(Index(memo, radek));
  QTest::mouseClick(memo.viewport(), tlacitko, modifikatory,
                    memo.visualRect(Index(memo, radek)).center());
}

void Pohni(QWidget* kde, QPoint bod, Qt::MouseButtons tlacitka) {
  QMouseEvent pohyb(QEvent::MouseMove, bod, kde->mapToGlobal(bod), Qt::NoButton, tlacitka,
                    Qt::NoModifier);
  QApplication::sendEvent(kde, &pohyb);
}

// Press on one row, move over to another (both shown), release there.
void Tahni(TMemo& memo, int od, int po) {
  memo.scrollTo(Index(memo, od));
  const QPoint zacatek = memo.visualRect(Index(memo, od)).center();
  const QPoint konec = memo.visualRect(Index(memo, po)).center();
  QTest::mousePress(memo.viewport(), Qt::LeftButton, {}, zacatek);
  Pohni(memo.viewport(), konec, Qt::LeftButton);
  QTest::mouseRelease(memo.viewport(), Qt::LeftButton, {}, konec);
}

// One step of a script: "k5" clicks row 5, "s5" Shift+clicks it, "c5" Ctrl+clicks it, "t3-8"
// drags from row 3 to row 8; otherwise a key, with "S+" for Shift and "C+" for Ctrl.
void Proved(TMemo& memo, const QString& krok) {
  const QChar druh = krok.front();
  if (krok.size() > 1 && krok[1].isDigit()) {
    if (druh == u't') {
      const QStringList meze = krok.mid(1).split(u'-');
      Tahni(memo, meze[0].toInt(), meze[1].toInt());
      return;
    }
    const int radek = krok.mid(1).toInt();
    if (druh == u'k') return Klikni(memo, radek);
    if (druh == u's') return Klikni(memo, radek, Qt::ShiftModifier);
    if (druh == u'c') return Klikni(memo, radek, Qt::ControlModifier);
  }
  Qt::KeyboardModifiers modifikatory;
  QString klavesa = krok;
  if (klavesa.startsWith(QStringLiteral("S+"))) modifikatory = Qt::ShiftModifier;
  if (klavesa.startsWith(QStringLiteral("C+"))) modifikatory = Qt::ControlModifier;
  if (modifikatory != Qt::NoModifier) klavesa = klavesa.mid(2);
  static const QHash<QString, Qt::Key> klavesy = {
      {"nahoru", Qt::Key_Up},    {"dolu", Qt::Key_Down},     {"domu", Qt::Key_Home},
      {"konec", Qt::Key_End},    {"pgdn", Qt::Key_PageDown}, {"pgup", Qt::Key_PageUp},
      {"mezera", Qt::Key_Space}, {"A", Qt::Key_A},           {"C", Qt::Key_C}};
  if (!klavesy.contains(klavesa)) qFatal("unknown step %s", qPrintable(krok));
  QTest::keyClick(&memo, klavesy.value(klavesa), modifikatory);
}

void ProvedVse(TMemo& memo, const QString& skript) {
  for (const QString& krok : skript.split(u' ', Qt::SkipEmptyParts)) Proved(memo, krok);
}

// The selection read row by row, written as ranges: "3-7,10".
QString VyberPoRadcich(const TMemo& memo) {
  QStringList useky;
  const int pocet = memo.model()->rowCount();
  for (int radek = 0; radek < pocet;) {
    if (!memo.selectionModel()->isSelected(Index(memo, radek))) {
      ++radek;
      continue;
    }
    const int od = radek;
    while (radek < pocet && memo.selectionModel()->isSelected(Index(memo, radek))) ++radek;
    useky << (od == radek - 1 ? QString::number(od)
                              : QStringLiteral("%1-%2").arg(od).arg(radek - 1));
  }
  return useky.join(u',');
}

std::vector<int> Radky(const QString& useky) {
  std::vector<int> radky;
  for (const QString& usek : useky.split(u',', Qt::SkipEmptyParts)) {
    const QStringList meze = usek.split(u'-');
    for (int r = meze[0].toInt(); r <= meze.back().toInt(); ++r) radky.push_back(r);
  }
  return radky;
}

// What Ctrl+C leaves on the clipboard, which held `nicVeSchrance` before.
QString Zkopiruj(TMemo& memo) {
  QGuiApplication::clipboard()->setText(nicVeSchrance);
  QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
  return QGuiApplication::clipboard()->text();
}

QString Text(const TMemo& memo, const std::vector<int>& radky) {
  if (radky.empty()) return nicVeSchrance;
  QStringList radkyTextu;
  for (int r : radky) radkyTextu << Index(memo, r).data().toString();
  return radkyTextu.join(u'\n');
}

TMemo* Memo(TForm1& okno, const char* jmeno) {
  auto* memo = dynamic_cast<TMemo*>(okno.findChild<QListView*>(QString::fromLatin1(jmeno)));
  if (memo == nullptr) qFatal("%s is not a memo", jmeno);
  return memo;
}
} // namespace

class TestMema : public QObject {
  Q_OBJECT

private slots:
  // Each gesture of a list's extended selection, and what Ctrl+C then copies.
  void Gesta_data() {
    QTest::addColumn<QString>("skript");
    QTest::addColumn<QString>("vyber");
    QTest::addColumn<int>("aktualni");
    const auto r = [](const char* skript, const char* vyber, int aktualni) {
      QTest::newRow(skript) << QString::fromLatin1(skript) << QString::fromLatin1(vyber)
                            << aktualni;
    };
    r("k5", "5", 5);
    r("k5 s9", "5-9", 9);
    r("k9 s5", "5-9", 5);
    r("k5 s9 s7", "5-7", 7); // Shift replaces the extension
    r("k5 c8 c10", "5,8,10", 10);
    r("k5 c8 c5", "8", 5);               // Ctrl toggles off
    r("k5 c5", "", 5);                   // nothing left: Ctrl+C copies nothing
    r("k5 s7 c12 s14", "5-7,12-14", 14); // Ctrl keeps what was selected
    r("k5 s9 c7", "5-6,8-9", 7);
    r("k5 s9 c7 s8", "5-9", 8);
    r("k30 s2", "2-30", 2); // the anchor scrolled out of view
    r("k3 C+A", "0-39", 3);
    r("k5 C+A k3", "3", 3);
    r("k5 dolu", "6", 6);
    r("k5 S+dolu S+dolu", "5-7", 7);
    r("k5 S+dolu S+dolu S+nahoru", "5-6", 6);
    r("k5 S+konec", "5-39", 39);
    r("k5 S+domu", "0-5", 0);
    r("k5 konec", "39", 39);
    r("k5 C+dolu C+dolu C+mezera", "5,7", 7);
    r("k5 C+dolu C+dolu S+dolu", "5,7-8", 8);
    r("k5 C+dolu mezera", "5-6", 6);
    r("t3-8", "3-8", 8);
    r("k10 t8-3", "3-8", 3);
    r("k2 c9 s11 t4-6", "4-6", 6); // a plain drag starts afresh
  }
  void Gesta() {
    QFETCH(QString, skript);
    QFETCH(QString, vyber);
    QFETCH(int, aktualni);
    TModelBodu model;
    model.Nastav(Body(40));
    TMemo memo;
    Priprav(memo, model);
    ProvedVse(memo, skript);
    QCOMPARE(VyberPoRadcich(memo), vyber);
    QCOMPARE(memo.currentIndex().row(), aktualni);
    // The current row shows.
    QVERIFY(memo.viewport()->rect().contains(memo.visualRect(memo.currentIndex())));
    QCOMPARE(Zkopiruj(memo), Text(memo, Radky(vyber)));
    // Copying changes nothing but the clipboard.
    QCOMPARE(VyberPoRadcich(memo), vyber);
  }

  // A drag held below the rows goes on extending the selection, scrolling a row at a time, and
  // one held above scrolls back; the selection stays one range from where the drag began.
  void TahMimoRadky() {
    TModelBodu model;
    model.Nastav(Body(100));
    TMemo memo;
    Priprav(memo, model);
    const QPoint zacatek = memo.visualRect(Index(memo, 5)).center();
    QTest::mousePress(memo.viewport(), Qt::LeftButton, {}, zacatek);
    const QPoint pod(20, memo.viewport()->height() + 10);
    Pohni(memo.viewport(), pod, Qt::LeftButton);
    const int plnych = memo.viewport()->height() / memo.sizeHintForRow(0);
    QTRY_VERIFY(memo.currentIndex().row() >= plnych + 5);
    QVERIFY(memo.verticalScrollBar()->value() > 0);
    QCOMPARE(VyberPoRadcich(memo), QStringLiteral("5-%1").arg(memo.currentIndex().row()));
    const QPoint nad(20, -10);
    Pohni(memo.viewport(), nad, Qt::LeftButton);
    QTRY_COMPARE(memo.currentIndex().row(), 0);
    QCOMPARE(memo.verticalScrollBar()->value(), 0);
    QTest::mouseRelease(memo.viewport(), Qt::LeftButton, {}, nad);
    QCOMPARE(VyberPoRadcich(memo), QStringLiteral("0-5"));
    // Released, the pointer moves on without selecting.
    Pohni(memo.viewport(), pod, Qt::NoButton);
    QTest::qWait(200);
    QCOMPARE(VyberPoRadcich(memo), QStringLiteral("0-5"));
  }

  // A selection made by a program may hold ranges that overlap or touch: each row is copied
  // once, in row order.
  void UsekySePrekryvaji() {
    TModelBodu model;
    model.Nastav(Body(20));
    TMemo memo;
    Priprav(memo, model);
    QItemSelection vyber;
    for (const auto& [od, po] :
         {std::pair{9, 9}, std::pair{4, 7}, std::pair{2, 5}, {8, 8}, {14, 15}})
      vyber.select(Index(memo, od), Index(memo, po));
    memo.selectionModel()->select(vyber, QItemSelectionModel::Select);
    QCOMPARE(memo.VybraneUseky(), (std::vector<std::pair<int, int>>{{2, 9}, {14, 15}}));
    QCOMPARE(Zkopiruj(memo), Text(memo, {2, 3, 4, 5, 6, 7, 8, 9, 14, 15}));
  }

  // Random clicks, plain, with Shift and with Ctrl, anywhere on the shown rows at random scroll
  // positions, against a row-by-row reference: the row under the pointer becomes current, the
  // selection is that of the reference, and a copy holds exactly the selected lines in order.
  void NahodneKliknuti() {
    TModelBodu model;
    model.Nastav(Body(200));
    TMemo memo;
    Priprav(memo, model);
    const int vyska = memo.sizeHintForRow(0);
    const int plnych = memo.viewport()->height() / vyska;
    QVERIFY(vyska > 0 && plnych > 1);
    for (unsigned seminko : {1u, 2u, 3u, 4u, 5u}) {
      std::mt19937 nahoda(seminko);
      // Each run starts from a plain click on the top row shown.
      QTest::mouseClick(memo.viewport(), Qt::LeftButton, {}, QPoint(20, 0));
      // The reference: what was selected when the anchor was set, and the range made since.
      std::vector<bool> zaklad(200, false);
      int kotva = memo.verticalScrollBar()->value();
      int od = kotva, po = kotva;
      bool pridava = true;
      const auto vybrany = [&](int r) {
        const bool vRozsahu = r >= od && r <= po;
        return pridava ? zaklad[r] || vRozsahu : zaklad[r] && !vRozsahu;
      };
      for (int krok = 0; krok < 60; ++krok) {
        const QString kde = QStringLiteral("seed %1, step %2").arg(seminko).arg(krok);
        if (nahoda() % 4 == 0) {
          memo.verticalScrollBar()->setValue(
              static_cast<int>(nahoda() % (memo.verticalScrollBar()->maximum() + 1)));
          continue;
        }
        const int y = static_cast<int>(nahoda() % static_cast<unsigned>(plnych * vyska));
        const int radek = memo.verticalScrollBar()->value() + y / vyska;
        const unsigned druh = nahoda() % 3;
        const Qt::KeyboardModifiers modifikatory = druh == 0   ? Qt::NoModifier
                                                   : druh == 1 ? Qt::ShiftModifier
                                                               : Qt::ControlModifier;
        QTest::mouseClick(memo.viewport(), Qt::LeftButton, modifikatory, QPoint(20, y));
        if (druh == 0) {
          std::fill(zaklad.begin(), zaklad.end(), false);
          kotva = od = po = radek;
          pridava = true;
        } else if (druh == 1) {
          od = std::min(kotva, radek);
          po = std::max(kotva, radek);
          pridava = true;
        } else {
          for (int r = 0; r < 200; ++r) zaklad[r] = vybrany(r);
          pridava = !zaklad[radek];
          kotva = od = po = radek;
        }
        QVERIFY2(memo.currentIndex().row() == radek, qPrintable(kde));
        std::vector<int> ocekavane;
        for (int r = 0; r < 200; ++r) {
          QVERIFY2(memo.selectionModel()->isSelected(Index(memo, r)) == vybrany(r),
                   qPrintable(kde + QStringLiteral(", row %1").arg(r)));
          if (vybrany(r)) ocekavane.push_back(r);
        }
        if (krok % 10 == 9) QVERIFY2(Zkopiruj(memo) == Text(memo, ocekavane), qPrintable(kde));
      }
    }
  }

  // The memo paints what a plain list view with the window's settings paints, pixel for pixel:
  // the rows' height, width, text (long lines cut where the list view cuts them), the selection
  // and the scroll bar's handle, at the top, in the middle and at the end.
  void JakoSeznam_data() {
    QTest::addColumn<int>("horni"); // -1: as far down as the scroll bar goes
    QTest::addColumn<QString>("vyber");
    QTest::newRow("top") << 0 << QString();
    QTest::newRow("middle, selected") << 40 << QStringLiteral("42-45");
    QTest::newRow("end, selected") << -1 << QStringLiteral("90,97-99");
  }
  void JakoSeznam() {
    QFETCH(int, horni);
    QFETCH(QString, vyber);
    std::vector<tBod> body = Body(100);
    body[0] = {1, 1}; // a short first row: the rows are as wide as the first
    body[41] = body[97] = {INT32_MIN, INT32_MIN};
    body[43] = {INT32_MAX, -7};
    TModelBodu model;
    model.Nastav(body);
    QWidget rodic;
    rodic.setFont(TForm1().font());
    rodic.resize(200, 260);
    auto* seznam = new QListView(&rodic);
    auto* memo = new TMemo(&rodic);
    for (QListView* pohled : {seznam, static_cast<QListView*>(memo)}) {
      pohled->setGeometry(pohled == seznam ? 8 : 100, 8, 73, 241);
      pohled->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      pohled->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      pohled->setEditTriggers(QAbstractItemView::NoEditTriggers);
      pohled->setUniformItemSizes(true);
      pohled->setFocusPolicy(Qt::NoFocus); // neither shows a focus frame
      pohled->setModel(&model);
    }
    rodic.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rodic));
    QApplication::processEvents();
    QCOMPARE(memo->verticalScrollBar()->maximum(), seznam->verticalScrollBar()->maximum());
    QCOMPARE(memo->verticalScrollBar()->pageStep(), seznam->verticalScrollBar()->pageStep());
    for (QListView* pohled : {seznam, static_cast<QListView*>(memo)}) {
      pohled->verticalScrollBar()->setValue(horni < 0 ? pohled->verticalScrollBar()->maximum()
                                                      : horni);
      for (const QString& usek : vyber.split(u',', Qt::SkipEmptyParts)) {
        const QStringList meze = usek.split(u'-');
        pohled->selectionModel()->select(
            QItemSelection(model.index(meze[0].toInt()), model.index(meze.back().toInt())),
            QItemSelectionModel::Select);
      }
    }
    QApplication::processEvents();
    const QImage obrazSeznamu = seznam->grab().toImage();
    const QImage obrazMema = memo->grab().toImage();
    if (obrazSeznamu != obrazMema) {
      obrazSeznamu.save(QStringLiteral("memo_test_seznam.png"));
      obrazMema.save(QStringLiteral("memo_test_memo.png"));
    }
    QVERIFY2(obrazSeznamu == obrazMema, "see memo_test_seznam.png and memo_test_memo.png");
  }

  // INT32_MAX rows, made on demand: the last row can be reached by the End key, by the scroll
  // bar and by scrollTo, and reads right; so do the first; a paint asks for the shown rows only;
  // a few rows near the end are selected and copied; Ctrl+A is one range, and a copy of all of
  // it is refused as out of memory, changing nothing.
  void NejvicRadku() {
    tModelRadku model(nejvic);
    TMemo memo;
    auto* zapisovac = new tZapisovac(&memo);
    memo.setItemDelegate(zapisovac);
    Priprav(memo, model);
    QScrollBar* svisly = memo.verticalScrollBar();
    const int plnych = memo.viewport()->height() / memo.sizeHintForRow(0);
    QCOMPARE(svisly->maximum(), nejvic - plnych);

    const int posledni = nejvic - 1;
    // The rows the memo paints now: each where it shows and with its own line.
    const auto namaluj = [&] {
      zapisovac->namalovane.clear();
      model.dotazu = 0;
      memo.viewport()->repaint();
      return zapisovac->namalovane;
    };
    const auto ukazujeRadek = [&](int radek) {
      const std::vector<tZapisovac::tRadek> radky = namaluj();
      if (model.dotazu > 100 * (plnych + 1)) {
        qWarning("a paint asked %lld questions", static_cast<long long>(model.dotazu));
        return false;
      }
      for (const tZapisovac::tRadek& r : radky) {
        if (r.radek != radek) continue;
        return r.text == tModelRadku::Radek(radek) && memo.viewport()->rect().contains(r.misto) &&
               memo.indexAt(r.misto.center()).row() == radek &&
               memo.visualRect(Index(memo, radek)) == r.misto;
      }
      return false;
    };

    QVERIFY(ukazujeRadek(0));
    QVERIFY(ukazujeRadek(plnych - 1));
    Klikni(memo, 0);
    QTest::keyClick(&memo, Qt::Key_End);
    QCOMPARE(memo.currentIndex().row(), posledni);
    QCOMPARE(svisly->value(), svisly->maximum());
    QVERIFY(ukazujeRadek(posledni));
    QVERIFY(ukazujeRadek(posledni - plnych + 1));

    QTest::keyClick(&memo, Qt::Key_Home);
    QCOMPARE(svisly->value(), 0);
    QVERIFY(ukazujeRadek(0));
    // The wheel scrolls by rows, as many as the platform's wheel lines.
    const QPoint stred = memo.viewport()->rect().center();
    QWheelEvent kolecko(stred, memo.viewport()->mapToGlobal(stred), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo.viewport(), &kolecko);
    QCOMPARE(svisly->value(), QApplication::wheelScrollLines());
    QVERIFY(ukazujeRadek(QApplication::wheelScrollLines()));
    svisly->setValue(svisly->maximum());
    QVERIFY(ukazujeRadek(posledni));
    svisly->setValue(0);
    memo.scrollTo(Index(memo, posledni));
    QVERIFY(ukazujeRadek(posledni));
    memo.scrollTo(Index(memo, posledni / 2), QAbstractItemView::PositionAtCenter);
    QVERIFY(ukazujeRadek(posledni / 2));

    // A few rows near the end, by keys and by clicks.
    QTest::keyClick(&memo, Qt::Key_End);
    for (int i = 0; i < 3; ++i) QTest::keyClick(&memo, Qt::Key_Up, Qt::ShiftModifier);
    const std::vector<int> posledniCtyri = {posledni - 3, posledni - 2, posledni - 1, posledni};
    QCOMPARE(Zkopiruj(memo), Text(memo, posledniCtyri));
    Klikni(memo, posledni - 10);
    Klikni(memo, posledni - 8, Qt::ShiftModifier);
    Klikni(memo, posledni, Qt::ControlModifier);
    QCOMPARE(memo.VybraneUseky(), (std::vector<std::pair<int, int>>{{posledni - 10, posledni - 8},
                                                                    {posledni, posledni}}));
    QCOMPARE(Zkopiruj(memo), Text(memo, {posledni - 10, posledni - 9, posledni - 8, posledni}));
    bool posledniVybrany = false;
    for (const tZapisovac::tRadek& r : namaluj())
      if (r.radek == posledni) posledniVybrany = r.vybrany;
    QVERIFY(posledniVybrany);

    // Every row: one range; its text would not fit, so the copy is refused.
    memo.NastavRozpocetPameti([] { return std::uint64_t{1} << 30; });
    QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
    const std::vector<std::pair<int, int>> vse = {{0, posledni}};
    QCOMPARE(memo.VybraneUseky(), vse);
    model.dotazu = 0;
    tChytacZprav chytac;
    QCOMPARE(Zkopiruj(memo), nicVeSchrance);
    QCOMPARE(chytac.zpravy.size(), 1);
    QCOMPARE(chytac.zpravy[0].text, QStringLiteral("Out of memory"));
    QCOMPARE(chytac.zpravy[0].ikona, QMessageBox::Critical);
    QCOMPARE(memo.VybraneUseky(), vse);
    QVERIFY(model.dotazu < 1000); // refused before a line was formed
  }

  // The context menu: its captions, what is enabled, and what each command does to the selection
  // and the clipboard. A right click on a row outside the selection makes it the selection; on a
  // row inside, the selection stays.
  void KontextovaNabidka_data() {
    QTest::addColumn<int>("pocet");
    QTest::addColumn<QString>("skript");
    QTest::addColumn<int>("radek"); // right-clicked; -1 below the rows
    QTest::addColumn<int>("klavesa");
    QTest::addColumn<bool>("kopirovatPovoleno");
    QTest::addColumn<bool>("vybratPovoleno");
    QTest::addColumn<QString>("vyber");
    QTest::addColumn<QString>("schranka");
    QTest::newRow("copy the row clicked") << 10 << "" << 4 << int(Qt::Key_K) << true << true << "4"
                                          << "x:4, y:-4000";
    QTest::newRow("copy the selection clicked in")
        << 10 << "k2 s4" << 3 << int(Qt::Key_K) << true << true << "2-4"
        << "x:2, y:-2000\nx:3, y:-3000\nx:4, y:-4000";
    QTest::newRow("select all") << 10 << "k2" << 7 << int(Qt::Key_V) << true << true << "0-9"
                                << nicVeSchrance;
    QTest::newRow("below the rows, nothing selected")
        << 3 << "" << -1 << int(Qt::Key_Escape) << false << true << "" << nicVeSchrance;
    QTest::newRow("empty memo") << 0 << "" << -1 << int(Qt::Key_Escape) << false << false << ""
                                << nicVeSchrance;
  }
  void KontextovaNabidka() {
    QFETCH(int, pocet);
    QFETCH(QString, skript);
    QFETCH(int, radek);
    QFETCH(int, klavesa);
    QFETCH(bool, kopirovatPovoleno);
    QFETCH(bool, vybratPovoleno);
    QFETCH(QString, vyber);
    QFETCH(QString, schranka);
    TModelBodu model;
    model.Nastav(Body(pocet));
    TModelBodu prazdny; // never filled: no rows at all
    TMemo memo;
    Priprav(memo, pocet == 0 ? prazdny : model);
    ProvedVse(memo, skript);
    const QPoint kde = radek < 0 ? QPoint(20, memo.viewport()->height() - 3)
                                 : memo.visualRect(Index(memo, radek)).center();
    QTest::mouseClick(memo.viewport(), Qt::RightButton, {}, kde);

    QGuiApplication::clipboard()->setText(nicVeSchrance);
    QStringList popisky;
    QList<bool> povoleno;
    QTimer casovac;
    connect(&casovac, &QTimer::timeout, &memo, [&] {
      auto* nabidka = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (nabidka == nullptr) return;
      casovac.stop();
      for (QAction* akce : nabidka->actions()) {
        popisky << akce->text();
        povoleno << akce->isEnabled();
      }
      QTest::keyClick(nabidka, static_cast<Qt::Key>(klavesa));
      if (nabidka->isVisible()) nabidka->close();
    });
    casovac.start(5);
    QContextMenuEvent udalost(QContextMenuEvent::Mouse, kde, memo.viewport()->mapToGlobal(kde));
    QApplication::sendEvent(memo.viewport(), &udalost);

    QCOMPARE(popisky, (QStringList{QStringLiteral("&Kopírovat"), QStringLiteral("Vybrat &vše")}));
    QCOMPARE(povoleno, (QList<bool>{kopirovatPovoleno, vybratPovoleno}));
    QCOMPARE(VyberPoRadcich(memo), vyber);
    QCOMPARE(QGuiApplication::clipboard()->text(), schranka);
  }

  // In the window: both memos are memos, Ctrl+C copies Memo1's lines even when the window has a
  // Ctrl+C of its own, and a copy beyond the window's memory budget is refused with the
  // window's message, changing nothing.
  void VOkne() {
    TForm1 okno;
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    Memo(okno, "Memo2");
    TMemo* memo = Memo(okno, "Memo1");
    testy::tOvladac ovladac(&okno);
    ovladac.Prvek<QLineEdit>("Edit1")->setText(QStringLiteral("100"));
    ovladac.Klikni("Button4");
    QCOMPARE(memo->model()->rowCount(), 100);
    std::vector<int> vse(100);
    for (int r = 0; r < 100; ++r) vse[static_cast<std::size_t>(r)] = r;

    int zkratekOkna = 0;
    auto* kopieOkna = new QAction(&okno);
    kopieOkna->setShortcut(QKeySequence::Copy);
    okno.addAction(kopieOkna);
    connect(kopieOkna, &QAction::triggered, &okno, [&] { ++zkratekOkna; });
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Zkopiruj(*memo), Text(*memo, vse));
    QCOMPARE(zkratekOkna, 0);

    okno.NastavRozpocetPameti([] { return std::uint64_t{1000}; });
    tChytacZprav chytac;
    QCOMPARE(Zkopiruj(*memo), nicVeSchrance);
    QCOMPARE(chytac.zpravy.size(), 1);
    QCOMPARE(chytac.zpravy[0].text, QStringLiteral("Out of memory"));
    QCOMPARE(chytac.zpravy[0].titulek, okno.windowTitle());
    QCOMPARE(chytac.zpravy[0].ikona, QMessageBox::Critical);
    QCOMPARE(VyberPoRadcich(*memo), QStringLiteral("0-99"));
    QCOMPARE(memo->model()->rowCount(), 100);
  }
};

QTEST_MAIN(TestMema)
#include "memo_test.moc"
