/*
 * Replays the last query over the built tree and shows its record as a tree drawing, an overview
 * map, a plot, a list of contributions and steps to walk through. `PoStavbe` and `PoHledani` must
 * follow each build and each query: they take over or drop state at once, but leave the costly
 * redrawing until the window is visible, with `stromZmeren` and `aktualni` telling what is still
 * owed. `ObnovDotaz` then fills `zaznam`, `nalezene` and `kroky`, which the selection and the
 * stepping read later. These hold pointers into the tree, so they may not outlive it. Slots that
 * can fail run through `Chran`.
 */
#include "pruvodce.h"

#include "dialogSouboru.h"
#include "grafBodu.h"
#include "kresbaStavby.h"
#include "kresbaStromu.h"
#include "krokovani.h"
#include "mapaHledani.h"
#include "ochrana.h"
#include "uObdelniky.h"
#include "uPrikazy.h"
#include "zobrazeni.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {
// The nouns the window counts, in Czech agreement with their counts (Slovo).
constexpr tTvary vybrano{"vybrán", "vybrány", "vybráno"};
constexpr tTvary useky{"úsek", "úseky", "úseků"};
constexpr tTvary uzlu{"uzel", "uzly", "uzlů"};
} // namespace

// The order matters: the two column builders lay out widgets made here and make the rest, `Propoj`
// connects them all, and only then can `Obnov` fill them. `Obnov` runs here without `Chran`, so an
// exception from it leaves the constructor.
TPruvodceHledani::TPruvodceHledani(const tPrikazy& stav_, QWidget* parent)
    : QWidget(parent), stav(stav_) {
  // A widget with a parent would otherwise be embedded in it; the flag makes a separate window
  // that the parent still owns.
  setWindowFlag(Qt::Window);
  setWindowTitle(QStringLiteral("Průběh hledání"));

  popisStari = new QLabel(this);
  popisStari->setStyleSheet(QStringLiteral("color: #a03000; font-weight: bold"));
  popisStari->hide();
  popisStromu = new QLabel(this);
  popisDotazu = new QLabel(this);
  popisOvereni = new QLabel(this);
  popisVyberu = new QLabel(this);
  for (QLabel* l : {popisStari, popisStromu, popisDotazu, popisOvereni, popisVyberu}) {
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  seznam = new QListWidget(this);
  mapa = new TMapaHledani(this);
  // Made without a parent because `setWidget` below hands it to the scroll area, which then owns
  // it.
  kresba = new TKresbaStromu;
  posuvnik = new QScrollArea(this);
  posuvnik->setWidget(kresba);
  posuvnik->setBackgroundRole(QPalette::Base);

  auto* vse = new QHBoxLayout(this);
  // Stretch 0 against 1: all width gained by enlarging the window goes to the tabs, while the
  // figures keep their column.
  vse->addLayout(SloupecPopisu(), 0);
  vse->addLayout(SloupecKaret(), 1);
  resize(1180, 760);
  Propoj();
  Obnov();
  PoPrikazu();
}

// The left column: the tree's and the query's figures, the overview and the contributions.
QVBoxLayout* TPruvodceHledani::SloupecPopisu() {
  auto* vlevo = new QVBoxLayout;
  vlevo->addWidget(popisStari);
  vlevo->addWidget(popisStromu);
  vlevo->addWidget(mapa, 0, Qt::AlignHCenter);
  vlevo->addWidget(popisDotazu);
  vlevo->addWidget(popisOvereni);
  vlevo->addWidget(new QLabel(QStringLiteral("Příspěvky (v pořadí nalezení):"), this));
  vlevo->addWidget(seznam, 1);
  vlevo->addWidget(popisVyberu);
  // With word wrap on, a fixed width makes a long text grow downwards instead of widening the
  // column and squeezing the drawing.
  popisStromu->setFixedWidth(280);
  seznam->setFixedWidth(280);
  for (QLabel* l : {popisStari, popisDotazu, popisOvereni, popisVyberu}) l->setFixedWidth(280);
  return vlevo;
}

// The right column: the steps above the three tabs (the tree, the plot, the build).
QVBoxLayout* TPruvodceHledani::SloupecKaret() {
  graf = new TGrafBodu(this);
  popisGrafu = new QLabel(this);
  popisGrafu->setText(QStringLiteral("Táhněte myší obdélník: hledá se v něm. Kolečko přibližuje, "
                                     "pravé tlačítko posouvá, dvojklik ukáže vše."));
  auto* stranaGrafu = new QWidget(this);
  auto* sloupecGrafu = new QVBoxLayout(stranaGrafu);
  sloupecGrafu->setContentsMargins(0, 0, 0, 0);
  sloupecGrafu->addWidget(graf, 1);
  sloupecGrafu->addWidget(popisGrafu);
  // As with `kresba`, the scroll area becomes the owner.
  stavba = new TKresbaStavby;
  posuvnikStavby = new QScrollArea(this);
  posuvnikStavby->setWidget(stavba);
  posuvnikStavby->setBackgroundRole(QPalette::Base);
  krokovaniStavby = new TKrokovani(this);
  auto* stranaStavby = new QWidget(this);
  auto* sloupecStavby = new QVBoxLayout(stranaStavby);
  sloupecStavby->setContentsMargins(0, 0, 0, 0);
  sloupecStavby->addWidget(krokovaniStavby);
  sloupecStavby->addWidget(posuvnikStavby, 1);
  karty = new QTabWidget(this);
  // The order of the tabs is relied on elsewhere by number: 0 is the tree, 1 the plot, 2 the
  // build. `Propoj` and `UlozObrazekKarty` must change together with it.
  karty->addTab(posuvnik, QStringLiteral("&Strom"));
  karty->addTab(stranaGrafu, QStringLiteral("&Body"));
  karty->addTab(stranaStavby, QStringLiteral("S&tavba"));
  krokovani = new TKrokovani(this);
  tlacitkoUlozit = new QPushButton(QStringLiteral("&Uložit obrázek…"), this);
  auto* horni = new QHBoxLayout;
  horni->addWidget(krokovani, 1);
  horni->addWidget(tlacitkoUlozit, 0, Qt::AlignRight | Qt::AlignTop);

  auto* vpravo = new QVBoxLayout;
  vpravo->addLayout(horni);
  vpravo->addWidget(karty, 1);
  vpravo->addWidget(Legenda());
  return vpravo;
}

// The colours of the drawing and what a box's figures mean.
QLabel* TPruvodceHledani::Legenda() {
  auto* legenda = new QLabel(this);
  // The colours are read from the drawing's own constants, so a colour changed there changes here
  // too. `name()` gives the "#rrggbb" form that the HTML style needs.
  auto ctverec = [](const QColor& c, const QString& text) {
    return QStringLiteral("<span style='color:%1'>■</span> %2").arg(c.name(), text);
  };
  legenda->setText(
      QStringList{ctverec(TKresbaStromu::barvaSestupu, QStringLiteral("sestup")),
                  ctverec(TKresbaStromu::barvaRozdeleni, QStringLiteral("rozdělení")),
                  ctverec(TKresbaStromu::barvaLeve, QStringLiteral("cesta k x1")),
                  ctverec(TKresbaStromu::barvaPrave, QStringLiteral("cesta k x2")),
                  ctverec(TKresbaStromu::barvaPrispevku, QStringLiteral("příspěvek")),
                  QStringLiteral("uzel: klíč / bodů; čárkovaně: podstrom, x-rozsah / bodů; "
                                 "příspěvek: x-rozsah → vydaných bodů")}
          .join(QStringLiteral("&nbsp;&nbsp; ")));
  legenda->setWordWrap(true);
  return legenda;
}

// The list's current row is the one place where a contribution is selected. The step handlers are
// wrapped in `Chran` because an exception must not pass through Qt's signal delivery.
void TPruvodceHledani::Propoj() {
  connect(seznam, &QListWidget::currentRowChanged, this, &TPruvodceHledani::PrispevekVybran);
  // A clicked box only moves the list's row; `currentRowChanged` then brings `PrispevekVybran` to
  // do the work. A click on the contribution already current therefore changes nothing.
  connect(kresba, &TKresbaStromu::PrispevekKliknut, seznam,
          [this](int prispevek) { seznam->setCurrentRow(prispevek); });
  connect(krokovani, &TKrokovani::KrokZmenen, this,
          [this](int poloha) { Chran([&] { UkazKrok(poloha); }); });
  connect(krokovaniStavby, &TKrokovani::KrokZmenen, this,
          [this](int poloha) { Chran([&] { UkazKrokStavby(poloha); }); });
  connect(graf, &TGrafBodu::ObdelnikTazen, this, &TPruvodceHledani::HledatObdelnik);
  connect(graf, &TGrafBodu::PolohaMysi, popisGrafu, [this](std::int32_t x, std::int32_t y) {
    popisGrafu->setText(QStringLiteral("x %1, y %2 — táhněte myší obdélník: hledá se v něm; "
                                       "kolečko přibližuje, pravé tlačítko posouvá, dvojklik "
                                       "ukáže vše.")
                            .arg(x)
                            .arg(y));
  });
  connect(tlacitkoUlozit, &QPushButton::clicked, this, &TPruvodceHledani::UlozitObrazek);
  // The query's steps belong to the drawing and the plot; the build has its own.
  connect(karty, &QTabWidget::currentChanged, krokovani, [this](int karta) {
    krokovani->setVisible(karta != 2);
    // A scroll area hidden while the steps moved shows the current one once laid out again.
    if (karta == 0) QTimer::singleShot(0, this, [this] { UkazAktualniBox(); });
  });
}

// Runs `telo` and, if it fails, empties the record, the steps and the views fed by them, so that
// nothing half updated stays on screen. Being `noexcept`, it would end the program if the clearing
// itself threw, hence the second `try`. `dotaz` is kept, and since `ObnovDotaz` raises `aktualni`
// only when it finishes, a refresh that failed is tried again at the next show.
void TPruvodceHledani::Chran(const std::function<void()>& telo) noexcept {
  if (::Chran(*this, telo)) return;
  // What was shown no longer matches; the next build or query starts it afresh.
  try {
    zaznam = tZaznamHledani{};
    nalezene.clear();
    overeni.reset();
    seznam->clear();
    popisOvereni->setText(QString());
    kroky.clear();
    krokyOkna.clear();
    krokovani->Nastav(0);
    graf->NastavDotaz(std::nullopt, nullptr);
    kresba->NastavKrok(std::nullopt, nullptr);
  } catch (...) {
  }
}

// Call it once the tree has been replaced, before anything reads the old record again. Dropping
// `dotaz` as well means the new tree is shown without a query until one is run on it.
void TPruvodceHledani::PoStavbe() {
  // The record points into the old tree: it goes now, shown or not; so do the steps, the plot's
  // points and the build's view, which point into it too.
  dotaz.reset();
  zaznam = tZaznamHledani{};
  nalezene.clear();
  overeni.reset();
  kroky.clear();
  krokyOkna.clear();
  krokovani->Nastav(0);
  graf->NastavStrom(nullptr);
  stavba->Nastav(nullptr);
  krokovaniStavby->Nastav(0);
  // Two separate debts: this one makes `ObnovStrom` measure the new tree, the next makes
  // `showEvent` refresh a window that is hidden now.
  stromZmeren = false;
  aktualni = false;
  if (isVisible()) Chran([this] { Obnov(); });
}

// The query and the order of its answer are copied now, because a contribution may be selected
// much later. While the window is hidden, several queries cost one refresh, that of the last, when
// it is shown.
void TPruvodceHledani::PoHledani() {
  dotaz = stav.Dotaz();
  poradiDotazu = stav.PoradiNalezenych();
  aktualni = false;
  if (isVisible()) Chran([this] { ObnovDotaz(); });
}

// Independent of `aktualni`: it costs little, so it is done even while the window is hidden. An
// empty text hides the label, which then takes no room in the column.
void TPruvodceHledani::PoPrikazu() {
  const QString text = TextStarehoStromu(stav.PuvodStromu());
  popisStari->setText(text);
  popisStari->setVisible(!text.isEmpty());
}

// Pays for the builds and queries that came while the window was hidden. Hiding and showing again
// with nothing new does not repeat the search.
void TPruvodceHledani::showEvent(QShowEvent* udalost) {
  QWidget::showEvent(udalost);
  if (!aktualni) Chran([this] { Obnov(); });
}

void TPruvodceHledani::Obnov() {
  ObnovStrom();
  ObnovDotaz();
}

// Measuring is done once per build: later queries find `stromZmeren` set and return at once. The
// flag is set last, so a measurement that throws is repeated at the next refresh. Without a tree
// the figures are zero and the views get null.
void TPruvodceHledani::ObnovStrom() {
  if (stromZmeren) return;
  const t2Strom* strom = stav.Strom();
  udaje = strom != nullptr ? Zmer(*strom) : tUdajeStromu{};
  const t2Uzel* koren = strom != nullptr ? strom->DejKoren() : nullptr;
  // The root's secondary list serves as the set of all points. Both a missing tree and a tree
  // without a root end as null here.
  mapa->NastavBody(koren != nullptr ? &koren->strom->DejSeznam() : nullptr, udaje);
  if (strom == nullptr) {
    popisStromu->setText(QStringLiteral("Strom ještě nebyl vytvořen (Vytvoř strom)."));
  } else {
    // The size is given in binary mebibytes with a Czech decimal comma: 3145728 bytes divided by
    // 1048576 are shown as "3,0".
    popisStromu->setText(
        QStringLiteral("<b>Primární strom</b><br>různých x: %1<br>výška: %2 hladin<br>"
                       "uzlů: %3<br>bodů ve všech sekundárních seznamech: %4<br>"
                       "paměť: asi %5 MiB")
            .arg(Cislo(udaje.ruznychX), Cislo(udaje.hladin), Cislo(udaje.uzlu), Cislo(udaje.bodu),
                 QLocale(QLocale::Czech)
                     .toString(static_cast<double>(udaje.bajtu) / (1024.0 * 1024.0), 'f', 1)));
  }
  graf->NastavStrom(strom);
  stavba->Nastav(strom);
  // Must follow `stavba->Nastav`, since the number of steps is asked of the view that has just
  // received the tree.
  krokovaniStavby->Nastav(stavba->PocetKroku());
  stromZmeren = true;
}

// Brings everything about the query up to date. The old results are emptied first, so with no tree
// or no query the views below receive empty data or null, and an exception midway leaves no old
// steps behind.
void TPruvodceHledani::ObnovDotaz() {
  ObnovStrom();
  const t2Strom* strom = stav.Strom();
  seznam->clear();
  popisVyberu->clear();
  zaznam = tZaznamHledani{};
  nalezene.clear();
  overeni.reset();
  kroky.clear();
  if (strom != nullptr && dotaz) {
    // The search is run again here with recording, so `nalezene` is this run's own answer. The
    // list shown in the main window is a separate one, which is why the selecting code compares
    // their sizes before it uses row numbers.
    ZaznamenejHledani(*strom, *dotaz, zaznam, nalezene);
    // The steps from the same record: the observer's calls, in their order.
    tZapisKroku zapis;
    zapis.sestup = zaznam.sestup;
    zapis.leva = zaznam.levaCesta;
    zapis.prava = zaznam.pravaCesta;
    for (const tPrispevekHledani& p : zaznam.prispevky)
      zapis.prispevky.push_back({p.uzel, p.odX, p.doX, p.pocet});
    kroky = SestavKroky(strom->DejKoren(), zapis, *dotaz);
    // The answer is checked against a scan of all points in the root's list. A tree without a root
    // has none, so there the answer is compared with an empty list.
    if (const t2Uzel* koren = strom->DejKoren())
      overeni = overovac.Over(koren->strom->DejSeznam(), *dotaz, nalezene);
    else
      overeni = Over(tSeznam{}, *dotaz, nalezene);
  }
  // A null record asks for the tree alone, without the marks of a query; an empty layout clears
  // the drawing when there is no tree.
  kresba->Nastav(strom != nullptr ? Rozvrhni(*strom, dotaz ? &zaznam : nullptr, udaje.ruznychX)
                                  : tRozvrh{});
  mapa->NastavDotaz(dotaz ? &zaznam : nullptr, dotaz, nalezene);
  graf->NastavDotaz(dotaz, dotaz ? &nalezene : nullptr);
  // True only while `Nastav` runs below. If that call reports the end position, `UkazKrok` shows
  // the whole trace without a step's description; a user who later steps to the same end sees the
  // last step described.
  krokyNove = true;
  krokyOkna.clear();
  // Turns steps into stepper positions, a contribution taking two. For a descent, a split and a
  // contribution the entries are (0, true), (1, true), (2, false), (2, true): three steps, four
  // positions. `false` marks a contribution whose run is not yet joined to the answer.
  for (std::size_t i = 0; i < kroky.size(); ++i) {
    if (kroky[i].JePrispevek()) krokyOkna.push_back({i, false});
    krokyOkna.push_back({i, true});
  }
  krokovani->Nastav(static_cast<int>(krokyOkna.size()));
  krokyNove = false;
  // The split node (or the root) in view, near the top, so that the descent above it and both
  // walks below it show.
  const tRozvrh& rozvrh = kresba->Rozvrh();
  for (std::size_t i = 0; i < rozvrh.uzly.size(); ++i) {
    // Box 0 is the fallback; a split node found later in the loop scrolls again and so wins. With
    // a viewport 800 wide and 600 high, a box centred at x 1000 with its top at 400 sets the bars
    // to 600 and 250. The scroll bars themselves limit values outside their range.
    if (i == 0 || (rozvrh.uzly[i].role & roleRozdeleni)) {
      const QRect o = kresba->Obdelnik(i);
      posuvnik->horizontalScrollBar()->setValue(o.center().x() - posuvnik->viewport()->width() / 2);
      posuvnik->verticalScrollBar()->setValue(o.top() - posuvnik->viewport()->height() / 4);
    }
  }

  // Having no query is a finished state too, so `aktualni` is set before leaving; otherwise every
  // show would refresh again.
  if (!dotaz) {
    popisDotazu->setText(strom != nullptr ? QStringLiteral("Zatím nehledáno (Hledej).")
                                          : QString());
    popisOvereni->clear();
    aktualni = true;
    return;
  }
  QString text = QStringLiteral("<b>Hledání</b> x %1…%2, y %3…%4<br>")
                     .arg(dotaz->x1)
                     .arg(dotaz->x2)
                     .arg(dotaz->y1)
                     .arg(dotaz->y2);
  // There may be no split node, and then both lines about it are left out. The level is the number
  // of nodes recorded in the descent: three of them give "3. hladina".
  if (const t2Uzel* s = zaznam.Rozdeleni()) {
    text += QStringLiteral("rozdělení: %1 s klíčem %2, %3. hladina<br>")
                .arg(s->JeList() ? QStringLiteral("list") : QStringLiteral("uzel"))
                .arg(s->klic)
                .arg(zaznam.sestup.size());
    const auto vlevo = static_cast<std::int64_t>(zaznam.levaCesta.size());
    const auto vpravo = static_cast<std::int64_t>(zaznam.pravaCesta.size());
    text += QStringLiteral("cesta k x1: %1 %2, cesta k x2: %3 %4<br>")
                .arg(Cislo(vlevo), Slovo(vlevo, uzlu), Cislo(vpravo), Slovo(vpravo, uzlu));
  }
  text += QStringLiteral("příspěvků: %1, bodů celkem: %2")
              .arg(zaznam.prispevky.size())
              .arg(Cislo(zaznam.Celkem()));
  popisDotazu->setText(text);
  popisOvereni->setText(TextOvereni(*overeni));
  popisOvereni->setStyleSheet(overeni->Shodne() ? QStringLiteral("color: darkgreen")
                                                : QStringLiteral("color: red"));

  // Row numbers must stay equal to the indices in `zaznam.prispevky`: `PrispevekVybran` uses the
  // row as the index, and a clicked box sets the row by it. Sorting or filtering this list would
  // break both. Only the printed number starts from 1.
  for (std::size_t i = 0; i < zaznam.prispevky.size(); ++i) {
    const tPrispevekHledani& p = zaznam.prispevky[i];
    seznam->addItem(QStringLiteral("%1.  %2%3  →  %4")
                        .arg(i + 1)
                        .arg(RozsahX(p.odX, p.doX))
                        .arg(p.uzel->JeList() ? QStringLiteral(" (list)") : QString())
                        .arg(Cislo(p.pocet)));
  }
  aktualni = true;
}

// On a mismatch it gives both counts and at most one missing and one surplus point as examples.
// With 4 found where 5 are due, the text contains "(nalezeno 4, má být 5)" and, if known, the
// missing point.
QString TPruvodceHledani::TextOvereni(const tOvereni& o) {
  const std::string vsech = Cislo(o.vsech).toStdString();
  if (o.Shodne()) return QString::fromStdString(ZpravaShody(o.vsech, vsech));
  QString text = QStringLiteral("Neshoda %1 (nalezeno %2, má být %3)")
                     .arg(QString::fromStdString(SProhledanim(o.vsech, vsech)), Cislo(o.nalezeno),
                          Cislo(o.ocekavano));
  if (o.chybi) text += QStringLiteral("; chybí %1").arg(RadekBodu(*o.chybi));
  if (o.navic) text += QStringLiteral("; navíc %1").arg(RadekBodu(*o.navic));
  return text;
}

// The number of runs is told only for an answer ordered by y, where a contribution's rows may be
// scattered; ordered by x they form one run. Two runs give "(řazeno podle y: 2 úseky)". Without a
// known order the bracket is left out, and a cut selection is admitted at the end.
QString TPruvodceHledani::TextVyberu(const tVyberRadku& radky, std::optional<tPoradi> poradi,
                                     std::size_t nejviceUseku) {
  const std::int64_t n = radky.radku;
  QString text =
      QStringLiteral("V nalezených %1 %2 %3").arg(Slovo(n, vybrano), Cislo(n), Slovo(n, radku));
  const auto useku = static_cast<std::int64_t>(radky.useky.size());
  if (poradi)
    text += *poradi == podleX
                ? QStringLiteral(" (řazeno podle x: jeden úsek)")
                : QStringLiteral(" (řazeno podle y: %1 %2)").arg(Cislo(useku), Slovo(useku, useky));
  if (!radky.vsechnyUseky)
    text += QStringLiteral(", vybráno jen prvních %1 úseků")
                .arg(Cislo(static_cast<std::int64_t>(nejviceUseku)));
  return text + QLatin1Char('.');
}

// Row -1 means that nothing is selected: both views lose their highlight and the text is cleared,
// but `VyberNalezene` is not emitted, so the selection sent last is left alone.
void TPruvodceHledani::PrispevekVybran(int radek) {
  Chran([&] {
    kresba->Zvyrazni(radek);
    mapa->Zvyrazni(radek);
    const tRozvrh& rozvrh = kresba->Rozvrh();
    for (std::size_t i = 0; i < rozvrh.uzly.size(); ++i)
      if (radek >= 0 && rozvrh.uzly[i].prispevek == radek) {
        const QPoint c = kresba->Obdelnik(i).center();
        posuvnik->ensureVisible(c.x(), c.y(), 80, 60);
      }
    if (radek < 0 || static_cast<std::size_t>(radek) >= zaznam.prispevky.size()) {
      popisVyberu->clear();
      return;
    }
    // The found list must be the one this record describes; a search refused since leaves
    // nothing to select.
    const std::vector<tBod>* zobrazene = stav.Nalezene();
    if (zobrazene == nullptr || static_cast<std::int64_t>(zobrazene->size()) != zaznam.Celkem()) {
      popisVyberu->setText(QStringLiteral("Nalezené body v okně neodpovídají tomuto hledání."));
      return;
    }
    // A selection of scattered rows (by y) is kept as ranges; beyond some thousands of them the
    // list view grows slow to paint, so the first ones are selected and the rest told.
    constexpr std::size_t nejviceUseku = 5000;
    const tVyberRadku radky = RadkyPrispevku(zaznam, static_cast<std::size_t>(radek), poradiDotazu,
                                             *zobrazene, nejviceUseku);
    emit VyberNalezene(radky.useky);
    popisVyberu->setText(TextVyberu(radky, poradiDotazu, nejviceUseku));
  });
}

namespace {
// What a step did. A contribution takes two: its secondary descent towards y1, then the run of
// its list it walks spliced onto the answer (`pripojen`).
QString PopisKroku(const tKrok& k, bool pripojen) {
  // An empty path denotes the root, which has no turns leading to it.
  const QString uzel = k.cesta.empty()
                           ? QStringLiteral("kořen")
                           : QStringLiteral("uzel %1").arg(QString::fromStdString(k.cesta));
  const QString klic = k.uzel->JeList() ? QStringLiteral("list x = %1").arg(k.uzel->klic)
                                        : QStringLiteral("klíč %1").arg(k.uzel->klic);
  switch (k.druh) {
  case tDruhKroku::cesta:
    return QStringLiteral("sestup: %1, %2, %3").arg(uzel, klic, RozsahX(k.odX, k.doX));
  case tDruhKroku::rozdeleni:
    return QStringLiteral("rozdělení: %1, %2, %3").arg(uzel, klic, RozsahX(k.odX, k.doX));
  case tDruhKroku::vlevo:
    return QStringLiteral("cesta k x1: %1, %2").arg(uzel, klic);
  case tDruhKroku::vpravo:
    return QStringLiteral("cesta k x2: %1, %2").arg(uzel, klic);
  case tDruhKroku::podstrom:
  case tDruhKroku::list: {
    const QString co = QStringLiteral("%1 %2, %3")
                           .arg(k.druh == tDruhKroku::list ? QStringLiteral("krajní list")
                                                           : QStringLiteral("podstrom"),
                                uzel, RozsahX(k.odX, k.doX));
    // The first of the two positions reports the cost of the descent, so `hloubkaY` 3 ends in "3
    // uzly"; the second reports the `pocet` points joined. A leaf and a subtree differ only in the
    // opening word.
    if (!pripojen)
      return QStringLiteral("%1: sekundární strom, sestup v y k y1: %2 %3")
          .arg(co, Cislo(k.hloubkaY), Slovo(k.hloubkaY, uzlu));
    return QStringLiteral("%1: úsek jeho seznamu, %2 %3, připojen k odpovědi")
        .arg(co, Cislo(k.pocet), Slovo(k.pocet, bodu));
  }
  }
  // Reached by no kind listed above. The switch has no default, so a compiler can warn when a new
  // kind is added without a text.
  return {};
}
} // namespace

// Shows the state after `poloha` positions: 0 is before the first step, the size of `krokyOkna` is
// after the last. Everything is computed afresh from the start, so stepping back needs no undoing.
void TPruvodceHledani::UkazKrok(int poloha) {
  const auto n =
      static_cast<std::size_t>(std::clamp<int>(poloha, 0, static_cast<int>(krokyOkna.size())));
  // At the end position the whole trace is shown only for a new query; reached by stepping, it
  // goes through the code below like any other position.
  const bool vse = n == krokyOkna.size();
  if (vse && krokyNove) {
    // A new query: the whole trace at once, as before any stepping.
    kresba->NastavKrok(std::nullopt, nullptr);
    krokovani->NastavPopis(QString());
    return;
  }
  // The steps of `kroky` done whole: a contribution once its run is spliced on.
  std::size_t hotovych = 0;
  // With the entries (0, true), (1, true), (2, false), (2, true), position 3 gives 2 whole steps,
  // the contribution being only half done, and position 4 gives 3.
  if (n > 0) hotovych = krokyOkna[n - 1].first + (krokyOkna[n - 1].second ? 1 : 0);
  std::vector<const t2Uzel*> dosazene;
  std::vector<std::pair<std::int32_t, std::int32_t>> pasy;
  std::int64_t nalezeno = 0;
  for (std::size_t i = 0; i < hotovych; ++i) {
    dosazene.push_back(kroky[i].uzel);
    // `nalezeno` in a step is already a running total, so the last one is taken and nothing is
    // added up.
    if (kroky[i].JePrispevek()) {
      pasy.push_back({kroky[i].odX, kroky[i].doX});
      nalezeno = kroky[i].nalezeno;
    }
  }
  // This local pointer hides the member flag of the same name; inside this method `aktualni` is
  // the current step, null at position 0.
  const tKrok* aktualni = n > 0 ? &kroky[krokyOkna[n - 1].first] : nullptr;
  // A contribution still in its secondary descent is not among the whole steps, yet its node has
  // been reached and is drawn so. Its points and its band are left out until the run is joined.
  if (aktualni != nullptr && !krokyOkna[n - 1].second) dosazene.push_back(aktualni->uzel);
  kresba->NastavKrok(std::move(dosazene), aktualni != nullptr ? aktualni->uzel : nullptr);
  // Must follow `NastavKrok`, because it asks the drawing which node is current.
  UkazAktualniBox();
  graf->NastavKrok(nalezeno, std::move(pasy),
                   aktualni != nullptr ? std::optional(std::pair(aktualni->odX, aktualni->doX))
                                       : std::nullopt);
  krokovani->NastavPopis(
      (aktualni != nullptr ? PopisKroku(*aktualni, krokyOkna[n - 1].second) + QStringLiteral(" — ")
                           : QString()) +
      QStringLiteral("nalezeno %1 z %2").arg(Cislo(nalezeno), Cislo(zaznam.Celkem())));
  // Memo2's selection grows with the contributions so far, where it shows this query's answer.
  const std::vector<tBod>* zobrazene = stav.Nalezene();
  if (zobrazene == nullptr || static_cast<std::int64_t>(zobrazene->size()) != zaznam.Celkem())
    return;
  // As for one contribution: beyond some thousands of runs the list view grows slow to paint.
  constexpr std::size_t nejviceUseku = 5000;
  // The rows are those of all whole contributions up to this position, so the selection shrinks
  // again when the user steps back.
  emit VyberNalezene(RadkyKroku(kroky, hotovych, poradiDotazu, *zobrazene, nejviceUseku));
}

// Does nothing when no step is current or its node has no box in the layout. The margins keep some
// of the surroundings in view along with the box's centre.
void TPruvodceHledani::UkazAktualniBox() {
  // The current step's box in view.
  const t2Uzel* aktualni = kresba->AktualniKrok();
  const tRozvrh& rozvrh = kresba->Rozvrh();
  for (std::size_t i = 0; aktualni != nullptr && i < rozvrh.uzly.size(); ++i)
    if (rozvrh.uzly[i].uzel == aktualni) {
      const QPoint c = kresba->Obdelnik(i).center();
      posuvnik->ensureVisible(c.x(), c.y(), 120, 80);
    }
}

// A position without a box gives a null rectangle, and the view then stays where it is.
void TPruvodceHledani::UkazKrokStavby(int poloha) {
  stavba->NastavPolohu(poloha);
  krokovaniStavby->NastavPopis(stavba->Popis(poloha));
  // The box's full width serves as the margin around its centre, so the whole box comes into view
  // sideways if the viewport has room for it.
  if (const QRect box = stavba->BoxKroku(poloha); !box.isNull())
    posuvnikStavby->ensureVisible(box.center().x(), box.center().y(), box.width(), 60);
}

// Saves the picture of the open tab and returns true only if the drawing ran to its end. A failure
// goes through `Chran`, so it also drops the query shown.
bool TPruvodceHledani::UlozObrazekKarty(const QString& cesta) {
  bool ulozeno = false;
  Chran([&] {
    // The tabs: the tree's drawing, the plot, the build.
    switch (karty->currentIndex()) {
    case 1:
      UlozObrazek(cesta, graf->size(), [&](QPainter& p) { graf->Kresli(p); });
      break;
    case 2:
      // The size is that of the whole drawing, not of the scroll area's viewport, so parts
      // scrolled out of view are in the picture as well.
      UlozObrazek(cesta, stavba->size(), [&](QPainter& p) { stavba->render(&p); });
      break;
    default:
      UlozObrazek(cesta, kresba->size(), [&](QPainter& p) { kresba->render(&p); });
    }
    ulozeno = true;
  });
  return ulozeno;
}

void TPruvodceHledani::UlozitObrazek() {
  // The program's own dialog, Czech as the main window's; the ending comes from the kind chosen.
  QFileDialog dialog(this, QStringLiteral("Uložit obrázek"), QString(),
                     QStringLiteral("Obrázek PNG (*.png);;Obrázek SVG (*.svg)"));
  // The ending of the kind chosen is the dialog's own, so that it asks before it replaces a
  // picture named without its ending.
  NastavDialogSouboru(dialog, QFileDialog::AcceptSave, QStringLiteral("png"));
  // The signal comes only when the kind changes, so the ending for the kind offered first has to
  // be set beforehand, as above.
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filtr) {
    dialog.setDefaultSuffix(filtr.contains(QLatin1String("svg")) ? QStringLiteral("svg")
                                                                 : QStringLiteral("png"));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString cesta = dialog.selectedFiles().constFirst();
  const QString filtr = dialog.selectedNameFilter();
  // A name without its ending gets the chosen kind's.
  const QString pripona = QFileInfo(cesta).suffix().toLower();
  // Only a typed png or svg, in either case of letters, outranks the chosen kind. With SVG chosen,
  // "strom.PNG" stays as it is, while "strom.v2" has the suffix "v2" and becomes "strom.v2.svg".
  if (pripona != QLatin1String("png") && pripona != QLatin1String("svg"))
    cesta += filtr.contains(QLatin1String("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
  UlozObrazekKarty(cesta);
}
