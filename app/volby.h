// The command line's reading: the options, the run they ask for and the values they hold, all
// checked before any file is read or anything built. Each option is one row of a table (its
// names, its value, its help, whether it runs without the window); a mode is a row and a case of
// tRezim. Every refusal is a message for SpatnyArgument, with exit status 2.
#pragma once

#include "uObdelnik.h"
#include "uSeznam.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>
#include <variant>

// The arguments as the system gave them, in bytes.
using tSurove = std::span<char* const>;

enum class tRezim { okno, napoveda, verze, dotaz, dotazy, vysvetli, obrazek };

struct tZadani {
  tRezim rezim = tRezim::okno;
  tObdelnik obdelnik;                     // --query or --explain X1 X2 Y1 Y2
  bool sObdelnikem = false;               // --picture: with --query's rectangle
  QString obrazek;                        // --picture OUT
  QByteArray obdelniky;                   // --queries RECTS; "-": standard input
  bool jenPocet = false;                  // --count
  bool overit = false;                    // --check
  std::optional<tPoradi> poradi = podleX; // --order x|y|none (none: nullopt)
  std::optional<QByteArray> soubor;       // the point file, as the system names it
  QString text;                           // the help's or the version's text
};

// Whether the raw arguments ask for a run without the window (a query, the help, the version):
// such a run never makes the window's application, which needs a display.
bool JeBezOkna(tSurove surove);

// Reads the arguments of the running QCoreApplication: the run asked for, or why it is refused.
std::variant<tZadani, QString> CtiPrikazovouRadku(tSurove surove);
