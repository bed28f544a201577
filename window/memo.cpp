#include "memo.h"

#include "ochrana.h"
#include "uPamet.h"
#include "uPrikazy.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <exception>
#include <new>

namespace {
// The longest line a point makes, "x:-2147483648, y:-2147483648", with its line break. A copy
// reserves this much a line; a longer line only makes the text grow.
constexpr qsizetype znakuNaRadek = 29;
// What a copy holds at its peak for each line: the reserved text and its trimmed copy.
constexpr std::uint64_t bajtuNaRadek = 2 * znakuNaRadek * sizeof(QChar);

// How long a drag above or below the rows waits before it extends by one more row.
constexpr int krokTahuMs = 50;

std::int64_t DeleniDolu(std::int64_t a, std::int64_t b) {
  const std::int64_t podil = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? podil - 1 : podil;
}
} // namespace

TMemo::TMemo(QWidget* parent)
    : QListView(parent), rozpocet([] { return DostupnaPamet(); }),
      kopirovat(new QAction(QStringLiteral("&Kopírovat"), this)),
      vybratVse(new QAction(QStringLiteral("Vybrat &vše"), this)) {
  setSelectionMode(ExtendedSelection);
  setUniformItemSizes(true);
  setVerticalScrollMode(ScrollPerItem);
  // The shortcuts are the memo's keys (see keyPressEvent); on the actions they only show in the
  // menu.
  kopirovat->setShortcut(QKeySequence::Copy);
  vybratVse->setShortcut(QKeySequence::SelectAll);
  connect(kopirovat, &QAction::triggered, this, [this] { Kopiruj(); });
  connect(vybratVse, &QAction::triggered, this, [this] { selectAll(); });
}

void TMemo::NastavRozpocetPameti(tRozpocet novy) {
  rozpocet = std::move(novy);
}

void TMemo::NastavOchranu(tOchrana nova) {
  ochrana = std::move(nova);
}

void TMemo::Chran(const std::function<void()>& telo) noexcept {
  if (ochrana) {
    try {
      ochrana(telo);
    } catch (...) {
      // The window's guard lets nothing through; should one, it ends here, not in Qt.
    }
    return;
  }
  ::Chran(*this, telo);
}

// --- Rows and the scroll bar

int TMemo::PocetRadku() const {
  return model() == nullptr ? 0 : model()->rowCount(rootIndex());
}

QSize TMemo::VelikostRadku() const {
  if (!velikostRadku.isValid()) {
    if (PocetRadku() == 0) return QSize(0, 1);
    QStyleOptionViewItem volby;
    initViewItemOption(&volby);
    const QModelIndex prvni = Index(0);
    velikostRadku = itemDelegateForIndex(prvni)->sizeHint(volby, prvni);
    velikostRadku.setHeight(std::max(1, velikostRadku.height()));
    velikostRadku.setWidth(std::max(0, velikostRadku.width()));
  }
  return velikostRadku;
}

int TMemo::PlnychRadku() const {
  return std::max(1, viewport()->height() / VelikostRadku().height());
}

int TMemo::HorniRadek() const {
  return verticalScrollBar()->value();
}

int TMemo::RadekNa(int y) const {
  const int pocet = PocetRadku();
  if (y < 0 || pocet == 0) return -1;
  const std::int64_t radek = std::int64_t{HorniRadek()} + y / VelikostRadku().height();
  return radek < pocet ? static_cast<int>(radek) : -1;
}

QModelIndex TMemo::Index(int radek) const {
  return model()->index(radek, modelColumn(), rootIndex());
}

void TMemo::NastavPosuvnik() {
  const int pocet = PocetRadku();
  const int plnych = PlnychRadku();
  QScrollBar* svisly = verticalScrollBar();
  svisly->setSingleStep(1);
  svisly->setPageStep(plnych);
  // The top row goes as far as shows the last row wholly at the bottom.
  svisly->setRange(0, std::max(0, pocet - plnych));
  horizontalScrollBar()->setRange(0, 0);
}

void TMemo::updateGeometries() {
  NastavPosuvnik();
  QAbstractItemView::updateGeometries();
}

void TMemo::doItemsLayout() {
  // The list view's own layout is what places every row; the memo only measures the first.
  velikostRadku = QSize();
  QAbstractItemView::doItemsLayout();
}

void TMemo::reset() {
  QListView::reset();
  velikostRadku = QSize();
  kotva = -1;
  podMysi = -1;
  tahne = false;
  posunTahu.stop();
  // The top row stays where it was, as far as the new rows reach.
  NastavPosuvnik();
}

void TMemo::dataChanged(const QModelIndex& odkud, const QModelIndex& kam, const QList<int>& role) {
  if (odkud.isValid() && odkud.row() == 0) velikostRadku = QSize();
  QAbstractItemView::dataChanged(odkud, kam, role);
  viewport()->update();
}

void TMemo::scrollContentsBy(int, int) {
  if (viewport()->underMouse())
    NastavPodMysi(RadekNa(viewport()->mapFromGlobal(QCursor::pos()).y()));
  viewport()->update();
}

int TMemo::horizontalOffset() const {
  return 0;
}

int TMemo::verticalOffset() const {
  return 0;
}

// --- Geometry of the rows

QRect TMemo::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() ||
      index.column() != modelColumn())
    return QRect();
  const QSize velikost = VelikostRadku();
  const std::int64_t y =
      (std::int64_t{index.row()} - HorniRadek()) * static_cast<std::int64_t>(velikost.height());
  // A row far from the shown ones has no place an int can hold; it shows nowhere.
  constexpr std::int64_t dosah = std::int64_t{1} << 30;
  if (y < -dosah || y > dosah) return QRect();
  return QRect(0, static_cast<int>(y), std::max(viewport()->width(), velikost.width()),
               velikost.height());
}

QModelIndex TMemo::indexAt(const QPoint& bod) const {
  if (bod.x() < 0) return QModelIndex();
  const int radek = RadekNa(bod.y());
  return radek < 0 ? QModelIndex() : Index(radek);
}

void TMemo::scrollTo(const QModelIndex& index, ScrollHint rada) {
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return;
  NastavPosuvnik(); // the rows may have changed since the last layout
  const std::int64_t radek = index.row();
  const std::int64_t horni = HorniRadek();
  const std::int64_t plnych = PlnychRadku();
  std::int64_t novy = horni;
  switch (rada) {
  case EnsureVisible:
    if (radek < horni) {
      novy = radek;
    } else if (radek >= horni + plnych) {
      novy = radek - plnych + 1;
    }
    break;
  case PositionAtTop:
    novy = radek;
    break;
  case PositionAtBottom:
    novy = radek - plnych + 1;
    break;
  case PositionAtCenter:
    novy = radek - (plnych - 1) / 2;
    break;
  }
  QScrollBar* svisly = verticalScrollBar();
  svisly->setValue(static_cast<int>(std::clamp<std::int64_t>(novy, 0, svisly->maximum())));
}

QModelIndex TMemo::moveCursor(CursorAction pohyb, Qt::KeyboardModifiers) {
  const int pocet = PocetRadku();
  if (pocet == 0) return QModelIndex();
  const QModelIndex aktualni = currentIndex();
  if (!aktualni.isValid()) return Index(0);
  const std::int64_t radek = aktualni.row();
  std::int64_t cil = radek;
  switch (pohyb) {
  case MoveUp:
  case MovePrevious:
    cil = radek - 1;
    break;
  case MoveDown:
  case MoveNext:
    cil = radek + 1;
    break;
  case MovePageUp:
    cil = radek - PlnychRadku();
    break;
  case MovePageDown:
    cil = radek + PlnychRadku();
    break;
  case MoveHome:
    cil = 0;
    break;
  case MoveEnd:
    cil = pocet - 1;
    break;
  case MoveLeft:
  case MoveRight:
    break;
  }
  return Index(static_cast<int>(std::clamp<std::int64_t>(cil, 0, pocet - 1)));
}

void TMemo::setSelection(const QRect& obdelnik, QItemSelectionModel::SelectionFlags prikaz) {
  if (selectionModel() == nullptr) return;
  const int pocet = PocetRadku();
  const QRect r = obdelnik.normalized();
  const std::int64_t vyska = VelikostRadku().height();
  const std::int64_t od = std::max<std::int64_t>(0, HorniRadek() + DeleniDolu(r.top(), vyska));
  const std::int64_t po =
      std::min<std::int64_t>(pocet - 1, HorniRadek() + DeleniDolu(r.bottom(), vyska));
  if (od > po) {
    selectionModel()->select(QItemSelection(), prikaz);
    return;
  }
  selectionModel()->select(QItemSelection(Index(static_cast<int>(od)), Index(static_cast<int>(po))),
                           prikaz);
}

QRegion TMemo::visualRegionForSelection(const QItemSelection& vyber) const {
  QRegion oblast;
  const QSize velikost = VelikostRadku();
  const std::int64_t horni = HorniRadek();
  const std::int64_t dolni = horni + PlnychRadku(); // the partly shown row below the full ones
  const int sirka = std::max(viewport()->width(), velikost.width());
  for (const QItemSelectionRange& rozsah : vyber) {
    if (!rozsah.isValid() || rozsah.parent() != rootIndex()) continue;
    const std::int64_t od = std::max<std::int64_t>(rozsah.top(), horni);
    const std::int64_t po = std::min<std::int64_t>(rozsah.bottom(), dolni);
    if (od > po) continue;
    oblast += QRect(0, static_cast<int>((od - horni) * velikost.height()), sirka,
                    static_cast<int>((po - od + 1) * velikost.height()));
  }
  return oblast;
}

void TMemo::selectionChanged(const QItemSelection&, const QItemSelection&) {
  viewport()->update();
}

void TMemo::currentChanged(const QModelIndex&, const QModelIndex&) {
  viewport()->update();
}

// --- Painting

void TMemo::paintEvent(QPaintEvent* udalost) {
  const int pocet = PocetRadku();
  if (pocet == 0) return;
  QStyleOptionViewItem volby;
  initViewItemOption(&volby);
  const QSize velikost = VelikostRadku();
  const int sirka = std::max(viewport()->width(), velikost.width());
  const std::int64_t horni = HorniRadek();
  const QRect oblast = udalost->rect();
  const std::int64_t od = horni + std::max(0, oblast.top()) / velikost.height();
  const std::int64_t po =
      std::min<std::int64_t>(pocet - 1, horni + std::max(0, oblast.bottom()) / velikost.height());

  QPainter malir(viewport());
  const QItemSelectionModel* vyber = selectionModel();
  const QModelIndex aktualni = currentIndex();
  const bool fokus = (hasFocus() || viewport()->hasFocus()) && aktualni.isValid();
  const QStyle::State stav = volby.state;
  const bool povoleno = stav.testFlag(QStyle::State_Enabled);
  for (std::int64_t radek = od; radek <= po; ++radek) {
    const QModelIndex index = Index(static_cast<int>(radek));
    volby.rect =
        QRect(0, static_cast<int>((radek - horni) * velikost.height()), sirka, velikost.height());
    volby.state = stav;
    if (vyber != nullptr && vyber->isSelected(index)) volby.state |= QStyle::State_Selected;
    if (povoleno) {
      const bool polozkaPovolena = model()->flags(index).testFlag(Qt::ItemIsEnabled);
      volby.state.setFlag(QStyle::State_Enabled, polozkaPovolena);
      volby.palette.setCurrentColorGroup(polozkaPovolena ? QPalette::Normal : QPalette::Disabled);
    }
    if (fokus && index == aktualni) volby.state |= QStyle::State_HasFocus;
    volby.state.setFlag(QStyle::State_MouseOver, radek == podMysi);
    volby.features.setFlag(QStyleOptionViewItem::Alternate,
                           alternatingRowColors() && radek % 2 != 0);
    itemDelegateForIndex(index)->paint(&malir, volby, index);
  }
}

bool TMemo::viewportEvent(QEvent* udalost) {
  switch (udalost->type()) {
  case QEvent::HoverEnter:
  case QEvent::HoverMove:
    NastavPodMysi(RadekNa(static_cast<QHoverEvent*>(udalost)->position().toPoint().y()));
    break;
  case QEvent::HoverLeave:
    NastavPodMysi(-1);
    break;
  default:
    break;
  }
  return QListView::viewportEvent(udalost);
}

void TMemo::NastavPodMysi(int radek) {
  if (radek == podMysi) return;
  podMysi = radek;
  viewport()->update();
}

// --- Selection

void TMemo::VyberJen(int radek) {
  selectionModel()->select(QItemSelection(Index(radek), Index(radek)),
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  selectionModel()->setCurrentIndex(Index(radek), QItemSelectionModel::NoUpdate);
  kotva = radek;
  prikazTahu = QItemSelectionModel::Select;
}

void TMemo::Prepni(int radek) {
  prikazTahu = selectionModel()->isSelected(Index(radek)) ? QItemSelectionModel::Deselect
                                                          : QItemSelectionModel::Select;
  // Without Current: the selection so far is kept, and this row starts the next extension.
  selectionModel()->select(QItemSelection(Index(radek), Index(radek)),
                           prikazTahu | QItemSelectionModel::Rows);
  selectionModel()->setCurrentIndex(Index(radek), QItemSelectionModel::NoUpdate);
  kotva = radek;
}

void TMemo::RozsirNa(int radek) {
  if (kotva < 0 || kotva >= PocetRadku()) {
    const QModelIndex aktualni = currentIndex();
    kotva = aktualni.isValid() ? aktualni.row() : radek;
  }
  // Current: the range replaces the one the last extension made, not what was selected before
  // the anchor was set.
  selectionModel()->select(
      QItemSelection(Index(std::min(kotva, radek)), Index(std::max(kotva, radek))),
      prikazTahu | QItemSelectionModel::Current | QItemSelectionModel::Rows);
  selectionModel()->setCurrentIndex(Index(radek), QItemSelectionModel::NoUpdate);
}

void TMemo::selectAll() {
  const int pocet = PocetRadku();
  if (selectionModel() == nullptr || pocet == 0 || selectionMode() == NoSelection) return;
  // One range, whatever the count; the list view's own walks every row.
  selectionModel()->select(QItemSelection(Index(0), Index(pocet - 1)),
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TMemo::keyboardSearch(const QString&) {
  // Every line starts with "x:", and the list view's search calls data() on row after row: at
  // two billion rows a typed letter would freeze the window. Typing selects nothing.
}

std::vector<std::pair<int, int>> TMemo::VybraneUseky() const {
  std::vector<std::pair<int, int>> useky;
  if (selectionModel() == nullptr || model() == nullptr) return useky;
  for (const QItemSelectionRange& rozsah : selectionModel()->selection()) {
    if (!rozsah.isValid() || rozsah.parent() != rootIndex() || rozsah.left() > modelColumn() ||
        rozsah.right() < modelColumn())
      continue;
    useky.emplace_back(rozsah.top(), rozsah.bottom());
  }
  std::sort(useky.begin(), useky.end());
  // The model may hand back ranges that touch or overlap; each row is copied once.
  std::vector<std::pair<int, int>> spojene;
  for (const auto& usek : useky) {
    if (!spojene.empty() && std::int64_t{usek.first} <= std::int64_t{spojene.back().second} + 1) {
      spojene.back().second = std::max(spojene.back().second, usek.second);
    } else {
      spojene.push_back(usek);
    }
  }
  return spojene;
}

// --- Copying

QString TMemo::VybranyText(tHlaseni& hlaseni) const {
  const std::vector<std::pair<int, int>> useky = VybraneUseky();
  std::int64_t radku = 0;
  for (const auto& [od, po] : useky) radku += std::int64_t{po} - od + 1;
  OverPamet(static_cast<std::uint64_t>(radku) * bajtuNaRadek,
            rozpocet ? rozpocet() : DostupnaPamet());
  QString text;
  text.reserve(radku * znakuNaRadek);
  bool prvni = true;
  tOdpocet odpocet(hlaseni, radku);
  for (const auto& [od, po] : useky) {
    for (int radek = od;; ++radek) {
      odpocet.Krok();
      if (!prvni) text += u'\n';
      prvni = false;
      text += model()->data(Index(radek), Qt::DisplayRole).toString();
      if (radek == po) break; // never steps past po, whatever row it is
    }
  }
  // The reservation was for the longest lines; the clipboard keeps only what the lines take.
  text.squeeze();
  return text;
}

void TMemo::Kopiruj() {
  Chran([this] {
    if (VybraneUseky().empty()) return;
    TDialogPrubehu prubeh(window(), nastaveniPrubehu);
    prubeh.Etapa(QStringLiteral("Kopíruji řádky…"));
    const QString text = VybranyText(prubeh);
    QGuiApplication::clipboard()->setText(text);
  });
}

// --- Keys, mouse and the context menu

bool TMemo::event(QEvent* udalost) {
  // The memo's keys win over any shortcut of the window with the same keys while it has focus.
  if (udalost->type() == QEvent::ShortcutOverride) {
    auto* klavesa = static_cast<QKeyEvent*>(udalost);
    if (klavesa == QKeySequence::Copy || klavesa == QKeySequence::SelectAll) {
      udalost->accept();
      return true;
    }
  }
  return QListView::event(udalost);
}

void TMemo::keyPressEvent(QKeyEvent* udalost) {
  if (udalost == QKeySequence::Copy) {
    Kopiruj();
    udalost->accept();
    return;
  }
  if (udalost == QKeySequence::SelectAll) {
    selectAll();
    udalost->accept();
    return;
  }
  const int pocet = PocetRadku();
  const Qt::KeyboardModifiers modifikatory = udalost->modifiers();
  CursorAction pohyb;
  switch (udalost->key()) {
  case Qt::Key_Up:
    pohyb = MoveUp;
    break;
  case Qt::Key_Down:
    pohyb = MoveDown;
    break;
  case Qt::Key_PageUp:
    pohyb = MovePageUp;
    break;
  case Qt::Key_PageDown:
    pohyb = MovePageDown;
    break;
  case Qt::Key_Home:
    pohyb = MoveHome;
    break;
  case Qt::Key_End:
    pohyb = MoveEnd;
    break;
  case Qt::Key_Space:
    if (pocet > 0 && currentIndex().isValid() && selectionModel() != nullptr) {
      const int radek = currentIndex().row();
      if (modifikatory.testFlag(Qt::ControlModifier)) {
        Prepni(radek);
      } else {
        selectionModel()->select(QItemSelection(Index(radek), Index(radek)),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        kotva = radek;
        prikazTahu = QItemSelectionModel::Select;
      }
      udalost->accept();
      return;
    }
    QListView::keyPressEvent(udalost);
    return;
  default:
    QListView::keyPressEvent(udalost);
    return;
  }
  udalost->accept();
  if (pocet == 0 || selectionModel() == nullptr) return;
  const QModelIndex cil = moveCursor(pohyb, modifikatory);
  const int radek = cil.row();
  if (modifikatory.testFlag(Qt::ControlModifier)) {
    // Ctrl moves the current row alone, and it becomes the anchor; Ctrl+Space then toggles it.
    // What is selected stays selected through the Shift extensions that follow, as after a
    // Ctrl+click.
    selectionModel()->select(QItemSelection(), QItemSelectionModel::Select);
    selectionModel()->setCurrentIndex(cil, QItemSelectionModel::NoUpdate);
    kotva = radek;
  } else if (modifikatory.testFlag(Qt::ShiftModifier)) {
    prikazTahu = QItemSelectionModel::Select;
    RozsirNa(radek);
  } else {
    VyberJen(radek);
  }
  scrollTo(cil);
}

void TMemo::mousePressEvent(QMouseEvent* udalost) {
  udalost->accept();
  if (selectionModel() == nullptr) return;
  const int radek = RadekNa(udalost->position().toPoint().y());
  const Qt::KeyboardModifiers modifikatory = udalost->modifiers();
  if (udalost->button() == Qt::RightButton) {
    // The menu acts on the selection: a row outside it becomes the selection.
    if (radek >= 0 && !selectionModel()->isSelected(Index(radek))) VyberJen(radek);
    return;
  }
  if (udalost->button() != Qt::LeftButton) return;
  if (radek < 0) {
    if (!modifikatory.testFlag(Qt::ShiftModifier) && !modifikatory.testFlag(Qt::ControlModifier))
      selectionModel()->clearSelection();
    return;
  }
  if (modifikatory.testFlag(Qt::ShiftModifier)) {
    prikazTahu = QItemSelectionModel::Select;
    RozsirNa(radek);
  } else if (modifikatory.testFlag(Qt::ControlModifier)) {
    Prepni(radek);
  } else {
    VyberJen(radek);
  }
  tahne = true;
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* udalost) {
  // The second press of a double click has come as a press of its own; a second toggle here
  // would undo a Ctrl+double-click.
  udalost->accept();
}

int TMemo::RadekTahu(int y) const {
  const std::int64_t horni = HorniRadek();
  std::int64_t radek;
  if (y < 0) {
    radek = horni - 1;
  } else if (y >= viewport()->height()) {
    radek = horni + PlnychRadku();
  } else {
    radek = horni + y / VelikostRadku().height();
  }
  return static_cast<int>(std::clamp<std::int64_t>(radek, 0, PocetRadku() - 1));
}

void TMemo::mouseMoveEvent(QMouseEvent* udalost) {
  udalost->accept();
  if (!tahne || !udalost->buttons().testFlag(Qt::LeftButton) || PocetRadku() == 0) return;
  yTahu = udalost->position().toPoint().y();
  const int radek = RadekTahu(yTahu);
  RozsirNa(radek);
  scrollTo(Index(radek));
  // Held above or below the rows, the drag goes on extending a row at a time.
  if (yTahu < 0 || yTahu >= viewport()->height()) {
    if (!posunTahu.isActive()) posunTahu.start(krokTahuMs, this);
  } else {
    posunTahu.stop();
  }
}

void TMemo::mouseReleaseEvent(QMouseEvent* udalost) {
  udalost->accept();
  tahne = false;
  posunTahu.stop();
}

void TMemo::timerEvent(QTimerEvent* udalost) {
  if (udalost->timerId() != posunTahu.timerId()) {
    QListView::timerEvent(udalost);
    return;
  }
  if (!tahne || PocetRadku() == 0) {
    posunTahu.stop();
    return;
  }
  const int radek = RadekTahu(yTahu);
  RozsirNa(radek);
  scrollTo(Index(radek));
}

void TMemo::contextMenuEvent(QContextMenuEvent* udalost) {
  kopirovat->setEnabled(!VybraneUseky().empty());
  vybratVse->setEnabled(PocetRadku() > 0 && selectionMode() != NoSelection);
  QMenu nabidka(this);
  nabidka.addAction(kopirovat);
  nabidka.addAction(vybratVse);
  nabidka.exec(udalost->globalPos());
  udalost->accept();
}
