// The second window watching the tree work: a rectangle dragged on its plot is the main window's
// query as if typed (the found points those drawn inside it), the query's steps replayed one by
// one against the observer's own record (the current node marked, the red points, the count and
// Memo2's selection growing with the contributions), the build's steps level by level, and
// "Uložit obrázek…" saving each tab. Random cases use fixed seeds and say them.
#include "grafBodu.h"
#include "hlavniOkno.h"
#include "kresbaStavby.h"
#include "kresbaStromu.h"
#include "krokovani.h"
#include "oknoTesty.h"
#include "pruvodce.h"
#include "test.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <random>
#include <vector>

namespace {
std::vector<tBod> Body(std::uint32_t seme, int pocet, std::int32_t od, std::int32_t po) {
  std::mt19937 g(seme);
  std::uniform_int_distribution<std::int32_t> d(od, po);
  std::vector<tBod> body;
  for (int i = 0; i < pocet; ++i) body.push_back({d(g), d(g)});
  return body;
}
} // namespace

class TestKroku : public QObject, public testy::tOvladacPruvodce {
  Q_OBJECT

private:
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

  void Tazeni_data() {
    QTest::addColumn<uint>("seme");
    QTest::addColumn<int>("od");
    QTest::addColumn<int>("po");
    QTest::newRow("0 až 99") << 1u << 0 << 99;
    QTest::newRow("±1e6") << 2u << -1000000 << 1000000;
    QTest::newRow("celý 32bitový rozsah") << 3u << std::numeric_limits<std::int32_t>::min()
                                          << std::numeric_limits<std::int32_t>::max();
  }
  // A drag on the plot fills MinX … MaxY and runs "Hledej": Memo2 then holds exactly the points
  // drawn inside the dragged pixels.
  void Tazeni() {
    QFETCH(uint, seme);
    QFETCH(int, od);
    QFETCH(int, po);
    Otevri();
    const std::vector<tBod> body = Body(seme, 2000, od, po);
    Postav(body);
    Pruvodce().Karty().setCurrentIndex(1);
    TGrafBodu& graf = Pruvodce().Graf();
    QVERIFY(QTest::qWaitForWindowExposed(&graf));
    std::mt19937 g(seme);
    std::uniform_int_distribution<int> sx(0, graf.width() - 1), sy(0, graf.height() - 1);
    for (int i = 0; i < 5; ++i) {
      const QPoint a(sx(g), sy(g));
      const QPoint b(std::clamp(a.x() + 40 + sx(g) / 3, 0, graf.width() - 1),
                     std::clamp(a.y() + 30 + sy(g) / 3, 0, graf.height() - 1));
      QTest::mousePress(&graf, Qt::LeftButton, {}, a);
      QTest::mouseMove(&graf, b);
      QTest::mouseRelease(&graf, Qt::LeftButton, {}, b);
      const tObdelnik r = graf.ObdelnikTazeni(a, b);
      QCOMPARE(Prvek<TCeloCislo>("MinX")->Hodnota(), r.x1);
      QCOMPARE(Prvek<TCeloCislo>("MaxX")->Hodnota(), r.x2);
      QCOMPARE(Prvek<TCeloCislo>("MinY")->Hodnota(), r.y1);
      QCOMPARE(Prvek<TCeloCislo>("MaxY")->Hodnota(), r.y2);
      const tPohled& p = graf.Pohled();
      const tMeritko mx(p.x0, p.dx, graf.width()), my(p.y0, p.dy, graf.height());
      std::vector<tBod> cekane;
      for (const tBod bod : body) {
        const std::int64_t x = mx.Pixel(bod.x), y = my.Pixel(bod.y);
        if (std::min(a.x(), b.x()) <= x && x <= std::max(a.x(), b.x()) &&
            std::min(a.y(), b.y()) <= y && y <= std::max(a.y(), b.y()))
          cekane.push_back(bod);
      }
      std::vector<tBod> nalezene = *Form().NalezeneBody();
      auto podleXY = [](tBod u, tBod v) { return Porovnej(u, v, podleX) < 0; };
      std::sort(cekane.begin(), cekane.end(), podleXY);
      std::sort(nalezene.begin(), nalezene.end(), podleXY);
      QCOMPARE(nalezene, cekane);
      // The plot shows the query's rectangle and its red points.
      QCOMPARE(graf.Obsah().dotaz, std::optional(r));
      QCOMPARE(graf.Obsah().nalezene->size(), cekane.size());
    }
  }

  void Kroky_data() {
    QTest::addColumn<int>("poradi");
    QTest::newRow("x") << 0;
    QTest::newRow("y") << 1;
    QTest::newRow("neřadit") << 2;
  }
  // Step by step from the start: each step is the observer's record in its order, its node is
  // marked in the drawing, and the red points, the count and Memo2's selection are those of the
  // contributions done so far.
  void Kroky() {
    QFETCH(int, poradi);
    Otevri();
    Zvol(poradi);
    Postav(Body(9, 600, 0, 200));
    Hledej(20, 170, 30, 150);
    const std::vector<tKrok>& kroky = Pruvodce().Kroky();
    const tZaznamHledani& z = Pruvodce().Zaznam();
    // The observer's calls, in their order: the descent, both walks, the contributions.
    std::vector<const t2Uzel*> pozorovano(z.sestup.begin(), z.sestup.end());
    pozorovano.insert(pozorovano.end(), z.levaCesta.begin(), z.levaCesta.end());
    pozorovano.insert(pozorovano.end(), z.pravaCesta.begin(), z.pravaCesta.end());
    for (const tPrispevekHledani& p : z.prispevky) pozorovano.push_back(p.uzel);
    QCOMPARE(kroky.size(), pozorovano.size());
    TKrokovani& k = Pruvodce().Krokovani();
    // A step a node; a contribution two: its secondary descent, then its run spliced on.
    QCOMPARE(k.Pocet(), static_cast<int>(kroky.size() + z.prispevky.size()));
    QCOMPARE(k.Poloha(), k.Pocet()); // a new query shows its whole trace
    QVERIFY(VybraneRadky().empty());
    const std::vector<tBod>& memo = *Form().NalezeneBody();
    std::size_t prispevku = 0;
    std::int64_t nalezeno = 0;
    std::size_t krok = 0; // into `kroky`
    bool sestupY = false; // the contribution `krok` has had its descent shown
    for (int i = 1; i <= k.Pocet(); ++i) {
      QTest::mouseClick(k.tlacitkoKrok, Qt::LeftButton);
      QCOMPARE(k.Poloha(), i);
      const tKrok& kk = kroky[krok];
      QCOMPARE(kk.uzel, pozorovano[krok]);
      QCOMPARE(Pruvodce().Kresba().AktualniKrok(), kk.uzel);
      if (kk.JePrispevek() && !sestupY) {
        // The descent: the node marked, nothing added yet.
        sestupY = true;
        QCOMPARE(Pruvodce().Graf().Obsah().nalezenych, nalezeno);
        QCOMPARE(Pruvodce().Graf().Obsah().pasy.size(), prispevku);
        QCOMPARE(Pruvodce().Graf().Obsah().vyznacene, std::optional(std::pair(kk.odX, kk.doX)));
        continue;
      }
      sestupY = false;
      if (kk.JePrispevek()) {
        const tPrispevekHledani& p = z.prispevky[prispevku++];
        QCOMPARE(kk.pocet, p.pocet);
        nalezeno += p.pocet;
      }
      ++krok;
      QCOMPARE(kk.nalezeno, nalezeno);
      QCOMPARE(Pruvodce().Graf().Obsah().nalezenych, nalezeno);
      QCOMPARE(Pruvodce().Graf().Obsah().pasy.size(), prispevku);
      // Memo2: the rows of the points of the contributions so far.
      std::vector<int> cekane;
      for (int r = 0; r < static_cast<int>(memo.size()); ++r)
        for (std::size_t j = 0; j < prispevku; ++j)
          if (z.prispevky[j].odX <= memo[static_cast<std::size_t>(r)].x &&
              memo[static_cast<std::size_t>(r)].x <= z.prispevky[j].doX)
            cekane.push_back(r);
      if (prispevku > 0) QCOMPARE(VybraneRadky(), cekane);
      if (poradi == 2 && prispevku > 0) QCOMPARE(cekane.size(), static_cast<std::size_t>(nalezeno));
    }
    QCOMPARE(krok, kroky.size());
    QCOMPARE(nalezeno, z.Celkem());
    // Back a step, and all at once.
    QTest::mouseClick(k.tlacitkoZpet, Qt::LeftButton);
    QCOMPARE(k.Poloha(), k.Pocet() - 1);
    // The last contribution's descent again: its points not yet added.
    const tKrok& posledni = kroky.back();
    QVERIFY(posledni.JePrispevek());
    QCOMPARE(Pruvodce().Graf().Obsah().nalezenych, posledni.nalezeno - posledni.pocet);
    QTest::mouseClick(k.tlacitkoVse, Qt::LeftButton);
    QCOMPARE(k.Poloha(), k.Pocet());
    // Playing steps through to the end on the event loop.
    k.rychlost->setValue(50);
    QTest::mouseClick(k.tlacitkoPrehrat, Qt::LeftButton);
    QVERIFY(k.Hraje());
    QCOMPARE(k.Poloha(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!k.Hraje(), 20000);
    QCOMPARE(k.Poloha(), k.Pocet());
  }

  // The build over every size to beyond the drawn limit: its steps end with the root, each
  // described; a larger tree is summed up a level a step.
  void Stavba_data() {
    QTest::addColumn<int>("ruznychX");
    for (int n : {1, 2, 3, 5, 8, 17, 64, 65, 500})
      QTest::newRow(qPrintable(QString::number(n))) << n;
  }
  void Stavba() {
    QFETCH(int, ruznychX);
    Otevri();
    std::vector<tBod> body;
    for (int x = 0; x < ruznychX; ++x) body.push_back({x, x % 7});
    Postav(body);
    TKresbaStavby& s = Pruvodce().Stavba();
    TKrokovani& k = Pruvodce().KrokovaniStavby();
    const tTvarStromu tvar = t2Strom::Tvar(ruznychX);
    if (ruznychX <= nejviceListuStavby) {
      std::int64_t uzlu = 0;
      for (int j = 0; j <= tvar.Urovni(); ++j) uzlu += tvar.Uzlu(j);
      QCOMPARE(s.PocetKroku(), static_cast<int>(uzlu));
      QCOMPARE(s.Kroky().back().uzel, Form().DejStrom()->DejKoren());
    } else {
      QCOMPARE(s.PocetKroku(), tvar.Urovni() + 1);
    }
    QCOMPARE(k.Pocet(), s.PocetKroku());
    // A pair's step names the queue it was taken from, the pair in brackets.
    for (int i = 1; i <= static_cast<int>(s.Kroky().size()); ++i) {
      const tKrokStavby& krok = s.Kroky()[static_cast<std::size_t>(i - 1)];
      if (krok.druh != tDruhStavby::par) continue;
      QVERIFY2(s.Popis(i).contains(QStringLiteral("fronta hladiny %1:").arg(krok.hladina - 1)) &&
                   s.Popis(i).contains(
                       QStringLiteral("[%1] [%2]").arg(krok.levy->klic).arg(krok.pravy->klic)),
               qPrintable(s.Popis(i)));
    }
    for (int i = 1; i <= s.PocetKroku(); ++i) QVERIFY(!s.Popis(i).isEmpty());
    QTest::mouseClick(k.tlacitkoKrok, Qt::LeftButton);
    QCOMPARE(k.Poloha(), 1);
    QVERIFY(s.Popis(1).contains(ruznychX <= nejviceListuStavby ? QStringLiteral("list x = 0")
                                                               : QStringLiteral("hladina 0")));
  }

  // Every count the second window writes agrees with its noun: "1 bod", "2 body", "5 bodů"
  // (uzel, list, nový uzel alike), in the query's summary, in each query step and in each build
  // step, over trees drawn node by node and summed up a level a step, with leaves of one to
  // several points.
  void ShodaPoctu_data() {
    QTest::addColumn<uint>("seme");
    QTest::addColumn<int>("bodu");
    QTest::addColumn<int>("ruznychX");
    QTest::newRow("1 bod") << 1u << 1 << 1;
    QTest::newRow("3 body, 2 x") << 2u << 3 << 2;
    QTest::newRow("12 bodů, 5 x") << 3u << 12 << 5;
    QTest::newRow("40 bodů, 9 x") << 4u << 40 << 9;
    QTest::newRow("200 bodů, 64 x") << 5u << 200 << 64;
    QTest::newRow("300 bodů, 100 x (souhrn)") << 6u << 300 << 100;
  }
  void ShodaPoctu() {
    QFETCH(uint, seme);
    QFETCH(int, bodu);
    QFETCH(int, ruznychX);
    Otevri();
    std::vector<tBod> body = Body(seme, bodu, 0, 9);
    for (std::size_t i = 0; i < body.size(); ++i)
      body[i].x = static_cast<std::int32_t>(i % static_cast<std::size_t>(ruznychX));
    Postav(body);
    Hledej(0, ruznychX / 2, 2, 7);
    // A count and its noun, the count not part of a larger number.
    const auto o = QRegularExpression::UseUnicodePropertiesOption;
    const QString pred = QStringLiteral("(?<![0-9])(?<![0-9] )");
    const QRegularExpression jedna(pred + QStringLiteral("1 (body|bodů|uzly|uzlů|listy|listů|"
                                                         "nové uzly|nových uzlů)\\b"),
                                   o);
    const QRegularExpression dve(pred + QStringLiteral("[2-4] (bod|bodů|uzel|uzlů|list|listů|"
                                                       "nový uzel|nových uzlů)\\b"),
                                 o);
    const QRegularExpression pet(pred + QStringLiteral("([05-9]|[1-9][0-9]+) (bod|body|uzel|uzly|"
                                                       "list|listy|nový uzel|nové uzly)\\b"),
                                 o);
    QStringList texty;
    for (QLabel* l : Pruvodce().findChildren<QLabel*>())
      if (l->text().contains(QStringLiteral("Hledání"))) texty << l->text();
    QCOMPARE(texty.size(), 1);
    TKrokovani& k = Pruvodce().Krokovani();
    const auto popisKroku = [](const TKrokovani& krokovani) {
      for (QLabel* l : krokovani.findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("krok "))) return l->text();
      return QString();
    };
    for (int i = 1; i <= k.Pocet(); ++i) {
      k.NastavPolohu(i);
      texty << popisKroku(k);
    }
    TKresbaStavby& s = Pruvodce().Stavba();
    for (int i = 1; i <= s.PocetKroku(); ++i) texty << s.Popis(i);
    QVERIFY(texty.size() > 3);
    for (const QString& t : texty) {
      QVERIFY2(!t.isEmpty(), qPrintable(QStringLiteral("seed %1").arg(seme)));
      for (const QRegularExpression* r : {&jedna, &dve, &pet})
        QVERIFY2(
            !r->match(t).hasMatch(),
            qPrintable(
                QStringLiteral("seed %1: „%2“ in „%3“").arg(seme).arg(r->match(t).captured(0), t)));
    }
  }

  // "Uložit obrázek…" saves the tab shown: a PNG of its size, an SVG that draws.
  void Obrazky() {
    Otevri();
    Postav(Body(4, 300, -50, 50));
    Hledej(-20, 20, -30, 10);
    QTemporaryDir adresar;
    for (int karta = 0; karta < 3; ++karta) {
      Pruvodce().Karty().setCurrentIndex(karta);
      const QWidget* kresba = karta == 0   ? static_cast<QWidget*>(&Pruvodce().Kresba())
                              : karta == 1 ? static_cast<QWidget*>(&Pruvodce().Graf())
                                           : static_cast<QWidget*>(&Pruvodce().Stavba());
      const QString png = adresar.filePath(QStringLiteral("k%1.png").arg(karta));
      const QString svg = adresar.filePath(QStringLiteral("k%1.svg").arg(karta));
      QVERIFY(Pruvodce().UlozObrazekKarty(png));
      QVERIFY(Pruvodce().UlozObrazekKarty(svg));
      QCOMPARE(QImage(png).size(), kresba->size());
      QSvgRenderer r(svg);
      QVERIFY(r.isValid());
      QCOMPARE(r.viewBox().size(), kresba->size());
    }
    // The plot's PNG has the red found points.
    Pruvodce().Karty().setCurrentIndex(1);
    const QString png = adresar.filePath(QStringLiteral("graf.png"));
    QVERIFY(Pruvodce().UlozObrazekKarty(png));
    const QImage obraz(png);
    const TGrafBodu& graf = Pruvodce().Graf();
    const tMeritko mx(graf.Pohled().x0, graf.Pohled().dx, graf.width());
    const tMeritko my(graf.Pohled().y0, graf.Pohled().dy, graf.height());
    int cervenych = 0;
    for (const tBod b : *Form().NalezeneBody())
      if (obraz.pixel(static_cast<int>(mx.Pixel(b.x)), static_cast<int>(my.Pixel(b.y))) ==
          barvaNalezenych)
        ++cervenych;
    QVERIFY(cervenych > 0);
    // A name of another kind is told and refused.
    testy::tChytacZprav chytac;
    QVERIFY(!Pruvodce().UlozObrazekKarty(adresar.filePath(QStringLiteral("graf.jpg"))));
    QCOMPARE(chytac.Texty().size(), 1);
    QVERIFY(chytac.Texty().front().contains(QStringLiteral(".png nebo .svg")));
  }

  // "Uložit obrázek…" with a name given without its ending: the chosen kind's ending is added
  // before the dialog closes, so that it asks before replacing a picture of that name, and the
  // picture is kept when the answer is no.
  void ObrazekBezPripony_data() {
    QTest::addColumn<int>("druh"); // the dialog's filter: 0 PNG, 1 SVG
    QTest::newRow("PNG") << 0;
    QTest::newRow("SVG") << 1;
  }
  void ObrazekBezPripony() {
    QFETCH(int, druh);
    Otevri();
    Postav(Body(7, 50, 0, 99));
    QTemporaryDir adresar;
    const QString pripona = druh == 0 ? QStringLiteral(".png") : QStringLiteral(".svg");
    const QString cesta = adresar.filePath(QStringLiteral("graf") + pripona);
    {
      QFile f(cesta);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("puvodni");
    }
    int pokusu = 0;
    QStringList otazky; // the dialog's own questions, each answered no
    testy::tChytacZprav chytac([&](QWidget* modalni) {
      auto* dialog = qobject_cast<QFileDialog*>(modalni);
      if (dialog == nullptr) return;
      for (QMessageBox* box : dialog->findChildren<QMessageBox*>())
        if (box->isVisible() && box->button(QMessageBox::No) != nullptr) {
          otazky << box->text();
          box->button(QMessageBox::No)->click();
          return;
        }
      if (pokusu++ > 0) { // asked and answered no: the dialog left open
        dialog->reject();
        return;
      }
      dialog->setDirectory(adresar.path());
      // As a user picks the kind from the dialog's list.
      auto* typy = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      QVERIFY(typy != nullptr);
      typy->setCurrentIndex(druh);
      emit typy->activated(druh);
      emit typy->textActivated(typy->itemText(druh));
      dialog->selectFile(QStringLiteral("graf"));
      // As the dialog's own button does, once this answer has returned: the question it may ask
      // is answered by the next one.
      QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
    });
    Pruvodce().TlacitkoUlozit().click();
    otazky << chytac.Texty();
    QCOMPARE(otazky.size(), 1);
    QVERIFY2(otazky.front().contains(QStringLiteral("graf") + pripona), qPrintable(otazky.front()));
    QFile f(cesta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("puvodni"));
  }

  // A new build drops the steps and the plot's points of the old tree, shown or not.
  void PoStavbe() {
    Otevri();
    Postav(Body(5, 100, 0, 99));
    Hledej(0, 50, 0, 50);
    QVERIFY(!Pruvodce().Kroky().empty());
    Pruvodce().hide();
    Postav(Body(6, 50, 0, 99));
    QVERIFY(Pruvodce().Kroky().empty());
    QCOMPARE(Pruvodce().Graf().Obsah().body, nullptr);
    QCOMPARE(Pruvodce().Krokovani().Pocet(), 0);
    Otevri();
    QCOMPARE(Pruvodce().Graf().Obsah().body->DejPocet(), 50);
  }
};

QTEST_MAIN(TestKroku)
#include "kroky_test.moc"
