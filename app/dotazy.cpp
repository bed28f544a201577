#include "dotazy.h"

#include "uCislo.h"
#include "uObdelniky.h"
#include "uPamet.h"
#include "uPrikazy.h"
#include "uSken.h"
#include "uSoubor.h"
#include "uSouborBodu.h"
#include "vypis.h"
#include "vysvetleni.h"

#include <QFile>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
// Bytes that reading a rectangle text of `bajty` bytes may take: the text, and a rectangle for
// every shortest line ("0,0,0,0" and its line end) it could hold.
std::uint64_t OdhadObdelniku(std::uint64_t bajty) {
  return bajty + (bajty / 8 + 1) * sizeof(tRadekObdelniku);
}

// The rectangles of --queries: the file RECTS, or standard input for "-". Reads in pieces and
// refuses, while it reads, a line too long, a bad line among the first 64 KiB and a text that
// outgrows the memory. Throws std::invalid_argument (or tMaloPameti) naming the file and, for a
// bad line, the line.
std::vector<tRadekObdelniku> CtiDotazy(const QByteArray& cesta) {
  const bool vstup = cesta == "-";
  const std::string jmeno =
      vstup ? std::string("Obdélníky ze standardního vstupu")
            : "Soubor obdélníků „" + QFile::decodeName(cesta).toStdString() + "“";
  if (vstup && StandardniVstupZavreny())
    throw std::invalid_argument(jmeno + " nelze přečíst: standardní vstup je zavřený.");
  std::FILE* soubor = vstup ? stdin : std::fopen(cesta.constData(), "rb");
  if (soubor == nullptr)
    throw std::invalid_argument(jmeno + " nelze otevřít: " + DuvodChyby(errno));
  std::string text;
  int chyba = 0;
  try {
    tHlidacRadku hlidac;
    bool zacatekOveren = false;
    const std::uint64_t rozpocet = DostupnaPamet();
    char kus[1 << 16];
    errno = 0;
    for (std::size_t n; (n = std::fread(kus, 1, sizeof kus, soubor)) > 0;) {
      hlidac.Pridej({kus, n});
      // "Obdélníky" are many: the verb agrees with them.
      if (OdhadObdelniku(text.size() + n) > rozpocet)
        throw tMaloPameti(jmeno, text.size() + n, vstup ? "se nevejdou" : "se nevejde");
      text.append(kus, n);
      if (!zacatekOveren && text.size() >= zacatekKOvereni) {
        zacatekOveren = true;
        static_cast<void>(CtiObdelniky(ZacatekKOvereni(text)));
      }
    }
    chyba = std::ferror(soubor) != 0 ? errno : 0;
  } catch (const tChybaSouboru& radek) {
    if (!vstup) std::fclose(soubor);
    throw std::invalid_argument(jmeno + ":\n" + radek.what());
  } catch (...) {
    if (!vstup) std::fclose(soubor);
    throw;
  }
  if (!vstup) std::fclose(soubor);
  if (chyba != 0) throw std::invalid_argument(jmeno + " nelze přečíst: " + DuvodChyby(chyba));
  try {
    return CtiObdelniky(text);
  } catch (const tChybaSouboru& radek) {
    throw std::invalid_argument(jmeno + ":\n" + radek.what());
  }
}

// Standard output in large pieces: a million found points are one write, not a million.
class tVystup {
public:
  void Pridej(std::string_view text) {
    buffer.append(text);
    if (buffer.size() >= (std::size_t{1} << 20)) Vyprazdni();
  }
  void Radek(std::int64_t a, std::int64_t b) {
    Cislo(a, ',');
    Cislo(b, '\n');
    if (buffer.size() >= (std::size_t{1} << 20)) Vyprazdni();
  }
  void Radek(std::int64_t a, tBod b) {
    Cislo(a, ',');
    Cislo(b.x, ',');
    Cislo(b.y, '\n');
    if (buffer.size() >= (std::size_t{1} << 20)) Vyprazdni();
  }
  // False once standard output cannot be written.
  bool Vyprazdni() {
    if (!buffer.empty() && std::fwrite(buffer.data(), 1, buffer.size(), stdout) != buffer.size())
      chyba = true;
    buffer.clear();
    return !chyba;
  }
  bool Konec() { return Vyprazdni() && std::fflush(stdout) == 0; }

private:
  void Cislo(std::int64_t hodnota, char za) {
    char text[24];
    const char* konec = std::to_chars(text, text + sizeof text, hodnota).ptr;
    buffer.append(text, static_cast<std::size_t>(konec - text));
    buffer.push_back(za);
  }

  std::string buffer;
  bool chyba = false;
};

// The first answer that differed from the scan: the rectangle's line and the point.
using tPrvniNeshoda = std::optional<std::pair<std::int64_t, tNeshoda>>;

// Every rectangle's answer written out (and checked against `sken` when there is one); the
// first difference found.
tPrvniNeshoda Odpovez(const tZadani& z, const tPrikazy& prikazy,
                      const std::vector<tRadekObdelniku>& obdelniky,
                      const std::optional<tSken>& sken, tVystup& vystup) {
  const bool jeden = z.rezim == tRezim::dotaz;
  // One rectangle keeps the point file's format, so that its output opens as points.
  if (z.jenPocet || !jeden) vystup.Pridej(z.jenPocet ? "dotaz,pocet\n" : "dotaz,x,y\n");
  std::vector<tBod> nalezene;
  tPrvniNeshoda neshoda;
  for (const auto& [radek, r] : obdelniky) {
    if (z.jenPocet) {
      nalezene.clear();
      prikazy.Strom()->Hledej(r.x1, r.x2, r.y1, r.y2, nalezene); // no order needed to count
      vystup.Radek(radek, static_cast<std::int64_t>(nalezene.size()));
    } else {
      prikazy.Najdi(r, nalezene);
      if (jeden) {
        vystup.Pridej(ZapisBody(nalezene));
      } else {
        for (const tBod b : nalezene) vystup.Radek(radek, b);
      }
    }
    if (z.overit && !neshoda) {
      // Written out already: the check may sort it in place.
      if (const std::optional<tNeshoda> n = sken->Over(r, nalezene).Prvni())
        neshoda.emplace(radek, *n);
    }
  }
  return neshoda;
}

// --check's verdict on standard error, and the exit status it gives.
int Verdikt(std::int64_t bodu, std::int64_t obdelniky, const tPrvniNeshoda& neshoda) {
  if (!neshoda) {
    Zprava(QStringLiteral("%1 (%2)").arg(QString::fromStdString(ZpravaShody(bodu)),
                                         QString::fromStdString(Pocet(obdelniky, obdelniku))));
    return 0;
  }
  const auto& [radek, n] = *neshoda;
  Zprava(QStringLiteral("neshoda %1: obdélník na řádku %2, bod %3,%4 %5.")
             .arg(QString::fromStdString(SProhledanim(bodu)))
             .arg(radek)
             .arg(n.bod.x)
             .arg(n.bod.y)
             .arg(n.chybi ? QStringLiteral("v odpovědi chybí")
                          : QStringLiteral("je v odpovědi navíc")));
  return stavNeshoda;
}

int Proved(const tZadani& z) {
  std::vector<tRadekObdelniku> obdelniky;
  if (z.rezim == tRezim::dotaz) obdelniky.push_back({1, z.obdelnik});
  // All of them are read and checked before any point is: a bad line changes nothing.
  try {
    if (z.rezim == tRezim::dotazy) obdelniky = CtiDotazy(z.obdelniky);
  } catch (const std::invalid_argument& chyba) {
    return SpatnySoubor(chyba);
  }
  // The window's pipeline: the file's points, a tree over them, the query, its order.
  tPrikazy prikazy;
  prikazy.Vytvor();
  try {
    prikazy.Otevri(z.soubor->toStdString());
  } catch (const std::invalid_argument& chyba) {
    return SpatnySoubor(chyba);
  }
  prikazy.Postav();
  prikazy.poradi = z.poradi;
  // The check holds the points in (x, y) order, as the build has left the list (so that nothing
  // is sorted again), and scans a rectangle's x slab of them.
  std::optional<tSken> sken;
  if (z.overit) {
    OverPamet(OdhadZobrazeni(prikazy.PocetBodu()).Bajty(), DostupnaPamet());
    sken.emplace(Snimek(prikazy.Body()));
  }
  OverPamet(OdhadOdpovedi(*prikazy.Strom()), DostupnaPamet());
  tVystup vystup;
  const tPrvniNeshoda neshoda = Odpovez(z, prikazy, obdelniky, sken, vystup);
  if (!vystup.Konec()) return VystupSelhal();
  if (!z.overit) return 0;
  return Verdikt(prikazy.PocetBodu(), static_cast<std::int64_t>(obdelniky.size()), neshoda);
}
} // namespace

int Dotazy(const tZadani& zadani) {
  try {
    return Proved(zadani);
  } catch (...) {
    return Selhani();
  }
}

int Pohled(const tZadani& zadani) {
  try {
    const std::string soubor = zadani.soubor->toStdString();
    if (zadani.rezim == tRezim::obrazek) {
      UlozGraf(zadani.obrazek, soubor,
               zadani.sObdelnikem ? std::optional(zadani.obdelnik) : std::nullopt);
      return 0;
    }
    tVystup vystup;
    vystup.Pridej(VysvetliDotaz(soubor, zadani.obdelnik));
    return vystup.Konec() ? 0 : VystupSelhal();
  } catch (const std::invalid_argument& chyba) {
    return SpatnySoubor(chyba);
  } catch (...) {
    return Selhani();
  }
}
