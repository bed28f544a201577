// Rectangle files: what is read, which line an error names; the check against a scan.
#include "uObdelniky.h"

#include "uSoubor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct tDobry {
  const char* nazev;
  std::string text;
  std::vector<tRadekObdelniku> ocekavano;
};

class Prectene : public testing::TestWithParam<tDobry> {};
// Compares whole lists, so the right bounds with a wrong line number fail too.
TEST_P(Prectene, Obdelniky) {
  EXPECT_TRUE(CtiObdelniky(GetParam().text) == GetParam().ocekavano);
}
INSTANTIATE_TEST_SUITE_P(
    Soubory, Prectene,
    testing::Values(
        tDobry{"prazdny", "", {}},
        tDobry{"hlavicka", "x1,x2,y1,y2\n0,10,5,20\n", {{2, {0, 10, 5, 20}}}},
        tDobry{"hlavickaVelka", "\xEF\xBB\xBFX1;X2;Y1;Y2\r\n-5;5;-5;5\r\n", {{2, {-5, 5, -5, 5}}}},
        tDobry{"bezHlavicky",
               "1 2 3 4\n\n  +5 ,\t6,7 ,8  \n9,9,9,9",
               {{1, {1, 2, 3, 4}}, {3, {5, 6, 7, 8}}, {4, {9, 9, 9, 9}}}},
        tDobry{"krajniMeze",
               "-2147483648,2147483647,-2147483648,2147483647\n",
               {{1, {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}}}}),
    [](const auto& info) { return info.param.nazev; });

struct tSpatny {
  const char* nazev;
  std::string text;
  std::int64_t radek;
  const char* proc; // what the message says of the line
};
class Odmitnute : public testing::TestWithParam<tSpatny> {};
// Checks the line number twice, as Radek() returns it and as the message writes it. An exception
// of an unrelated type is not caught here and fails the test.
TEST_P(Odmitnute, JmenujiRadekADuvod) {
  try {
    CtiObdelniky(GetParam().text);
    FAIL() << "read";
  } catch (const tChybaSouboru& chyba) {
    const std::string zprava = chyba.what();
    EXPECT_EQ(chyba.Radek(), GetParam().radek) << zprava;
    EXPECT_NE(zprava.find("Řádek " + std::to_string(GetParam().radek)), std::string::npos);
    EXPECT_NE(zprava.find(GetParam().proc), std::string::npos) << zprava;
  }
}
// Only the beginning of the message, enough for the substring search above.
const char* const neni = "není obdélník: čekají se čtyři celá čísla";
const char* const mimo = "obsahuje hodnotu mimo rozsah celých čísel od -2147483648 do 2147483647.";
INSTANTIATE_TEST_SUITE_P(
    Soubory, Odmitnute,
    testing::Values(tSpatny{"triHodnoty", "0,1,2\n", 1, neni},
                    tSpatny{"petHodnot", "x1,x2,y1,y2\n0,1,2,3,4\n", 2, neni},
                    tSpatny{"obraceny", "0,10,0,10\n\n5,4,0,1\n", 3, "Chybně zadaný interval"},
                    tSpatny{"obracenyY", "0,1,9,8\n", 1, "(Min) je větší než horní mez (Max)"},
                    tSpatny{"mimoRozsah", "0,2147483648,0,1\n", 1, mimo},
                    tSpatny{"mimoRozsahDaleko", "0,3000000000,0,1\n", 1, mimo},
                    tSpatny{"mimoRozsahDole", "-2147483649,0,0,1\n", 1, mimo},
                    tSpatny{"pismeno", "0,1,a,2\n", 1, neni},
                    tSpatny{"ocas", "0,1,2a,2\n", 1, neni},
                    tSpatny{"dvojiZnamenko", "0,1,+-2,2\n", 1, neni},
                    tSpatny{"hlavickaPozde", "0,1,0,1\nx1,x2,y1,y2\n", 2, neni},
                    tSpatny{"oddelovacNaKonci", "0,1,0,1,\n", 1, neni},
                    tSpatny{"dvaOddelovace", "0,,1,0,1\n", 1, neni},
                    tSpatny{"dlouhyRadek", "0,1,0,1\n" + std::string(5000, ' ') + "0,1,0,1\n", 2,
                            "je příliš dlouhý"}),
    [](const auto& info) { return info.param.nazev; });

// The verdict's words agree with the count: one point, two to four, five and more.
TEST(ZpravaShody, CeskaShoda) {
  EXPECT_EQ(ZpravaShody(1), "Ověřeno: shodné s prohledáním 1 bodu");
  EXPECT_EQ(ZpravaShody(2), "Ověřeno: shodné s prohledáním všech 2 bodů");
  EXPECT_EQ(ZpravaShody(5), "Ověřeno: shodné s prohledáním všech 5 bodů");
  // Zero takes the plural wording: only a count of exactly one drops "všech".
  EXPECT_EQ(ZpravaShody(0), "Ověřeno: shodné s prohledáním všech 0 bodů");
  // The number selects the noun's form, while the text, grouped here by a no-break space, is
  // printed unchanged.
  EXPECT_EQ(ZpravaShody(10000, "10\u00a0000"),
            "Ověřeno: shodné s prohledáním všech 10\u00a0000 bodů");
}

} // namespace
