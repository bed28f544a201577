/*
 * Turns text into range-checked whole numbers, and numbers into Czech wording. The readers are
 * layered: CtiCislo32 calls CtiCislo, which skips blanks around CtiCisloZ, where digits are
 * scanned and converted; each writes the caller's value only on success.
 */
#include "uCislo.h"

#include <charconv>
#include <system_error>

tCteniCisla CtiCisloZ(const char*& p, const char* konec, std::int64_t& hodnota,
                      tRozsahCisla rozsah) {
  const char* q = p;
  const bool zaporne = q != konec && *q == '-';
  if (q != konec && (*q == '+' || *q == '-')) ++q;
  const char* cislice = q;
  while (q != konec && *q >= '0' && *q <= '9') ++q;
  if (q == cislice) return tCteniCisla::neniCislo;
  // from_chars takes the minus itself and no plus: the digits with the minus in front, if any.
  std::int64_t n = 0;
  const auto [za, chyba] = std::from_chars(zaporne ? cislice - 1 : cislice, q, n);
  // Moved before the range check, so 99999999999 is consumed whole and CtiCislo can still judge
  // what follows it.
  p = q;
  // Past 64 bits `chyba` is set and `n` stays 0, which the default range would accept, so the
  // bounds alone are not enough.
  if (chyba != std::errc() || za != q || n < rozsah.od || n > rozsah.po)
    return tCteniCisla::mimoRozsah;
  hodnota = n;
  return tCteniCisla::cislo;
}

tCteniCisla CtiCislo(std::string_view text, std::int64_t& hodnota, tRozsahCisla rozsah) {
  const char* p = text.data();
  const char* const konec = p + text.size();
  const auto Mezery = [&] {
    while (p != konec && (*p == ' ' || *p == '\t')) ++p;
  };
  Mezery();
  std::int64_t n = 0;
  const tCteniCisla stav = CtiCisloZ(p, konec, n, rozsah);
  if (stav == tCteniCisla::neniCislo) return stav;
  Mezery();
  // A tail after the digits makes it no number at all, whatever their value.
  if (p != konec) return tCteniCisla::neniCislo;
  if (stav == tCteniCisla::cislo) hodnota = n;
  return stav;
}

tCteniCisla CtiCislo32(std::string_view text, std::int32_t& hodnota) {
  std::int64_t n = 0;
  const tCteniCisla stav = CtiCislo(text, n);
  // The cast loses nothing: the default range is exactly that of int32.
  if (stav == tCteniCisla::cislo) hodnota = static_cast<std::int32_t>(n);
  return stav;
}

std::string MimoRozsah(tRozsahCisla rozsah) {
  return "mimo rozsah celých čísel od " + std::to_string(rozsah.od) + " do " +
         std::to_string(rozsah.po);
}

std::string_view Tvar(std::int64_t n, const tTvary& tvary) {
  if (n == 1) return tvary.jeden;
  // Compares the whole number, not its last digit: 3 takes `dva`, 22 takes `pet`.
  return n >= 2 && n <= 4 ? tvary.dva : tvary.pet;
}

std::string Pocet(std::int64_t n, const tTvary& tvary) {
  std::string text = std::to_string(n);
  text += ' ';
  text += Tvar(n, tvary);
  return text;
}
