// The one reading of a whole number typed or written as text: point files, rectangle files, the
// command line's bounds, ROZSAH_VLAKNA and the window's integer fields all come through here (the
// fields first take the locale's signs and other scripts' digits as the ASCII ones).
//
// A number is an optional sign ("+" or "-"), then one or more decimal digits 0-9, leading zeros
// allowed; nothing else (no spaces inside, no group separators, no "0x"). Standing alone in a
// field (`CtiCislo`) it may have spaces and tabs around it. Its value must lie in the caller's
// range, else it is out of range, however many digits it has.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

enum class tCteniCisla { cislo, neniCislo, mimoRozsah };

struct tRozsahCisla {
  std::int64_t od = std::numeric_limits<std::int32_t>::min();
  std::int64_t po = std::numeric_limits<std::int32_t>::max();
};

// Reads a number at `p` (no spaces before it), moving `p` past what it took: past every digit
// even when the value is out of range, so that the caller tells "out of range" from "not a
// number"; `p` stays when there is no number. `hodnota` changes only for `cislo`.
tCteniCisla CtiCisloZ(const char*& p, const char* konec, std::int64_t& hodnota,
                      tRozsahCisla rozsah = {});

// The whole `text` as one number with optional spaces and tabs around it.
tCteniCisla CtiCislo(std::string_view text, std::int64_t& hodnota, tRozsahCisla rozsah = {});

// The same for the 32-bit range, the points' and the rectangles' coordinates.
tCteniCisla CtiCislo32(std::string_view text, std::int32_t& hodnota);

// The one wording of a value outside `rozsah`: "mimo rozsah celých čísel od A do B", to stand
// after what the caller names ("Mez „X“ je …", "Řádek N (…) obsahuje hodnotu …").
std::string MimoRozsah(tRozsahCisla rozsah = {});

// A count with its noun in Czech agreement: the noun's forms for 1, for 2 to 4 and for the rest
// (0, 5 and up, and every negative number), in whatever case the sentence needs them.
struct tTvary {
  std::string_view jeden; // 1 bod, 1 řádek; (s prohledáním) 1 bodu
  std::string_view dva;   // 2–4 body, řádky; bodů
  std::string_view pet;   // 0, 5 a více bodů, řádků
};
// The form that goes with `n`.
std::string_view Tvar(std::int64_t n, const tTvary& tvary);
// "n form": "1 bod", "3 body", "5 bodů".
std::string Pocet(std::int64_t n, const tTvary& tvary);

// The nouns the program counts, in the nominative (and accusative, which is the same for them).
inline constexpr tTvary bodu{"bod", "body", "bodů"};
inline constexpr tTvary radku{"řádek", "řádky", "řádků"};
inline constexpr tTvary obdelniku{"obdélník", "obdélníky", "obdélníků"};
// After a word that asks for the genitive ("s prohledáním …", "všech …").
inline constexpr tTvary boduGenitiv{"bodu", "bodů", "bodů"};
