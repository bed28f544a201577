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
};
class Odmitnute : public testing::TestWithParam<tSpatny> {};
TEST_P(Odmitnute, JmenujiRadek) {
  try {
    CtiObdelniky(GetParam().text);
    FAIL() << "read";
  } catch (const tChybaSouboru& chyba) {
    EXPECT_EQ(chyba.Radek(), GetParam().radek) << chyba.what();
    EXPECT_NE(std::string(chyba.what()).find("Řádek " + std::to_string(GetParam().radek)),
              std::string::npos);
  }
}
INSTANTIATE_TEST_SUITE_P(Soubory, Odmitnute,
                         testing::Values(tSpatny{"triHodnoty", "0,1,2\n", 1},
                                         tSpatny{"petHodnot", "x1,x2,y1,y2\n0,1,2,3,4\n", 2},
                                         tSpatny{"obraceny", "0,10,0,10\n\n5,4,0,1\n", 3},
                                         tSpatny{"obracenyY", "0,1,9,8\n", 1},
                                         tSpatny{"mimoRozsah", "0,2147483648,0,1\n", 1},
                                         tSpatny{"pismeno", "0,1,a,2\n", 1},
                                         tSpatny{"hlavickaPozde", "0,1,0,1\nx1,x2,y1,y2\n", 2},
                                         tSpatny{"oddelovacNaKonci", "0,1,0,1,\n", 1},
                                         tSpatny{"dvaOddelovace", "0,,1,0,1\n", 1}),
                         [](const auto& info) { return info.param.nazev; });
} // namespace
