/*
 * Turns the text of a rectangle file into numbered rectangles and words the verdict of a check.
 * CtiObdelniky takes lines from tRadky, has Pole cut each into views of that line, and converts
 * the four fields to 32-bit numbers. The first bad line goes to ChybaRadku, so no partial list is
 * returned. ZpravaShody puts its opening words before the phrase SProhledanim builds.
 */
#include "uObdelniky.h"

#include "uSoubor.h"

#include <string>
#include <utility>

namespace {
bool JeMezera(char c) {
  return c == ' ' || c == '\t';
}

// The line cut into its fields at commas, semicolons or runs of spaces; false when a separator
// stands at either end or two stand together.
bool Pole(std::string_view radek, std::vector<std::string_view>& pole) {
  pole.clear();
  std::size_t i = 0;
  const auto Mezery = [&] {
    while (i < radek.size() && JeMezera(radek[i])) ++i;
  };
  Mezery();
  while (i < radek.size()) {
    const std::size_t od = i;
    while (i < radek.size() && !JeMezera(radek[i]) && radek[i] != ',' && radek[i] != ';') ++i;
    // An empty field means a separator where a value should start: ",1" on the first pass, "0,,1"
    // on the second.
    if (i == od) return false;
    pole.push_back(radek.substr(od, i - od));
    Mezery();
    if (i < radek.size() && (radek[i] == ',' || radek[i] == ';')) {
      ++i;
      Mezery();
      if (i == radek.size()) return false;
    }
  }
  return true;
}

bool JeHlavicka(const std::vector<std::string_view>& pole) {
  static constexpr std::string_view jmena[] = {"x1", "x2", "y1", "y2"};
  if (pole.size() != 4) return false;
  // Setting bit 0x20 turns X into x and Y into y, so "X1" passes; the digit must match exactly.
  for (std::size_t i = 0; i < 4; ++i)
    if (pole[i].size() != 2 || (pole[i][0] | 0x20) != jmena[i][0] || pole[i][1] != jmena[i][1])
      return false;
  return true;
}

constexpr const char* neniObdelnik =
    "není obdélník: čekají se čtyři celá čísla x1,x2,y1,y2, například „0,10,5,20“.";
} // namespace

std::vector<tRadekObdelniku> CtiObdelniky(std::string_view text) {
  std::vector<tRadekObdelniku> obdelniky;
  std::vector<std::string_view> pole;
  bool smiHlavicku = true;
  tRadky radky(text);
  std::string_view radek;
  while (radky.Dalsi(radek)) {
    const std::int64_t cislo = radky.Cislo();
    const bool dobre = Pole(radek, pole);
    // The exchange stands first so that the flag falls on the first line delivered, whatever it
    // holds; a later header is refused as a rectangle.
    if (std::exchange(smiHlavicku, false) && dobre && JeHlavicka(pole)) continue;
    // The loop below indexes four fields, so it relies on ChybaRadku not returning.
    if (!dobre || pole.size() != 4) ChybaRadku(cislo, radek, neniObdelnik);
    std::int32_t m[4];
    for (std::size_t i = 0; i < 4; ++i) {
      const tCteniCisla stav = CtiCislo32(pole[i], m[i]);
      if (stav == tCteniCisla::mimoRozsah)
        ChybaRadku(cislo, radek, "obsahuje hodnotu " + MimoRozsah() + ".");
      if (stav != tCteniCisla::cislo) ChybaRadku(cislo, radek, neniObdelnik);
    }
    const tObdelnik r{m[0], m[1], m[2], m[3]};
    if (r.JeObraceny())
      ChybaRadku(cislo, radek, "je obdélník, který nelze hledat:\n" + ZpravaObraceneho());
    obdelniky.push_back({cislo, r});
  }
  return obdelniky;
}

// `vsech` picks the wording and `zapsano` only replaces the digits, so both must stand for the
// same number.
std::string SProhledanim(std::int64_t vsech, std::string_view zapsano) {
  const std::string cislo = zapsano.empty() ? std::to_string(vsech) : std::string(zapsano);
  return std::string(vsech == 1 ? "s prohledáním " : "s prohledáním všech ") + cislo + " " +
         std::string(Tvar(vsech, boduGenitiv));
}

std::string ZpravaShody(std::int64_t vsech, std::string_view zapsano) {
  return "Ověřeno: shodné " + SProhledanim(vsech, zapsano);
}
