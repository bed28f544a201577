// The one number syntax, as every reader takes it, and the counts in Czech agreement.
#include "uCislo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {
// Held as 64-bit values so that they fit the table's `hodnota` without a cast, next to inputs that
// lie one past either end.
constexpr std::int64_t MIN32 = INT32_MIN;
constexpr std::int64_t MAX32 = INT32_MAX;

// One text with the outcome expected of both readers. `hodnota` counts only in rows with `cislo`;
// the 0 in the other rows is never compared.
struct tText {
  const char* text;
  tCteniCisla stav;
  std::int64_t hodnota; // for `cislo`
};

class Cislo : public testing::TestWithParam<tText> {};
TEST_P(Cislo, JednoPravidlo) {
  const tText& t = GetParam();
  // No row expects 12345, so finding it again after a refused text shows that the reader left the
  // output alone, and finding another value after `cislo` shows that it wrote.
  std::int64_t hodnota = 12345;
  EXPECT_EQ(CtiCislo(t.text, hodnota), t.stav) << "„" << t.text << "“";
  EXPECT_EQ(hodnota, t.stav == tCteniCisla::cislo ? t.hodnota : 12345) << "„" << t.text << "“";
  std::int32_t h32 = 7;
  // The 64-bit reader called without a range must agree with the 32-bit one on every row, so
  // 2147483648 is out of range for both although it would fit the wider type.
  EXPECT_EQ(CtiCislo32(t.text, h32), t.stav);
  if (t.stav == tCteniCisla::cislo) {
    EXPECT_EQ(h32, t.hodnota);
  }
}
// Syntax is judged before range: "3000000000" is `mimoRozsah`, but "3000000000a" is `neniCislo`.
// The minus-sign literal is split in two because a hex escape takes every hex digit that follows,
// so an adjoining 5 would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Texty, Cislo,
    testing::Values(
        tText{"5", tCteniCisla::cislo, 5}, tText{"+5", tCteniCisla::cislo, 5},
        tText{"-5", tCteniCisla::cislo, -5}, tText{" 5", tCteniCisla::cislo, 5},
        tText{"5 ", tCteniCisla::cislo, 5}, tText{"\t-5\t ", tCteniCisla::cislo, -5},
        tText{"007", tCteniCisla::cislo, 7}, tText{"-0", tCteniCisla::cislo, 0},
        tText{"2147483647", tCteniCisla::cislo, MAX32},
        tText{"-2147483648", tCteniCisla::cislo, MIN32},
        tText{"2147483648", tCteniCisla::mimoRozsah, 0},
        tText{"-2147483649", tCteniCisla::mimoRozsah, 0},
        tText{"3000000000", tCteniCisla::mimoRozsah, 0},
        tText{"99999999999999999999999", tCteniCisla::mimoRozsah, 0},
        tText{"-99999999999999999999999", tCteniCisla::mimoRozsah, 0},
        tText{"", tCteniCisla::neniCislo, 0}, tText{"  ", tCteniCisla::neniCislo, 0},
        tText{"+", tCteniCisla::neniCislo, 0}, tText{"-", tCteniCisla::neniCislo, 0},
        tText{"--5", tCteniCisla::neniCislo, 0}, tText{"+-5", tCteniCisla::neniCislo, 0},
        tText{"- 5", tCteniCisla::neniCislo, 0}, tText{"5a", tCteniCisla::neniCislo, 0},
        tText{"3000000000a", tCteniCisla::neniCislo, 0}, tText{"1 2", tCteniCisla::neniCislo, 0},
        tText{"0x10", tCteniCisla::neniCislo, 0}, tText{"1e3", tCteniCisla::neniCislo, 0},
        tText{"1,5", tCteniCisla::neniCislo, 0},
        tText{"\xD9\xA3", tCteniCisla::neniCislo, 0}, // an Arabic-Indic three
        tText{"\xE2\x88\x92"
              "5",
              tCteniCisla::neniCislo, 0})); // a minus sign

// The caller's range: the thread count's, from 1 up.
TEST(Cislo, RozsahVolajiciho) {
  std::int64_t n = 0;
  // Both bounds are inclusive: 0 and 257 lie just outside, while 256 passes, even with blanks
  // around it.
  EXPECT_EQ(CtiCislo("0", n, {1, 256}), tCteniCisla::mimoRozsah);
  EXPECT_EQ(CtiCislo("257", n, {1, 256}), tCteniCisla::mimoRozsah);
  EXPECT_EQ(CtiCislo(" 256 ", n, {1, 256}), tCteniCisla::cislo);
  EXPECT_EQ(n, 256);
  EXPECT_EQ(MimoRozsah({1, 256}), "mimo rozsah celých čísel od 1 do 256");
  EXPECT_EQ(MimoRozsah(), "mimo rozsah celých čísel od -2147483648 do 2147483647");
}

// Reading at a cursor stops after the digits, out of range or not, and leaves it at no number.
TEST(Cislo, KurzorZaCislicemi) {
  // Each text ends in a separator and one digit, so the rest expected at the cursor is its last
  // two characters: for "12,3" the cursor moves by 2 and ",3" remains.
  for (const std::string text : {"12,3", "99999999999,3", "+0;3"}) {
    const char* p = text.data();
    std::int64_t n = 0;
    CtiCisloZ(p, text.data() + text.size(), n);
    EXPECT_EQ(text.substr(static_cast<std::size_t>(p - text.data())), text.substr(text.size() - 2));
  }
  // The sign alone is no number, so the cursor must be back before it, not left on the x.
  const std::string ne = "-x";
  const char* p = ne.data();
  std::int64_t n = 0;
  EXPECT_EQ(CtiCisloZ(p, ne.data() + ne.size(), n), tCteniCisla::neniCislo);
  EXPECT_EQ(p, ne.data());
}

struct tPocet {
  std::int64_t n;
  const char* body;
  const char* radky;
  const char* obdelniky;
  const char* genitiv;
};
class Shoda : public testing::TestWithParam<tPocet> {};
TEST_P(Shoda, CeskeTvary) {
  const tPocet& p = GetParam();
  EXPECT_EQ(Pocet(p.n, bodu), p.body);
  EXPECT_EQ(Pocet(p.n, radku), p.radky);
  EXPECT_EQ(Pocet(p.n, obdelniku), p.obdelniky);
  EXPECT_EQ(Pocet(p.n, boduGenitiv), p.genitiv);
}
// The rows sit at the edges of the forms: 1, then 2 to 4, then 0 and 5 up. 21 and 22 show that the
// whole number decides, not its last digit: "22 bodů", not "22 body". In the genitive only 1 takes
// the singular, hence "2 bodů" beside "2 body".
INSTANTIATE_TEST_SUITE_P(
    Pocty, Shoda,
    testing::Values(tPocet{0, "0 bodů", "0 řádků", "0 obdélníků", "0 bodů"},
                    tPocet{1, "1 bod", "1 řádek", "1 obdélník", "1 bodu"},
                    tPocet{2, "2 body", "2 řádky", "2 obdélníky", "2 bodů"},
                    tPocet{4, "4 body", "4 řádky", "4 obdélníky", "4 bodů"},
                    tPocet{5, "5 bodů", "5 řádků", "5 obdélníků", "5 bodů"},
                    tPocet{11, "11 bodů", "11 řádků", "11 obdélníků", "11 bodů"},
                    tPocet{21, "21 bodů", "21 řádků", "21 obdélníků", "21 bodů"},
                    tPocet{22, "22 bodů", "22 řádků", "22 obdélníků", "22 bodů"}));
} // namespace
