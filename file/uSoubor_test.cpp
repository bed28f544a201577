// The point file reader and writer: tables of accepted and rejected texts, what is written, and
// random files in every accepted shape read back against the points they were made from.
#include "uSoubor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();

struct tPrijaty {
  const char* jmeno;
  std::string text;
  std::vector<tBod> body;
};

class Prijate : public testing::TestWithParam<tPrijaty> {};

TEST_P(Prijate, DavaBody) {
  EXPECT_EQ(CtiBody(GetParam().text), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Soubor, Prijate,
    testing::Values(tPrijaty{"prazdny", "", {}}, tPrijaty{"jen_hlavicka", "x,y\n", {}},
                    tPrijaty{"jen_prazdne_radky", "\n\r\n  \n\t\n", {}},
                    tPrijaty{"zapsany", "x,y\n5,17\n-3,0\n", {{5, 17}, {-3, 0}}},
                    tPrijaty{"bez_hlavicky", "5,17\n-3,0", {{5, 17}, {-3, 0}}},
                    tPrijaty{"strednik_mezera_tabulator",
                             "1;2\n3 4\n5\t6\n7 \t 8\n",
                             {{1, 2}, {3, 4}, {5, 6}, {7, 8}}},
                    tPrijaty{"mezery_kolem_hodnot", "  1 , 2  \n\t3 ;\t4\t\n", {{1, 2}, {3, 4}}},
                    tPrijaty{"radek_mema", "x:5, y:17\nx:-3, y:0\n", {{5, 17}, {-3, 0}}},
                    tPrijaty{"radek_mema_volne", " x : 5 ,y: 17 \nX:1,Y:2\n", {{5, 17}, {1, 2}}},
                    tPrijaty{"crlf", "x,y\r\n1,2\r\n3,4\r\n", {{1, 2}, {3, 4}}},
                    tPrijaty{"smisene_konce", "1,2\r\n3,4\n5,6\r\n", {{1, 2}, {3, 4}, {5, 6}}},
                    tPrijaty{"znacka_poradi", "\xEF\xBB\xBFx,y\n1,2\n", {{1, 2}}},
                    tPrijaty{"znacka_poradi_bez_hlavicky",
                             "\xEF\xBB\xBF"
                             "1,2",
                             {{1, 2}}},
                    tPrijaty{"hlavicka_jinak", "X;Y\n1,2\n", {{1, 2}}},
                    tPrijaty{"hlavicka_mezerou", " x  y \n1 2\n", {{1, 2}}},
                    tPrijaty{"hlavicka_po_prazdnych", "\n\nx,y\n1,2\n", {{1, 2}}},
                    tPrijaty{"meze_rozsahu",
                             "-2147483648,2147483647\n2147483647,-2147483648\n",
                             {{MIN, MAX}, {MAX, MIN}}},
                    tPrijaty{"nuly_znamenka", "-0,+0\n007,-007\n", {{0, 0}, {7, -7}}},
                    tPrijaty{"opakovane", "1,1\n1,1\n1,1\n", {{1, 1}, {1, 1}, {1, 1}}},
                    tPrijaty{"smisene_tvary", "1,2\nx:3, y:4\n5 6\n", {{1, 2}, {3, 4}, {5, 6}}},
                    tPrijaty{"nejdelsi_radek", std::string(4091, ' ') + "1,2\n", {{1, 2}}},
                    tPrijaty{"nejdelsi_radek_crlf", std::string(4090, ' ') + "1,2\r\n", {{1, 2}}},
                    tPrijaty{"nejdelsi_posledni", std::string(4093, ' ') + "1,2", {{1, 2}}}),
    [](const testing::TestParamInfo<tPrijaty>& info) { return std::string(info.param.jmeno); });

// Why a line is refused, as its message says it.
enum class tDuvod { neniBod, mimoRozsah, prilisDlouhy };

struct tOdmitnuty {
  const char* jmeno;
  std::string text;
  std::int64_t radek;
  std::string ukazka; // the line's text as the message shows it
  tDuvod duvod = tDuvod::neniBod;
};

class Odmitnute : public testing::TestWithParam<tOdmitnuty> {};

TEST_P(Odmitnute, JmenujiRadek) {
  const tOdmitnuty& pripad = GetParam();
  try {
    CtiBody(pripad.text);
    FAIL() << "accepted";
  } catch (const tChybaSouboru& chyba) {
    EXPECT_EQ(chyba.Radek(), pripad.radek);
    EXPECT_EQ(chyba.Text(), pripad.ukazka);
    const std::string zprava = chyba.what();
    EXPECT_NE(zprava.find("Řádek " + std::to_string(pripad.radek) + " "), std::string::npos)
        << zprava;
    EXPECT_NE(zprava.find("„" + pripad.ukazka + "“"), std::string::npos) << zprava;
    const std::string duvod =
        pripad.duvod == tDuvod::mimoRozsah
            ? "“) obsahuje hodnotu mimo rozsah celých čísel od -2147483648 do 2147483647."
        : pripad.duvod == tDuvod::prilisDlouhy
            ? "“) je příliš dlouhý: řádek smí mít nejvýše 4096 bajtů."
            : "“) není bod: čekají se dvě celá čísla";
    EXPECT_NE(zprava.find(duvod), std::string::npos) << zprava;
  }
}

constexpr tDuvod mimo = tDuvod::mimoRozsah;
constexpr tDuvod dlouhy = tDuvod::prilisDlouhy;
const std::string mezery(4094, ' ');

INSTANTIATE_TEST_SUITE_P(
    Soubor, Odmitnute,
    testing::Values(
        tOdmitnuty{"slovo", "1,2\nabc\n", 2, "abc"},
        tOdmitnuty{"jedno_cislo", "1,2\n3,4\n5\n", 3, "5"},
        tOdmitnuty{"tri_cisla", "1,2,3\n", 1, "1,2,3"},
        tOdmitnuty{"dva_oddelovace", "1,,2\n", 1, "1,,2"},
        tOdmitnuty{"oddelovac_na_konci", "1,\n", 1, "1,"},
        tOdmitnuty{"desetinne", "1.5,2\n", 1, "1.5,2"},
        tOdmitnuty{"sestnactkove", "0x10,2\n", 1, "0x10,2"},
        tOdmitnuty{"pismeno_za_cislem", "1,2a\n", 1, "1,2a"},
        tOdmitnuty{"samotne_minus", "-,2\n", 1, "-,2"},
        tOdmitnuty{"dve_znamenka", "+-1,2\n", 1, "+-1,2"},
        tOdmitnuty{"nad_rozsahem", "x,y\n2147483648,0\n", 2, "2147483648,0", mimo},
        tOdmitnuty{"pod_rozsahem", "0,-2147483649\n", 1, "0,-2147483649", mimo},
        tOdmitnuty{"nad_rozsahem_plus", "+2147483648,0\n", 1, "+2147483648,0", mimo},
        tOdmitnuty{"dve_na_32", "1;4294967296\n", 1, "1;4294967296", mimo},
        tOdmitnuty{"mimo_64_bitu", "1 -9223372036854775809\n", 1, "1 -9223372036854775809", mimo},
        tOdmitnuty{"mimo_rozsah_s_mezerami", "  1 ,\t2147483648  \n", 1, "  1 ,?2147483648  ",
                   mimo},
        tOdmitnuty{"obrovske", "1,2\n\n99999999999999999999999,1\n", 3, "99999999999999999999999,1",
                   mimo},
        tOdmitnuty{"mimo_rozsah_v_memu", "x:1, y:3000000000\n", 1, "x:1, y:3000000000", mimo},
        // Where a header could still stand, a value past the range is that, not a bad header.
        tOdmitnuty{"mimo_rozsah_v_memu_prvni", "X:3000000000,Y:1\n", 1, "X:3000000000,Y:1", mimo},
        tOdmitnuty{"hlavicka_podruhe", "x,y\n1,2\nx,y\n", 3, "x,y"},
        tOdmitnuty{"hlavicka_dvakrat", "x,y\nx,y\n1,2\n", 2, "x,y"},
        tOdmitnuty{"hlavicka_dvakrat_jinak", "x,y\n\n X;Y \n1,2\n", 3, " X;Y "},
        tOdmitnuty{"hlavicka_po_bodu", "1,2\nx,y\n", 2, "x,y"},
        tOdmitnuty{"memo_bez_y", "x:1, 2\n", 1, "x:1, 2"},
        tOdmitnuty{"memo_strednik", "x:1; y:2\n", 1, "x:1; y:2"},
        tOdmitnuty{"prazdny_interval", "Interval je prazdny\n", 1, "Interval je prazdny"},
        tOdmitnuty{"samotny_cr", "1,2\r3,4\n", 1, "1,2?3,4"},
        tOdmitnuty{"nul",
                   std::string("1,2\n3,\0"
                               "4\n",
                               8),
                   2, "3,?4"},
        tOdmitnuty{"nezlomitelna_mezera",
                   "1\xC2\xA0"
                   "2\n",
                   1,
                   "1\xC2\xA0"
                   "2"},
        tOdmitnuty{"znacka_uprostred",
                   "1,2\n\xEF\xBB\xBF"
                   "3,4\n",
                   2,
                   "\xEF\xBB\xBF"
                   "3,4"},
        tOdmitnuty{"dlouhy_radek", "1,2\n" + std::string(200, '7') + "\n", 2,
                   std::string(80, '7') + "\xE2\x80\xA6", mimo},
        // Past 4096 bytes, line end (and a byte-order mark) included, a line is too long,
        // whatever it holds; at 4096 it is read.
        tOdmitnuty{"prilis_dlouhy", "1,2\n" + mezery + "1,2\n", 2, std::string(80, ' ') + "\xE2\x80\xA6",
                   dlouhy},
        tOdmitnuty{"prilis_dlouhy_crlf", mezery + "12\r\n", 1, std::string(80, ' ') + "\xE2\x80\xA6",
                   dlouhy},
        tOdmitnuty{"prilis_dlouhy_se_znackou", "\xEF\xBB\xBF" + std::string(4092, ' ') + "1\n", 1,
                   std::string(80, ' ') + "\xE2\x80\xA6", dlouhy},
        tOdmitnuty{"prilis_dlouhy_posledni", "1,2\n" + mezery + "1,2", 2,
                   std::string(80, ' ') + "\xE2\x80\xA6", dlouhy},
        // A long line cut where a two-byte character would be split: the whole character goes.
        tOdmitnuty{"dlouhy_radek_utf8", std::string(79, 'a') + "\xC3\xA1" + "bbb", 1,
                   std::string(79, 'a') + "\xE2\x80\xA6"},
        // Bytes that are not UTF-8 at all: cut near the limit all the same, not at the start.
        tOdmitnuty{"dlouhy_radek_bez_utf8", "\t" + std::string(100, '\x8C'), 1,
                   "?" + std::string(76, '\x8C') + "\xE2\x80\xA6"}),
    [](const testing::TestParamInfo<tOdmitnuty>& info) { return std::string(info.param.jmeno); });

TEST(Soubor, ZapisujePresne) {
  EXPECT_EQ(ZapisBody({}), "x,y\n");
  const std::vector<tBod> body{{5, 17}, {-3, 0}, {MIN, MAX}, {MAX, MIN}, {0, -1}};
  EXPECT_EQ(ZapisBody(body),
            "x,y\n5,17\n-3,0\n-2147483648,2147483647\n2147483647,-2147483648\n0,-1\n");
}

// Random points, written and also formatted in every shape the reader accepts (separators,
// spaces, the memo's form, CRLF, blank lines, a byte-order mark, a header or none): each reads
// back as the same points in the same order, and what is written matches printf's decimal.
TEST(Soubor, NahodneSouboryOprotiBodum) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 nahoda(seed);
    auto hodnota = [&]() -> std::int32_t {
      switch (nahoda() % 4) {
      case 0:
        return static_cast<std::int32_t>(nahoda() % 21) - 10;
      case 1:
        return MIN + static_cast<std::int32_t>(nahoda() % 3);
      case 2:
        return MAX - static_cast<std::int32_t>(nahoda() % 3);
      default:
        return static_cast<std::int32_t>(nahoda());
      }
    };
    const std::size_t pocet = std::size_t{1} << (seed % 8 + 2);
    std::vector<tBod> body;
    for (std::size_t i = 0; i < pocet; ++i) body.push_back({hodnota(), hodnota()});

    std::string ocekavany = "x,y\n";
    char radek[64];
    for (const tBod bod : body) {
      std::snprintf(radek, sizeof radek, "%d,%d\n", bod.x, bod.y);
      ocekavany += radek;
    }
    const std::string zapsany = ZapisBody(body);
    EXPECT_EQ(zapsany, ocekavany);
    EXPECT_EQ(CtiBody(zapsany), body);

    const char* mezery[] = {"", " ", "\t", "  \t"};
    const char* oddelovace[] = {",", ";", " ", "\t"};
    const auto mezera = [&] { return std::string(mezery[nahoda() % 4]); };
    std::string volny = nahoda() % 2 ? "\xEF\xBB\xBF" : "";
    const char* konec = nahoda() % 2 ? "\r\n" : "\n";
    if (nahoda() % 2) volny += mezera() + "x" + mezera() + "," + mezera() + "y" + konec;
    for (const tBod bod : body) {
      if (nahoda() % 5 == 0) volny += mezera() + konec; // a blank line
      const std::string x = std::to_string(bod.x);
      const std::string y = std::to_string(bod.y);
      if (nahoda() % 3 == 0) {
        volny += mezera() + "x:" + mezera() + x + mezera() + "," + mezera() + "y:" + mezera() + y;
      } else {
        const std::string oddelovac = oddelovace[nahoda() % 4];
        // Spaces around a separator that is itself a space make one longer separator.
        volny += mezera() + x + mezera() + oddelovac + mezera() + y + mezera();
      }
      volny += konec;
    }
    if (nahoda() % 2 && volny.ends_with('\n')) volny.pop_back(); // no end to the last line
    EXPECT_EQ(CtiBody(volny), body) << volny;
  }
}

// The first bad line is the one named, whatever follows; an error after a million good lines
// names its real line number.
TEST(Soubor, ChybaNaDalekemRadku) {
  std::vector<tBod> body(1'000'000, tBod{1, 2});
  std::string text = ZapisBody(body) + "1,2,3\nabc\n";
  try {
    CtiBody(text);
    FAIL() << "accepted";
  } catch (const tChybaSouboru& chyba) {
    EXPECT_EQ(chyba.Radek(), 1'000'002);
    EXPECT_EQ(chyba.Text(), "1,2,3");
  }
}

TEST(Soubor, NejviceBoduJeHorniMez) {
  // The densest text: "0,0" lines; and a last line without its LF.
  for (std::size_t n : {0u, 1u, 2u, 3u, 100u}) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += "0,0\n";
    if (!text.empty()) text.pop_back();
    EXPECT_LE(CtiBody(text).size(), NejviceBodu(text.size()));
    EXPECT_EQ(CtiBody(text).size(), n);
  }
}
// A text arriving piece by piece: the line under way refused as soon as it passes the bound,
// wherever the pieces are cut, with the number and the start tRadky would give it; a text of
// lines within the bound passes whole.
TEST(HlidacRadku, OdmitneDlouhyRadekPriCteni) {
  const std::string text = "x,y\n1,2\n\n" + std::string(5000, '7') + "\n3,4\n";
  for (const std::size_t kus : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, text.size()}) {
    SCOPED_TRACE(kus);
    tHlidacRadku hlidac;
    std::size_t od = 0;
    try {
      for (; od < text.size(); od += kus) hlidac.Pridej(std::string_view(text).substr(od, kus));
      FAIL() << "accepted";
    } catch (const tChybaSouboru& chyba) {
      EXPECT_EQ(chyba.Radek(), 4);
      EXPECT_EQ(chyba.Text(), std::string(80, '7') + "\xE2\x80\xA6");
      // Refused within one piece of the bound.
      EXPECT_LE(od, 11 + nejdelsiRadek + kus);
    }
  }
  tHlidacRadku hlidac;
  const std::string dobre = std::string(4095, ' ') + "\n" + std::string(4096, ' ');
  for (const char c : dobre) EXPECT_NO_THROW(hlidac.Pridej({&c, 1}));
}
} // namespace

