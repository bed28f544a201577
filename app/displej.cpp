#include "displej.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
QString Prostredi(const char* jmeno) {
  const char* hodnota = std::getenv(jmeno);
  return hodnota == nullptr ? QString() : QString::fromLocal8Bit(hodnota);
}

// The value of Qt's own option `-jmeno X` (or `--jmeno X`), empty when it is not given.
QString VolbaQt(int argc, char* argv[], std::string_view jmeno) {
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--") break;
    if (a.starts_with("--")) a.remove_prefix(1);
    if (a.size() == jmeno.size() + 1 && a[0] == '-' && a.substr(1) == jmeno)
      return QString::fromLocal8Bit(argv[i + 1]);
  }
  return {};
}

// The platforms Qt tries, in its order, each with its options ("xcb", "wayland", "offscreen:…").
QStringList Platformy(int argc, char* argv[]) {
  if (const QString volba = VolbaQt(argc, argv, "platform"); !volba.isEmpty())
    return volba.split(u';', Qt::SkipEmptyParts);
  if (const QString promenna = Prostredi("QT_QPA_PLATFORM"); !promenna.isEmpty())
    return promenna.split(u';', Qt::SkipEmptyParts);
  QStringList poradi;
  if (!Prostredi("WAYLAND_DISPLAY").isEmpty() ||
      Prostredi("XDG_SESSION_TYPE") == QLatin1String("wayland"))
    poradi << QStringLiteral("wayland");
  poradi << QStringLiteral("xcb");
  return poradi;
}

// The folders Qt looks for platform plugins in.
QStringList SlozkyModulu(int argc, char* argv[]) {
  QStringList slozky;
  if (const QString volba = VolbaQt(argc, argv, "platformpluginpath"); !volba.isEmpty())
    slozky << volba;
  for (const QString& s : Prostredi("QT_QPA_PLATFORM_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
    slozky << s;
  for (const QString& s : Prostredi("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
    slozky << s + QStringLiteral("/platforms");
  slozky << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
  slozky << QCoreApplication::applicationDirPath() + QStringLiteral("/platforms");
  return slozky;
}

// Whether some plugin in those folders says it is the platform `jmeno`: read from the plugin's
// metadata, without loading it.
bool MaModul(const QString& jmeno, const QStringList& slozky) {
  for (const QString& slozka : slozky) {
    const QDir dir(slozka);
    for (const QString& soubor : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
      const QJsonObject data = QPluginLoader(dir.filePath(soubor))
                                   .metaData()
                                   .value(QLatin1String("MetaData"))
                                   .toObject();
      for (const auto klic : data.value(QLatin1String("Keys")).toArray())
        if (klic.toString().compare(jmeno, Qt::CaseInsensitive) == 0) return true;
    }
  }
  return false;
}

// How long an X server has to answer the start of a connection.
constexpr int odpovedX = 3000; // ms

// Whether the X server behind the connected socket `s` answers: it is sent the start of a
// connection (byte order, protocol 11.0, no authorisation) and has odpovedX to reply or to hang
// up. A server that takes the connection and then says nothing (one that is stopped, a
// forwarding whose other end is gone) would leave Qt waiting for it for ever; one that replies,
// even with a refusal, or hangs up, is Qt's to use or to report.
bool OdpovidaX(int s) {
  const unsigned char zacatek[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (::send(s, zacatek, sizeof zacatek, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof zacatek))
    return true;
  pollfd cekani{s, POLLIN, 0};
  int vysledek = 0;
  do vysledek = ::poll(&cekani, 1, odpovedX);
  while (vysledek < 0 && errno == EINTR);
  return vysledek != 0;
}

// Connects to a local socket at `cesta` (a leading '@': the abstract namespace); the errno, and
// ETIMEDOUT for an X server (`x`) that took the connection and did not answer (OdpovidaX).
int Spoj(const std::string& cesta, bool x = false) {
  sockaddr_un adresa{};
  adresa.sun_family = AF_UNIX;
  if (cesta.size() >= sizeof adresa.sun_path) return ENAMETOOLONG;
  std::memcpy(adresa.sun_path, cesta.data(), cesta.size());
  socklen_t delka = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + cesta.size());
  if (cesta.starts_with('@'))
    adresa.sun_path[0] = '\0';
  else
    ++delka;
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return errno;
  int vysledek = ::connect(s, reinterpret_cast<const sockaddr*>(&adresa), delka) == 0 ? 0 : errno;
  if (vysledek == 0 && x && !OdpovidaX(s)) vysledek = ETIMEDOUT;
  ::close(s);
  return vysledek;
}

// Connects to `host`:`port` over TCP within two seconds; true when the X server there answered
// (OdpovidaX).
bool SpojTcp(const std::string& host, int port) {
  addrinfo rada{};
  rada.ai_socktype = SOCK_STREAM;
  addrinfo* adresy = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &rada, &adresy) != 0) return false;
  bool spojeno = false;
  for (addrinfo* a = adresy; a != nullptr && !spojeno; a = a->ai_next) {
    const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) continue;
    if (::connect(s, a->ai_addr, a->ai_addrlen) == 0) {
      spojeno = true;
    } else if (errno == EINPROGRESS) {
      pollfd cekani{s, POLLOUT, 0};
      int chyba = 0;
      socklen_t delka = sizeof chyba;
      spojeno = ::poll(&cekani, 1, 2000) == 1 &&
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, &chyba, &delka) == 0 && chyba == 0;
    }
    if (spojeno) spojeno = OdpovidaX(s);
    ::close(s);
  }
  ::freeaddrinfo(adresy);
  return spojeno;
}

// Why the X display `displej` does not answer; empty when it does. "[host]:n[.s]": no host (or
// "unix") is the local socket of display n, any other host is TCP port 6000 + n.
QString ProcNeniX(const QString& displej) {
  if (displej.isEmpty()) return QStringLiteral("proměnná DISPLAY není nastavena");
  const qsizetype dvojtecka = displej.lastIndexOf(u':');
  const QString host = dvojtecka < 0 ? QString() : displej.left(dvojtecka);
  const QString cislo = displej.mid(dvojtecka + 1).section(u'.', 0, 0);
  bool jeCislo = false;
  const int n = cislo.toInt(&jeCislo);
  // A form this reading does not know (a path of another system's launcher): left to Qt.
  if (dvojtecka < 0 || !jeCislo || n < 0 || host.startsWith(u'/')) return {};
  if (host.isEmpty() || host == QLatin1String("unix")) {
    const std::string soket = "/tmp/.X11-unix/X" + std::to_string(n);
    // The abstract socket first, as Qt's connection takes it; a server silent on it is not
    // asked again on its file.
    int chyba = Spoj("@" + soket, true);
    if (chyba != 0 && chyba != ETIMEDOUT) chyba = Spoj(soket, true);
    if (chyba == 0) return {};
    if (chyba == ETIMEDOUT)
      return QStringLiteral("X server displeje „%1“ neodpovídá (%2 přijal spojení, ale do %3 s "
                            "neodpověděl)")
          .arg(displej, QString::fromStdString(soket))
          .arg(odpovedX / 1000);
    return QStringLiteral("X server displeje „%1“ neodpovídá (%2)")
        .arg(displej, QString::fromStdString(soket));
  }
  if (SpojTcp(host.toStdString(), 6000 + n)) return {};
  return QStringLiteral("X server displeje „%1“ neodpovídá (%2, port %3)")
      .arg(displej, host)
      .arg(6000 + n);
}

// Why the Wayland display does not answer; empty when it does.
QString ProcNeniWayland() {
  if (!Prostredi("WAYLAND_SOCKET").isEmpty()) return {}; // a connection handed over already
  QString displej = Prostredi("WAYLAND_DISPLAY");
  if (displej.isEmpty()) displej = QStringLiteral("wayland-0");
  QString cesta = displej;
  if (!displej.startsWith(u'/')) {
    const QString slozka = Prostredi("XDG_RUNTIME_DIR");
    if (slozka.isEmpty())
      return QStringLiteral("displej Waylandu „%1“ nelze najít: XDG_RUNTIME_DIR není nastavena")
          .arg(displej);
    cesta = slozka + u'/' + displej;
  }
  if (Spoj(cesta.toStdString()) == 0) return {};
  return QStringLiteral("displej Waylandu „%1“ neodpovídá (%2)").arg(displej, cesta);
}

// Why the platform `platforma` ("name:options") cannot start; empty when it can.
QString ProcNelze(const QString& platforma, const QStringList& slozky) {
  // The display first: it is what the user can mend, and what the message is to name.
  const QString jmeno = platforma.section(u':', 0, 0);
  QString proc;
  if (jmeno == QLatin1String("xcb")) proc = ProcNeniX(Prostredi("DISPLAY"));
  if (jmeno.startsWith(QLatin1String("wayland"))) proc = ProcNeniWayland();
  if (proc.isEmpty() && !MaModul(jmeno, slozky))
    proc = QStringLiteral("platforma „%1“ není mezi moduly Qt (%2)")
               .arg(jmeno, slozky.join(QStringLiteral(", ")));
  return proc;
}
} // namespace

std::optional<QString> ProcNeniDisplej(int argc, char* argv[]) {
  const bool zvoleno =
      !VolbaQt(argc, argv, "platform").isEmpty() || !Prostredi("QT_QPA_PLATFORM").isEmpty();
  if (!zvoleno && Prostredi("DISPLAY").isEmpty() && Prostredi("WAYLAND_DISPLAY").isEmpty())
    return QStringLiteral("okno nelze otevřít: není k dispozici žádný displej (DISPLAY ani "
                          "WAYLAND_DISPLAY). Bez okna: rangetree --query … nebo --help.");
  const QStringList slozky = SlozkyModulu(argc, argv);
  QStringList proc;
  for (const QString& platforma : Platformy(argc, argv)) {
    const QString chyba = ProcNelze(platforma, slozky);
    if (chyba.isEmpty()) return std::nullopt;
    proc << chyba;
  }
  if (proc.isEmpty()) proc << QStringLiteral("není zvolena žádná platforma");
  return QStringLiteral("okno nelze otevřít: %1. Bez okna: rangetree --query … nebo --help.")
      .arg(proc.join(QStringLiteral("; ")));
}
