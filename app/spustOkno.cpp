#include "spustOkno.h"

#include "displej.h"
#include "hlavniOkno.h"
#include "uPamet.h"
#include "uSouborBodu.h"
#include "vypis.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTranslator>

#include <cstdlib>
#include <stdexcept>

namespace {
QtMessageHandler predchozi = nullptr;

// While the window's application starts: a fatal message of Qt (a display that answered our
// probe and then refused Qt) ends the program with the program's message and status 2 instead of
// Qt's abort and its core file.
void PriStartu(QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
  if (typ != QtFatalMsg) {
    if (predchozi != nullptr) predchozi(typ, kontext, text);
    return;
  }
  Zprava(QStringLiteral("okno nelze otevřít: %1").arg(text.trimmed()));
  std::_Exit(stavSpatnyArgument);
}
} // namespace

std::optional<int> PredOknem(int argc, char* argv[], const tZadani& zadani,
                             std::optional<std::vector<tBod>>& body) {
  if (zadani.soubor) {
    try {
      body = NactiSoubor(zadani.soubor->toStdString(), DostupnaPamet());
    } catch (const std::invalid_argument& chyba) {
      return SpatnySoubor(chyba);
    } catch (...) {
      return Selhani();
    }
  }
  if (const std::optional<QString> proc = ProcNeniDisplej(argc, argv)) {
    Zprava(*proc);
    return stavSpatnyArgument;
  }
  return std::nullopt;
}

int SOknem(int argc, char* argv[], const std::optional<std::vector<tBod>>& body) {
  predchozi = qInstallMessageHandler(PriStartu);
  QApplication aplikace(argc, argv);
  qInstallMessageHandler(predchozi);
  // The desktop entry the window belongs to, and its icon: the theme's, or the program's own.
  QGuiApplication::setDesktopFileName(QStringLiteral("cz.rozsah.rangetree"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("cz.rozsah.rangetree"),
                                               QIcon(QStringLiteral(":/cz.rozsah.rangetree.svg"))));
  QTranslator preklad;
  Cesky(preklad);
  THlavniOkno okno;
  if (body) okno.NahradBody(*body);
  // In the middle of the desktop.
  const QRect plocha = okno.screen()->availableGeometry();
  okno.move(plocha.center() - okno.rect().center());
  okno.show();
  return aplikace.exec();
}
