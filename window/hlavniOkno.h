// The main window: the test window (TForm1) unchanged as its client area, a menu bar above it,
// and the ways points come in and go out: files, the clipboard, a file dropped onto the window.
//
// The client area, its size and every control, stays the form's; this window only adds the menu
// bar and takes the form's title and fixed frame. The menus call the commands (see
// uPrikazy.h) through the form's small operations, which run in the form's guard and dialog: any
// failure is shown in the form's message box and changes nothing. It tells the second window of
// each build and query of the form. While the entered points have changed since the tree was
// built, the menu bar says so at its right end (the tree answers for its older points).
#pragma once

#include "uSeznam.h"

#include <QMainWindow>
#include <QString>

#include <vector>

class QAction;
class QLabel;
class TForm1;
class TPruvodceHledani;

class THlavniOkno : public QMainWindow {
  Q_OBJECT

public:
  explicit THlavniOkno(QWidget* parent = nullptr);

  TForm1& Formular() { return *form; }
  // The second window, "Průběh hledání" (one for the main window's life, not modal).
  TPruvodceHledani& Pruvodce() { return *pruvodce; }

  // The commands without their file dialogs; each true when it succeeded. A failure has been
  // shown in a message box.
  // The entered points become the file's, in the file's order.
  bool OtevriSoubor(const QString& cesta);
  // The entered points become `body` (a file the command line has read already).
  bool NahradBody(const std::vector<tBod>& body);
  // The entered points, in list order.
  bool UlozBody(const QString& cesta);
  // The found points as Memo2 shows them.
  bool UlozNalezene(const QString& cesta);
  // The points of the clipboard's text appended to the entered points.
  bool VlozBody();

  // The menu's actions, for the tests and for whoever adds a toolbar.
  QAction* akceOtevrit;
  QAction* akceUlozit;
  QAction* akceUlozitNalezene;
  QAction* akceKonec;
  QAction* akceVlozit;
  QAction* akcePruvodce;
  // The note at the right of the menu bar that the tree is older than the points; hidden while
  // it is not.
  QLabel* stariStromu;

protected:
  // Closes the second window too, so that nothing of the program stays on the screen; during a
  // command, cancels it first and closes once it has unwound, as the form does.
  void closeEvent(QCloseEvent* udalost) override;
  void dragEnterEvent(QDragEnterEvent* udalost) override;
  void dropEvent(QDropEvent* udalost) override;
  // Drops of files onto the form's controls (a text field takes any text) come here as well.
  bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
  // The file dialogs: a path, or empty when the user cancelled.
  QString VyberKOtevreni();
  QString VyberKUlozeni(const QString& nadpis);
  void UkazStariStromu();

  TForm1* form;
  TPruvodceHledani* pruvodce;
};
