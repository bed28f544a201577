// TMemo: a list view of a list model's lines, one a row, that selects and copies them at any
// count up to INT32_MAX rows. A plain QListView keeps two ints a row and sums the rows' heights in
// an int, which overflows past 2^31 / 13 rows; the memo scrolls in rows instead (its scroll bar
// holds the top row), paints only the rows that show and keeps nothing per row: every row is as
// tall as the first. The selection stays in the view's QItemSelectionModel as ranges, never per
// row, with a list's extended-selection gestures; a copy forms the selected lines only then,
// inside the window's guard and dialog. To everything outside it is a QListView: no meta-object
// of its own, reached with dynamic_cast; horizontalOffset() and verticalOffset() are 0.
#pragma once

#include "prubeh.h"
#include "uPamet.h"

#include <QBasicTimer>
#include <QListView>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QAction;

class TMemo : public QListView {
public:
  explicit TMemo(QWidget* parent = nullptr);

  // Where a copy learns how many bytes it may still allocate: the system's available memory by
  // default (and when `novy` is empty). The window passes its own budget, so that one figure
  // governs all its commands.
  void NastavRozpocetPameti(tRozpocet novy);
  // The guard a command of the memo runs in: by default (and when `nova` is empty) the window's
  // one guard (ochrana.h); the form passes its own, which also keeps its commands one at a time.
  using tOchrana = std::function<void(const std::function<void()>&)>;
  void NastavOchranu(tOchrana nova);
  // When a long copy shows its dialog, and how often it reports (see prubeh.h).
  void NastavPrubeh(const tNastaveniPrubehu& nove) { nastaveniPrubehu = nove; }

  // Puts the selected lines on the clipboard, joined by line breaks, in row order. With nothing
  // selected, nothing happens. A text that would not fit in memory is refused through the guard
  // before it is formed; the clipboard and the selection stay as they were.
  void Kopiruj();
  // The selected lines as Kopiruj puts them on the clipboard. Throws std::bad_alloc, before it
  // allocates, when the text would not fit in the budget.
  // Reports to `hlaseni` as the lines are formed (and so is stopped at any report).
  QString VybranyText(tHlaseni& hlaseni = tHlaseni::Tiche()) const;
  // The selected rows as sorted, disjoint, inclusive ranges: as many as the selection has
  // ranges, whatever the rows they span.
  std::vector<std::pair<int, int>> VybraneUseky() const;

  // The actions of the context menu, "Kopírovat" and "Vybrat vše".
  QAction* AkceKopirovat() const { return kopirovat; }
  QAction* AkceVybratVse() const { return vybratVse; }

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint rada = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& bod) const override;
  void doItemsLayout() override;
  void reset() override;
  void selectAll() override;
  void keyboardSearch(const QString& hledane) override;

protected:
  bool event(QEvent* udalost) override;
  bool viewportEvent(QEvent* udalost) override;
  void paintEvent(QPaintEvent* udalost) override;
  void keyPressEvent(QKeyEvent* udalost) override;
  void mousePressEvent(QMouseEvent* udalost) override;
  void mouseMoveEvent(QMouseEvent* udalost) override;
  void mouseReleaseEvent(QMouseEvent* udalost) override;
  void mouseDoubleClickEvent(QMouseEvent* udalost) override;
  void contextMenuEvent(QContextMenuEvent* udalost) override;
  void timerEvent(QTimerEvent* udalost) override;
  void scrollContentsBy(int dx, int dy) override;
  void dataChanged(const QModelIndex& odkud, const QModelIndex& kam,
                   const QList<int>& role = QList<int>()) override;
  void updateGeometries() override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  QModelIndex moveCursor(CursorAction pohyb, Qt::KeyboardModifiers modifikatory) override;
  void setSelection(const QRect& obdelnik, QItemSelectionModel::SelectionFlags prikaz) override;
  QRegion visualRegionForSelection(const QItemSelection& vyber) const override;
  void selectionChanged(const QItemSelection& vybrane, const QItemSelection& zrusene) override;
  void currentChanged(const QModelIndex& aktualni, const QModelIndex& predchozi) override;

private:
  void Chran(const std::function<void()>& telo) noexcept;
  int PocetRadku() const;
  QSize VelikostRadku() const;
  int PlnychRadku() const;
  int HorniRadek() const;
  // The row under the viewport's y, or -1 where no row is.
  int RadekNa(int y) const;
  QModelIndex Index(int radek) const;
  void NastavPosuvnik();
  void NastavPodMysi(int radek);

  // The selection gestures: a row alone, a row toggled, the range from the anchor to a row.
  void VyberJen(int radek);
  void Prepni(int radek);
  void RozsirNa(int radek);
  // The row the pointer points at while a drag selection runs, one past the shown rows when it
  // is above or below the viewport.
  int RadekTahu(int y) const;

  tRozpocet rozpocet;
  tOchrana ochrana;
  tNastaveniPrubehu nastaveniPrubehu;
  QAction* kopirovat;
  QAction* vybratVse;

  mutable QSize velikostRadku; // the first row's size hint; invalid until asked for
  int kotva = -1;              // the anchor of Shift selections
  int podMysi = -1;            // the row under the pointer, for styles that show it
  bool tahne = false;          // a left-button drag selection is running
  QItemSelectionModel::SelectionFlags prikazTahu = QItemSelectionModel::Select;
  int yTahu = 0; // the pointer's y during a drag, for the automatic scroll
  QBasicTimer posunTahu;
};
