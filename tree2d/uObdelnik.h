// The closed query rectangle x1 <= x <= x2, y1 <= y <= y2: one type for the query, its check
// against a scan, the second window and the command line.
//
// A rectangle whose lower bound exceeds its upper bound in x or in y is inverted: it is not an
// empty query and not a query with its bounds swapped, but a mistake of whoever entered it, and
// every caller refuses it before it asks the tree (the window with its message, the command line
// with its exit status). `JeObraceny` is that rule, written once, and `ZpravaObraceneho` the one
// wording every caller shows for it.
#pragma once

#include "uSeznam.h"

#include <cstdint>
#include <string>

struct tObdelnik {
  std::int32_t x1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y1 = 0;
  std::int32_t y2 = 0;

  constexpr bool JeObraceny() const noexcept { return x1 > x2 || y1 > y2; }
  // Bounds included; an inverted rectangle holds no point.
  constexpr bool Obsahuje(tBod b) const noexcept {
    return x1 <= b.x && b.x <= x2 && y1 <= b.y && b.y <= y2;
  }
  friend constexpr bool operator==(const tObdelnik&, const tObdelnik&) = default;
};

// What the window's message box says of an inverted rectangle, and the command line and the
// rectangle files after what they name: two lines, the fault and the plea to correct it.
inline std::string ZpravaObraceneho() {
  return "Chybně zadaný interval vyhledávání: dolní mez (Min) je větší než horní mez (Max).\n"
         "Opravte prosím zadání.";
}
