// Rectangle files for the command line's many queries: one rectangle a line, "x1,x2,y1,y2".
//
// Read as leniently as point files (uSoubor.h): an optional UTF-8 byte-order mark; an optional
// header "x1,x2,y1,y2" (any of the separators below, either case) as the first line that is not
// blank; then one rectangle a line, its four values separated by commas, semicolons, spaces or
// tabs; spaces around values and blank lines ignored; lines end in LF or CRLF, the last one may
// end without either, and be no longer than point files' lines. A value is a number as uCislo.h
// reads it, in the 32-bit range. A rectangle whose lower bound exceeds its upper one
// (uObdelnik.h) is an error too, in the window's wording.
//
// Anything else is a tChybaSouboru naming the line (counted from 1) and its text; the reader reads
// the whole text before it returns, so no query is answered over half a file. Beside the reader,
// the words of --check's and the second window's verdict on an answer.
#pragma once

#include "uObdelnik.h"
#include "uSeznam.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct tRadekObdelniku {
  std::int64_t radek; // its line in the text, from 1
  tObdelnik obdelnik;
  friend bool operator==(const tRadekObdelniku&, const tRadekObdelniku&) = default;
};

std::vector<tRadekObdelniku> CtiObdelniky(std::string_view text);

// The verdict's words, one wording for the second window and --check: "s prohledáním všech
// 5 bodů" ("s prohledáním 1 bodu" for one), the count written as `zapsano` (the window groups
// its digits; empty: plain digits).
std::string SProhledanim(std::int64_t vsech, std::string_view zapsano = {});
// "Ověřeno: shodné s prohledáním všech 5 bodů".
std::string ZpravaShody(std::int64_t vsech, std::string_view zapsano = {});
