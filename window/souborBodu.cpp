#include "souborBodu.h"

#include "pamet.h"
#include "uSoubor.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {
std::string Jmeno(const QString& cesta) {
  return QDir::toNativeSeparators(cesta).toStdString();
}

[[noreturn]] void NelzeOtevrit(const QString& cesta, const QString& proc) {
  throw std::invalid_argument("Soubor „" + Jmeno(cesta) + "“ nelze otevřít: " + proc.toStdString());
}

// Parses `text`; a bad line becomes an error that says where the text came from.
std::vector<tBod> Parsuj(std::string_view text, const std::string& zdroj) {
  try {
    return CtiBody(text);
  } catch (const tChybaSouboru& chyba) {
    throw std::invalid_argument(zdroj + ":\n" + chyba.what());
  }
}
} // namespace

std::vector<tBod> NactiSoubor(const QString& cesta, std::uint64_t rozpocet) {
  QFile soubor(cesta);
  if (!soubor.open(QIODevice::ReadOnly)) NelzeOtevrit(cesta, soubor.errorString());
  if (!soubor.isSequential()) {
    OverPamet(OdhadOtevreni(static_cast<std::uint64_t>(soubor.size())), rozpocet);
  }
  // Read in pieces, so that a file whose size was not known up front (a pipe, a device) is
  // refused as soon as it outgrows the memory, not once it has taken it all.
  // A file whose size is not known up front (a pipe, a device) is read in pieces and refused as
  // soon as it outgrows the memory, not once it has taken it all.
  QByteArray text;
  if (soubor.isSequential()) {
    constexpr qint64 kus = qint64{1} << 20;
    for (;;) {
      const qsizetype bylo = text.size();
      OverPamet(OdhadOtevreni(static_cast<std::uint64_t>(bylo + kus)), rozpocet);
      text.resize(bylo + kus);
      const qint64 precteno = soubor.read(text.data() + bylo, kus);
      if (precteno < 0) NelzeOtevrit(cesta, soubor.errorString());
      text.resize(bylo + precteno);
      if (precteno == 0) break;
    }
  } else {
    text = soubor.readAll();
    if (soubor.error() != QFileDevice::NoError) NelzeOtevrit(cesta, soubor.errorString());
  }
  return Parsuj(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                "Soubor „" + Jmeno(cesta) + "“");
}

std::vector<tBod> CtiText(const QByteArray& text, const QString& zdroj, std::uint64_t rozpocet) {
  OverPamet(OdhadOtevreni(static_cast<std::uint64_t>(text.size())), rozpocet);
  return Parsuj(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                zdroj.toStdString());
}

void UlozSoubor(const QString& cesta, std::span<const tBod> body) {
  const std::string text = ZapisBody(body);
  QSaveFile soubor(cesta);
  const auto Selhani = [&] {
    const QString proc = soubor.errorString();
    soubor.cancelWriting();
    throw std::runtime_error("Soubor „" + Jmeno(cesta) + "“ nelze uložit: " + proc.toStdString());
  };
  if (!soubor.open(QIODevice::WriteOnly)) Selhani();
  if (soubor.write(text.data(), static_cast<qint64>(text.size())) !=
      static_cast<qint64>(text.size()))
    Selhani();
  if (!soubor.commit()) Selhani();
}
