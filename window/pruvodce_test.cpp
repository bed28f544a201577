// The window "Průběh hledání": its record of a query against the tree itself (every contribution
// a subtree hanging off a walk, their x-ranges disjoint and covering the range, their points the
// answer in order), its drawing (the split node marked, one box a contribution, a large tree
// folded to its paths), its check (a tampered answer is caught), the selection in the found
// list, and that it does nothing while hidden. Random cases use fixed seeds and say them.
#include "hlavniOkno.h"
#include "kresbaStromu.h"
#include "oknoTesty.h"
#include "pole.h"
#include "pruvodce.h"
#include "test.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

Q_DECLARE_METATYPE(tObdelnik)
Q_DECLARE_METATYPE(std::optional<tBod>)
Q_DECLARE_METATYPE(std::vector<tBod>)

namespace {
// Points with `ruznychX` distinct x (0, 3, 6, ...: gaps, so bounds between them occur) and y in
// 0..49, each x at least once and some several times.
std::vector<tBod> Body(int ruznychX, int pocet, std::uint32_t seminko) {
  std::mt19937 nahoda(seminko);
  std::vector<tBod> body;
  for (int i = 0; i < ruznychX; ++i)
    body.push_back({3 * i, static_cast<std::int32_t>(nahoda() % 50)});
  std::uniform_int_distribution<int> x(0, ruznychX - 1);
  std::uniform_int_distribution<int> y(0, 49);
  while (static_cast<int>(body.size()) < pocet) body.push_back({3 * x(nahoda), y(nahoda)});
  std::shuffle(body.begin(), body.end(), nahoda);
  return body;
}

std::vector<tBod> Serazene(std::vector<tBod> body) {
  std::sort(body.begin(), body.end(), [](tBod a, tBod b) { return Porovnej(a, b, podleY) < 0; });
  return body;
}

// Every point below `uzel`, from its secondary list.
std::vector<tBod> BodyPod(const t2Uzel& uzel) {
  const tSeznam& s = uzel.strom->DejSeznam();
  return {s.begin(), s.end()};
}

// Parent of every node of the tree.
void Rodice(const t2Uzel* n, const t2Uzel* rodic, std::map<const t2Uzel*, const t2Uzel*>& kam) {
  if (n == nullptr) return;
  kam[n] = rodic;
  Rodice(n->levy.get(), n, kam);
  Rodice(n->pravy.get(), n, kam);
}
void Listy(const t2Uzel* n, std::vector<std::int32_t>& kam) {
  if (n == nullptr) return;
  if (n->JeList()) kam.push_back(n->klic);
  Listy(n->levy.get(), kam);
  Listy(n->pravy.get(), kam);
}

QColor Barva(const QImage& obraz, QPoint bod) {
  return QColor(obraz.pixel(bod));
}
} // namespace

class TestPruvodceHledani : public QObject, public testy::tOvladacPruvodce {
  Q_OBJECT

private:
  // Queries with bounds on and between the points' x, inside and beyond their range.
  static tObdelnik NahodnyDotaz(std::mt19937& nahoda, int ruznychX) {
    std::uniform_int_distribution<int> x(-2, 3 * ruznychX + 2);
    std::uniform_int_distribution<int> y(-1, 51);
    int x1 = x(nahoda), x2 = x(nahoda), y1 = y(nahoda), y2 = y(nahoda);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    return {x1, x2, y1, y2};
  }

  // What the window recorded of the last query, against the tree and the form.
  void OverZaznam(tObdelnik d) {
    const t2Strom& strom = *Form().DejStrom();
    const tZaznamHledani& z = Pruvodce().Zaznam();
    std::map<const t2Uzel*, const t2Uzel*> rodic;
    Rodice(strom.DejKoren(), nullptr, rodic);
    const std::set<const t2Uzel*> cesty = [&] {
      std::set<const t2Uzel*> c(z.sestup.begin(), z.sestup.end());
      c.insert(z.levaCesta.begin(), z.levaCesta.end());
      c.insert(z.pravaCesta.begin(), z.pravaCesta.end());
      return c;
    }();
    QCOMPARE(z.Rozdeleni(), strom.NajdiRozdeleni(d.x1, d.x2));
    QCOMPARE(z.sestup.front(), strom.DejKoren());

    std::vector<tBod> poradi;          // the contributions' points in turn
    std::vector<std::int32_t> pokryto; // the leaves' x the contributions cover
    for (std::size_t i = 0; i < z.prispevky.size(); ++i) {
      const tPrispevekHledani& p = z.prispevky[i];
      // Hangs off a walk (or ends one), lies wholly inside the x-range, and gave exactly its
      // points in the y-interval, in (y, x) order.
      QVERIFY(cesty.count(p.uzel) == 1 || cesty.count(rodic.at(p.uzel)) == 1);
      QCOMPARE(p.odX, NejmensiX(*p.uzel));
      QCOMPARE(p.doX, NejvetsiX(*p.uzel));
      QVERIFY(d.x1 <= p.odX && p.doX <= d.x2);
      std::vector<tBod> dal;
      for (tBod b : BodyPod(*p.uzel))
        if (d.y1 <= b.y && b.y <= d.y2) dal.push_back(b);
      QCOMPARE(p.pocet, static_cast<std::int64_t>(dal.size()));
      QCOMPARE(p.od, static_cast<std::int64_t>(poradi.size()));
      poradi.insert(poradi.end(), dal.begin(), dal.end());
      Listy(p.uzel, pokryto);
      // The list shows it, in the same place.
      const QString radek = Pruvodce().SeznamPrispevku().item(static_cast<int>(i))->text();
      QVERIFY2(radek.startsWith(QStringLiteral("%1. ").arg(i + 1)), qPrintable(radek));
      QVERIFY2(radek.contains(QString::number(p.odX)), qPrintable(radek));
    }
    QCOMPARE(Pruvodce().SeznamPrispevku().count(), static_cast<int>(z.prispevky.size()));
    // Disjoint and together every leaf inside the range.
    std::vector<std::int32_t> listy, uvnitr;
    Listy(strom.DejKoren(), listy);
    for (std::int32_t x : listy)
      if (d.x1 <= x && x <= d.x2) uvnitr.push_back(x);
    std::sort(pokryto.begin(), pokryto.end());
    QCOMPARE(pokryto, uvnitr);
    // The answer is the contributions' points in turn, and adds up to what the form found.
    QCOMPARE(Pruvodce().Nalezene(), poradi);
    QCOMPARE(z.Celkem(), static_cast<std::int64_t>(poradi.size()));
    QCOMPARE(Prvek<QLabel>("Label12")->text(), QString::number(poradi.size()));
    const std::vector<tBod>& memo = *Form().NalezeneBody();
    if (Prvek<QRadioButton>("RadioGroup1_2")->isChecked())
      QCOMPARE(memo, poradi); // "neřadit": the tree's own order
    else
      QCOMPARE(Serazene(memo), Serazene(poradi));
    QVERIFY(Pruvodce().Overeni());
    QVERIFY(Pruvodce().Overeni()->Shodne());
  }

  // The rows selected in Memo2 after choosing contribution `i` in the list.
  std::vector<int> VybraneRadky() {
    std::vector<int> radky;
    for (const QModelIndex& i : Prvek<QListView>("Memo2")->selectionModel()->selectedIndexes())
      radky.push_back(i.row());
    std::sort(radky.begin(), radky.end());
    return radky;
  }

private slots:
  void init() { QVERIFY(Vytvor(okno)); }
  void cleanup() { Zrus(okno); }

  // One window, not modal, behind Zobrazit -> Strom a hledání (Ctrl+T); the form keeps its size.
  void Menu() {
    QAction* akce = okno->akcePruvodce;
    QCOMPARE(akce->text(), QStringLiteral("&Strom a hledání…"));
    QCOMPARE(akce->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    const QList<QAction*> menu = okno->menuBar()->actions();
    const auto zobrazit = std::find_if(menu.begin(), menu.end(), [](QAction* a) {
      return a->text() == QStringLiteral("&Zobrazit");
    });
    QVERIFY(zobrazit != menu.end());
    QVERIFY((*zobrazit)->menu()->actions().contains(akce));
    QVERIFY(!Pruvodce().isVisible());
    Otevri();
    Otevri();
    QCOMPARE(okno->findChildren<TPruvodceHledani*>().size(), 1);
    QVERIFY(Pruvodce().isWindow());
    QVERIFY(!Pruvodce().isModal());
    QCOMPARE(Pruvodce().windowTitle(), QStringLiteral("Průběh hledání"));
    QCOMPARE(Form().size(), QSize(585, 257));
  }

  // Against the tree, on random trees and queries, in each of the form's orders; a tree small
  // enough to be drawn whole and one that is not.
  void Prispevky_data() {
    QTest::addColumn<int>("ruznychX");
    QTest::addColumn<int>("pocet");
    QTest::addColumn<int>("poradi");
    const char* jmena[] = {"podle x", "podle y", "neradit"};
    for (int poradi = 0; poradi < 3; ++poradi) {
      for (auto [ruznych, pocet] :
           {std::pair{1, 3}, {2, 2}, {5, 9}, {17, 60}, {64, 200}, {65, 150}, {300, 900}}) {
        QTest::addRow("%d x, %d points, %s", ruznych, pocet, jmena[poradi])
            << ruznych << pocet << poradi;
      }
    }
  }
  void Prispevky() {
    QFETCH(int, ruznychX);
    QFETCH(int, pocet);
    QFETCH(int, poradi);
    Otevri();
    Zvol(poradi);
    const std::uint32_t seminko = 1000u + static_cast<std::uint32_t>(ruznychX);
    Postav(Body(ruznychX, pocet, seminko));
    std::mt19937 nahoda(seminko);
    for (int i = 0; i < 25; ++i) {
      tObdelnik d = NahodnyDotaz(nahoda, ruznychX);
      if (i == 0) d = {-1000, 1000, -1000, 1000}; // everything
      Hledej(d);
      const QString kde = QStringLiteral("seed %1, query %2: x %3..%4, y %5..%6")
                              .arg(seminko)
                              .arg(i)
                              .arg(d.x1)
                              .arg(d.x2)
                              .arg(d.y1)
                              .arg(d.y2);
      OverZaznam(d);
      if (QTest::currentTestFailed()) QFAIL(qPrintable(kde));
    }
  }

  // Choosing a contribution selects exactly its points in Memo2: in the tree's order its own
  // rows, sorted by x one run, sorted by y wherever its points stand.
  void Vyber_data() {
    QTest::addColumn<int>("poradi");
    QTest::newRow("podle x") << 0;
    QTest::newRow("podle y") << 1;
    QTest::newRow("neradit") << 2;
  }
  void Vyber() {
    QFETCH(int, poradi);
    Otevri();
    Zvol(poradi);
    Postav(Body(40, 400, 7));
    Hledej({10, 100, 5, 40});
    const tZaznamHledani& z = Pruvodce().Zaznam();
    const std::vector<tBod>& memo = *Form().NalezeneBody();
    QVERIFY(z.prispevky.size() >= 3);
    for (std::size_t i = 0; i < z.prispevky.size(); ++i) {
      const tPrispevekHledani& p = z.prispevky[i];
      Pruvodce().SeznamPrispevku().setCurrentRow(static_cast<int>(i));
      const std::vector<int> radky = VybraneRadky();
      std::vector<int> cekane;
      for (int r = 0; r < static_cast<int>(memo.size()); ++r)
        if (p.odX <= memo[static_cast<std::size_t>(r)].x &&
            memo[static_cast<std::size_t>(r)].x <= p.doX)
          cekane.push_back(r);
      QCOMPARE(radky, cekane);
      QCOMPARE(static_cast<std::int64_t>(radky.size()), p.pocet);
      if (poradi == 2 && p.pocet > 0) {
        QCOMPARE(radky.front(), static_cast<int>(p.od));
        QCOMPARE(radky.back(), static_cast<int>(p.od + p.pocet - 1));
      }
      if (poradi == 0 && p.pocet > 0)
        QCOMPARE(static_cast<std::size_t>(radky.back() - radky.front() + 1), radky.size());
    }
    // A click on a contribution's box chooses it too.
    TKresbaStromu& kresba = Pruvodce().Kresba();
    const tRozvrh& r = kresba.Rozvrh();
    for (std::size_t i = 0; i < r.uzly.size(); ++i) {
      if (r.uzly[i].prispevek != 1) continue;
      QTest::mouseClick(&kresba, Qt::LeftButton, {}, kresba.Obdelnik(i).center());
      QCOMPARE(Pruvodce().SeznamPrispevku().currentRow(), 1);
    }
  }

  // The drawing: the split node marked once, in its colour; one box for each contribution, in
  // the contributions' colour; a large tree drawn along its paths only.
  void Kresba_data() {
    QTest::addColumn<int>("ruznychX");
    QTest::addColumn<tObdelnik>("dotaz");
    QTest::newRow("whole tree, inner split") << 20 << tObdelnik{4, 40, 0, 49};
    QTest::newRow("whole tree, leaf split") << 20 << tObdelnik{9, 9, 0, 49};
    QTest::newRow("whole tree, 64 leaves") << 64 << tObdelnik{1, 180, 10, 30};
    QTest::newRow("paths only, 65 leaves") << 65 << tObdelnik{1, 180, 10, 30};
    QTest::newRow("paths only, 5000 leaves") << 5000 << tObdelnik{7, 14000, 0, 49};
  }
  void Kresba() {
    QFETCH(int, ruznychX);
    QFETCH(tObdelnik, dotaz);
    Otevri();
    Postav(Body(ruznychX, 2 * ruznychX, 11));
    const t2Strom& strom = *Form().DejStrom();
    Hledej(dotaz);
    const tZaznamHledani& z = Pruvodce().Zaznam();
    TKresbaStromu& kresba = Pruvodce().Kresba();
    const tRozvrh& r = kresba.Rozvrh();
    QCOMPARE(r.cely, ruznychX <= nejviceListuCele);
    const QImage obraz = kresba.grab().toImage();
    QCOMPARE(obraz.size(), kresba.size());

    int rozdeleni = 0;
    std::vector<int> boxu(z.prispevky.size(), 0);
    for (std::size_t i = 0; i < r.uzly.size(); ++i) {
      const tKresbaUzlu& k = r.uzly[i];
      // Inside the frame, clear of the centred text.
      const QPoint vypln = kresba.Obdelnik(i).topLeft() + QPoint(5, 5);
      if (k.role & roleRozdeleni) {
        ++rozdeleni;
        QCOMPARE(k.uzel, strom.NajdiRozdeleni(dotaz.x1, dotaz.x2));
        QCOMPARE(Barva(obraz, vypln), TKresbaStromu::barvaRozdeleni);
      } else if (k.prispevek >= 0) {
        QCOMPARE(Barva(obraz, vypln), TKresbaStromu::barvaPrispevku);
      }
      if (k.prispevek >= 0) {
        ++boxu[static_cast<std::size_t>(k.prispevek)];
        QCOMPARE(k.uzel, z.prispevky[static_cast<std::size_t>(k.prispevek)].uzel);
        QCOMPARE(k.dano, z.prispevky[static_cast<std::size_t>(k.prispevek)].pocet);
      }
      // Drawn only along the paths: every box a node of a walk or a contribution.
      if (!r.cely) QVERIFY(k.role & (roleSestup | roleLeva | rolePrava | rolePrispevek));
      // Every box inside the widget.
      QVERIFY(kresba.rect().contains(kresba.Obdelnik(i)));
    }
    QCOMPARE(rozdeleni, 1);
    QCOMPARE(boxu, std::vector<int>(z.prispevky.size(), 1));
    const std::size_t naCestach = z.sestup.size() + z.levaCesta.size() + z.pravaCesta.size();
    if (r.cely)
      QCOMPARE(static_cast<std::int64_t>(r.uzly.size()), Zmer(strom).uzlu);
    else
      QVERIFY(r.uzly.size() <= naCestach + z.prispevky.size());
  }

  // Before any query: a small tree whole, each node's key and points; a large one its top levels.
  void KresbaPoStavbe() {
    Otevri();
    Postav({{1, 0}, {2, 0}, {3, 0}, {3, 5}});
    const tRozvrh& r = Pruvodce().Kresba().Rozvrh();
    QVERIFY(r.cely);
    // Root (klic 2), the node over 1 and 2, the single-child node over 3, three leaves.
    QCOMPARE(r.uzly.size(), std::size_t{6});
    QCOMPARE(r.hladin, 3);
    QCOMPARE(r.uzly[0].uzel->klic, 2);
    QCOMPARE(r.uzly[0].bodu, std::int64_t{4});
    for (const tKresbaUzlu& k : r.uzly) {
      QVERIFY(!k.slozeny);
      QCOMPARE(k.role, 0u);
    }

    Postav(Body(1000, 1000, 3));
    const tRozvrh& velky = Pruvodce().Kresba().Rozvrh();
    QVERIFY(!velky.cely);
    QCOMPARE(velky.hladin, hladinBezDotazu);
    int slozenych = 0;
    std::int64_t bodu = 0;
    for (const tKresbaUzlu& k : velky.uzly)
      if (k.slozeny) {
        ++slozenych;
        bodu += k.bodu;
      }
    QCOMPARE(slozenych, 1 << (hladinBezDotazu - 1));
    QCOMPARE(bodu, std::int64_t{1000}); // the folded boxes hold every point once
  }

  // The figures of small trees, counted by hand from their shapes.
  void Udaje_data() {
    QTest::addColumn<std::vector<tBod>>("body");
    QTest::addColumn<std::int64_t>("hladin");
    QTest::addColumn<std::int64_t>("uzlu");
    QTest::addColumn<std::int64_t>("bodu");
    // A leaf under its single-child node.
    QTest::newRow("one point") << std::vector<tBod>{{5, 5}} << std::int64_t{2} << std::int64_t{2}
                               << std::int64_t{2};
    // Root over (1, 2) and the single-child node over 3: 3 + 2 + 1 nodes, 3 points a level.
    QTest::newRow("x 1, 2, 3") << std::vector<tBod>{{1, 0}, {2, 0}, {3, 0}} << std::int64_t{3}
                               << std::int64_t{6} << std::int64_t{9};
    // Leaves 1..5, level one (1,2) (3,4) (5), then (1..4) and 5 promoted, then the root.
    QTest::newRow("x 1..5, one repeated")
        << std::vector<tBod>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 9}} << std::int64_t{4}
        << std::int64_t{10} << std::int64_t{6 + 6 + 4 + 6};
  }
  void Udaje() {
    QFETCH(std::vector<tBod>, body);
    QFETCH(std::int64_t, hladin);
    QFETCH(std::int64_t, uzlu);
    QFETCH(std::int64_t, bodu);
    tSeznam s;
    for (tBod b : body) s.Pridej(b);
    const t2Strom strom(s);
    const tUdajeStromu u = Zmer(strom);
    std::set<std::int32_t> x;
    for (tBod b : body) x.insert(b.x);
    QCOMPARE(u.ruznychX, static_cast<std::int64_t>(x.size()));
    QCOMPARE(u.hladin, hladin);
    QCOMPARE(u.uzlu, uzlu);
    QCOMPARE(u.bodu, bodu);
    QVERIFY(u.bajtu >= static_cast<std::uint64_t>(bodu) * sizeof(tPrvek));
    QCOMPARE(u.minX, *x.begin());
    QCOMPARE(u.maxX, *x.rbegin());
  }

  // The check is a function of the points the tree was built from and an answer: a true answer
  // in any order agrees, a tampered one names the first point missing or extra.
  void Overeni_data() {
    QTest::addColumn<int>("zmena");
    QTest::addColumn<std::optional<tBod>>("chybi");
    QTest::addColumn<std::optional<tBod>>("navic");
    const std::optional<tBod> nic;
    QTest::newRow("true answer") << 0 << nic << nic;
    QTest::newRow("true answer, reversed") << 1 << nic << nic;
    QTest::newRow("a point dropped") << 2 << std::optional<tBod>{{6, 20}} << nic;
    QTest::newRow("a point added, outside") << 3 << nic << std::optional<tBod>{{90, 20}};
    QTest::newRow("a point doubled") << 4 << nic << std::optional<tBod>{{6, 20}};
    QTest::newRow("a point replaced")
        << 5 << std::optional<tBod>{{6, 20}} << std::optional<tBod>{{7, 20}};
    QTest::newRow("a repeated point once only") << 6 << std::optional<tBod>{{9, 30}} << nic;
    QTest::newRow("empty answer") << 7 << std::optional<tBod>{{3, 10}} << nic;
  }
  void Overeni() {
    QFETCH(int, zmena);
    QFETCH(std::optional<tBod>, chybi);
    QFETCH(std::optional<tBod>, navic);
    tSeznam vsechny;
    for (tBod b :
         std::vector<tBod>{{3, 10}, {6, 20}, {9, 30}, {9, 30}, {12, 40}, {90, 20}, {1, 1}, {6, 99}})
      vsechny.Pridej(b);
    const tObdelnik d{2, 20, 5, 50};
    const t2Strom strom(vsechny);
    std::vector<tBod> odpoved;
    strom.Hledej(d.x1, d.x2, d.y1, d.y2, odpoved);
    QCOMPARE(odpoved.size(), std::size_t{5});
    auto najdi = [&](tBod b) { return std::find(odpoved.begin(), odpoved.end(), b); };
    switch (zmena) {
    case 1:
      std::reverse(odpoved.begin(), odpoved.end());
      break;
    case 2:
      odpoved.erase(najdi({6, 20}));
      break;
    case 3:
      odpoved.push_back({90, 20});
      break;
    case 4:
      odpoved.insert(odpoved.begin(), tBod{6, 20});
      break;
    case 5:
      *najdi({6, 20}) = {7, 20};
      break;
    case 6:
      odpoved.erase(najdi({9, 30}));
      break;
    case 7:
      odpoved.clear();
      break;
    }
    const tOvereni o = Over(strom.DejKoren()->strom->DejSeznam(), d, odpoved);
    QCOMPARE(o.vsech, std::int64_t{8});
    QCOMPARE(o.ocekavano, std::int64_t{5});
    QCOMPARE(o.nalezeno, static_cast<std::int64_t>(odpoved.size()));
    QCOMPARE(o.chybi, chybi);
    QCOMPARE(o.navic, navic);
    // The verdict the table expects, never the one the check itself gives.
    const bool shodne = !chybi && !navic;
    QCOMPARE(o.Shodne(), shodne);
    const QString text = TPruvodceHledani::TextOvereni(o);
    if (shodne) {
      QCOMPARE(text, QStringLiteral("Ověřeno: shodné s prohledáním všech 8 bodů"));
    } else {
      QVERIFY2(text.startsWith(QStringLiteral("Neshoda")), qPrintable(text));
      if (chybi)
        QVERIFY(text.contains(QStringLiteral("chybí x:%1, y:%2").arg(chybi->x).arg(chybi->y)));
      if (navic)
        QVERIFY(text.contains(QStringLiteral("navíc x:%1, y:%2").arg(navic->x).arg(navic->y)));
    }
  }

  // Random answers, shuffled and cut: the check agrees exactly when the multisets are equal.
  void OvereniNahodne() {
    for (std::uint32_t seminko = 1; seminko <= 30; ++seminko) {
      std::mt19937 nahoda(seminko);
      const std::vector<tBod> body = Body(1 + static_cast<int>(nahoda() % 40), 120, seminko);
      tSeznam s;
      for (tBod b : body) s.Pridej(b);
      const tObdelnik d = NahodnyDotaz(nahoda, 40);
      std::vector<tBod> odpoved;
      for (tBod b : body)
        if (d.x1 <= b.x && b.x <= d.x2 && d.y1 <= b.y && b.y <= d.y2) odpoved.push_back(b);
      std::shuffle(odpoved.begin(), odpoved.end(), nahoda);
      QVERIFY2(Over(s, d, odpoved).Shodne(), qPrintable(QStringLiteral("seed %1").arg(seminko)));
      if (odpoved.empty()) continue;
      const std::size_t pryc = nahoda() % odpoved.size();
      const tBod b = odpoved[pryc];
      odpoved.erase(odpoved.begin() + static_cast<std::ptrdiff_t>(pryc));
      const tOvereni o = Over(s, d, odpoved);
      QVERIFY2(o.chybi == b && !o.navic && !o.Shodne(),
               qPrintable(QStringLiteral("seed %1").arg(seminko)));
      // And one point too many: the same point twice.
      odpoved.push_back(b);
      odpoved.push_back(b);
      const tOvereni navic = Over(s, d, odpoved);
      QVERIFY2(!navic.chybi && navic.navic == b && !navic.Shodne(),
               qPrintable(QStringLiteral("seed %1").arg(seminko)));
    }
  }

  // The window shows the verdict of every query, in the colour of agreement (green, not red).
  void OvereniVOkne() {
    Otevri();
    Postav(Body(30, 100, 5));
    Hledej({0, 50, 0, 25});
    QLabel& popisek = Pruvodce().PopisekOvereni();
    QCOMPARE(popisek.text(), QStringLiteral("Ověřeno: shodné s prohledáním všech 100 bodů"));
    const QImage obraz = popisek.grab().toImage();
    int zelenych = 0;
    int cervenych = 0;
    for (int y = 0; y < obraz.height(); ++y)
      for (int x = 0; x < obraz.width(); ++x) {
        const QColor c = obraz.pixelColor(x, y);
        zelenych += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        cervenych += c.red() > c.green() + 40 && c.red() > c.blue() + 40;
      }
    QVERIFY2(zelenych > 0 && cervenych == 0,
             qPrintable(QStringLiteral("%1 green, %2 red pixels").arg(zelenych).arg(cervenych)));
  }

  // The rows of a contribution asked for one past the last: none (and no read past the record).
  void RadkyZaPosledni() {
    Postav(Body(30, 100, 5));
    Otevri();
    Hledej({0, 50, 0, 25});
    const tZaznamHledani& z = Pruvodce().Zaznam();
    QVERIFY(!z.prispevky.empty());
    for (const std::optional<tPoradi> poradi :
         {std::optional(podleX), std::optional(podleY), std::optional<tPoradi>()}) {
      const tVyberRadku v =
          RadkyPrispevku(z, z.prispevky.size(), poradi, Pruvodce().Nalezene(), 10);
      QVERIFY(v.useky.empty());
      QCOMPARE(v.radku, std::int64_t{0});
    }
  }

  // The selection's line in Czech agreement with its counts (the thousands apart by a no-break
  // space, as Czech writes them).
  void TextVyberu_data() {
    QTest::addColumn<std::int64_t>("radku");
    QTest::addColumn<int>("useku");
    QTest::addColumn<int>("poradi"); // 0 by x, 1 by y, 2 unsorted
    QTest::addColumn<bool>("vsechny");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << std::int64_t{1} << 1 << 2 << true
                       << QStringLiteral("V nalezených vybrán 1 řádek.");
    QTest::newRow("2") << std::int64_t{2} << 1 << 2 << true
                       << QStringLiteral("V nalezených vybrány 2 řádky.");
    QTest::newRow("4") << std::int64_t{4} << 1 << 0 << true
                       << QStringLiteral(
                              "V nalezených vybrány 4 řádky (řazeno podle x: jeden úsek).");
    QTest::newRow("5") << std::int64_t{5} << 1 << 2 << true
                       << QStringLiteral("V nalezených vybráno 5 řádků.");
    QTest::newRow("0") << std::int64_t{0} << 0 << 2 << true
                       << QStringLiteral("V nalezených vybráno 0 řádků.");
    QTest::newRow("by y, 1 run") << std::int64_t{3} << 1 << 1 << true
                                 << QStringLiteral(
                                        "V nalezených vybrány 3 řádky (řazeno podle y: 1 úsek).");
    QTest::newRow("by y, 3 runs")
        << std::int64_t{12} << 3 << 1 << true
        << QStringLiteral("V nalezených vybráno 12 řádků (řazeno podle y: 3 úseky).");
    QTest::newRow("by y, 5000 runs, more left")
        << std::int64_t{21000} << 5000 << 1 << false
        << QStringLiteral(
               "V nalezených vybráno 21\u00A0000 řádků (řazeno podle y: 5\u00A0000 úseků), "
               "vybráno jen prvních 5\u00A0000 úseků.");
  }
  void TextVyberu() {
    QFETCH(std::int64_t, radku);
    QFETCH(int, useku);
    QFETCH(int, poradi);
    QFETCH(bool, vsechny);
    QFETCH(QString, text);
    tVyberRadku v;
    v.radku = radku;
    v.useky.assign(static_cast<std::size_t>(useku), {0, 1});
    v.vsechnyUseky = vsechny;
    const std::optional<tPoradi> p =
        poradi == 2 ? std::nullopt : std::optional(poradi == 0 ? podleX : podleY);
    QCOMPARE(TPruvodceHledani::TextVyberu(v, p, 5000), text);
  }

  // Hidden, it traces nothing; shown, it catches up with the last query; a new tree drops the
  // old query's record.
  void Skryte() {
    Postav(Body(30, 100, 9));
    Hledej({0, 50, 0, 25});
    QVERIFY(Pruvodce().Zaznam().sestup.empty());
    QVERIFY(!Pruvodce().Overeni());
    Otevri();
    QVERIFY(!Pruvodce().Zaznam().sestup.empty());
    QVERIFY(Pruvodce().Overeni() && Pruvodce().Overeni()->Shodne());
    OverZaznam({0, 50, 0, 25});
    Pruvodce().hide();
    Postav(Body(10, 20, 9));
    QVERIFY(Pruvodce().Zaznam().sestup.empty());
    Otevri();
    QVERIFY(Pruvodce().Zaznam().sestup.empty());
    QCOMPARE(Pruvodce().SeznamPrispevku().count(), 0);
    QVERIFY(Pruvodce().Kresba().Rozvrh().cely);
  }

  // The pictures for the README: the window after a query over a tree drawn whole, and over one
  // drawn along its paths. Written only when PRUVODCE_SNIMKY names a folder.
  void Snimek_data() {
    QTest::addColumn<int>("ruznychX");
    QTest::addColumn<tObdelnik>("dotaz");
    QTest::addColumn<QString>("soubor");
    QTest::newRow("whole") << 12 << tObdelnik{5, 28, 8, 38} << QStringLiteral("pruvodce.png");
    QTest::newRow("paths") << 100000 << tObdelnik{50000, 250000, 10, 30}
                           << QStringLiteral("pruvodce_cesty.png");
  }
  void Snimek() {
    QFETCH(int, ruznychX);
    QFETCH(tObdelnik, dotaz);
    QFETCH(QString, soubor);
    Otevri();
    Pruvodce().resize(1100, 720);
    Zvol(2);
    Postav(Body(ruznychX, 8 * ruznychX, 21));
    Hledej(dotaz);
    QApplication::processEvents();
    const QImage obraz = Pruvodce().grab().toImage();
    QVERIFY(!obraz.isNull());
    const QString slozka = qEnvironmentVariable("PRUVODCE_SNIMKY");
    if (!slozka.isEmpty()) QVERIFY(obraz.save(slozka + QLatin1Char('/') + soubor));
  }
};

QTEST_MAIN(TestPruvodceHledani)
#include "pruvodce_test.moc"
