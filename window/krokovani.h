// The step controls of the second window: "Krok", "Zpět", "Přehrát" (with a speed, in steps a
// second) and "Vše" over a run of steps, and where it stands. The position is how many steps are
// done, 0 … the count; a new run starts at its end, everything shown, as before stepping.
//
// Playing is a timer on the event loop, a step a tick: the window stays responsive while it
// plays, and any button stops it. What a step shows is the owner's: it is told by a signal.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

class TKrokovani : public QWidget {
  Q_OBJECT

public:
  explicit TKrokovani(QWidget* parent = nullptr);

  // A new run of `pocet` steps, standing at its end (told).
  void Nastav(int pocet);
  int Pocet() const { return pocet; }
  int Poloha() const { return poloha; }
  // Goes to `nova` (clamped), told when it moved.
  void NastavPolohu(int nova);
  // What the label says after the position, e.g. the current step.
  void NastavPopis(const QString& text);
  bool Hraje() const;

  // The controls, for the tests.
  QPushButton* tlacitkoKrok;
  QPushButton* tlacitkoZpet;
  QPushButton* tlacitkoPrehrat;
  QPushButton* tlacitkoVse;
  QSpinBox* rychlost; // steps a second

signals:
  void KrokZmenen(int poloha);

private:
  void Krok();
  void Zpet();
  void Prehrat();
  void Zastav();
  void Obnov();

  int pocet = 0;
  int poloha = 0;
  QLabel* popis;
  QString text;
  QTimer* hodiny;
};
