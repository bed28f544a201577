/*
 * Text passes from the message functions through Zprava to Vypis, which encodes and flushes it,
 * and the functions returning int hand back the exit status to use. HlidejProudy sets the one
 * shared flag, which StandardniVstupZavreny reads later.
 */
#include "vypis.h"

#include "uPrikazy.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {
bool vstupZavreny = false;
}

void HlidejProudy() {
  for (int proud = 0; proud <= 2; ++proud) {
    // Only EBADF means the descriptor is closed; after any other result it is left alone.
    if (::fcntl(proud, F_GETFD) != -1 || errno != EBADF) continue;
    // Noted now, because once /dev/null is open here the descriptor looks like any other.
    if (proud == 0) vstupZavreny = true;
    // The lowest free number: this one, those below being open.
    ::open("/dev/null", O_RDONLY);
  }
}

bool StandardniVstupZavreny() {
  return vstupZavreny;
}

bool Vypis(std::FILE* kam, const QString& text) {
  const QByteArray bajty = text.toLocal8Bit();
  const auto delka = static_cast<std::size_t>(bajty.size());
  bool zapsano = std::fwrite(bajty.constData(), 1, delka, kam) == delka;
  // fputc stands before && so that the newline is tried even after a short write, whose failure
  // still counts.
  if (!text.endsWith(QLatin1Char('\n'))) zapsano = std::fputc('\n', kam) != EOF && zapsano;
  // Buffered output may fail only when flushed, so the result waits for fflush.
  return std::fflush(kam) == 0 && zapsano;
}

void Zprava(const QString& zprava) {
  Vypis(stderr, QStringLiteral("rangetree: %1").arg(zprava));
}

int SpatnyArgument(const QString& zprava) {
  Zprava(zprava + QStringLiteral("\nNápověda: rangetree --help"));
  return stavSpatnyArgument;
}

int SpatnySoubor(const std::exception& chyba) {
  Zprava(QString::fromUtf8(chyba.what()));
  return stavSpatnyArgument;
}

int Selhani() {
  Zprava(QString::fromStdString(ZpravaChyby()));
  return stavSelhani;
}

int VystupSelhal() {
  Zprava(QStringLiteral("standardní výstup nelze zapsat."));
  return stavSelhani;
}

// installTranslator takes no ownership: the caller keeps `preklad` alive while its texts are
// needed.
void Cesky(QTranslator& preklad) {
  if (preklad.load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&preklad);
}
