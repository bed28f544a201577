#include "souborBodu.h"

#include "pamet.h"
#include "uSoubor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string Jmeno(const QString& cesta) {
  return QDir::toNativeSeparators(cesta).toStdString();
}

// The system's common reasons in the program's own language: Qt gives some of them in English
// whatever the locale, and the C library's own words follow the locale, not the program.
struct tDuvod {
  int cislo;
  const char* text;
};
constexpr tDuvod duvody[] = {
    {ENOENT, "soubor nebo složka na cestě neexistuje"},
    {EACCES, "přístup odepřen"},
    {EPERM, "operace není povolena"},
    {EISDIR, "je to složka, ne soubor"},
    {ENOTDIR, "část cesty není složka"},
    {ENOSPC, "na disku není volné místo"},
    {EDQUOT, "kvóta disku je vyčerpána"},
    {EFBIG, "soubor je příliš velký"},
    {EOVERFLOW, "soubor je příliš velký"},
    {EROFS, "systém souborů je jen pro čtení"},
    {ENAMETOOLONG, "jméno je příliš dlouhé"},
    {ELOOP, "příliš mnoho symbolických odkazů"},
    {EIO, "chyba vstupu nebo výstupu zařízení"},
};

QString Duvod(int cislo) {
  for (const tDuvod& d : duvody)
    if (d.cislo == cislo) return QString::fromUtf8(d.text);
  return qt_error_string(cislo);
}

// The reason of a failed QFile or QSaveFile call. Qt keeps only its text, which it made from the
// error number with qt_error_string: the same text made here from each known number finds it.
// Where Qt has no number to give (a write that stopped part of the way, as on a full disk, is
// its "Unknown error"), the number the failed call left in errno, `cislo`, is the reason.
QString Duvod(const QFileDevice& soubor, int cislo) {
  const QString text = soubor.errorString();
  for (const tDuvod& d : duvody)
    if (text == qt_error_string(d.cislo)) return QString::fromUtf8(d.text);
  for (const tDuvod& d : duvody)
    if (d.cislo == cislo) return QString::fromUtf8(d.text);
  return text;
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
  return NactiSoubor(QFile::encodeName(cesta), rozpocet);
}

std::vector<tBod> NactiSoubor(const QByteArray& nativniCesta, std::uint64_t rozpocet) {
  const QString cesta = QFile::decodeName(nativniCesta);
  // Opened by the system's own call: QFile takes only a QString name, which cannot hold bytes
  // that are not UTF-8, and the error number gives the reason exactly.
  const int popisovac = ::open(nativniCesta.constData(), O_RDONLY | O_CLOEXEC);
  if (popisovac < 0) NelzeOtevrit(cesta, Duvod(errno));
  QFile soubor;
  if (!soubor.open(popisovac, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(popisovac);
    NelzeOtevrit(cesta, Duvod(soubor, errno));
  }
  struct stat udaje {};
  if (::fstat(popisovac, &udaje) == 0 && S_ISDIR(udaje.st_mode)) NelzeOtevrit(cesta, Duvod(EISDIR));
  if (!soubor.isSequential()) {
    OverPamet(OdhadOtevreni(static_cast<std::uint64_t>(soubor.size())), rozpocet);
  }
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
      if (precteno < 0) NelzeOtevrit(cesta, Duvod(soubor, errno));
      text.resize(bylo + precteno);
      if (precteno == 0) break;
    }
  } else {
    errno = 0;
    text = soubor.readAll();
    if (soubor.error() != QFileDevice::NoError) NelzeOtevrit(cesta, Duvod(soubor, errno));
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
    const int cislo = errno; // before anything else can change it
    const QString proc = QFileInfo(cesta).isDir() ? Duvod(EISDIR) : Duvod(soubor, cislo);
    soubor.cancelWriting();
    throw std::runtime_error("Soubor „" + Jmeno(cesta) + "“ nelze uložit: " + proc.toStdString());
  };
  errno = 0;
  if (!soubor.open(QIODevice::WriteOnly)) Selhani();
  if (soubor.write(text.data(), static_cast<qint64>(text.size())) !=
      static_cast<qint64>(text.size()))
    Selhani();
  if (!soubor.commit()) Selhani();
}
