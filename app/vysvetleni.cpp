/*
 * Each public function builds its own tree through a local tPrikazy, then reads it through a const
 * reference. One turns a query into CSV text, the other draws the points with an optional query
 * over them.
 */
#include "vysvetleni.h"

#include "grafBodu.h"
#include "uKroky.h"
#include "uPamet.h"
#include "uPrikazy.h"

#include <QFileInfo>
#include <QPainter>

#include <stdexcept>
#include <vector>

namespace {
// The window's pipeline up to the tree: the file's points and a tree over them.
void Postav(tPrikazy& prikazy, const std::string& soubor) {
  prikazy.Vytvor();
  prikazy.Otevri(soubor);
  prikazy.Postav();
}
} // namespace

std::string VysvetliDotaz(const std::string& soubor, tObdelnik dotaz) {
  tPrikazy prikazy;
  Postav(prikazy, soubor);
  // The reference comes from `prikazy`, which therefore has to stay in scope until the steps are
  // written out.
  const t2Strom& strom = *prikazy.Strom();
  // The answer's estimated size is set against the available memory before any point is gathered.
  OverPamet(OdhadOdpovedi(strom), DostupnaPamet());
  std::vector<tBod> nalezene;
  return KrokyCSV(KrokyHledani(strom, dotaz, nalezene));
}

void UlozGraf(const QString& vystup, const std::string& soubor, std::optional<tObdelnik> dotaz) {
  // A name of another kind is refused before the file is read.
  const QString pripona = QFileInfo(vystup).suffix().toLower();
  // Only the last suffix counts, in either case: "a.PNG" passes, "a.svg.gz" is refused as "gz".
  if (pripona != QLatin1String("png") && pripona != QLatin1String("svg"))
    throw std::invalid_argument("Obrázek „" + vystup.toStdString() +
                                "“ musí končit .png nebo .svg.");
  tPrikazy prikazy;
  Postav(prikazy, soubor);
  const t2Strom& strom = *prikazy.Strom();
  tObsahGrafu obsah = ObsahStromu(&strom);
  // Declared outside the if because `obsah` keeps its address, which drawing still needs.
  std::vector<tBod> nalezene;
  if (dotaz) {
    OverPamet(OdhadOdpovedi(strom), DostupnaPamet());
    strom.Hledej(dotaz->x1, dotaz->x2, dotaz->y1, dotaz->y2, nalezene);
    obsah.dotaz = dotaz;
    obsah.nalezene = &nalezene;
  }
  // The view is taken from the whole tree, so a query never zooms the picture.
  const tPohled pohled = CelyPohled(&strom);
  UlozObrazek(vystup, velikostObrazku,
              [&](QPainter& p) { KresliGraf(p, velikostObrazku, obsah, pohled); });
}
