// Saving a point file: a stop at the last moment keeps the old file and leaves nothing beside it,
// and a new file takes the permissions the umask gives, an old one keeps its own.
#include "uSouborBodu.h"

#include "uSoubor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// A folder of the running test's own, made empty.
fs::path Slozka() {
  const fs::path slozka =
      fs::temp_directory_path() / ("uSouborBodu_test_" + std::to_string(::getpid()) + "_" +
                                   testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(slozka);
  fs::create_directories(slozka);
  return slozka;
}

std::string Obsah(const fs::path& cesta) {
  std::ifstream f(cesta, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> Jmena(const fs::path& slozka) {
  std::vector<std::string> jmena;
  for (const auto& polozka : fs::directory_iterator(slozka))
    jmena.push_back(polozka.path().filename().string());
  return jmena;
}

// Sets the umask for one test, and puts the old one back.
struct tMaska {
  explicit tMaska(mode_t nova) : stara(::umask(nova)) {}
  ~tMaska() { ::umask(stara); }
  mode_t stara;
};
} // namespace

// Stopped at the first report at which the new text is whole on disk beside the old file (its
// last report, made just before the new file takes the old one's place), the save keeps the old
// file and removes the new text. The points fill one piece of the writing and ten more, so that
// the short last piece makes no report of its own and the last report is the one before the
// replacement.
TEST(UlozSoubor, ZastavenoPredNahrazenim) {
  const fs::path slozka = Slozka();
  const fs::path cesta = slozka / "body.csv";
  const std::string stary = "x,y\n1,2\n";
  std::ofstream(cesta) << stary;
  std::vector<tBod> body((std::size_t{4} << 20) / 16 + 10);
  for (std::size_t i = 0; i < body.size(); ++i)
    body[i] = {static_cast<std::int32_t>(i), -static_cast<std::int32_t>(i)};
  const auto celyText = static_cast<std::uintmax_t>(ZapisBody(body).size());

  class tZastavPoZapisu : public tHlaseni {
  public:
    tZastavPoZapisu(fs::path slozka_, std::uintmax_t bajtu_) : slozka(slozka_), bajtu(bajtu_) {}
    bool Pokracuj(std::int64_t, std::int64_t) override {
      if (zastaveno) return true;
      for (const auto& polozka : fs::directory_iterator(slozka))
        if (polozka.path().filename() != "body.csv" && polozka.file_size() == bajtu)
          zastaveno = true;
      return !zastaveno;
    }
    bool zastaveno = false;

  private:
    fs::path slozka;
    std::uintmax_t bajtu;
  } zastav(slozka, celyText);
  EXPECT_THROW(UlozSoubor(cesta.string(), body, zastav), tZruseno);
  EXPECT_TRUE(zastav.zastaveno) << "no report once the new text was whole";
  EXPECT_EQ(Obsah(cesta), stary);
  EXPECT_EQ(Jmena(slozka), std::vector<std::string>{"body.csv"});
  fs::remove_all(slozka);
}

// A new file's permissions: what the umask leaves of 0666; an existing file keeps its own.
struct tPrava {
  mode_t maska;
  int stara; // the old file's permissions, or -1 for none
  mode_t ocekavana;
};

class UlozSouborPrava : public ::testing::TestWithParam<tPrava> {};

TEST_P(UlozSouborPrava, PodleMaskyNeboStarehoSouboru) {
  const tPrava p = GetParam();
  const fs::path slozka = Slozka();
  const fs::path cesta = slozka / "body.csv";
  if (p.stara >= 0) {
    std::ofstream(cesta) << "x,y\n";
    ASSERT_EQ(::chmod(cesta.c_str(), static_cast<mode_t>(p.stara)), 0);
  }
  {
    const tMaska maska(p.maska);
    UlozSoubor(cesta.string(), std::vector<tBod>{{1, 2}}, tHlaseni::Tiche());
  }
  struct stat udaje {};
  ASSERT_EQ(::stat(cesta.c_str(), &udaje), 0);
  EXPECT_EQ(udaje.st_mode & 07777, p.ocekavana) << std::oct << (udaje.st_mode & 07777);
  fs::remove_all(slozka);
}

INSTANTIATE_TEST_SUITE_P(, UlozSouborPrava,
                         ::testing::Values(tPrava{022, -1, 0644}, tPrava{077, -1, 0600},
                                           tPrava{002, -1, 0664}, tPrava{022, 0600, 0600},
                                           tPrava{077, 0664, 0664}),
                         [](const auto& info) {
                           const tPrava& p = info.param;
                           std::ostringstream jmeno;
                           jmeno << std::oct << "maska" << p.maska;
                           if (p.stara >= 0) jmeno << "_stary" << p.stara;
                           return jmeno.str();
                         });
