// The build of the primary tree, level by level, in the second window: the queue's (node, key)
// pairs of each level, each pair joined under its parent with the parent's key and its merged
// list, the odd node carried up (or, on the first level, given a parent of its own), as far as
// the steps have come. A tree of up to nejviceListuStavby leaves is drawn node by node, a level a
// row, the leaves at the bottom; a larger one as a summary a level. The steps come from the built
// tree (uKroky.h), which it refers to: it is told when the tree goes.
#pragma once

#include "uKroky.h"

#include <QString>
#include <QWidget>

#include <vector>

class TKresbaStavby : public QWidget {
  Q_OBJECT

public:
  explicit TKresbaStavby(QWidget* parent = nullptr);

  // A new tree (null: none); the steps stand at their end.
  void Nastav(const t2Strom* strom);
  // Steps: one a node made or carried, or, for a large tree, one a level.
  int PocetKroku() const;
  // The first `poloha` steps shown, the last of them marked.
  void NastavPolohu(int poloha);
  // What step `poloha` (from 1) did, in words; empty for 0.
  QString Popis(int poloha) const;
  // Where step `poloha`'s node is drawn (nothing for 0, or for a large tree's summary).
  QRect BoxKroku(int poloha) const;
  const std::vector<tKrokStavby>& Kroky() const { return kroky; }
  const std::vector<tHladinaStavby>& Hladiny() const { return hladiny; }

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* udalost) override;

private:
  QRect Box(const tKrokStavby& k) const;
  void Rozmer();

  std::vector<tKrokStavby> kroky;      // a tree of up to nejviceListuStavby leaves
  std::vector<tHladinaStavby> hladiny; // any tree
  std::int64_t listu = 0;
  int poloha = 0;
  int sirkaListu = 56;
  int vyskaHladiny = 64;
  int vyskaBoxu = 34;
};
