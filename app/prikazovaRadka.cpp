/*
 * Turns the arguments into one run and its exit status. A parse error, the help, a query or a view
 * returns from inside the inner block; only a window run that passes PredOknem leaves it, its
 * points carried out in `body`.
 */
#include "prikazovaRadka.h"

#include "dotazy.h"
#include "spustOkno.h"
#include "volby.h"
#include "vypis.h"

#include <QCoreApplication>
#include <QTranslator>

#include <optional>
#include <variant>
#include <vector>

namespace {
// The help or the version on standard output: a success only when it got there.
int Odpovez(const QString& text) {
  return Vypis(stdout, text) ? 0 : VystupSelhal();
}
} // namespace

int Spust(int argc, char* argv[]) {
  HlidejProudy();
  QCoreApplication::setApplicationName(QStringLiteral("rangetree"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ROZSAH_VERZE));
  const tSurove surove(argv, static_cast<std::size_t>(argc));
  std::optional<std::vector<tBod>> body;
  {
    // QCoreApplication keeps a reference to its count and may lower it; the copy leaves argc as
    // given for PredOknem and SOknem.
    int pocet = argc;
    QCoreApplication jadro(pocet, argv);
    QTranslator preklad;
    Cesky(preklad);
    const std::variant<tZadani, QString> cteni = CtiPrikazovouRadku(surove);
    if (const QString* chyba = std::get_if<QString>(&cteni)) return SpatnyArgument(*chyba);
    const tZadani& zadani = std::get<tZadani>(cteni);
    switch (zadani.rezim) {
    case tRezim::napoveda:
    case tRezim::verze:
      return Odpovez(zadani.text);
    case tRezim::dotaz:
    case tRezim::dotazy:
      return Dotazy(zadani);
    case tRezim::vysvetli:
    case tRezim::obrazek:
      return Pohled(zadani);
    case tRezim::okno:
      break;
    }
    if (const std::optional<int> stav = PredOknem(argc, argv, zadani, body)) return *stav;
  }
  // The block's end has destroyed `jadro`: Qt allows one application object at a time, and SOknem
  // makes its own.
  return SOknem(argc, argv, body);
}
