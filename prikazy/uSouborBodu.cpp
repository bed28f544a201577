#include "uSouborBodu.h"

#include "uPamet.h"
#include "uSoubor.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Bytes read or written between two reports: a few milliseconds of disk.
constexpr std::size_t kusBajtu = std::size_t{4} << 20;

std::string Soubor(const std::string& cesta) {
  return "Soubor „" + cesta + "“";
}

[[noreturn]] void NelzeOtevrit(const std::string& cesta, int chyba) {
  throw std::invalid_argument(Soubor(cesta) + " nelze otevřít: " + DuvodChyby(chyba));
}

// Closes the descriptor whichever way the reading or writing ends.
struct tPopisovac {
  int fd = -1;
  ~tPopisovac() {
    if (fd >= 0) ::close(fd);
  }
};

// Parses `text` in pieces of whole lines, reporting between them, so that a file of 50 million
// points can be stopped while it is parsed; a bad line becomes an error that says where the text
// came from and which line of the whole text it is. Every piece after the first is parsed behind
// one line of a point that is then dropped: a header there is a point file's error, as it is in
// the middle of a whole text, and a byte-order mark is not taken off.
std::vector<tBod> Parsuj(std::string_view text, const std::string& zdroj, tHlaseni& hlaseni) {
  constexpr std::string_view predtim = "0,0\n";
  std::vector<tBod> body;
  const auto radku = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  body.reserve(static_cast<std::size_t>(std::min(radku, NejviceBodu(text.size()))));
  tOdpocet odpocet(hlaseni, static_cast<std::int64_t>(text.size()));
  std::string kus;
  std::int64_t radekKusu = 0; // lines before the piece
  for (std::size_t od = 0; od < text.size() || od == 0;) {
    std::size_t po = std::min(text.size(), od + kusBajtu);
    if (po < text.size()) {
      const std::size_t konecRadku = text.find('\n', po);
      po = konecRadku == std::string_view::npos ? text.size() : konecRadku + 1;
    }
    const std::string_view cast = text.substr(od, po - od);
    try {
      if (od == 0) {
        const std::vector<tBod> prvni = CtiBody(cast);
        body.insert(body.end(), prvni.begin(), prvni.end());
      } else {
        kus.assign(predtim);
        kus.append(cast);
        const std::vector<tBod> dalsi = CtiBody(kus);
        body.insert(body.end(), dalsi.begin() + 1, dalsi.end());
      }
    } catch (const tChybaSouboru& chyba) {
      // The piece's line counted in the whole text, in the reader's own words.
      const std::int64_t radek = chyba.Radek() + radekKusu - (od == 0 ? 0 : 1);
      std::string zprava = chyba.what();
      const std::string bylo = "Řádek " + std::to_string(chyba.Radek()) + " ";
      if (zprava.starts_with(bylo))
        zprava.replace(0, bylo.size(), "Řádek " + std::to_string(radek) + " ");
      throw std::invalid_argument(zdroj + ":\n" + zprava);
    }
    if (body.size() > static_cast<std::size_t>(INT32_MAX)) tSeznam::PrilisMnoho();
    radekKusu += std::count(cast.begin(), cast.end(), '\n');
    odpocet.Pridej(static_cast<std::int64_t>(cast.size()));
    od = po;
    if (po == 0) break;
  }
  return body;
}
} // namespace

std::string DuvodChyby(int cislo) {
  // The system's common reasons in the program's own language: the C library's own words follow
  // the locale (English in most of them), not the program.
  struct tDuvod {
    int cislo;
    const char* text;
  };
  static constexpr tDuvod duvody[] = {
      {ENOENT, "soubor nebo složka na cestě neexistuje"},
      {EACCES, "přístup odepřen"},
      {EPERM, "operace není povolena"},
      {EISDIR, "je to složka, ne soubor"},
      {ENOTDIR, "část cesty není složka"},
      {ENOSPC, "na disku není volné místo"},
      {EDQUOT, "kvóta disku je vyčerpána"},
      {EFBIG, "soubor je příliš velký"},
      {EOVERFLOW, "soubor je příliš velký"},
      {EROFS, "systém souborů je jen pro čtení"},
      {ENAMETOOLONG, "jméno je příliš dlouhé"},
      {ELOOP, "příliš mnoho symbolických odkazů"},
      {EIO, "chyba vstupu nebo výstupu zařízení"},
      {EAGAIN, "vstup zatím nemá data (je neblokující)"},
      {EBADF, "popisovač souboru není otevřený"},
      {ENXIO, "zařízení neexistuje"},
      {ENODEV, "zařízení neexistuje"},
      {EINVAL, "neplatný argument"},
  };
  for (const tDuvod& d : duvody)
    if (d.cislo == cislo) return d.text;
  return std::strerror(cislo);
}

std::uint64_t OdhadOtevreni(std::uint64_t bajty) {
  const std::uint64_t body = NejviceBodu(bajty);
  // A size near the top of the 64-bit range would wrap the products; no such file fits anyway.
  if (body > (bezLimitu - bajty) / (4 * sizeof(tBod) + sizeof(tPrvek))) return bezLimitu;
  tOdhadPameti odhad;
  odhad.Halda(bajty);
  odhad.Halda(body * sizeof(tBod)); // the parsed points
  odhad.Halda(body * sizeof(tBod)); // the display's copy
  const std::int64_t doSeznamu =
      static_cast<std::int64_t>(std::min<std::uint64_t>(body, INT32_MAX));
  return odhad.Bajty() + tSeznam::OdhadSeznamu(doSeznamu).Bajty();
}

std::vector<tBod> NactiSoubor(const std::string& cesta, std::uint64_t rozpocet, tHlaseni& hlaseni) {
  tPopisovac soubor{::open(cesta.c_str(), O_RDONLY | O_CLOEXEC)};
  if (soubor.fd < 0) NelzeOtevrit(cesta, errno);
  struct stat udaje {};
  if (::fstat(soubor.fd, &udaje) != 0) NelzeOtevrit(cesta, errno);
  if (S_ISDIR(udaje.st_mode)) NelzeOtevrit(cesta, EISDIR);
  const bool znamaVelikost = S_ISREG(udaje.st_mode);
  const auto velikost = static_cast<std::uint64_t>(udaje.st_size);
  if (znamaVelikost) OverPamet(OdhadOtevreni(velikost), rozpocet);

  std::string text;
  if (znamaVelikost) text.reserve(velikost);
  tOdpocet odpocet(hlaseni, znamaVelikost ? static_cast<std::int64_t>(velikost) : 0);
  // Endless input without a line end stops at the first line past the bound, a text that
  // outgrows the memory as soon as it does, input of no points at its first lines, all naming
  // the file.
  tHlidacRadku hlidac;
  bool zacatekOveren = false;
  for (;;) {
    const std::size_t bylo = text.size();
    if (!znamaVelikost && OdhadOtevreni(bylo + kusBajtu) > rozpocet)
      throw tMaloPameti(Soubor(cesta), bylo);
    text.resize(bylo + kusBajtu);
    const ssize_t precteno = ::read(soubor.fd, text.data() + bylo, kusBajtu);
    if (precteno < 0) {
      if (errno == EINTR) {
        text.resize(bylo);
        continue;
      }
      NelzeOtevrit(cesta, errno);
    }
    text.resize(bylo + static_cast<std::size_t>(precteno));
    if (precteno == 0) break;
    try {
      hlidac.Pridej(std::string_view(text).substr(bylo));
      if (!zacatekOveren && text.size() >= zacatekKOvereni) {
        zacatekOveren = true;
        static_cast<void>(CtiBody(ZacatekKOvereni(text)));
      }
    } catch (const tChybaSouboru& chyba) {
      throw std::invalid_argument(Soubor(cesta) + ":\n" + chyba.what());
    }
    odpocet.Pridej(precteno);
  }
  return Parsuj(text, Soubor(cesta), hlaseni);
}

std::vector<tBod> CtiText(std::string_view text, const std::string& zdroj, std::uint64_t rozpocet,
                          tHlaseni& hlaseni) {
  OverPamet(OdhadOtevreni(text.size()), rozpocet);
  return Parsuj(text, zdroj, hlaseni);
}

void UlozSoubor(const std::string& zadana, std::span<const tBod> body, tHlaseni& hlaseni) {
  // A link is followed: the file it points at is replaced, and the link stays.
  std::string cesta = zadana;
  if (struct stat odkaz{}; ::lstat(zadana.c_str(), &odkaz) == 0 && S_ISLNK(odkaz.st_mode)) {
    if (char* cil = ::realpath(zadana.c_str(), nullptr)) {
      cesta = cil;
      std::free(cil);
    }
  }
  std::string docasny = cesta + ".XXXXXX";
  tPopisovac soubor{::mkostemp(docasny.data(), O_CLOEXEC)};
  const auto Selhani = [&](int chyba) {
    if (soubor.fd >= 0) ::unlink(docasny.c_str());
    throw std::runtime_error(Soubor(zadana) + " nelze uložit: " + DuvodChyby(chyba));
  };
  if (soubor.fd < 0) Selhani(errno);
  try {
    // The text in pieces, each written as soon as it is made: a save of 50 million points holds
    // a piece of text at a time, not the whole file, and reports between the pieces.
    const std::size_t bodu = kusBajtu / 16;
    tOdpocet odpocet(hlaseni, static_cast<std::int64_t>(body.size()));
    for (std::size_t od = 0; od == 0 || od < body.size(); od += bodu) {
      const std::span<const tBod> kus = body.subspan(od, std::min(bodu, body.size() - od));
      std::string text = ZapisBody(kus);
      // Every piece is made with the header; only the first one keeps it.
      std::string_view zbyva(text);
      if (od > 0) zbyva.remove_prefix(ZapisBody({}).size());
      while (!zbyva.empty()) {
        const ssize_t zapsano = ::write(soubor.fd, zbyva.data(), zbyva.size());
        if (zapsano < 0) {
          if (errno == EINTR) continue;
          Selhani(errno);
        }
        zbyva.remove_prefix(static_cast<std::size_t>(zapsano));
      }
      odpocet.Pridej(static_cast<std::int64_t>(kus.size()));
    }
    // The new file takes the old one's permissions, or those a new file gets.
    struct stat stary {};
    mode_t prava = 0;
    if (::stat(cesta.c_str(), &stary) == 0) {
      prava = stary.st_mode & 07777;
    } else {
      const mode_t maska = ::umask(0);
      ::umask(maska);
      prava = 0666 & ~maska;
    }
    if (::fchmod(soubor.fd, prava) != 0 || ::fsync(soubor.fd) != 0) Selhani(errno);
    hlaseni.Naposledy(); // before the new file replaces the old
    if (::rename(docasny.c_str(), cesta.c_str()) != 0) Selhani(errno);
  } catch (const tZruseno&) {
    ::unlink(docasny.c_str());
    throw;
  } catch (const std::bad_alloc&) {
    ::unlink(docasny.c_str());
    throw;
  }
}
