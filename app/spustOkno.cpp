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
#include <QStringList>
#include <QTranslator>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {
QtMessageHandler predchozi = nullptr;
// Qt's messages while the window's application starts, held back until it is known whether it
// started: then they go on as Qt would have written them, or into the program's own message.
struct tZadrzena {
  QtMsgType typ;
  QByteArray soubor, funkce, kategorie; // the context, which Qt does not let be copied
  int radek;
  QString text;
};
std::vector<tZadrzena>* zadrzene = nullptr;

// While the window's application starts: a fatal message of Qt (a display that answered the
// probe and then refused Qt) ends the program with the program's message, naming the display,
// and status 2, instead of Qt's abort and its core file.
void PriStartu(QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
  if (typ != QtFatalMsg) {
    if (zadrzene != nullptr)
      zadrzene->push_back(
          {typ, kontext.file, kontext.function, kontext.category, kontext.line, text});
    return;
  }
  QStringList qt;
  if (zadrzene != nullptr)
    for (const tZadrzena& z : *zadrzene) qt << z.text.trimmed();
  qt << text.section(u'\n', 0, 0).trimmed();
  const auto Promenna = [](const char* jmeno) {
    const char* hodnota = std::getenv(jmeno);
    return QString::fromLocal8Bit(hodnota != nullptr ? hodnota : "");
  };
  Zprava(QStringLiteral("okno nelze otevřít: platformu okna se nepodařilo spustit (DISPLAY „%1“, "
                        "WAYLAND_DISPLAY „%2“). Qt: %3")
             .arg(Promenna("DISPLAY"), Promenna("WAYLAND_DISPLAY"), qt.join(u' ')));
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
  // A display that hangs up while Qt talks to it must end in the message below, not in a
  // SIGPIPE that kills the program without a word: its write fails instead, and Qt says so.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<tZadrzena> zpravyQt;
  zadrzene = &zpravyQt;
  predchozi = qInstallMessageHandler(PriStartu);
  QApplication aplikace(argc, argv);
  qInstallMessageHandler(predchozi);
  zadrzene = nullptr;
  for (const tZadrzena& z : zpravyQt)
    qt_message_output(z.typ,
                      QMessageLogContext(z.soubor.constData(), z.radek, z.funkce.constData(),
                                         z.kategorie.constData()),
                      z.text);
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
