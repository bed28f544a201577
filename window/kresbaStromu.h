// The drawing of the primary tree in the second window: one box a node of a layout made by
// Rozvrhni (pruvodceZaznam.h), its edges and the roles' colours; a click on a contribution's box
// is told by a signal. Painting is linear in the boxes of the layout.
#pragma once

#include "pruvodceZaznam.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <unordered_set>
#include <vector>

// Its size follows the layout, so it sits in a scroll area.
class TKresbaStromu : public QWidget {
  Q_OBJECT

public:
  explicit TKresbaStromu(QWidget* parent = nullptr);

  void Nastav(tRozvrh rozvrh);
  const tRozvrh& Rozvrh() const { return rozvrh; }
  // The contribution drawn as selected, -1 for none.
  void Zvyrazni(int prispevek);
  // How far the query's steps have come: only the boxes of `dosazene` (and what lies inside a
  // contribution among them) drawn in their roles, `aktualni`'s box marked; none: every box in
  // its role, nothing marked.
  void NastavKrok(std::optional<std::vector<const t2Uzel*>> dosazene, const t2Uzel* aktualni);
  const t2Uzel* AktualniKrok() const { return aktualni; }
  // Where box `i` of the layout is drawn.
  QRect Obdelnik(std::size_t i) const;

  QSize sizeHint() const override;

  // The colours that tell the roles apart (the window's legend uses them too).
  static const QColor barvaSestupu, barvaRozdeleni, barvaLeve, barvaPrave, barvaPrispevku,
      barvaVybraneho, barvaUvnitr, barvaKroku;

signals:
  // A contribution's box was clicked.
  void PrispevekKliknut(int prispevek);

protected:
  void paintEvent(QPaintEvent* udalost) override;
  void mousePressEvent(QMouseEvent* udalost) override;

private:
  QStringList Text(const tKresbaUzlu& k) const;
  void Rozmer();

  tRozvrh rozvrh;
  int vybrany = -1;
  std::optional<std::unordered_set<const t2Uzel*>> dosazene;
  const t2Uzel* aktualni = nullptr;
  int sirkaSloupce = 60;
  int vyskaHladiny = 60;
  std::vector<int> sirky; // of each box
  int vyskaBoxu = 32;
};
