// The commands without a window: every query against a scan of the points the tree was built
// from, and every command stopped at each of its reports leaves the state as it was.
#include "uPrikazy.h"
#include "uSken.h"

#include "hlaseni.h"
#include "uSoubor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {
// Stops the command at its `kdy`-th report (never for 0) and counts the reports, in steps of 3.
struct tZastavPri : testy::tZastavPri {
  explicit tZastavPri(int kdy) : testy::tZastavPri(kdy, 3) {}
};

// Stops at the first report made after the last work handed to `Vyckej` has ended: a command's
// last report, made once its work is prepared and before it changes anything.
class tPoPraci : public tHlaseni {
public:
  bool Pokracuj(std::int64_t, std::int64_t) override {
    if (!poPraci || zastaveno) return true;
    zastaveno = true;
    return false;
  }
  void Vyckej(const std::function<void()>& prace) override {
    poPraci = false;
    prace();
    poPraci = true;
  }
  bool zastaveno = false;

private:
  bool poPraci = false;
};

std::vector<tBod> Vse(const tSeznam& s) {
  return {s.begin(), s.end()};
}

// The scan's answer in the order asked for, or by (y, x) to compare as a multiset when unsorted.
std::vector<tBod> SerazenySken(const std::vector<tBod>& body, tObdelnik r,
                               std::optional<tPoradi> p) {
  std::vector<tBod> v = Sken(body, r);
  SeradBody(v, p ? p : std::optional(podleY));
  return v;
}

// What a command may change.
struct tSnimek {
  std::vector<tBod> body;
  const t2Strom* strom;
  std::optional<std::vector<tBod>> nalezene;
  // The tree's points and whether they have changed since.
  std::optional<std::pair<std::int32_t, bool>> puvod;
  bool operator==(const tSnimek&) const = default;
};
tSnimek Stav(const tPrikazy& p) {
  const auto puvod = p.PuvodStromu();
  return {Vse(p.Body()), p.Strom(), p.Nalezene() ? std::optional(*p.Nalezene()) : std::nullopt,
          puvod ? std::optional(std::pair(puvod->bodu, puvod->zastaraly)) : std::nullopt};
}

std::string Docasny(const std::string& jmeno) {
  // A folder of the running test's own, emptied at its first use.
  const auto slozka = std::filesystem::temp_directory_path() /
                      ("prikazy_test_" + std::to_string(::getpid()) + "_" +
                       testing::UnitTest::GetInstance()->current_test_info()->name());
  static std::string posledni;
  if (posledni != slozka.string()) std::filesystem::remove_all(slozka);
  posledni = slozka.string();
  std::filesystem::create_directories(slozka);
  return (slozka / jmeno).string();
}

std::string Obsah(const std::string& cesta) {
  std::ifstream f(cesta, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
} // namespace

// Random sequences of commands against a model: after every query the found points are those of
// the built snapshot inside the rectangle, in the chosen order.
TEST(Prikazy, HledaniJakoSken) {
  for (const unsigned seme : {1u, 2u, 3u, 20241224u}) {
    std::mt19937 nahoda(seme);
    const auto cislo = [&](int od, int po) {
      return std::uniform_int_distribution<int>(od, po)(nahoda);
    };
    tPrikazy p;
    tHlaseni h;
    p.Vytvor();
    std::vector<tBod> snimek;
    for (int krok = 0; krok < 200; ++krok) {
      SCOPED_TRACE("seed " + std::to_string(seme) + ", step " + std::to_string(krok));
      const int volba = cislo(0, 3);
      p.poradi = volba == 0   ? std::nullopt
                 : volba == 1 ? std::optional(podleY)
                              : std::optional(podleX);
      switch (cislo(0, 6)) {
      case 0:
        p.PridejBod({cislo(-3, 12), cislo(-3, 12)}, h);
        break;
      case 1:
        p.NahodneBody(cislo(0, 300), static_cast<std::uint32_t>(cislo(0, 1000)), h);
        break;
      case 2: {
        const std::vector<tBod> zobrazeno = p.Serad(h);
        EXPECT_EQ(zobrazeno, Vse(p.Body()));
        break;
      }
      case 3:
        p.Postav(h);
        snimek = Vse(p.Body());
        break;
      default: {
        if (p.Strom() == nullptr) break;
        tObdelnik r{cislo(-5, 100), 0, cislo(-5, 100), 0};
        r.x2 = r.x1 + cislo(0, 60);
        r.y2 = r.y1 + cislo(0, 60);
        const tPrikazy::tOdpoved o = p.Hledej(r, h);
        EXPECT_EQ(o.zadane, Vse(p.Body()));
        std::vector<tBod> dostal = o.nalezene;
        if (!p.poradi) SeradBody(dostal, podleY);
        EXPECT_EQ(dostal, SerazenySken(snimek, r, p.poradi));
        EXPECT_EQ(*p.Nalezene(), o.nalezene);
        EXPECT_EQ(p.Dotaz(), r);
      }
      }
      p.Uklid(h);
    }
  }
}

TEST(Prikazy, ObracenyObdelnikOdmitnut) {
  tPrikazy p;
  tHlaseni h;
  p.Vytvor();
  p.PridejBod({1, 1}, h);
  p.Postav(h);
  for (const tObdelnik r : {tObdelnik{2, 1, 0, 5}, tObdelnik{0, 5, 2, 1}}) {
    EXPECT_TRUE(r.JeObraceny());
    try {
      p.Hledej(r, h);
      ADD_FAILURE() << "searched";
    } catch (const std::invalid_argument& chyba) {
      // The one wording, the window's message box's.
      EXPECT_EQ(chyba.what(), ZpravaObraceneho());
    }
  }
  EXPECT_EQ(p.Nalezene(), nullptr);
}

// Each command, stopped at each of its reports in turn, changes nothing; run to its end it makes
// the reports it made before. Its last report comes after its work (past its last `Vyckej`),
// and a stop there changes nothing either.
TEST(Prikazy, ZastavenyPrikazNicNemeni) {
  const std::string soubor = Docasny("zastaveny.csv");
  const std::string text = "x,y\n5,1\n4,2\n3,3\n2,4\n1,5\n0,6\n";
  std::ofstream(soubor) << text;
  struct tRadek {
    const char* nazev;
    std::function<void(tPrikazy&, tHlaseni&)> prikaz;
    // When not 0, the entered points are that many others, not in order: the build's estimate
    // then sorts enough keys to report.
    int neserazenych = 0;
  };
  const std::vector<tRadek> prikazy = {
      {"PridejBod",
       [](tPrikazy& p, tHlaseni& h) {
         p.PridejBod({9, 9}, h);
       }},
      {"NahodneBody", [](tPrikazy& p, tHlaseni& h) { p.NahodneBody(20, 7, h); }},
      {"Serad", [](tPrikazy& p, tHlaseni& h) { p.Serad(h); }},
      {"Postav", [](tPrikazy& p, tHlaseni& h) { p.Postav(h); }},
      {"Postav neseřazených", [](tPrikazy& p, tHlaseni& h) { p.Postav(h); }, 100},
      {"Hledej",
       [](tPrikazy& p, tHlaseni& h) {
         p.Hledej({0, 50, 0, 50}, h);
       }},
      {"Otevri", [&](tPrikazy& p, tHlaseni& h) { p.Otevri(soubor, h); }},
      {"Vloz", [&](tPrikazy& p, tHlaseni& h) { p.Vloz(text, "text", h); }},
      {"UlozBody", [&](tPrikazy& p, tHlaseni& h) { p.UlozBody(soubor, h); }},
  };
  for (const auto& [nazev, prikaz, neserazenych] : prikazy) {
    SCOPED_TRACE(nazev);
    std::vector<tBod> jine(static_cast<std::size_t>(neserazenych));
    std::mt19937 nahoda(3);
    for (tBod& b : jine)
      b = {static_cast<std::int32_t>(nahoda() % 1000), static_cast<std::int32_t>(nahoda() % 1000)};
    const auto Priprav = [&](tPrikazy& p) {
      p.Vytvor();
      for (const tBod b :
           {tBod{7, 1}, tBod{2, 3}, tBod{50, 50}, tBod{1, 9}, tBod{2, 3}, tBod{-1, 4}, tBod{8, 8}})
        p.PridejBod(b);
      p.Postav();
      p.PridejBod({3, 3}); // out of (x, y) order: a build or a sort would move it
      if (!jine.empty()) p.Nahrad(jine);
      p.poradi = podleY;
    };
    for (int kdy = 1;; ++kdy) {
      tPrikazy p;
      Priprav(p);
      const tSnimek pred = Stav(p);
      tZastavPri zastav(kdy);
      try {
        prikaz(p, zastav);
      } catch (const tZruseno&) {
      }
      if (zastav.hlaseni < kdy) break; // ran to its end: every report has been stopped at
      EXPECT_EQ(Stav(p), pred) << "stopped at report " << kdy;
      EXPECT_EQ(Obsah(soubor), text) << "stopped at report " << kdy;
    }
    // The last report: one that only a command whose last stop check is gone would not make.
    // A save's last report is its writing's own (UlozSoubor's test).
    if (std::string_view(nazev) == "UlozBody") continue;
    tPrikazy p;
    Priprav(p);
    const tSnimek pred = Stav(p);
    tPoPraci zastav;
    EXPECT_THROW(prikaz(p, zastav), tZruseno) << "no report after the work";
    EXPECT_TRUE(zastav.zastaveno);
    EXPECT_EQ(Stav(p), pred) << "stopped at the last report";
  }
  std::filesystem::remove_all(std::filesystem::path(soubor).parent_path());
}

// A file of several pieces reports as each piece is read and parsed: stopped at the second
// report of its reading (the first is the stage's start), opening leaves the points as they were.
TEST(Prikazy, OtevreniZastaveneMeziKusy) {
  class tZastavPriCteni : public tHlaseni {
  public:
    void Etapa(const std::string& popis) override {
      cteni = popis == "Čtu soubor…";
      tHlaseni::Etapa(popis);
    }
    bool Pokracuj(std::int64_t, std::int64_t) override { return !cteni || ++hlaseni != 2; }
    int hlaseni = 0;

  private:
    bool cteni = false;
  };
  const std::string soubor = Docasny("velky.csv");
  {
    std::ofstream f(soubor);
    f << "x,y\n";
    for (std::int64_t bajtu = 4; bajtu < (std::int64_t{9} << 20); bajtu += 14)
      f << "123456,654321\n";
  }
  ASSERT_GE(std::filesystem::file_size(soubor), std::uintmax_t{9} << 20);
  tPrikazy p;
  p.Vytvor();
  p.PridejBod({1, 2});
  tZastavPriCteni zastav;
  EXPECT_THROW(p.Otevri(soubor, zastav), tZruseno);
  EXPECT_EQ(zastav.hlaseni, 2);
  EXPECT_EQ(Vse(p.Body()), (std::vector<tBod>{{1, 2}}));
  std::filesystem::remove_all(std::filesystem::path(soubor).parent_path());
}

// The tree is a snapshot: every command that changes the entered points marks it as older than
// them until the next build; a sort, a query or a save does not, nor a paste of nothing.
TEST(Prikazy, StromStarsiNezBody) {
  const std::string soubor = Docasny("body.csv");
  std::ofstream(soubor) << "x,y\n5,1\n4,2\n";
  struct tRadek {
    const char* nazev;
    std::function<void(tPrikazy&, tHlaseni&)> prikaz;
    bool zastaraly;
  };
  const std::vector<tRadek> radky = {
      {"PridejBod",
       [](tPrikazy& p, tHlaseni& h) {
         p.PridejBod({9, 9}, h);
       },
       true},
      {"NahodneBody", [](tPrikazy& p, tHlaseni& h) { p.NahodneBody(20, 7, h); }, true},
      {"Nahrad",
       [](tPrikazy& p, tHlaseni& h) {
         p.Nahrad({{1, 1}}, h);
       },
       true},
      {"Otevri", [&](tPrikazy& p, tHlaseni& h) { p.Otevri(soubor, h); }, true},
      {"Vloz", [](tPrikazy& p, tHlaseni& h) { p.Vloz("1,2\n", "text", h); }, true},
      {"Vloz nothing", [](tPrikazy& p, tHlaseni& h) { p.Vloz("", "text", h); }, false},
      {"Serad", [](tPrikazy& p, tHlaseni& h) { p.Serad(h); }, false},
      {"Hledej",
       [](tPrikazy& p, tHlaseni& h) {
         p.Hledej({0, 50, 0, 50}, h);
       },
       false},
      {"UlozBody", [&](tPrikazy& p, tHlaseni& h) { p.UlozBody(soubor + ".kopie", h); }, false},
  };
  for (const tRadek& r : radky) {
    SCOPED_TRACE(r.nazev);
    tPrikazy p;
    tHlaseni h;
    p.Vytvor();
    EXPECT_FALSE(p.PuvodStromu()); // no tree yet
    p.PridejBod({7, 1}, h);
    p.PridejBod({2, 3}, h);
    p.poradi = podleY;
    const auto pred = std::chrono::system_clock::now();
    p.Postav(h);
    ASSERT_TRUE(p.PuvodStromu());
    EXPECT_EQ(p.PuvodStromu()->bodu, 2);
    EXPECT_FALSE(p.PuvodStromu()->zastaraly);
    EXPECT_GE(p.PuvodStromu()->kdy, pred);
    r.prikaz(p, h);
    EXPECT_EQ(p.PuvodStromu()->zastaraly, r.zastaraly);
    EXPECT_EQ(p.PuvodStromu()->bodu, 2); // what the tree was built over, not what is entered now
    p.Postav(h);
    EXPECT_FALSE(p.PuvodStromu()->zastaraly);
    EXPECT_EQ(p.PuvodStromu()->bodu, p.PocetBodu());
  }
  std::filesystem::remove_all(std::filesystem::path(soubor).parent_path());
}

// Saved and opened again, the points come back in their order; a save that cannot be done
// names the file and leaves nothing beside it.
TEST(Prikazy, UlozeniAOtevreni) {
  tPrikazy p;
  tHlaseni h;
  p.Vytvor();
  p.NahodneBody(300'000, 3, h); // several pieces of the written text
  const std::vector<tBod> body = Vse(p.Body());
  const std::string soubor = Docasny("body.csv");
  p.UlozBody(soubor, h);
  EXPECT_EQ(Obsah(soubor), ZapisBody(body));
  tPrikazy q;
  q.Vytvor();
  EXPECT_EQ(q.Otevri(soubor, h), body);
  EXPECT_EQ(Vse(q.Body()), body);

  // Saved through a link, the file it points at is replaced and the link stays.
  const std::string odkaz = Docasny("odkaz.csv");
  std::filesystem::create_symlink(soubor, odkaz);
  q.UlozBody(odkaz, h);
  EXPECT_TRUE(std::filesystem::is_symlink(odkaz));
  EXPECT_EQ(Obsah(soubor), ZapisBody(body));
  std::filesystem::remove(odkaz);

  const std::string slozka = Docasny("slozka");
  std::filesystem::create_directories(slozka);
  try {
    p.UlozBody(slozka, h);
    FAIL() << "saved over a folder";
  } catch (const std::runtime_error& chyba) {
    EXPECT_NE(std::string(chyba.what()).find(slozka), std::string::npos) << chyba.what();
    EXPECT_NE(std::string(chyba.what()).find("nelze uložit"), std::string::npos) << chyba.what();
  }
  EXPECT_THROW(q.Otevri(Docasny("neni.csv"), h), std::invalid_argument);
  EXPECT_THROW(p.UlozNalezene(soubor, h), std::invalid_argument);
  std::vector<std::string> zbylo;
  for (const auto& polozka :
       std::filesystem::directory_iterator(std::filesystem::path(soubor).parent_path()))
    zbylo.push_back(polozka.path().filename().string());
  std::sort(zbylo.begin(), zbylo.end());
  EXPECT_EQ(zbylo, (std::vector<std::string>{"body.csv", "slozka"}));
  std::filesystem::remove_all(std::filesystem::path(soubor).parent_path());
}

// A text of several pieces reads as the reader reads it whole: the same points, or the same
// error on the same line, wherever the line falls.
TEST(Prikazy, VelkyTextJakoCelek) {
  std::string zaklad = "x,y\n";
  for (int i = 0; i < 1'500'000; ++i)
    zaklad += std::to_string(i % 97) + "," + std::to_string(i % 89) + "\n";
  const std::size_t dale = zaklad.size() - 100; // in the last piece
  const std::vector<std::pair<const char*, std::string>> texty = {
      {"whole", zaklad},
      {"bad line far in", zaklad.substr(0, dale) + "foo\n" + zaklad.substr(dale)},
      {"header in the middle", zaklad.substr(0, zaklad.find('\n', 5'000'000) + 1) + "x,y\n" +
                                   zaklad.substr(zaklad.find('\n', 5'000'000) + 1)},
      // Where the reader's second piece of 4 MiB starts.
      {"header starting a piece", zaklad.substr(0, zaklad.find('\n', 4u << 20) + 1) + "x,y\n" +
                                      zaklad.substr(zaklad.find('\n', 4u << 20) + 1)},
      {"no line end at the end", zaklad + "5,5"},
  };
  for (const auto& [nazev, text] : texty) {
    SCOPED_TRACE(nazev);
    tPrikazy p;
    tHlaseni h;
    p.Vytvor();
    try {
      const std::vector<tBod> ocekavano = CtiBody(text);
      EXPECT_EQ(p.Vloz(text, "text", h), ocekavano);
    } catch (const tChybaSouboru& chyba) {
      try {
        p.Vloz(text, "text", h);
        ADD_FAILURE() << "read";
      } catch (const std::invalid_argument& moje) {
        EXPECT_EQ(std::string(moje.what()), "text:\n" + std::string(chyba.what()));
      }
      EXPECT_EQ(p.PocetBodu(), 0);
    }
  }
}

// The sort that reports, in blocks of the hook's step and merges, sorts as the plain one.
TEST(Prikazy, RazeniPoKusechJakoCele) {
  std::mt19937 nahoda(5);
  std::uniform_int_distribution<std::int32_t> c(-20, 20);
  for (const std::size_t n : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 12u, 13u, 100u, 1000u}) {
    for (const tPoradi poradi : {podleX, podleY}) {
      std::vector<tBod> body(n);
      for (tBod& b : body) b = {c(nahoda), c(nahoda)};
      std::vector<tBod> ocekavano = body;
      SeradBody(ocekavano, poradi);
      tZastavPri nikdy(0); // blocks of 3
      SeradBody(body, poradi, nikdy);
      EXPECT_EQ(body, ocekavano) << n;
    }
  }
}
