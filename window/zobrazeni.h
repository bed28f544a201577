// How a point and a count are shown: a point's memo line and its square on the picture, a count
// and an x-range in the second window's texts, and the note that the tree is older than the
// entered points.
#pragma once

#include "uCislo.h"
#include "uPrikazy.h"
#include "uSeznam.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <optional>

// "x:5, y:17": no spaces or leading zeros added, a minus sign where the value is negative.
QString RadekBodu(tBod bod);

// A count with the Czech thousands separator: "1 000 000".
QString Cislo(std::int64_t n);
// "x 5" for one value, "x 5…17" for a range.
QString RozsahX(std::int32_t od, std::int32_t po);

// The word's form that goes with `n` in Czech agreement (Tvar of uCislo.h), for Qt's texts:
// "1 řádek", "3 řádky", "5 řádků".
QString Slovo(std::int64_t n, const tTvary& tvary);

// "Strom je z dřívějších bodů (1 000 bodů, 12:31:05)" while the entered points have changed
// since the tree was built (with the day before the time when it was not built today); empty
// while they have not, or before any tree. The main window and the second window both show it.
QString TextStarehoStromu(const std::optional<tPrikazy::tPuvodStromu>& puvod);

// The line a memo shows for an empty list.
inline const QString prazdnyInterval = QStringLiteral("Interval je prazdny");

// The top-left pixel (2x, 2y) of the point's 2 x 2 square on a canvas of the given size, or
// nothing when the square lies outside it. Doubling is done in 64 bits, so coordinates near the
// ends of the 32-bit range land far outside instead of wrapping onto the canvas. The canvas
// sides are even, so a square is either wholly inside or wholly outside.
inline std::optional<QPoint> PixelBodu(tBod bod, int sirka, int vyska) {
  const std::int64_t x = 2 * static_cast<std::int64_t>(bod.x);
  const std::int64_t y = 2 * static_cast<std::int64_t>(bod.y);
  if (x < 0 || y < 0 || x + 1 >= sirka || y + 1 >= vyska) return std::nullopt;
  return QPoint(static_cast<int>(x), static_cast<int>(y));
}
