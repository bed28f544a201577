#include "uObdelniky.h"

#include "uSoubor.h"

#include <charconv>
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
  for (std::size_t i = 0; i < 4; ++i)
    if (pole[i].size() != 2 || (pole[i][0] | 0x20) != jmena[i][0] || pole[i][1] != jmena[i][1])
      return false;
  return true;
}

// 0: read; 1: not a number; 2: out of range.
int Cislo(std::string_view text, std::int32_t& hodnota) {
  if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
  const auto [za, chyba] = std::from_chars(text.data(), text.data() + text.size(), hodnota);
  if (chyba == std::errc::result_out_of_range) return 2;
  return chyba == std::errc() && za == text.data() + text.size() ? 0 : 1;
}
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
    if (std::exchange(smiHlavicku, false) && dobre && JeHlavicka(pole)) continue;
    if (!dobre || pole.size() != 4)
      ChybaRadku(cislo, radek,
                 "není obdélník: čekají se čtyři celá čísla x1,x2,y1,y2, například „0,10,5,20“.");
    std::int32_t m[4];
    for (std::size_t i = 0; i < 4; ++i) {
      const int stav = Cislo(pole[i], m[i]);
      if (stav == 2)
        ChybaRadku(cislo, radek,
                   "obsahuje hodnotu mimo rozsah celých čísel od -2147483648 do 2147483647.");
      if (stav != 0)
        ChybaRadku(cislo, radek,
                   "není obdélník: čekají se čtyři celá čísla x1,x2,y1,y2, například „0,10,5,20“.");
    }
    const tObdelnik r{m[0], m[1], m[2], m[3]};
    if (r.JeObraceny())
      ChybaRadku(cislo, radek, "je chybně zadaný interval: dolní mez je větší než horní.");
    obdelniky.push_back({cislo, r});
  }
  return obdelniky;
}
