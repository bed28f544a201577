// "Průběh hledání": a second window beside the test window that shows how the tree answered.
//
// After "Vytvoř strom" it shows the primary tree's figures and draws the tree (whole up to 64
// leaves, else its top levels); after "Hledej" it runs the same query again with an observer and
// draws the path to the split node, the two walks and every subtree whose secondary tree was
// asked, lists those contributions in answer order, checks the answer against a scan of every
// point and draws the points, the rectangle and each contribution's x-range in a small picture
// of its own. Selecting a contribution selects its points in the found list of the test window.
//
// It reads the program's state (uPrikazy.h), never changes it, and is told of each build and
// query by the main window; selecting rows in the test window's found list it asks for with a
// signal. While it is hidden it only remembers the last query (no tracing, no check); it catches
// up when it is shown. Its record points into the state's tree and is dropped whenever a new tree
// replaces it.
#pragma once

#include "prubehDotazu.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QScrollArea;
class tPrikazy;

// The drawing of the primary tree, laid out by Rozvrhni; its size follows the layout, so it sits
// in a scroll area.
class TKresbaStromu : public QWidget {
  Q_OBJECT

public:
  explicit TKresbaStromu(QWidget* parent = nullptr);

  void Nastav(tRozvrh rozvrh);
  const tRozvrh& Rozvrh() const { return rozvrh; }
  // The contribution drawn as selected, -1 for none.
  void Zvyrazni(int prispevek);
  // Where box `i` of the layout is drawn.
  QRect Obdelnik(std::size_t i) const;

  QSize sizeHint() const override;

  // The colours that tell the roles apart (the window's legend uses them too).
  static const QColor barvaSestupu, barvaRozdeleni, barvaLeve, barvaPrave, barvaPrispevku,
      barvaVybraneho, barvaUvnitr;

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
  int sirkaSloupce = 60;
  int vyskaHladiny = 60;
  std::vector<int> sirky; // of each box
  int vyskaBoxu = 32;
};

// The small picture: the points scaled to their bounding box (y growing downwards, as in the
// test window's picture), each contribution's x-range as a band, the found points and the
// query's rectangle.
class TMapaHledani : public QWidget { // a fixed 240 x 240
  Q_OBJECT

public:
  explicit TMapaHledani(QWidget* parent = nullptr);

  // The points of a new tree and their bounding box; none for no tree.
  void NastavBody(const tSeznam* body, const tUdajeStromu& udaje);
  // The query shown over them; none to show only the points.
  void NastavDotaz(const tZaznamHledani* zaznam, std::optional<tDotaz> dotaz,
                   const std::vector<tBod>& nalezene);
  void Zvyrazni(int prispevek);

protected:
  void paintEvent(QPaintEvent* udalost) override;

private:
  // The picture's column or row for an x or y value, clamped to a pixel beyond the edges.
  int SloupecX(std::int64_t x) const;
  int RadekY(std::int64_t y) const;
  template <class Rozsah> QImage Body(const Rozsah& body, QRgb barva) const;

  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  double meritkoX = 1, meritkoY = 1;
  QImage obrazVsech;
  QImage obrazNalezenych;
  std::optional<tDotaz> dotaz;
  std::vector<std::pair<std::int32_t, std::int32_t>> pasy;
  int vybrany = -1;
};

class TPruvodceHledani : public QWidget {
  Q_OBJECT

public:
  // Shows what `stav` holds; PoStavbe and PoHledani tell it that it changed.
  explicit TPruvodceHledani(const tPrikazy& stav, QWidget* parent = nullptr);

  // A build replaced the tree; a query filled the found points.
  void PoStavbe();
  void PoHledani();

  // Everything shown, computed again from the form's tree and the last query.
  void Obnov();

  // "Ověřeno: shodné s prohledáním všech N bodů", or what differs.
  static QString TextOvereni(const tOvereni& overeni);

  // For the tests.
  const tZaznamHledani& Zaznam() const { return zaznam; }
  const std::vector<tBod>& Nalezene() const { return nalezene; }
  const std::optional<tOvereni>& Overeni() const { return overeni; }
  QListWidget& SeznamPrispevku() const { return *seznam; }
  TKresbaStromu& Kresba() const { return *kresba; }
  QLabel& PopisekOvereni() const { return *popisOvereni; }

protected:
  void showEvent(QShowEvent* udalost) override;

signals:
  // The rows [od, do) of every run of the found list are to be selected (and nothing else).
  void VyberNalezene(const std::vector<std::pair<std::int64_t, std::int64_t>>& useky);

private:
  void PrispevekVybran(int radek);
  // Runs `telo` and shows any exception it throws in a message box of this window.
  template <class Telo> void Chran(Telo&& telo) noexcept;
  void ObnovStrom();
  void ObnovDotaz();

  const tPrikazy& stav;
  bool aktualni = false;    // what is shown matches the form's tree and the last query
  bool stromZmeren = false; // `udaje` and the picture's points are of the current tree
  tUdajeStromu udaje;
  std::optional<tDotaz> dotaz;
  std::optional<tPoradi> poradiDotazu; // how the found points of `dotaz` were sorted
  tZaznamHledani zaznam;
  std::vector<tBod> nalezene;
  std::optional<tOvereni> overeni;
  tOverovac overovac;

  QLabel* popisStromu;
  QLabel* popisDotazu;
  QLabel* popisOvereni;
  QLabel* popisVyberu;
  QListWidget* seznam;
  TMapaHledani* mapa;
  TKresbaStromu* kresba;
  QScrollArea* posuvnik;
};
