// The command line's two views of how the tree works, with no display:
//
//   rangetree --explain X1 X2 Y1 Y2 FILE                  the query's steps as CSV
//   rangetree --picture OUT FILE [--query X1 X2 Y1 Y2]    the plot as PNG or SVG
//
// Both build the tree over FILE's points as the window does ("Vytvoř strom") and read it only
// through its observer and its public nodes (uKroky.h). The steps are those the second window
// steps through: `krok,druh,uzel,x_od,x_do,pocet`, one row a step, the contributions in the order
// their points stand in the answer of `--query … --order none`. The picture is the second
// window's plot (grafBodu.h) of the whole set at `velikostObrazku`, the found points red; it
// needs no fonts and no window, so it runs under the command line's QCoreApplication.
//
// Errors are exceptions, which the command line turns into its messages and exit statuses:
// std::invalid_argument for a file that cannot be read as points or a picture name of another
// kind (a bad argument), anything else for the work itself failing.
#pragma once

#include "uObdelnik.h"

#include <QSize>
#include <QString>

#include <optional>
#include <string>

inline constexpr QSize velikostObrazku{800, 600};

// The CSV of the steps of `dotaz` (not inverted) over the points of the file `soubor`.
std::string VysvetliDotaz(const std::string& soubor, tObdelnik dotaz);
// The plot of the points of `soubor`, with `dotaz`'s rectangle and found points when given,
// saved as `vystup` (PNG or SVG by its ending).
void UlozGraf(const QString& vystup, const std::string& soubor, std::optional<tObdelnik> dotaz);
