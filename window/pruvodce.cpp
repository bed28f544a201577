#include "pruvodce.h"

#include "kresbaStromu.h"
#include "mapaHledani.h"
#include "ochrana.h"
#include "uObdelniky.h"
#include "uPrikazy.h"
#include "zobrazeni.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <exception>

TPruvodceHledani::TPruvodceHledani(const tPrikazy& stav_, QWidget* parent)
    : QWidget(parent), stav(stav_) {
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
  kresba = new TKresbaStromu;
  posuvnik = new QScrollArea(this);
  posuvnik->setWidget(kresba);
  posuvnik->setBackgroundRole(QPalette::Base);

  auto* legenda = new QLabel(this);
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

  auto* vlevo = new QVBoxLayout;
  vlevo->addWidget(popisStari);
  vlevo->addWidget(popisStromu);
  vlevo->addWidget(mapa, 0, Qt::AlignHCenter);
  vlevo->addWidget(popisDotazu);
  vlevo->addWidget(popisOvereni);
  vlevo->addWidget(new QLabel(QStringLiteral("Příspěvky (v pořadí nalezení):"), this));
  vlevo->addWidget(seznam, 1);
  vlevo->addWidget(popisVyberu);
  auto* vpravo = new QVBoxLayout;
  vpravo->addWidget(posuvnik, 1);
  vpravo->addWidget(legenda);
  auto* vse = new QHBoxLayout(this);
  vse->addLayout(vlevo, 0);
  vse->addLayout(vpravo, 1);
  popisStromu->setFixedWidth(280);
  seznam->setFixedWidth(280);
  for (QLabel* l : {popisStari, popisDotazu, popisOvereni, popisVyberu}) l->setFixedWidth(280);
  resize(1000, 680);

  connect(seznam, &QListWidget::currentRowChanged, this, &TPruvodceHledani::PrispevekVybran);
  connect(kresba, &TKresbaStromu::PrispevekKliknut, seznam,
          [this](int prispevek) { seznam->setCurrentRow(prispevek); });
  Obnov();
  PoPrikazu();
}

void TPruvodceHledani::Chran(const std::function<void()>& telo) noexcept {
  if (::Chran(*this, telo)) return;
  // What was shown no longer matches; the next build or query starts it afresh.
  try {
    zaznam = tZaznamHledani{};
    nalezene.clear();
    overeni.reset();
    seznam->clear();
    popisOvereni->setText(QString());
  } catch (...) {
  }
}

void TPruvodceHledani::PoStavbe() {
  // The record points into the old tree: it goes now, shown or not.
  dotaz.reset();
  zaznam = tZaznamHledani{};
  nalezene.clear();
  overeni.reset();
  stromZmeren = false;
  aktualni = false;
  if (isVisible()) Chran([this] { Obnov(); });
}

void TPruvodceHledani::PoHledani() {
  dotaz = stav.Dotaz();
  poradiDotazu = stav.PoradiNalezenych();
  aktualni = false;
  if (isVisible()) Chran([this] { ObnovDotaz(); });
}

void TPruvodceHledani::PoPrikazu() {
  const QString text = TextStarehoStromu(stav.PuvodStromu());
  popisStari->setText(text);
  popisStari->setVisible(!text.isEmpty());
}

void TPruvodceHledani::showEvent(QShowEvent* udalost) {
  QWidget::showEvent(udalost);
  if (!aktualni) Chran([this] { Obnov(); });
}

void TPruvodceHledani::Obnov() {
  ObnovStrom();
  ObnovDotaz();
}

void TPruvodceHledani::ObnovStrom() {
  if (stromZmeren) return;
  const t2Strom* strom = stav.Strom();
  udaje = strom != nullptr ? Zmer(*strom) : tUdajeStromu{};
  const t2Uzel* koren = strom != nullptr ? strom->DejKoren() : nullptr;
  mapa->NastavBody(koren != nullptr ? &koren->strom->DejSeznam() : nullptr, udaje);
  if (strom == nullptr) {
    popisStromu->setText(QStringLiteral("Strom ještě nebyl vytvořen (Vytvoř strom)."));
  } else {
    popisStromu->setText(
        QStringLiteral("<b>Primární strom</b><br>různých x: %1<br>výška: %2 hladin<br>"
                       "uzlů: %3<br>bodů ve všech sekundárních seznamech: %4<br>"
                       "paměť: asi %5 MiB")
            .arg(Cislo(udaje.ruznychX), Cislo(udaje.hladin), Cislo(udaje.uzlu), Cislo(udaje.bodu),
                 QLocale(QLocale::Czech)
                     .toString(static_cast<double>(udaje.bajtu) / (1024.0 * 1024.0), 'f', 1)));
  }
  stromZmeren = true;
}

void TPruvodceHledani::ObnovDotaz() {
  ObnovStrom();
  const t2Strom* strom = stav.Strom();
  seznam->clear();
  popisVyberu->clear();
  zaznam = tZaznamHledani{};
  nalezene.clear();
  overeni.reset();
  if (strom != nullptr && dotaz) {
    ZaznamenejHledani(*strom, *dotaz, zaznam, nalezene);
    if (const t2Uzel* koren = strom->DejKoren())
      overeni = overovac.Over(koren->strom->DejSeznam(), *dotaz, nalezene);
    else
      overeni = Over(tSeznam{}, *dotaz, nalezene);
  }
  kresba->Nastav(strom != nullptr ? Rozvrhni(*strom, dotaz ? &zaznam : nullptr, udaje.ruznychX)
                                  : tRozvrh{});
  mapa->NastavDotaz(dotaz ? &zaznam : nullptr, dotaz, nalezene);
  // The split node (or the root) in view, near the top, so that the descent above it and both
  // walks below it show.
  const tRozvrh& rozvrh = kresba->Rozvrh();
  for (std::size_t i = 0; i < rozvrh.uzly.size(); ++i) {
    if (i == 0 || (rozvrh.uzly[i].role & roleRozdeleni)) {
      const QRect o = kresba->Obdelnik(i);
      posuvnik->horizontalScrollBar()->setValue(o.center().x() - posuvnik->viewport()->width() / 2);
      posuvnik->verticalScrollBar()->setValue(o.top() - posuvnik->viewport()->height() / 4);
    }
  }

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
  if (const t2Uzel* s = zaznam.Rozdeleni()) {
    text += QStringLiteral("rozdělení: %1 s klíčem %2, %3. hladina<br>")
                .arg(s->JeList() ? QStringLiteral("list") : QStringLiteral("uzel"))
                .arg(s->klic)
                .arg(zaznam.sestup.size());
    text += QStringLiteral("cesta k x1: %1 uzlů, cesta k x2: %2 uzlů<br>")
                .arg(zaznam.levaCesta.size())
                .arg(zaznam.pravaCesta.size());
  }
  text += QStringLiteral("příspěvků: %1, bodů celkem: %2")
              .arg(zaznam.prispevky.size())
              .arg(Cislo(zaznam.Celkem()));
  popisDotazu->setText(text);
  popisOvereni->setText(TextOvereni(*overeni));
  popisOvereni->setStyleSheet(overeni->Shodne() ? QStringLiteral("color: darkgreen")
                                                : QStringLiteral("color: red"));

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
    QString text = QStringLiteral("V nalezených vybráno %1 řádků").arg(Cislo(radky.radku));
    if (poradiDotazu)
      text += *poradiDotazu == podleX
                  ? QStringLiteral(" (řazeno podle x: jeden úsek)")
                  : QStringLiteral(" (řazeno podle y: %1 úseků)")
                        .arg(Cislo(static_cast<std::int64_t>(radky.useky.size())));
    if (!radky.vsechnyUseky)
      text += QStringLiteral(", vybráno jen prvních %1 úseků").arg(Cislo(nejviceUseku));
    popisVyberu->setText(text + QLatin1Char('.'));
  });
}
