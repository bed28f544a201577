#include "volby.h"

#include "uCislo.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {
enum tKlic { napoveda, verze, dotaz, dotazy, pocet, overit, poradi, vysvetli, obrazek, pocetVoleb };

struct tVolba {
  QStringList jmena;
  QString hodnota; // the value's name; empty: a switch
  QString popis;
  bool bezOkna; // given, the run has no window
};

// The options in the order --help lists them. Not Qt's addHelpOption nor addVersionOption:
// Qt's catalogue leaves their descriptions in English, and its --help-all would list Qt's own.
const std::array<tVolba, pocetVoleb>& Volby() {
  static const std::array<tVolba, pocetVoleb> volby{{
      {{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
       {},
       QStringLiteral("Zobrazit tuto nápovědu."),
       true},
      {{QStringLiteral("v"), QStringLiteral("version")},
       {},
       QStringLiteral("Zobrazit informace o verzi."),
       true},
      {{QStringLiteral("query")},
       {},
       QStringLiteral("Bez okna: postaví strom nad body souboru a vypíše body obdélníku "
                      "X1 <= x <= X2, Y1 <= y <= Y2 (--query X1 X2 Y1 Y2)."),
       true},
      {{QStringLiteral("queries")},
       QStringLiteral("RECTS"),
       QStringLiteral("Bez okna: postaví strom jednou a vypíše body každého obdélníku souboru "
                      "RECTS (řádky x1,x2,y1,y2; - čte standardní vstup) jako CSV dotaz,x,y, "
                      "dotaz je řádek obdélníku."),
       true},
      {{QStringLiteral("count")},
       {},
       QStringLiteral("S --query nebo --queries: jen počet bodů každého obdélníku "
                      "(dotaz,pocet)."),
       true},
      {{QStringLiteral("check")},
       {},
       QStringLiteral("S --query nebo --queries: porovná každou odpověď s prohledáním všech "
                      "bodů; při neshodě skončí se stavem 3."),
       true},
      {{QStringLiteral("order")},
       QStringLiteral("x|y|none"),
       QStringLiteral("Pořadí vypsaných bodů: x (podle x, pak y), y (podle y, pak x) nebo none "
                      "(jak je strom najde)."),
       false},
      {{QStringLiteral("explain")},
       {},
       QStringLiteral("Bez okna: postaví strom nad body souboru a vypíše kroky hledání obdélníku "
                      "(--explain X1 X2 Y1 Y2) jako CSV krok,druh,uzel,x_od,x_do,pocet."),
       true},
      {{QStringLiteral("picture")},
       QStringLiteral("OUT"),
       QStringLiteral("Bez okna: uloží graf bodů souboru (s --query i obdélník a nalezené body) "
                      "jako obrázek OUT, PNG nebo SVG podle přípony."),
       true},
  }};
  return volby;
}

QString Pomlcky(const QString& jmeno) {
  return (jmeno.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + jmeno;
}

// "'x'" as Qt's catalogue quotes becomes „x“, as every other message of the program quotes.
QString Uvozovky(QString text) {
  static const QRegularExpression apostrofy(QStringLiteral("'([^']*)'"));
  return text.replace(apostrofy, QStringLiteral("„\\1“"));
}

// The path of a file argument as the system names it. Qt's arguments are decoded text, where a
// name that is not valid UTF-8 has lost its bytes to replacement characters; such a name is
// taken from the raw arguments instead, the first one that decodes to the same text.
QByteArray NativniCesta(const QString& argument, tSurove surove) {
  if (argument.contains(QChar::ReplacementCharacter))
    for (const char* surovy : surove.subspan(1))
      if (QString::fromLocal8Bit(surovy) == argument) return QByteArray(surovy);
  return QFile::encodeName(argument);
}

// QApplication's own options, which it takes out of the arguments before the program reads them
// (with one dash or two, as Qt accepts them). The window's reading, made before QApplication
// exists, passes over them the same way, so that both readings see the same arguments.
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

QString Dvakrat(const QString& volba) {
  return QStringLiteral("Volba „%1“ je zadána dvakrát.").arg(volba);
}

// The four bounds follow --query (or --explain) and may well be negative: they are taken out
// before the parser sees them, which would read "-5" as an option. `volba` gets the option that
// took them; empty when the arguments are good.
QString VyjmiMeze(QStringList& argumenty, QStringList& meze, QString& volba) {
  const auto KonecVoleb = [&] {
    const qsizetype k = argumenty.indexOf(QStringLiteral("--"));
    return k < 0 ? argumenty.size() : k;
  };
  for (const QString& jmeno : {QStringLiteral("--query"), QStringLiteral("--explain")}) {
    const qsizetype i = argumenty.indexOf(jmeno);
    if (i <= 0 || i > KonecVoleb()) continue;
    if (!volba.isEmpty()) return QStringLiteral("--query a --explain nelze spojit.");
    volba = jmeno;
    const qsizetype konec = KonecVoleb();
    if (konec < i + 5) {
      if (konec == argumenty.size())
        return QStringLiteral("%1 čeká čtyři meze: X1 X2 Y1 Y2.").arg(jmeno);
      // "--" ended the options among the bounds: what stands after it is files only.
      QStringList vzate;
      for (const QString& a : argumenty.mid(konec + 1)) {
        std::int64_t n = 0;
        if (CtiCislo(a.toStdString(), n) != tCteniCisla::neniCislo)
          vzate.append(QStringLiteral("„%1“").arg(a));
      }
      QString zprava = QStringLiteral("%1 čeká čtyři meze X1 X2 Y1 Y2 před „--“: za ním jsou "
                                      "jen soubory.")
                           .arg(jmeno);
      if (!vzate.isEmpty())
        zprava += QStringLiteral(" Za soubory se tak vzaly i meze %1.").arg(vzate.join(u", "));
      return zprava;
    }
    meze = argumenty.mid(i + 1, 4);
    argumenty.remove(i + 1, 4);
    const qsizetype druha = argumenty.indexOf(jmeno, i + 1);
    if (druha > 0 && druha < KonecVoleb()) return Dvakrat(jmeno);
  }
  return {};
}

// A bound: a number in the 32-bit range; empty when it is one.
QString Mez(const QString& text, std::int32_t& hodnota) {
  switch (CtiCislo32(text.toStdString(), hodnota)) {
  case tCteniCisla::cislo:
    return {};
  case tCteniCisla::mimoRozsah:
    return QStringLiteral("Mez „%1“ je %2.").arg(text, QString::fromStdString(MimoRozsah()));
  case tCteniCisla::neniCislo:
    break;
  }
  return QStringLiteral("Mez „%1“ není celé číslo.").arg(text);
}

// The four bounds as a rectangle that is not inverted; empty when they are one.
QString CtiObdelnik(const QStringList& meze, tObdelnik& r) {
  std::int32_t m[4];
  for (int i = 0; i < 4; ++i)
    if (QString chyba = Mez(meze[i], m[i]); !chyba.isEmpty()) return chyba;
  r = {m[0], m[1], m[2], m[3]};
  if (r.JeObraceny()) return QString::fromStdString(ZpravaObraceneho());
  return {};
}

// Why the point files left over are not the one a mode (`volba`) takes: with none left, the file
// was taken for a bound of `mezeVolby` when fewer than four numbers were given (a bound that is
// no number is named); otherwise none or all the files given are named. Empty when one is left.
QString JedenSoubor(const QString& volba, const QString& mezeVolby, const QStringList& meze,
                    const QStringList& soubory) {
  std::int32_t m = 0;
  if (soubory.isEmpty())
    for (const QString& mez : meze)
      if (!Mez(mez, m).isEmpty())
        return QStringLiteral("%1 čeká čtyři meze X1 X2 Y1 Y2 a za nimi soubor bodů; „%2“ "
                              "není mez.")
            .arg(mezeVolby, mez);
  if (soubory.size() == 1) return {};
  return QStringLiteral("%1 čeká právě jeden soubor bodů; %2.")
      .arg(volba, soubory.isEmpty()
                      ? QStringLiteral("není zadán žádný")
                      : QStringLiteral("zadány jsou „%1“").arg(soubory.join(u"“, „")));
}

// What a query asks: the mode, the rectangle or the rectangles' file, the one point file.
QString CtiDotaz(const QCommandLineParser& parser, const std::vector<QCommandLineOption>& o,
                 const QStringList& meze, tSurove surove, tZadani& z) {
  const bool jeden = !meze.isEmpty();
  const bool mnoho = parser.isSet(o[dotazy]);
  if (jeden && mnoho) return QStringLiteral("--query a --queries nelze spojit.");
  if (!jeden && !mnoho) return QStringLiteral("--count a --check patří k --query nebo --queries.");
  z.rezim = jeden ? tRezim::dotaz : tRezim::dotazy;
  z.jenPocet = parser.isSet(o[pocet]);
  z.overit = parser.isSet(o[overit]);
  const QStringList soubory = parser.positionalArguments();
  if (const QString proc =
          JedenSoubor(jeden ? QStringLiteral("--query") : QStringLiteral("--queries"),
                      QStringLiteral("--query"), meze, soubory);
      !proc.isEmpty())
    return proc;
  z.soubor = NativniCesta(soubory.constFirst(), surove);
  if (mnoho) z.obdelniky = NativniCesta(parser.value(o[dotazy]), surove);
  if (!jeden) return {};
  return CtiObdelnik(meze, z.obdelnik);
}

// --explain and --picture: one file, the bounds of --explain or of --picture's --query, none of
// the query modes' other options.
QString CtiPohled(const QCommandLineParser& parser, const std::vector<QCommandLineOption>& o,
                  const QStringList& meze, bool vysvetlit, tSurove surove, tZadani& z) {
  const bool sObrazkem = parser.isSet(o[obrazek]);
  const QString volba = vysvetlit ? QStringLiteral("--explain") : QStringLiteral("--picture");
  if (vysvetlit && sObrazkem) return QStringLiteral("--explain a --picture nelze spojit.");
  for (const tKlic jina : {dotazy, pocet, overit, poradi})
    if (parser.isSet(o[jina]))
      return QStringLiteral("%1 nelze spojit s --%2.").arg(volba, o[jina].names().constFirst());
  const QStringList soubory = parser.positionalArguments();
  const QString mezeVolby = vysvetlit ? volba : QStringLiteral("--query");
  if (const QString proc = JedenSoubor(volba, mezeVolby, meze, soubory); !proc.isEmpty())
    return proc;
  z.rezim = vysvetlit ? tRezim::vysvetli : tRezim::obrazek;
  z.soubor = NativniCesta(soubory.constFirst(), surove);
  z.obrazek = parser.value(o[obrazek]);
  z.sObdelnikem = !meze.isEmpty();
  return meze.isEmpty() ? QString() : CtiObdelnik(meze, z.obdelnik);
}

// The value of --order, checked before anything else of a query, since a missing file often
// means that --order took it for its value.
QString CtiPoradi(const QString& text, std::optional<tPoradi>& poradi) {
  if (text == QLatin1String("x"))
    poradi = podleX;
  else if (text == QLatin1String("y"))
    poradi = podleY;
  else if (text == QLatin1String("none"))
    poradi = std::nullopt;
  else
    return QStringLiteral("--order je x, y nebo none, ne „%1“.").arg(text);
  return {};
}

// The first option given twice, under any of its names; empty when none is.
QString Opakovana(const QCommandLineParser& parser) {
  QStringList videne;
  for (const QString& jmeno : parser.optionNames())
    for (const tVolba& v : Volby())
      if (v.jmena.contains(jmeno)) {
        if (videne.contains(v.jmena.constFirst())) return Dvakrat(Pomlcky(jmeno));
        videne.append(v.jmena.constFirst());
      }
  return {};
}
} // namespace

bool JeBezOkna(tSurove surove) {
  for (const char* surovy : surove.subspan(1)) {
    const std::string_view a = surovy;
    if (a == "--") break;
    for (const tVolba& v : Volby()) {
      if (!v.bezOkna) continue;
      for (const QString& jmeno : v.jmena) {
        const std::string s = Pomlcky(jmeno).toStdString();
        // "--query=..." too: the parser then says that it takes no value, with no display.
        if (a == s || (jmeno.size() > 1 && a.starts_with(s + "="))) return true;
      }
    }
  }
  return false;
}

std::variant<tZadani, QString> CtiPrikazovouRadku(tSurove surove) {
  const bool bezOkna = JeBezOkna(surove);
  QStringList argumenty = QCoreApplication::arguments();
  if (!bezOkna) argumenty = BezVolebQt(argumenty);
  QStringList meze;
  QString mezeVolby;
  if (QString chyba = VyjmiMeze(argumenty, meze, mezeVolby); !chyba.isEmpty()) return chyba;

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Testovací nástroj dvourozměrného stromu rozsahů. Každá volba smí být "
                     "zadána nejvýše jednou; meze jsou celá čísla (nepovinné znaménko, desítkové "
                     "číslice)."));
  std::vector<QCommandLineOption> o;
  for (const tVolba& v : Volby()) {
    o.emplace_back(v.jmena, v.popis, v.hodnota);
    parser.addOption(o.back());
  }
  parser.addPositionalArgument(QStringLiteral("soubor"),
                               QStringLiteral("Soubor bodů (CSV, řádky x,y)."),
                               QStringLiteral("[soubor]"));
  if (!parser.parse(argumenty)) {
    // Several unknown options (a word after one dash is read as single letters, "-query" as
    // q, u, e, r, y): each named in the program's quotes, as a single one is.
    const QStringList nezname = parser.unknownOptionNames();
    if (nezname.size() > 1)
      return QStringLiteral("Neznámé volby: „%1“.").arg(nezname.join(u"“, „"));
    return Uvozovky(parser.errorText());
  }
  if (QString chyba = Opakovana(parser); !chyba.isEmpty()) return chyba;

  tZadani z;
  if (parser.isSet(o[napoveda])) {
    z.rezim = tRezim::napoveda;
    z.text = parser.helpText();
    return z;
  }
  if (parser.isSet(o[verze])) {
    z.rezim = tRezim::verze;
    z.text = QCoreApplication::applicationName() + QLatin1Char(' ') +
             QCoreApplication::applicationVersion();
    return z;
  }
  if (!bezOkna) {
    if (parser.isSet(o[poradi])) return QStringLiteral("--order patří jen k --query a --queries.");
  } else if (mezeVolby == QLatin1String("--explain") || parser.isSet(o[obrazek])) {
    const bool vysvetlit = mezeVolby == QLatin1String("--explain");
    if (QString chyba = CtiPohled(parser, o, meze, vysvetlit, surove, z); !chyba.isEmpty())
      return chyba;
    return z;
  } else {
    const QString text = parser.isSet(o[poradi]) ? parser.value(o[poradi]) : QStringLiteral("x");
    if (QString chyba = CtiPoradi(text, z.poradi); !chyba.isEmpty()) return chyba;
    if (QString chyba = CtiDotaz(parser, o, meze, surove, z); !chyba.isEmpty()) return chyba;
    return z;
  }
  const QStringList soubory = parser.positionalArguments();
  if (soubory.size() > 1) return QStringLiteral("Nejvýše jeden soubor bodů.");
  if (!soubory.isEmpty()) z.soubor = NativniCesta(soubory.constFirst(), surove);
  return z;
}
