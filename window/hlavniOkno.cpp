#include "hlavniOkno.h"

#include "dialogSouboru.h"
#include "pruvodce.h"
#include "test.h"
#include "zobrazeni.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace {
const QStringList filtry = {QStringLiteral("Body (*.csv *.txt)"),
                            QStringLiteral("Všechny soubory (*)")};

// The first local file among what is dragged, or empty.
QString SouborZ(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& adresa : data->urls())
    if (adresa.isLocalFile()) return adresa.toLocalFile();
  return {};
}
} // namespace

THlavniOkno::THlavniOkno(QWidget* parent) : QMainWindow(parent), form(new TForm1) {
  setCentralWidget(form);
  setWindowTitle(form->windowTitle());
  // The form's fixed dialog frame, now around the menu bar and the form.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  QMenu* soubor = menuBar()->addMenu(QStringLiteral("&Soubor"));
  akceOtevrit = soubor->addAction(QStringLiteral("&Otevřít body…"));
  akceOtevrit->setShortcut(QKeySequence::Open);
  akceUlozit = soubor->addAction(QStringLiteral("&Uložit body…"));
  akceUlozit->setShortcut(QKeySequence::Save);
  akceUlozitNalezene = soubor->addAction(QStringLiteral("Uložit &nalezené…"));
  soubor->addSeparator();
  akceKonec = soubor->addAction(QStringLiteral("&Konec"));
  akceKonec->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  akceKonec->setMenuRole(QAction::QuitRole);
  QMenu* upravy = menuBar()->addMenu(QStringLiteral("Ú&pravy"));
  akceVlozit = upravy->addAction(QStringLiteral("&Vložit body"));
  // A text field that has the focus takes Ctrl+V for itself before the window sees it; anywhere
  // else it pastes points.
  akceVlozit->setShortcut(QKeySequence::Paste);
  QMenu* zobrazit = menuBar()->addMenu(QStringLiteral("&Zobrazit"));
  akcePruvodce = zobrazit->addAction(QStringLiteral("&Strom a hledání…"));
  akcePruvodce->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));

  // Made now, hidden, so that it follows every build and query from the start; hidden, it only
  // remembers the last query. A window of its own that never keeps the program running: closing
  // the main window ends the program.
  pruvodce = new TPruvodceHledani(form->Prikazy(), this);
  pruvodce->setAttribute(Qt::WA_QuitOnClose, false);
  connect(form, &TForm1::StromPostaven, pruvodce, &TPruvodceHledani::PoStavbe);
  connect(form, &TForm1::Hledano, pruvodce, &TPruvodceHledani::PoHledani);
  connect(pruvodce, &TPruvodceHledani::VyberNalezene, form, &TForm1::VyberNalezene);
  connect(pruvodce, &TPruvodceHledani::HledatObdelnik, form, &TForm1::HledejObdelnik);
  connect(form, &TForm1::PoPrikazu, pruvodce, &TPruvodceHledani::PoPrikazu);

  stariStromu = new QLabel(this);
  stariStromu->setObjectName(QStringLiteral("StariStromu"));
  stariStromu->setStyleSheet(QStringLiteral("color: #a03000; padding: 0 6px"));
  stariStromu->hide();
  menuBar()->setCornerWidget(stariStromu, Qt::TopRightCorner);
  connect(form, &TForm1::PoPrikazu, this, &THlavniOkno::UkazStariStromu);

  connect(akcePruvodce, &QAction::triggered, this, [this] {
    pruvodce->show();
    pruvodce->raise();
    pruvodce->activateWindow();
  });

  // Found points can be saved once a search has shown some.
  connect(soubor, &QMenu::aboutToShow, this,
          [this] { akceUlozitNalezene->setEnabled(form->NalezeneBody() != nullptr); });
  connect(akceOtevrit, &QAction::triggered, this, [this] {
    const QString cesta = VyberKOtevreni();
    if (!cesta.isEmpty()) OtevriSoubor(cesta);
  });
  connect(akceUlozit, &QAction::triggered, this, [this] {
    const QString cesta = VyberKUlozeni(QStringLiteral("Uložit body"));
    if (!cesta.isEmpty()) UlozBody(cesta);
  });
  connect(akceUlozitNalezene, &QAction::triggered, this, [this] {
    const QString cesta = VyberKUlozeni(QStringLiteral("Uložit nalezené body"));
    if (!cesta.isEmpty()) UlozNalezene(cesta);
  });
  connect(akceKonec, &QAction::triggered, this, &QWidget::close);
  connect(akceVlozit, &QAction::triggered, this, &THlavniOkno::VlozBody);

  setAcceptDrops(true);
  for (QWidget* prvek : form->findChildren<QWidget*>()) prvek->installEventFilter(this);

  // The client area stays the form's fixed 585 x 257; the window is that plus the menu bar.
  // Settled now, so that the window can be centred before it is first shown.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  layout()->activate();
}

bool THlavniOkno::NahradBody(const std::vector<tBod>& body) {
  return form->NahradBody(body);
}

bool THlavniOkno::OtevriSoubor(const QString& cesta) {
  return form->OtevriSoubor(cesta);
}

bool THlavniOkno::UlozBody(const QString& cesta) {
  return form->UlozBody(cesta);
}

bool THlavniOkno::UlozNalezene(const QString& cesta) {
  return form->UlozNalezene(cesta);
}

bool THlavniOkno::VlozBody() {
  return form->VlozText(QGuiApplication::clipboard()->text().toUtf8(),
                        QStringLiteral("Text ve schránce"));
}

void THlavniOkno::UkazStariStromu() {
  const QString text = TextStarehoStromu(form->Prikazy().PuvodStromu());
  stariStromu->setText(text);
  stariStromu->setVisible(!text.isEmpty());
  // The menu bar lays its corner out anew only when told.
  menuBar()->adjustSize();
}

QString THlavniOkno::VyberKOtevreni() {
  QFileDialog dialog(this, QStringLiteral("Otevřít body"), QString(),
                     filtry.join(QStringLiteral(";;")));
  NastavDialogSouboru(dialog, QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

QString THlavniOkno::VyberKUlozeni(const QString& nadpis) {
  QFileDialog dialog(this, nadpis, QString(), filtry.join(QStringLiteral(";;")));
  NastavDialogSouboru(dialog, QFileDialog::AcceptSave);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

void THlavniOkno::closeEvent(QCloseEvent* udalost) {
  if (!form->MuzeZavrit()) {
    udalost->ignore();
    return;
  }
  pruvodce->close();
  QMainWindow::closeEvent(udalost);
}

void THlavniOkno::dragEnterEvent(QDragEnterEvent* udalost) {
  if (!SouborZ(udalost->mimeData()).isEmpty()) udalost->acceptProposedAction();
}

void THlavniOkno::dropEvent(QDropEvent* udalost) {
  const QString cesta = SouborZ(udalost->mimeData());
  if (cesta.isEmpty()) return;
  udalost->acceptProposedAction();
  OtevriSoubor(cesta);
}

bool THlavniOkno::eventFilter(QObject* objekt, QEvent* udalost) {
  switch (udalost->type()) {
  case QEvent::DragEnter:
  case QEvent::DragMove: {
    auto* tazeni = static_cast<QDragMoveEvent*>(udalost);
    if (SouborZ(tazeni->mimeData()).isEmpty()) break;
    tazeni->acceptProposedAction();
    return true;
  }
  case QEvent::Drop: {
    auto* upusteni = static_cast<QDropEvent*>(udalost);
    if (SouborZ(upusteni->mimeData()).isEmpty()) break;
    dropEvent(upusteni);
    return true;
  }
  default:
    break;
  }
  return QMainWindow::eventFilter(objekt, udalost);
}
