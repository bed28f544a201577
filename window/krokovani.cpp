/*
 * Keeps a position between 0 and the step count and moves it by button or by timer tick. These
 * moves go through NastavPolohu, which clamps, refreshes the controls and emits KrokZmenen; a slot
 * can answer with the step's words through NastavPopis, which refreshes again but emits nothing,
 * so the two cannot loop. Whether it plays is read from the timer, not from a flag.
 */
#include "krokovani.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TKrokovani::TKrokovani(QWidget* parent) : QWidget(parent) {
  tlacitkoZpet = new QPushButton(QStringLiteral("&Zpět"), this);
  tlacitkoKrok = new QPushButton(QStringLiteral("&Krok"), this);
  tlacitkoPrehrat = new QPushButton(QStringLiteral("&Přehrát"), this);
  tlacitkoVse = new QPushButton(QStringLiteral("&Vše"), this);
  rychlost = new QSpinBox(this);
  // The lower bound of 1 also keeps 1000 / value from dividing by zero.
  rychlost->setRange(1, 50);
  rychlost->setValue(4);
  rychlost->setSuffix(QStringLiteral(" kroků/s"));
  rychlost->setToolTip(QStringLiteral("Rychlost přehrávání"));
  popis = new QLabel(this);
  popis->setTextInteractionFlags(Qt::TextSelectableByMouse);
  hodiny = new QTimer(this);
  // The buttons in a row, what the step did below them: a long description wraps there.
  popis->setWordWrap(true);
  auto* sloupec = new QVBoxLayout(this);
  sloupec->setContentsMargins(0, 0, 0, 0);
  auto* radek = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(tlacitkoZpet), static_cast<QWidget*>(tlacitkoKrok),
                     static_cast<QWidget*>(tlacitkoPrehrat), static_cast<QWidget*>(rychlost),
                     static_cast<QWidget*>(tlacitkoVse)})
    radek->addWidget(w);
  radek->addStretch(1);
  sloupec->addLayout(radek);
  sloupec->addWidget(popis);

  connect(tlacitkoKrok, &QPushButton::clicked, this, [this] {
    Zastav();
    Krok();
  });
  connect(tlacitkoZpet, &QPushButton::clicked, this, [this] {
    Zastav();
    Zpet();
  });
  connect(tlacitkoVse, &QPushButton::clicked, this, [this] {
    Zastav();
    NastavPolohu(pocet);
  });
  connect(tlacitkoPrehrat, &QPushButton::clicked, this, &TKrokovani::Prehrat);
  // The tick that reaches the end leaves the timer running and the next one stops it: with 3 steps
  // from 0, three ticks move and the fourth stops.
  connect(hodiny, &QTimer::timeout, this, [this] {
    if (poloha >= pocet) {
      Zastav();
      return;
    }
    NastavPolohu(poloha + 1);
  });
  connect(rychlost, &QSpinBox::valueChanged, this,
          [this](int zaSekundu) { hodiny->setInterval(1000 / zaSekundu); });
  // The spin box got its value before the connection existed, so the first interval is set here:
  // 1000 / 4 = 250 ms.
  hodiny->setInterval(1000 / rychlost->value());
  Obnov();
}

// Emits even if the position keeps its number, because the run behind it is new.
void TKrokovani::Nastav(int novy) {
  Zastav();
  pocet = std::max(0, novy);
  poloha = pocet;
  text.clear();
  Obnov();
  emit KrokZmenen(poloha);
}

void TKrokovani::NastavPolohu(int nova) {
  nova = std::clamp(nova, 0, pocet);
  if (nova == poloha) return;
  poloha = nova;
  Obnov();
  emit KrokZmenen(poloha);
}

void TKrokovani::NastavPopis(const QString& novy) {
  text = novy;
  Obnov();
}

bool TKrokovani::Hraje() const {
  return hodiny->isActive();
}

void TKrokovani::Krok() {
  // From the end, the steps start again.
  NastavPolohu(poloha >= pocet ? 1 : poloha + 1);
}

// At 0 the clamp makes this a no-op without a signal.
void TKrokovani::Zpet() {
  NastavPolohu(poloha - 1);
}

void TKrokovani::Prehrat() {
  if (Hraje()) {
    Zastav();
    return;
  }
  if (pocet == 0) return;
  // Starts from 0, so step 1 appears one interval later.
  if (poloha >= pocet) NastavPolohu(0);
  hodiny->start();
  Obnov();
}

void TKrokovani::Zastav() {
  if (!Hraje()) return;
  hodiny->stop();
  Obnov();
}

void TKrokovani::Obnov() {
  tlacitkoPrehrat->setText(Hraje() ? QStringLiteral("Za&stavit") : QStringLiteral("&Přehrát"));
  tlacitkoZpet->setEnabled(poloha > 0);
  tlacitkoKrok->setEnabled(pocet > 0);
  tlacitkoPrehrat->setEnabled(pocet > 0);
  tlacitkoVse->setEnabled(poloha < pocet);
  QString t = QStringLiteral("krok %1 z %2").arg(poloha).arg(pocet);
  if (!text.isEmpty()) t += QStringLiteral(": ") + text;
  popis->setText(t);
}
