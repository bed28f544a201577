#include "uSoubor.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

namespace {
constexpr std::string_view znackaPoradi = "\xEF\xBB\xBF"; // the UTF-8 byte-order mark
constexpr std::string_view hlavicka = "x,y\n";
constexpr std::size_t nejdelsiZapsany = 24; // "-2147483648,-2147483648\n"

// The line as an error message shows it: cut to a readable length on a character boundary,
// control characters (a NUL, a lone CR) replaced, so that the message stays one line of text.
std::string Ukazka(std::string_view radek) {
  std::size_t delka = radek.size();
  const bool zkraceno = delka > tChybaSouboru::nejdelsiUkazka;
  if (zkraceno) {
    delka = tChybaSouboru::nejdelsiUkazka;
    // Never into the middle of a UTF-8 sequence: back off over its continuation bytes, at most
    // the three a sequence has (bytes that are not UTF-8 at all are cut where they are).
    for (int i = 0; i < 3 && (static_cast<unsigned char>(radek[delka]) & 0xC0) == 0x80; ++i)
      --delka;
  }
  std::string text;
  text.reserve(delka + 3);
  for (const char c : radek.substr(0, delka)) {
    const auto b = static_cast<unsigned char>(c);
    text.push_back(b < 0x20 || b == 0x7F ? '?' : c);
  }
  if (zkraceno) text += "\xE2\x80\xA6"; // "…"
  return text;
}

enum class tStav { bod, hlavicka, spatne, mimoRozsah };

// A cursor over one line, its line end already cut off.
class tRadek {
public:
  explicit tRadek(std::string_view radek) : p(radek.data()), konec(radek.data() + radek.size()) {}

  bool JeKonec() const { return p == konec; }
  void PreskocMezery() {
    while (p != konec && (*p == ' ' || *p == '\t')) ++p;
  }
  // Takes `c` if it comes next.
  bool Vezmi(char c) {
    if (p == konec || *p != c) return false;
    ++p;
    return true;
  }
  // Takes the letter `pismeno` (lower case) in either case.
  bool VezmiPismeno(char pismeno) {
    return Vezmi(pismeno) || Vezmi(static_cast<char>(pismeno - 'a' + 'A'));
  }
  // The separator between two values, at the end of the first one: a comma or a semicolon with
  // spaces around it, or spaces (or tabs) alone.
  bool VezmiOddelovac() {
    const char* pred = p;
    PreskocMezery();
    if (Vezmi(',') || Vezmi(';')) {
      PreskocMezery();
      return true;
    }
    return p != pred && p != konec;
  }
  // A number as uCislo.h reads it, in the 32-bit range.
  tStav Cislo(std::int32_t& hodnota) {
    std::int64_t n = 0;
    switch (CtiCisloZ(p, konec, n)) {
    case tCteniCisla::cislo:
      hodnota = static_cast<std::int32_t>(n);
      return tStav::bod;
    case tCteniCisla::mimoRozsah:
      return tStav::mimoRozsah;
    case tCteniCisla::neniCislo:
      break;
    }
    return tStav::spatne;
  }

private:
  const char* p;
  const char* konec;
};

// The memo's line "x:5, y:17" (either case), after its "x".
tStav CtiZMema(tRadek& radek, tBod& bod) {
  radek.PreskocMezery();
  if (!radek.Vezmi(':')) return tStav::spatne;
  radek.PreskocMezery();
  if (const tStav stav = radek.Cislo(bod.x); stav != tStav::bod) return stav;
  radek.PreskocMezery();
  if (!radek.Vezmi(',')) return tStav::spatne;
  radek.PreskocMezery();
  if (!radek.VezmiPismeno('y')) return tStav::spatne;
  radek.PreskocMezery();
  if (!radek.Vezmi(':')) return tStav::spatne;
  radek.PreskocMezery();
  return radek.Cislo(bod.y);
}

// One line that is not blank; `smiHlavicku` while no header or point has been read.
tStav CtiRadek(std::string_view text, bool smiHlavicku, tBod& bod) {
  tRadek radek(text);
  radek.PreskocMezery();
  tStav stav;
  if (smiHlavicku && radek.VezmiPismeno('x')) {
    // "x,y" in any separator and case; anything else that starts with an x is the memo's form.
    tRadek kopie = radek;
    if (kopie.VezmiOddelovac() && kopie.VezmiPismeno('y')) {
      kopie.PreskocMezery();
      if (kopie.JeKonec()) return tStav::hlavicka;
    }
    stav = CtiZMema(radek, bod);
  } else if (radek.VezmiPismeno('x')) {
    stav = CtiZMema(radek, bod);
  } else {
    stav = radek.Cislo(bod.x);
    if (stav == tStav::bod) stav = radek.VezmiOddelovac() ? radek.Cislo(bod.y) : tStav::spatne;
  }
  if (stav != tStav::bod) return stav;
  radek.PreskocMezery();
  return radek.JeKonec() ? tStav::bod : tStav::spatne;
}

[[noreturn]] void PrilisDlouhy(std::int64_t cislo, std::string_view radek) {
  ChybaRadku(cislo, radek,
             "je příliš dlouhý: řádek smí mít nejvýše " + std::to_string(nejdelsiRadek) +
                 " bajtů.");
}

[[noreturn]] void Chyba(std::int64_t cislo, std::string_view radek, tStav stav) {
  switch (stav) {
  case tStav::mimoRozsah:
    ChybaRadku(cislo, radek, "obsahuje hodnotu " + MimoRozsah() + ".");
  case tStav::bod:
    ChybaRadku(cislo, radek, "je bod navíc: seznam bodů jich pojme nejvýše 2147483647.");
  default:
    ChybaRadku(cislo, radek,
               "není bod: čekají se dvě celá čísla, například „5,17“, „5;17“, „5 17“ nebo "
               "„x:5, y:17“.");
  }
}
} // namespace

tRadky::tRadky(std::string_view text_) : text(text_) {
  if (text.starts_with(znackaPoradi)) {
    text.remove_prefix(znackaPoradi.size());
    znacka = znackaPoradi.size();
  }
}

bool tRadky::Dalsi(std::string_view& radek) {
  while (!text.empty()) {
    ++cislo;
    const std::size_t konec = text.find('\n');
    radek = text.substr(0, konec);
    text.remove_prefix(konec == std::string_view::npos ? text.size() : konec + 1);
    const std::size_t delka =
        radek.size() + (konec == std::string_view::npos ? 0 : 1) + (cislo == 1 ? znacka : 0);
    if (delka > nejdelsiRadek) PrilisDlouhy(cislo, radek);
    if (radek.ends_with('\r')) radek.remove_suffix(1);
    if (radek.find_first_not_of(" \t") != std::string_view::npos) return true;
  }
  return false;
}

void tHlidacRadku::Pridej(std::string_view kus) {
  while (!kus.empty()) {
    const std::size_t konec = kus.find('\n');
    const std::size_t cast = konec == std::string_view::npos ? kus.size() : konec + 1;
    if (zacatek.size() <= tChybaSouboru::nejdelsiUkazka)
      zacatek.append(kus.substr(0, std::min(cast, tChybaSouboru::nejdelsiUkazka + 4)));
    delka += cast;
    if (delka > nejdelsiRadek) PrilisDlouhy(cislo, zacatek.substr(0, zacatek.find('\n')));
    kus.remove_prefix(cast);
    if (konec != std::string_view::npos) {
      ++cislo;
      delka = 0;
      zacatek.clear();
    }
  }
}

std::string_view ZacatekKOvereni(std::string_view text) {
  const std::size_t konec = text.substr(0, zacatekKOvereni).rfind('\n');
  return konec == std::string_view::npos ? std::string_view() : text.substr(0, konec + 1);
}

void ChybaRadku(std::int64_t cislo, std::string_view radek, std::string_view proc) {
  std::string ukazka = Ukazka(radek);
  std::string zprava = "Řádek " + std::to_string(cislo) + " („" + ukazka + "“) ";
  zprava += proc;
  throw tChybaSouboru(cislo, std::move(ukazka), zprava);
}

tChybaSouboru::tChybaSouboru(std::int64_t radek_, std::string text_, const std::string& zprava)
    : std::invalid_argument(zprava), radek(radek_), text(std::move(text_)) {}

std::vector<tBod> CtiBody(std::string_view text) {
  std::vector<tBod> body;
  // One allocation: no more points than lines, nor than the shortest lines would give.
  const auto radku = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  body.reserve(static_cast<std::size_t>(std::min(radku, NejviceBodu(text.size()))));

  constexpr std::size_t nejvice = std::numeric_limits<std::int32_t>::max();
  bool smiHlavicku = true;
  tRadky radky(text);
  std::string_view radek;
  while (radky.Dalsi(radek)) {
    const std::int64_t cislo = radky.Cislo();
    tBod bod{};
    const tStav stav = CtiRadek(radek, smiHlavicku, bod);
    smiHlavicku = false;
    if (stav == tStav::hlavicka) continue;
    if (stav != tStav::bod) Chyba(cislo, radek, stav);
    if (body.size() == nejvice) Chyba(cislo, radek, stav);
    body.push_back(bod);
  }
  return body;
}

std::string ZapisBody(std::span<const tBod> body) {
  std::string text(hlavicka.size() + body.size() * nejdelsiZapsany, '\0');
  char* p = std::copy(hlavicka.begin(), hlavicka.end(), text.data());
  char* const konec = text.data() + text.size();
  for (const tBod bod : body) {
    p = std::to_chars(p, konec, bod.x).ptr;
    *p++ = ',';
    p = std::to_chars(p, konec, bod.y).ptr;
    *p++ = '\n';
  }
  text.resize(static_cast<std::size_t>(p - text.data()));
  return text;
}
