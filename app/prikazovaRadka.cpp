#include "prikazovaRadka.h"

#include "hlavniOkno.h"
#include "test.h"
#include "uPamet.h"
#include "uPrikazy.h"
#include "uSoubor.h"
#include "uSouborBodu.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QScreen>

#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <optional>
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
  const QCommandLineOption napoveda = parser.addHelpOption();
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

void Vypis(std::FILE* kam, const QString& text) {
  const QByteArray bajty = text.toLocal8Bit();
  std::fwrite(bajty.constData(), 1, static_cast<std::size_t>(bajty.size()), kam);
  if (!text.endsWith(QLatin1Char('\n'))) std::fputc('\n', kam);
}

int SpatnyArgument(const QString& zprava) {
  Vypis(stderr, QStringLiteral("rangetree: %1\nNápověda: rangetree --help").arg(zprava));
  return spatnyArgument;
}

int SpatnySoubor(const std::exception& chyba) {
  Vypis(stderr, QStringLiteral("rangetree: %1").arg(QString::fromUtf8(chyba.what())));
  return spatnyArgument;
}

// Is this a run without the window? Decided on the raw arguments, before any application object
// exists: QApplication needs a display, which a query and the help must not.
bool JeBezOkna(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    // "--query=..." too: the parser then says that --query takes no value, with no display.
    if (argument == "--query" || argument.starts_with("--query=")) return true;
    for (const char* volba : {"--help", "--help-all", "-h", "-?", "--version", "-v"})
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

int Dotaz(QCommandLineParser& parser, const tVolby& volby, const QStringList& meze) {
  const QStringList soubory = parser.positionalArguments();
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
  if (tObdelnik{x1, x2, y1, y2}.JeObraceny())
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

  // The window's pipeline: the file's points, a tree over them, the query, its order.
  tPrikazy prikazy;
  tHlaseni tiche;
  prikazy.Vytvor();
  try {
    prikazy.Otevri(soubory.constFirst().toStdString(), tiche);
  } catch (const std::invalid_argument& chyba) {
    return SpatnySoubor(chyba);
  }
  prikazy.Postav(tiche);
  prikazy.poradi = poradi == QLatin1String("none") ? std::nullopt
                   : poradi == QLatin1String("y")  ? std::optional(podleY)
                                                   : std::optional(podleX);
  std::vector<tBod> nalezene;
  prikazy.Najdi({x1, x2, y1, y2}, nalezene);
  const std::string text = ZapisBody(nalezene);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    Vypis(stderr, QStringLiteral("rangetree: standardní výstup nelze zapsat."));
    return selhani;
  }
  return 0;
}

int SpustBezOkna(int argc, char* argv[], QCommandLineParser& parser, const tVolby& volby) {
  QCoreApplication aplikace(argc, argv);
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
  if (parser.isSet(volby.napoveda)) {
    Vypis(stdout, parser.helpText());
    return 0;
  }
  if (parser.isSet(volby.verze)) {
    Vypis(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                      QCoreApplication::applicationVersion());
    return 0;
  }
  try {
    return Dotaz(parser, volby, meze);
  } catch (...) {
    Vypis(stderr, QStringLiteral("rangetree: %1").arg(QString::fromStdString(ZpravaChyby())));
  }
  return selhani;
}

int SpustSOknem(int argc, char* argv[], QCommandLineParser& parser, const tVolby& volby) {
  QApplication aplikace(argc, argv);
  int stav = 0;
  // QApplication has taken its own options (-platform, -style) out of the arguments by now.
  if (!Parsuj(parser, QCoreApplication::arguments(), stav)) return stav;
  if (parser.isSet(volby.poradi))
    return SpatnyArgument(QStringLiteral("--order patří jen k --query."));
  const QStringList soubory = parser.positionalArguments();
  if (soubory.size() > 1) return SpatnyArgument(QStringLiteral("Nejvýše jeden soubor bodů."));

  std::vector<tBod> body;
  if (!soubory.isEmpty()) {
    try {
      tHlaseni tiche;
      body = NactiSoubor(soubory.constFirst().toStdString(), DostupnaPamet(), tiche);
    } catch (const std::invalid_argument& chyba) {
      return SpatnySoubor(chyba);
    } catch (...) {
      Vypis(stderr, QStringLiteral("rangetree: %1").arg(QString::fromStdString(ZpravaChyby())));
      return selhani;
    }
  }

  THlavniOkno okno;
  if (!soubory.isEmpty()) okno.Formular().NahradBody(body);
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
  QCommandLineParser parser;
  const tVolby volby = NastavVolby(parser);
  return JeBezOkna(argc, argv) ? SpustBezOkna(argc, argv, parser, volby)
                               : SpustSOknem(argc, argv, parser, volby);
}
