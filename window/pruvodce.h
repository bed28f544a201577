// "Průběh hledání", the second window: after each build the primary tree's figures and its
// drawing, after each query that query traced again (the descent, the walks, the contributions),
// checked against a scan and drawn over the points. It reads the commands' state and never
// changes it; hidden, it only remembers the last query. Its record points into the state's tree
// and goes whenever a build replaces it. While the entered points have changed since the build,
// a line above the figures says so.
//
// Beside the tree's drawing, in tabs: the plot of the points at their own scale (grafBodu.h),
// where a dragged rectangle is a query the main window runs as if typed, and the build level by
// level (kresbaStavby.h). Above them the query's steps (uKroky.h), from the observer's record:
// "Krok", "Zpět", "Přehrát", "Vše" mark the current step in the drawing and the plot, and the
// found count, the red points and Memo2's selection grow with them. "Uložit obrázek…" saves the
// tab shown, the plot or a drawing, as PNG or SVG.
#pragma once

#include "pruvodceZaznam.h"
#include "uKroky.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TGrafBodu;
class TKresbaStavby;
class TKrokovani;
class TKresbaStromu;
class TMapaHledani;
class tPrikazy;

class TPruvodceHledani : public QWidget {
  Q_OBJECT

public:
  // Shows what `stav` holds; PoStavbe and PoHledani tell it that it changed.
  explicit TPruvodceHledani(const tPrikazy& stav, QWidget* parent = nullptr);

  // A build replaced the tree; a query filled the found points.
  void PoStavbe();
  void PoHledani();
  // Any command ended: the note that the tree is older than the entered points, shown or hidden.
  void PoPrikazu();

  // Everything shown, computed again from the form's tree and the last query.
  void Obnov();

  // "Ověřeno: shodné s prohledáním všech N bodů", or what differs.
  static QString TextOvereni(const tOvereni& overeni);

  // "V nalezených vybrány 3 řádky (řazeno podle y: 2 úseky).": the selection of a contribution's
  // rows in the found list, sorted in `poradi` (none: the answer's order), of at most
  // `nejviceUseku` runs.
  static QString TextVyberu(const tVyberRadku& radky, std::optional<tPoradi> poradi,
                            std::size_t nejviceUseku);

  // For the tests.
  const tZaznamHledani& Zaznam() const { return zaznam; }
  const std::vector<tBod>& Nalezene() const { return nalezene; }
  const std::optional<tOvereni>& Overeni() const { return overeni; }
  QListWidget& SeznamPrispevku() const { return *seznam; }
  TKresbaStromu& Kresba() const { return *kresba; }
  QLabel& PopisekOvereni() const { return *popisOvereni; }
  QLabel& PopisekStari() const { return *popisStari; }
  const std::vector<tKrok>& Kroky() const { return kroky; }
  const std::vector<std::pair<std::size_t, bool>>& KrokyOkna() const { return krokyOkna; }
  TGrafBodu& Graf() const { return *graf; }
  TKrokovani& Krokovani() const { return *krokovani; }
  TKresbaStavby& Stavba() const { return *stavba; }
  TKrokovani& KrokovaniStavby() const { return *krokovaniStavby; }
  QTabWidget& Karty() const { return *karty; }
  QPushButton& TlacitkoUlozit() const { return *tlacitkoUlozit; }
  // "Uložit obrázek…" without its dialog: the tab shown saved as `cesta` (PNG or SVG by its
  // ending). True when saved; a failure has been shown in a message box.
  bool UlozObrazekKarty(const QString& cesta);

protected:
  void showEvent(QShowEvent* udalost) override;

signals:
  // The rows [od, do) of every run of the found list are to be selected (and nothing else).
  void VyberNalezene(const std::vector<std::pair<std::int64_t, std::int64_t>>& useky);
  // A rectangle was dragged on the plot: to be queried as if typed into the main window.
  void HledatObdelnik(tObdelnik obdelnik);

private:
  // The constructor's parts: the two columns, the legend, the signals.
  QVBoxLayout* SloupecPopisu();
  QVBoxLayout* SloupecKaret();
  QLabel* Legenda();
  void Propoj();
  void PrispevekVybran(int radek);
  // Runs `telo` in the window's guard (ochrana.h); what a failure left half shown is cleared.
  void Chran(const std::function<void()>& telo) noexcept;
  void ObnovStrom();
  void ObnovDotaz();
  // The query's steps up to `poloha` shown in the drawing, the plot, the count and Memo2.
  void UkazKrok(int poloha);
  void UkazKrokStavby(int poloha);
  void UkazAktualniBox();
  void UlozitObrazek();

  const tPrikazy& stav;
  bool aktualni = false;    // what is shown matches the form's tree and the last query
  bool stromZmeren = false; // `udaje` and the picture's points are of the current tree
  tUdajeStromu udaje;
  std::optional<tObdelnik> dotaz;
  std::optional<tPoradi> poradiDotazu; // how the found points of `dotaz` were sorted
  tZaznamHledani zaznam;
  std::vector<tBod> nalezene;
  std::optional<tOvereni> overeni;
  tOverovac overovac;

  QLabel* popisStari;
  QLabel* popisStromu;
  QLabel* popisDotazu;
  QLabel* popisOvereni;
  QLabel* popisVyberu;
  QListWidget* seznam;
  TMapaHledani* mapa;
  TKresbaStromu* kresba;
  QScrollArea* posuvnik;
  std::vector<tKrok> kroky; // of the query recorded in `zaznam`
  // The steps shown: an index into `kroky`, and for a contribution whether its run is spliced
  // on yet (its secondary descent is a step of its own before).
  std::vector<std::pair<std::size_t, bool>> krokyOkna;
  bool krokyNove = false; // the steps were just set: their end shown, nothing selected
  TGrafBodu* graf;
  QLabel* popisGrafu;
  TKrokovani* krokovani;
  TKresbaStavby* stavba;
  QScrollArea* posuvnikStavby;
  TKrokovani* krokovaniStavby;
  QTabWidget* karty;
  QPushButton* tlacitkoUlozit;
};
