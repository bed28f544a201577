// The test window TForm1: the controls laid out in test.ui and their handlers. A handler reads
// the controls, calls a command of the commands unit (uPrikazy.h, which owns the points, the tree
// and the found points) and shows what it returns, inside the one guard (ochrana.h) and with one
// progress dialog (prubeh.h); a cancelled or failed command leaves the window as it was. The
// menus, the clipboard and the second window go through the small operations below, which run
// the same way. A close request during a command cancels it; the window closes once it unwound.
#pragma once

#include "prubeh.h"
#include "u2Strom.h"
#include "uPrikazy.h"
#include "uSeznam.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Ui {
class TForm1;
}
class TModelBodu;

class TForm1 : public QWidget {
  Q_OBJECT

public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Where the commands learn how many bytes they may still allocate; by default the system's
  // available memory, read at every command. Tests pass a small figure to reach the refusals
  // without huge inputs.
  void NastavRozpocetPameti(tRozpocet novy);
  // How long a command runs before its dialog shows, and how often it reports. Tests show the
  // dialog and cancel at any report without huge inputs.
  void NastavPrubeh(const tNastaveniPrubehu& nove);

  // Whether the window may close now: not while a command runs; that command is cancelled, and
  // the window (the form's, or the main window around it) closes once it has unwound.
  bool MuzeZavrit();

  // The handlers, named after their control and event.
  void FormCreate();
  void FormDestroy();
  void Button1Click(); // "Pridej Bod": adds the point of SpinEditX, SpinEditY
  void Button3Click(); // "seřaď": sorts the entered points by the chosen key and shows them
  void Button4Click(); // "Přidej náhodné": replaces the entered points by Edit1's count of random
  void Button7Click(); // "Vytvoř strom": builds a new tree over the entered points
  void Button8Click(); // "Hledej": checks the rectangle, queries the tree, shows what it found
  // `r`'s bounds put into MinX, MaxX, MinY, MaxY as if typed, and "Hledej" (a rectangle dragged
  // on the second window's plot).
  void HledejObdelnik(tObdelnik r);

  // The two displays of a list: its memo, its count label, its colour, and whether the picture
  // is cleared first.
  enum tRezim : int {
    zadane = 0,   // the entered points: Memo1, Label1, blue, on a cleared picture
    nalezene = 1, // found points: Memo2, Label12, red, over what is drawn
  };
  void VymazObrazek();

  // For the menus, the clipboard and the command line around the form.
  //
  // Runs `prikaz` inside the form's guard: an exception it throws ends in the form's message box.
  // True when it ran to its end; false also when another command is running (nothing started).
  bool Proved(const std::function<void()>& prikaz);
  // The commands and the state they work on; the second window reads the state.
  const tPrikazy& Prikazy() const { return prikazy; }
  // The entered points become `body`, in that order (no sort): shown as the entered points, and
  // "Vytvoř strom" enabled. The tree stays the snapshot it is. Runs inside the guard; a failure
  // changes nothing. True when done.
  bool NahradBody(const std::vector<tBod>& body);
  // Appends `body` to the entered points as "Pridej Bod" appends one, shows them and enables
  // "Vytvoř strom". Runs inside the guard; a failure changes nothing. True when done.
  bool PridejBody(const std::vector<tBod>& body);
  // The menus' commands, with the form's dialog, guard and displays: the entered points become
  // the file's; the points of `text` (from `zdroj`) appended; the entered and the found points
  // saved. True when done; a failure has been shown and changed nothing.
  bool OtevriSoubor(const QString& cesta);
  bool VlozText(const QByteArray& text, const QString& zdroj);
  bool UlozBody(const QString& cesta);
  bool UlozNalezene(const QString& cesta);
  // The entered points in list order.
  std::vector<tBod> ZadaneBody() const;
  // The found points in the order Memo2 shows them; null while no search has filled Memo2.
  const std::vector<tBod>* NalezeneBody() const;

  // For the window that shows how the tree answered.
  //
  // The last tree built, null before the first.
  const t2Strom* DejStrom() const { return prikazy.Strom(); }
  // The order chosen in RadioGroup1; none for "neřadit".
  std::optional<tPoradi> ZvolenePoradi() const;
  // Selects the rows [od, do) of every run in Memo2 (and nothing else), and shows the first.
  void VyberNalezene(const std::vector<std::pair<std::int64_t, std::int64_t>>& useky);

signals:
  // At the end of a "Vytvoř strom" that replaced the tree.
  void StromPostaven();
  // At the end of a "Hledej" that asked the tree and showed what it found.
  void Hledano();
  // At the end of every command the guard ran, whichever way it ended.
  void PoPrikazu();

protected:
  void closeEvent(QCloseEvent* udalost) override;

private:
  // The one guard (ochrana.h), one command at a time: nothing starts while another runs. True
  // when `telo` ran to its end.
  bool Chran(const std::function<void()>& telo) noexcept;
  // Shows `body` in its memo and the picture, once copied: nothing it does can be cancelled. The
  // picture is drawn and the old display released on the dialog's worker thread.
  void Ukaz(tRezim rezim, std::vector<tBod> body, TDialogPrubehu& prubeh);
  // The entered points shown as the menus replace or extend them (a file, the clipboard): the
  // found points of the last search keep their red squares over the new picture, so that the
  // picture, Memo2 and its count stay together.
  void UkazZadane(std::vector<tBod> body, TDialogPrubehu& prubeh);
  // Runs a command of the menus with a dialog of its own inside the guard.
  bool ProvedSPrubehem(const std::function<void(TDialogPrubehu&)>& prikaz);

  std::unique_ptr<Ui::TForm1> ui;
  TModelBodu* model1;
  TModelBodu* model2;
  tNastaveniPrubehu nastaveniPrubehu;
  bool zavritPoPrikazu = false; // a close request came during a command

  tPrikazy prikazy;
};
