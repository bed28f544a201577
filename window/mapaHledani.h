// The second window's small picture of the points at their own scale, with the last query over
// them. The points are drawn into an image once a tree, the found points once a query, by pixel
// (a million points in a few milliseconds); painting only lays the images and bands over.
#pragma once

#include "pruvodceZaznam.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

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
  void NastavDotaz(const tZaznamHledani* zaznam, std::optional<tObdelnik> dotaz,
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
  std::optional<tObdelnik> dotaz;
  std::vector<std::pair<std::int32_t, std::int32_t>> pasy;
  int vybrany = -1;
};
