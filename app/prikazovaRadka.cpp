#include "prikazovaRadka.h"

#include "hlavniOkno.h"
#include "pamet.h"
#include "pametOkna.h"
#include "souborBodu.h"
#include "test.h"
#include "u2Strom.h"
#include "uSoubor.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr int spatnyArgument = 2;
constexpr int selhani = 1;

// The options of both modes, so that --help lists them all and either mode refuses the other's.
struct tVolby {
  QCommandLineOption dotaz;
  QCommandLineOption poradi;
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
  parser.addOption(dotaz);
  parser.addOption(poradi);
  parser.addPositionalArgument(QStringLiteral("soubor"),
                               QStringLiteral("Soubor bodů (CSV, řádky x,y)."),
                               QStringLiteral("[soubor]"));
  return {dotaz, poradi, napoveda, verze};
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
    for (const char* volba : {"--help", "-h", "-?", "--version", "-v"})
      if (argument == volba) return true;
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

int Dotaz(QCommandLineParser& parser, const tVolby& volby, const QStringList& meze,
          tSurove surove) {
  const QStringList soubory = parser.positionalArguments();
  // With no file left over, the file was taken for a bound: fewer than four numbers were given.
  if (soubory.isEmpty())
    for (const QString& mez : meze)
      if (!Mez(mez))
        return SpatnyArgument(QStringLiteral("--query čeká čtyři meze X1 X2 Y1 Y2 a za nimi "
                                             "soubor bodů; „%1“ není mez.")
                                  .arg(mez));
  if (soubory.size() != 1)
    return SpatnyArgument(QStringLiteral("--query čeká právě jeden soubor bodů."));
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
  if (x1 > x2 || y1 > y2)
    return SpatnyArgument(QStringLiteral("Chybně zadaný interval vyhledávání: dolní mez je větší "
                                         "než horní (X1 %1, X2 %2, Y1 %3, Y2 %4).")
                              .arg(x1)
                              .arg(x2)
                              .arg(y1)
                              .arg(y2));
  const QString poradi = parser.value(volby.poradi);
  if (poradi != QLatin1String("x") && poradi != QLatin1String("y") &&
      poradi != QLatin1String("none"))
    return SpatnyArgument(QStringLiteral("--order je x, y nebo none, ne „%1“.").arg(poradi));

  std::vector<tBod> body;
  try {
    body = NactiSoubor(NativniCesta(soubory.constFirst(), surove), DostupnaPamet());
  } catch (const std::invalid_argument& chyba) {
    return SpatnySoubor(chyba);
  }

  std::vector<tBod> nalezene;
  {
    tSeznam seznam;
    for (const tBod bod : body) seznam.Pridej(bod);
    std::vector<tBod>().swap(body);
    OverStrom(seznam, DostupnaPamet());
    t2Strom strom(seznam);
    const std::unique_ptr<tSeznam> vysledek = strom.Hledej(x1, x2, y1, y2);
    // The orders of the window's "Řadit podle", by the same sort: (x, y), (y, x), or as the tree
    // found them.
    if (!vysledek->JePrazdny() && poradi != QLatin1String("none"))
      vysledek->Serad(poradi == QLatin1String("y") ? podleY : podleX);
    nalezene.assign(vysledek->begin(), vysledek->end());
  }
  const std::string text = ZapisBody(nalezene);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return VystupSelhal();
  return 0;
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
  QStringList meze;
  const qsizetype konecVoleb = argumenty.indexOf(QStringLiteral("--"));
  const qsizetype i = argumenty.indexOf(QStringLiteral("--query"));
  if (i > 0 && (konecVoleb < 0 || i < konecVoleb)) {
    if (argumenty.size() - i - 1 < 4)
      return SpatnyArgument(QStringLiteral("--query čeká čtyři meze: X1 X2 Y1 Y2."));
    meze = argumenty.mid(i + 1, 4);
    argumenty.remove(i + 1, 4);
  }
  int stav = 0;
  if (!Parsuj(parser, argumenty, stav)) return stav;
  if (parser.isSet(volby.napoveda)) return Odpovez(parser.helpText());
  if (parser.isSet(volby.verze))
    return Odpovez(QCoreApplication::applicationName() + QLatin1Char(' ') +
                   QCoreApplication::applicationVersion());
  try {
    return Dotaz(parser, volby, meze, surove);
  } catch (const std::bad_alloc&) {
    Vypis(stderr, QStringLiteral("rangetree: Out of memory"));
  } catch (const std::exception& chyba) {
    Vypis(stderr, QStringLiteral("rangetree: %1").arg(QString::fromUtf8(chyba.what())));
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
    return SpatnyArgument(QStringLiteral("--order patří jen k --query."));
  const QStringList soubory = parser.positionalArguments();
  if (soubory.size() > 1) return SpatnyArgument(QStringLiteral("Nejvýše jeden soubor bodů."));
  if (soubory.isEmpty()) return std::nullopt;
  try {
    body = NactiSoubor(NativniCesta(soubory.constFirst(), surove), DostupnaPamet());
  } catch (const std::bad_alloc&) {
    Vypis(stderr, QStringLiteral("rangetree: Out of memory"));
    return selhani;
  } catch (const std::exception& chyba) {
    return SpatnySoubor(chyba);
  }
  return std::nullopt;
}

int SOknem(int argc, char* argv[], const std::optional<std::vector<tBod>>& body) {
  QApplication aplikace(argc, argv);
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
