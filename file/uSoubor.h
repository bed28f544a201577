// Point files: one format, read leniently, written strictly.
//
// Written: UTF-8 CSV, the header line "x,y", then one point a line as "x,y" in decimal, every
// line ended by LF. Nothing else: no spaces, no byte-order mark, no CR.
//
// Read (files, the clipboard and the command line all come through here): an optional UTF-8
// byte-order mark; an optional header "x,y" (in any of the separators below, either case) as the
// first line that is not blank; then one point a line, its two values separated by a comma, a
// semicolon, spaces or a tab ("5,17", "5;17", "5 17"), or in the memo's own form "x:5, y:17".
// Spaces and tabs around values are ignored, and so are blank lines; lines end in LF or CRLF, the
// last one may end without either. A value is a number as uCislo.h reads it, in the signed
// 32-bit range. A line may be at most `nejdelsiRadek` bytes long, line end included: no point
// needs more, and a reader of endless input (a device, a pipe) stops at the first line past it.
//
// Anything else is a tChybaSouboru naming the line (counted from 1) and its text; the reader
// reads the whole text before it returns, so a caller that replaces its points only with what it
// got back never holds half a file.
//
// Complexity: linear in the text, one allocation for the whole result (the lines are counted
// first), none per line.
#pragma once

#include "uCislo.h"
#include "uSeznam.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A text that is not a point file: which line, and what it held.
class tChybaSouboru : public std::invalid_argument {
public:
  tChybaSouboru(std::int64_t radek, std::string text, const std::string& zprava);

  std::int64_t Radek() const noexcept { return radek; }
  // The line as it stood, at most `nejdelsiUkazka` bytes of it, control characters shown as '?'.
  const std::string& Text() const noexcept { return text; }

  static constexpr std::size_t nejdelsiUkazka = 80;

private:
  std::int64_t radek;
  std::string text;
};

// The longest line any reader of points or rectangles takes, in bytes with its line end (and a
// byte-order mark on the first line).
inline constexpr std::size_t nejdelsiRadek = 4096;

// The lines of a text as every reader here takes them: a UTF-8 byte-order mark at its start
// dropped, lines ended by LF or CRLF and numbered from 1, blank lines (nothing but spaces and
// tabs) passed over but counted. A line longer than `nejdelsiRadek` is a tChybaSouboru.
class tRadky {
public:
  explicit tRadky(std::string_view text);
  // The next line that is not blank, its line end cut off; false once the text is used up.
  bool Dalsi(std::string_view& radek);
  // The number of the line Dalsi gave last.
  std::int64_t Cislo() const { return cislo; }

private:
  std::string_view text;
  std::int64_t cislo = 0;
  std::size_t znacka = 0; // the byte-order mark's length, counted in the first line
};

// The same bound on a text that arrives piece by piece (a file being read): throws the
// tChybaSouboru of a line too long as soon as a piece makes the line under way longer than
// `nejdelsiRadek`, so that endless input without a line end is refused after a few kilobytes.
class tHlidacRadku {
public:
  void Pridej(std::string_view kus);

private:
  std::int64_t cislo = 1;
  std::size_t delka = 0; // of the line under way
  std::string zacatek;   // its first bytes, for the message
};

// How much of a text still being read (a pipe, a device) is checked as soon as it is in: input
// that is no point or rectangle file from its start (random bytes, a binary file) is refused at
// its first bad line at once, not after it has been read to its end or has outgrown the memory.
inline constexpr std::size_t zacatekKOvereni = std::size_t{64} << 10;
// The whole lines among the first `zacatekKOvereni` bytes of `text`, to be parsed and dropped.
std::string_view ZacatekKOvereni(std::string_view text);

// The error of line `cislo`, `radek`: "Řádek N („line“) " and then `proc`, the line cut to a
// readable length on a character boundary and its control characters replaced.
[[noreturn]] void ChybaRadku(std::int64_t cislo, std::string_view radek, std::string_view proc);

// The points of `text`, in the order of its lines. Throws tChybaSouboru at the first line that
// is neither blank, nor the header, nor a point (the message says why), and when the points would
// be more than a list can hold (INT32_MAX).
std::vector<tBod> CtiBody(std::string_view text);

// The file text of `body`, header included.
std::string ZapisBody(std::span<const tBod> body);

// At most this many points fit in a text of `bajty` bytes: the shortest point line, "0,0" with
// its line end, takes four bytes (the last one may save its LF).
constexpr std::uint64_t NejviceBodu(std::uint64_t bajty) {
  return bajty / 4 + 1;
}
