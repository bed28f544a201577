#include "uPamet.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include <sys/resource.h>

namespace {
// The value of "klic:  123456 kB" in a /proc file such as meminfo or status, in bytes.
std::uint64_t HodnotaKB(const std::string& soubor, const std::string& klic) {
  std::ifstream vstup(soubor);
  std::string radek;
  while (std::getline(vstup, radek)) {
    if (radek.rfind(klic, 0) != 0) continue;
    std::istringstream zbytek(radek.substr(klic.size()));
    std::uint64_t hodnota = 0;
    std::string jednotka;
    if (!(zbytek >> hodnota >> jednotka) || jednotka != "kB") return bezLimitu;
    return hodnota > bezLimitu / 1024 ? bezLimitu : hodnota * 1024;
  }
  return bezLimitu;
}

// One unsigned number, the whole content of a control group's file but for the line's end;
// false for anything else, "max" (no limit) among them.
bool CtiCislo(const std::string& soubor, std::uint64_t& hodnota) {
  std::ifstream vstup(soubor);
  std::string text;
  if (!(vstup >> text) || text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  std::istringstream cislo(text);
  return static_cast<bool>(cislo >> hodnota);
}

// The room under the limits of a group and of every group above it in the same hierarchy,
// mounted at `koren`: a group's limit binds all of its members together, and a parent's limit
// binds its children's members too. A container sees its own group as the root of the mount,
// while /proc/self/cgroup may still name it by its path on the host; the levels that do not
// exist are passed over on the way up to the mount's root.
std::uint64_t MistoVeSkupine(const std::string& koren, std::string cesta, const char* limitSoubor,
                             const char* pouzitoSoubor) {
  std::uint64_t misto = bezLimitu;
  for (;;) {
    while (!cesta.empty() && cesta.back() == '/') cesta.pop_back();
    const std::string slozka = koren + cesta + "/";
    std::uint64_t limit = 0;
    std::uint64_t pouzito = 0;
    if (CtiCislo(slozka + limitSoubor, limit) && CtiCislo(slozka + pouzitoSoubor, pouzito))
      misto = std::min(misto, limit > pouzito ? limit - pouzito : 0);
    if (cesta.empty()) return misto;
    cesta.erase(cesta.rfind('/'));
  }
}

// The room under the control groups' memory limits: "0::/path" lines of /proc/self/cgroup are
// version 2 (mounted at /sys/fs/cgroup, or at /sys/fs/cgroup/unified beside version 1), and
// "N:controllers:/path" lines whose controllers include memory are version 1 (mounted at
// /sys/fs/cgroup/memory).
std::uint64_t MistoVeSkupinach(const std::string& koren) {
  std::ifstream skupiny(koren + "/proc/self/cgroup");
  std::uint64_t misto = bezLimitu;
  std::string radek;
  while (std::getline(skupiny, radek)) {
    const std::size_t prvni = radek.find(':');
    const std::size_t druha = prvni == std::string::npos ? prvni : radek.find(':', prvni + 1);
    if (druha == std::string::npos) continue;
    const std::string hierarchie = radek.substr(0, prvni);
    const std::string radice = radek.substr(prvni + 1, druha - prvni - 1);
    const std::string cesta = radek.substr(druha + 1);
    if (cesta.empty() || cesta.front() != '/') continue;
    if (hierarchie == "0" && radice.empty()) {
      for (const char* pripojeni : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"})
        misto = std::min(misto,
                         MistoVeSkupine(koren + pripojeni, cesta, "memory.max", "memory.current"));
      continue;
    }
    std::istringstream seznam(radice);
    std::string radic;
    while (std::getline(seznam, radic, ',')) {
      if (radic != "memory") continue;
      misto = std::min(misto, MistoVeSkupine(koren + "/sys/fs/cgroup/memory", cesta,
                                             "memory.limit_in_bytes", "memory.usage_in_bytes"));
    }
  }
  return misto;
}

// The room under a resource limit on the process's own size: the limit less the size it
// already has (VmSize for the address space, VmData for data and heap). Without the size, the
// limit itself bounds the room.
std::uint64_t MistoPodLimitem(std::uint64_t limit, const std::string& status, const char* klic) {
  if (limit == bezLimitu) return bezLimitu;
  const std::uint64_t velikost = HodnotaKB(status, klic);
  if (velikost == bezLimitu) return limit;
  return limit > velikost ? limit - velikost : 0;
}

// A soft resource limit of this process, `bezLimitu` when there is none.
std::uint64_t Limit(int zdroj) {
  rlimit limit{};
  if (getrlimit(zdroj, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return bezLimitu;
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

} // namespace

std::uint64_t DostupnaPamet(const tZdrojePameti& zdroje) {
  const std::string status = zdroje.koren + "/proc/self/status";
  return std::min({HodnotaKB(zdroje.koren + "/proc/meminfo", "MemAvailable:"),
                   MistoVeSkupinach(zdroje.koren),
                   MistoPodLimitem(zdroje.limitAS, status, "VmSize:"),
                   MistoPodLimitem(zdroje.limitDat, status, "VmData:")});
}

std::uint64_t DostupnaPamet() {
  tZdrojePameti zdroje;
  zdroje.limitAS = Limit(RLIMIT_AS);
  zdroje.limitDat = Limit(RLIMIT_DATA);
  return DostupnaPamet(zdroje);
}

void OverPamet(std::uint64_t potreba, std::uint64_t rozpocet) {
  if (potreba > rozpocet) throw std::bad_alloc();
}

tMaloPameti::tMaloPameti(const std::string& co, std::uint64_t precteno, std::string_view nevejde)
    : zprava(co + " " + std::string(nevejde) + " do paměti (přečteno " +
             std::to_string(precteno >> 20) + " MiB).") {}
