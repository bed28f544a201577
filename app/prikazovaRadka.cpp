#include "prikazovaRadka.h"

#include "hlavniOkno.h"
#include "test.h"
#include "uObdelniky.h"
#include "uPamet.h"
#include "uPrikazy.h"
#include "uSken.h"
#include "uSoubor.h"
#include "uSouborBodu.h"
#include "vysvetleni.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
constexpr int spatnyArgument = 2;
constexpr int selhani = 1;
constexpr int neshody = 3;

// The options of both modes, so that --help lists them all and either mode refuses the other's.
struct tVolby {
  QCommandLineOption dotaz;
  QCommandLineOption dotazy;
  QCommandLineOption pocet;
  QCommandLineOption overit;
  QCommandLineOption poradi;
  QCommandLineOption vysvetli;
  QCommandLineOption obrazek;
  QCommandLineOption napoveda;
  QCommandLineOption verze;
};

tVolby NastavVolby(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      QStringLiteral("Testovací nástroj dvourozměrného stromu rozsahů."));
  // Not addHelpOption: Qt's catalogue leaves its descriptions in English. Nor its --help-all,
  // whose Qt options would list in English too.
  const QCommandLineOption napoveda(
      {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
      QStringLiteral("Zobrazit tuto nápovědu."));
  parser.addOption(napoveda);
  const QCommandLineOption verze = parser.addVersionOption();
  const QCommandLineOption dotaz(
      QStringLiteral("query"),
      QStringLiteral("Bez okna: postaví strom nad body souboru a vypíše body obdélníku "
                     "X1 <= x <= X2, Y1 <= y <= Y2 (--query X1 X2 Y1 Y2)."));
  const QCommandLineOption poradi(QStringLiteral("order"),
                                  QStringLiteral("Pořadí vypsaných bodů: x (podle x, pak y), y "
                                                 "(podle y, pak x) nebo none (jak je strom "
                                                 "najde)."),
                                  QStringLiteral("x|y|none"), QStringLiteral("x"));
  const QCommandLineOption dotazy(
      QStringLiteral("queries"),
      QStringLiteral("Bez okna: postaví strom jednou a vypíše body každého obdélníku souboru "
                     "RECTS (řádky x1,x2,y1,y2; - čte standardní vstup) jako CSV dotaz,x,y, "
                     "dotaz je řádek obdélníku."),
      QStringLiteral("RECTS"));
  const QCommandLineOption pocet(
      QStringLiteral("count"),
      QStringLiteral("S --query nebo --queries: jen počet bodů každého obdélníku (dotaz,pocet)."));
  const QCommandLineOption overit(
      QStringLiteral("check"),
      QStringLiteral("S --query nebo --queries: porovná každou odpověď s prohledáním všech bodů; "
                     "při neshodě skončí se stavem 3."));
  parser.addOption(dotaz);
  parser.addOption(dotazy);
  parser.addOption(pocet);
  parser.addOption(overit);
  parser.addOption(poradi);
  const QCommandLineOption vysvetli(
      QStringLiteral("explain"),
      QStringLiteral("Bez okna: postaví strom nad body souboru a vypíše kroky hledání obdélníku "
                     "(--explain X1 X2 Y1 Y2) jako CSV krok,druh,uzel,x_od,x_do,pocet."));
  const QCommandLineOption obrazek(
      QStringLiteral("picture"),
      QStringLiteral("Bez okna: uloží graf bodů souboru (s --query i obdélník a nalezené body) "
                     "jako obrázek OUT, PNG nebo SVG podle přípony."),
      QStringLiteral("OUT"));
  parser.addOption(vysvetli);
  parser.addOption(obrazek);
  parser.addPositionalArgument(QStringLiteral("soubor"),
                               QStringLiteral("Soubor bodů (CSV, řádky x,y)."),
                               QStringLiteral("[soubor]"));
  return {dotaz, dotazy, pocet, overit, poradi, vysvetli, obrazek, napoveda, verze};
}

// Writes `text` as a line; false when it did not all reach `kam`.
bool Vypis(std::FILE* kam, const QString& text) {
  const QByteArray bajty = text.toLocal8Bit();
  const auto delka = static_cast<std::size_t>(bajty.size());
  bool zapsano = std::fwrite(bajty.constData(), 1, delka, kam) == delka;
  if (!text.endsWith(QLatin1Char('\n'))) zapsano = std::fputc('\n', kam) != EOF && zapsano;
  return std::fflush(kam) == 0 && zapsano;
}

int VystupSelhal() {
  Vypis(stderr, QStringLiteral("rangetree: standardní výstup nelze zapsat."));
  return selhani;
}

// The help or the version on standard output: a success only when it got there.
int Odpovez(const QString& text) {
  return Vypis(stdout, text) ? 0 : VystupSelhal();
}

int SpatnyArgument(const QString& zprava) {
  Vypis(stderr, QStringLiteral("rangetree: %1\nNápověda: rangetree --help").arg(zprava));
  return spatnyArgument;
}

int SpatnySoubor(const std::exception& chyba) {
  Vypis(stderr, QStringLiteral("rangetree: %1").arg(QString::fromUtf8(chyba.what())));
  return spatnyArgument;
}

// The arguments as the system gave them, in bytes.
using tSurove = std::span<char* const>;

// The path of a file argument as the system names it. Qt's arguments are decoded text, where a
// name that is not valid UTF-8 has lost its bytes to replacement characters; such a name is
// taken from the raw arguments instead, the first one that decodes to the same text.
QByteArray NativniCesta(const QString& argument, tSurove surove) {
  if (argument.contains(QChar::ReplacementCharacter))
    for (const char* surovy : surove.subspan(1))
      if (QString::fromLocal8Bit(surovy) == argument) return QByteArray(surovy);
  return QFile::encodeName(argument);
}

// Qt's own texts (the parser's help and errors, the dialogs' buttons, the fields' context menus)
// in the window's language. Without the catalogue they stay in English, and nothing else changes.
void Cesky(QTranslator& preklad) {
  if (preklad.load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&preklad);
}

// Is this a run without the window? Decided on the raw arguments: such a run never makes the
// window's QApplication, which needs a display.
bool JeBezOkna(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    // "--query=..." too: the parser then says that --query takes no value, with no display.
    if (argument == "--query" || argument.starts_with("--query=")) return true;
    if (argument == "--explain" || argument.starts_with("--explain=")) return true;
    if (argument == "--picture" || argument.starts_with("--picture=")) return true;
    for (const char* volba : {"--help", "-h", "-?", "--version", "-v"})
      if (argument == volba) return true;
    for (const char* volba : {"--queries", "--count", "--check"})
      if (argument == volba || argument.starts_with(std::string(volba) + "=")) return true;
  }
  return false;
}

// A bound of the rectangle: a whole decimal integer in the 32-bit range.
std::optional<std::int32_t> Mez(const QString& text) {
  const std::string bajty = text.toStdString();
  std::int32_t hodnota = 0;
  const auto [za, chyba] = std::from_chars(bajty.data(), bajty.data() + bajty.size(), hodnota);
  if (chyba != std::errc() || za != bajty.data() + bajty.size()) return std::nullopt;
  return hodnota;
}

// The parse shared by both modes; false with the message already written when it fails.
bool Parsuj(QCommandLineParser& parser, const QStringList& argumenty, int& stav) {
  if (parser.parse(argumenty)) return true;
  stav = SpatnyArgument(parser.errorText());
  return false;
}

// The rectangles of --queries: the file RECTS, or standard input for "-". Throws
// std::invalid_argument naming the file and the line.
std::vector<tRadekObdelniku> CtiDotazy(const QByteArray& cesta) {
  std::string text;
  const bool vstup = cesta == "-";
  const std::string jmeno =
      vstup ? std::string("Obdélníky ze standardního vstupu")
            : "Soubor obdélníků „" + QFile::decodeName(cesta).toStdString() + "“";
  std::FILE* soubor = vstup ? stdin : std::fopen(cesta.constData(), "rb");
  if (soubor == nullptr)
    throw std::invalid_argument(jmeno + " nelze otevřít: " + DuvodChyby(errno));
  char kus[1 << 16];
  errno = 0;
  for (std::size_t n; (n = std::fread(kus, 1, sizeof kus, soubor)) > 0;) text.append(kus, n);
  const int chyba = std::ferror(soubor) != 0 ? errno : 0;
  if (!vstup) std::fclose(soubor);
  if (chyba != 0) throw std::invalid_argument(jmeno + " nelze přečíst: " + DuvodChyby(chyba));
  try {
    return CtiObdelniky(text);
  } catch (const tChybaSouboru& chyba) {
    throw std::invalid_argument(jmeno + ":\n" + chyba.what());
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

QString Obdelniku(std::int64_t k) {
  return k == 1             ? QStringLiteral("1 obdélník")
         : k >= 2 && k <= 4 ? QStringLiteral("%1 obdélníky").arg(k)
                            : QStringLiteral("%1 obdélníků").arg(k);
}

// The four bounds of a rectangle into `r`; the exit status, with its message written, when they
// are no bounds or an inverted rectangle.
std::optional<int> CtiMeze(const QStringList& meze, tObdelnik& r) {
  std::int32_t m[4];
  for (int i = 0; i < 4; ++i) {
    const std::optional<std::int32_t> mez = Mez(meze[i]);
    if (!mez)
      return SpatnyArgument(QStringLiteral("Mez „%1“ není celé číslo od -2147483648 do "
                                           "2147483647.")
                                .arg(meze[i]));
    m[i] = *mez;
  }
  const auto [x1, x2, y1, y2] = m;
  r = {x1, x2, y1, y2};
  if (r.JeObraceny())
    return SpatnyArgument(QStringLiteral("Chybně zadaný interval vyhledávání: dolní mez je "
                                         "větší než horní (X1 %1, X2 %2, Y1 %3, Y2 %4).")
                              .arg(x1)
                              .arg(x2)
                              .arg(y1)
                              .arg(y2));
  return std::nullopt;
}

// --explain and --picture (vysvetleni.h): one file, the bounds of --explain or of --picture's
// --query, none of the query modes' other options.
int Vysvetleni(QCommandLineParser& parser, const tVolby& volby, const QStringList& meze,
               bool vysvetlit, tSurove surove) {
  const bool obrazek = parser.isSet(volby.obrazek);
  const QString volba = vysvetlit ? QStringLiteral("--explain") : QStringLiteral("--picture");
  if (vysvetlit && obrazek)
    return SpatnyArgument(QStringLiteral("--explain a --picture nelze spojit."));
  for (const QCommandLineOption* jina : {&volby.dotazy, &volby.pocet, &volby.overit, &volby.poradi})
    if (parser.isSet(*jina))
      return SpatnyArgument(
          QStringLiteral("%1 nelze spojit s --%2.").arg(volba, jina->names().constFirst()));
  const QStringList soubory = parser.positionalArguments();
  if (soubory.size() != 1)
    return SpatnyArgument(QStringLiteral("%1 čeká právě jeden soubor bodů.").arg(volba));
  std::optional<tObdelnik> r;
  if (!meze.isEmpty()) {
    r.emplace();
    if (const std::optional<int> stav = CtiMeze(meze, *r)) return *stav;
  }
  const std::string soubor = NativniCesta(soubory.constFirst(), surove).toStdString();
  try {
    if (!vysvetlit) {
      UlozGraf(parser.value(volby.obrazek), soubor, r);
      return 0;
    }
    tVystup vystup;
    vystup.Pridej(VysvetliDotaz(soubor, *r));
    return vystup.Konec() ? 0 : VystupSelhal();
  } catch (const std::invalid_argument& chyba) {
    return SpatnySoubor(chyba);
  }
}

int Dotaz(QCommandLineParser& parser, const tVolby& volby, const QStringList& meze,
          tSurove surove) {
  const bool jeden = !meze.isEmpty();
  const bool mnoho = parser.isSet(volby.dotazy);
  const bool jenPocet = parser.isSet(volby.pocet);
  const bool overit = parser.isSet(volby.overit);
  if (jeden && mnoho) return SpatnyArgument(QStringLiteral("--query a --queries nelze spojit."));
  if (!jeden && !mnoho)
    return SpatnyArgument(QStringLiteral("--count a --check patří k --query nebo --queries."));
  const QString volba = jeden ? QStringLiteral("--query") : QStringLiteral("--queries");
  const QStringList soubory = parser.positionalArguments();
  // With no file left over, the file was taken for a bound: fewer than four numbers were given.
  if (jeden && soubory.isEmpty())
    for (const QString& mez : meze)
      if (!Mez(mez))
        return SpatnyArgument(QStringLiteral("--query čeká čtyři meze X1 X2 Y1 Y2 a za nimi "
                                             "soubor bodů; „%1“ není mez.")
                                  .arg(mez));
  if (soubory.size() != 1)
    return SpatnyArgument(QStringLiteral("%1 čeká právě jeden soubor bodů.").arg(volba));
  std::vector<tRadekObdelniku> obdelniky;
  if (jeden) {
    tObdelnik r;
    if (const std::optional<int> stav = CtiMeze(meze, r)) return *stav;
    obdelniky.push_back({1, r});
  }
  const QString poradi = parser.value(volby.poradi);
  if (poradi != QLatin1String("x") && poradi != QLatin1String("y") &&
      poradi != QLatin1String("none"))
    return SpatnyArgument(QStringLiteral("--order je x, y nebo none, ne „%1“.").arg(poradi));
  if (mnoho) {
    // All of them are read and checked before any point is: a bad line changes nothing.
    try {
      obdelniky = CtiDotazy(NativniCesta(parser.value(volby.dotazy), surove));
    } catch (const std::invalid_argument& chyba) {
      return SpatnySoubor(chyba);
    }
  }

  // The window's pipeline: the file's points, a tree over them, the query, its order.
  tPrikazy prikazy;
  prikazy.Vytvor();
  try {
    prikazy.Otevri(NativniCesta(soubory.constFirst(), surove).toStdString());
  } catch (const std::invalid_argument& chyba) {
    return SpatnySoubor(chyba);
  }
  prikazy.Postav();
  prikazy.poradi = poradi == QLatin1String("none") ? std::nullopt
                   : poradi == QLatin1String("y")  ? std::optional(podleY)
                                                   : std::optional(podleX);
  // The check holds the points in (x, y) order, as the build has left the list (so that nothing
  // is sorted again), and scans a rectangle's x slab of them.
  std::optional<tSken> sken;
  if (overit) {
    OverPamet(OdhadZobrazeni(prikazy.PocetBodu()).Bajty(), DostupnaPamet());
    sken.emplace(Snimek(prikazy.Body()));
  }
  OverPamet(OdhadOdpovedi(*prikazy.Strom()), DostupnaPamet());

  tVystup vystup;
  // One rectangle keeps the point file's format, so that its output opens as points.
  if (jenPocet || !jeden) vystup.Pridej(jenPocet ? "dotaz,pocet\n" : "dotaz,x,y\n");
  std::vector<tBod> nalezene;
  std::optional<std::pair<std::int64_t, tNeshoda>> neshoda;
  for (const auto& [radek, r] : obdelniky) {
    if (jenPocet) {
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
    if (overit && !neshoda) {
      // Written out already: the check may sort it in place.
      if (const std::optional<tNeshoda> n = sken->Over(r, nalezene).Prvni())
        neshoda.emplace(radek, *n);
    }
  }
  if (!vystup.Konec()) return VystupSelhal();
  if (!overit) return 0;
  const auto k = static_cast<std::int64_t>(obdelniky.size());
  if (!neshoda) {
    Vypis(stderr, QStringLiteral("Ověřeno: shodné s prohledáním všech %1 bodů (%2)")
                      .arg(prikazy.PocetBodu())
                      .arg(Obdelniku(k)));
    return 0;
  }
  const auto& [radek, n] = *neshoda;
  Vypis(stderr, QStringLiteral("rangetree: neshoda s prohledáním všech %1 bodů: obdélník na řádku "
                               "%2, bod %3,%4 %5.")
                    .arg(prikazy.PocetBodu())
                    .arg(radek)
                    .arg(n.bod.x)
                    .arg(n.bod.y)
                    .arg(n.chybi ? QStringLiteral("v odpovědi chybí")
                                 : QStringLiteral("je v odpovědi navíc")));
  return neshody;
}

// QApplication's own options, which it takes out of the arguments before the program reads them
// (with one dash or two, as Qt accepts them). The reading made before QApplication exists passes
// over them the same way, so that both readings see the same arguments.
QStringList BezVolebQt(const QStringList& argumenty) {
  static const QStringList sHodnotou{
      QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
      QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
      QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowtitle"),
      QStringLiteral("qwindowicon"),     QStringLiteral("geometry"),
      QStringLiteral("title"),           QStringLiteral("icon"),
      QStringLiteral("display"),         QStringLiteral("name"),
      QStringLiteral("visual"),          QStringLiteral("session"),
      QStringLiteral("style"),           QStringLiteral("stylesheet")};
  static const QStringList bezHodnoty{QStringLiteral("reverse"),     QStringLiteral("widgetcount"),
                                      QStringLiteral("testability"), QStringLiteral("sync"),
                                      QStringLiteral("nograb"),      QStringLiteral("dograb")};
  QStringList zbyle;
  for (qsizetype i = 0; i < argumenty.size(); ++i) {
    const QString& a = argumenty[i];
    if (i > 0 && a.size() > 1 && a.startsWith(QLatin1Char('-'))) {
      const QString jmeno = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
      if (sHodnotou.contains(jmeno)) {
        ++i;
        continue;
      }
      if (bezHodnoty.contains(jmeno) || jmeno.startsWith(QLatin1String("style=")) ||
          jmeno.startsWith(QLatin1String("stylesheet=")) ||
          jmeno.startsWith(QLatin1String("qmljsdebugger=")))
        continue;
    }
    zbyle.append(a);
  }
  return zbyle;
}

// The query, the help and the version: the whole run, with no display.
int BezOkna(tSurove surove, QCommandLineParser& parser, const tVolby& volby) {
  QStringList argumenty = QCoreApplication::arguments();
  // The four bounds follow --query and may well be negative: they are taken out before the
  // parser sees them, which would read "-5" as an option.
  // --explain takes its four the same way.
  QStringList meze;
  bool vysvetlit = false;
  for (const QString& volba : {QStringLiteral("--query"), QStringLiteral("--explain")}) {
    const qsizetype konecVoleb = argumenty.indexOf(QStringLiteral("--"));
    const qsizetype i = argumenty.indexOf(volba);
    if (i > 0 && (konecVoleb < 0 || i < konecVoleb)) {
      if (!meze.isEmpty())
        return SpatnyArgument(QStringLiteral("--query a --explain nelze spojit."));
      if (argumenty.size() - i - 1 < 4)
        return SpatnyArgument(QStringLiteral("%1 čeká čtyři meze: X1 X2 Y1 Y2.").arg(volba));
      meze = argumenty.mid(i + 1, 4);
      argumenty.remove(i + 1, 4);
      vysvetlit = volba == QLatin1String("--explain");
    }
  }
  int stav = 0;
  if (!Parsuj(parser, argumenty, stav)) return stav;
  if (parser.isSet(volby.napoveda)) return Odpovez(parser.helpText());
  if (parser.isSet(volby.verze))
    return Odpovez(QCoreApplication::applicationName() + QLatin1Char(' ') +
                   QCoreApplication::applicationVersion());
  try {
    if (vysvetlit || parser.isSet(volby.obrazek))
      return Vysvetleni(parser, volby, meze, vysvetlit, surove);
    return Dotaz(parser, volby, meze, surove);
  } catch (...) {
    Vypis(stderr, QStringLiteral("rangetree: %1").arg(QString::fromStdString(ZpravaChyby())));
  }
  return selhani;
}

// The window's arguments, read and its file loaded before the window's application exists, so
// that a bad argument or file is told as such even where no display could be opened.
std::optional<int> PredOknem(tSurove surove, QCommandLineParser& parser, const tVolby& volby,
                             std::vector<tBod>& body) {
  int stav = 0;
  if (!Parsuj(parser, BezVolebQt(QCoreApplication::arguments()), stav)) return stav;
  if (parser.isSet(volby.poradi))
    return SpatnyArgument(QStringLiteral("--order patří jen k --query a --queries."));
  const QStringList soubory = parser.positionalArguments();
  if (soubory.size() > 1) return SpatnyArgument(QStringLiteral("Nejvýše jeden soubor bodů."));
  if (soubory.isEmpty()) return std::nullopt;
  try {
    body = NactiSoubor(NativniCesta(soubory.constFirst(), surove).toStdString(), DostupnaPamet());
  } catch (const std::invalid_argument& chyba) {
    return SpatnySoubor(chyba);
  } catch (...) {
    Vypis(stderr, QStringLiteral("rangetree: %1").arg(QString::fromStdString(ZpravaChyby())));
    return selhani;
  }
  return std::nullopt;
}

// Whether the window has somewhere to go: a display in the environment, or a platform chosen on
// purpose (QT_QPA_PLATFORM, -platform), which is left to Qt. Without either, Qt's window
// application would abort the program.
bool MaDisplej(int argc, char* argv[]) {
  for (const char* promenna : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (const char* hodnota = std::getenv(promenna); hodnota != nullptr && *hodnota != '\0')
      return true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "-platform" || a == "--platform") return true;
  }
  return false;
}

int SOknem(int argc, char* argv[], const std::optional<std::vector<tBod>>& body) {
  if (!MaDisplej(argc, argv)) {
    Vypis(stderr, QStringLiteral("rangetree: okno nelze otevřít: není k dispozici žádný displej "
                                 "(DISPLAY ani WAYLAND_DISPLAY). Bez okna: rangetree --query … "
                                 "nebo --help."));
    return spatnyArgument;
  }
  QApplication aplikace(argc, argv);
  // The desktop entry the window belongs to, and its icon: the theme's, or the program's own.
  QGuiApplication::setDesktopFileName(QStringLiteral("cz.rozsah.rangetree"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("cz.rozsah.rangetree"),
                                               QIcon(QStringLiteral(":/cz.rozsah.rangetree.svg"))));
  QTranslator preklad;
  Cesky(preklad);
  THlavniOkno okno;
  if (body) okno.Formular().NahradBody(*body);
  // In the middle of the desktop.
  const QRect plocha = okno.screen()->availableGeometry();
  okno.move(plocha.center() - okno.rect().center());
  okno.show();
  return aplikace.exec();
}
} // namespace

int Spust(int argc, char* argv[]) {
  QCoreApplication::setApplicationName(QStringLiteral("rangetree"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ROZSAH_VERZE));
  const tSurove surove(argv, static_cast<std::size_t>(argc));
  std::optional<std::vector<tBod>> body;
  {
    // Everything up to the window runs under an application that needs no display; the window's
    // own application comes only once the arguments and the file have proved good.
    int pocet = argc;
    QCoreApplication jadro(pocet, argv);
    QTranslator preklad;
    Cesky(preklad);
    QCommandLineParser parser;
    const tVolby volby = NastavVolby(parser);
    if (JeBezOkna(argc, argv)) return BezOkna(surove, parser, volby);
    std::vector<tBod> nactene;
    if (const std::optional<int> stav = PredOknem(surove, parser, volby, nactene)) return *stav;
    if (!parser.positionalArguments().isEmpty()) body = std::move(nactene);
  }
  return SOknem(argc, argv, body);
}
