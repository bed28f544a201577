#include "pamet.h"

#include "modelBodu.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <new>
#include <string>

namespace {
constexpr std::uint64_t zadnyLimit = std::numeric_limits<std::uint64_t>::max();

// What one heap block of a small object costs, allocator overhead included.
constexpr std::uint64_t prvekBajty = 32; // tPrvek: two links and a point
constexpr std::uint64_t odkazBajty = 8;  // an element reference in the sort's array
constexpr std::uint64_t snimekBajty = 8; // a point in a memo's snapshot

// "MemAvailable:  123456 kB" from /proc/meminfo, in bytes.
std::uint64_t MemAvailable() {
  std::ifstream soubor("/proc/meminfo");
  std::string klic;
  std::uint64_t hodnota = 0;
  std::string jednotka;
  while (soubor >> klic >> hodnota >> jednotka) {
    if (klic == "MemAvailable:") return hodnota * 1024;
  }
  return zadnyLimit;
}

// The room left under the memory limit of this process's control group (cgroup v2), if any.
std::uint64_t MistoVeSkupine() {
  std::ifstream skupiny("/proc/self/cgroup");
  std::string radek;
  while (std::getline(skupiny, radek)) {
    if (radek.rfind("0::", 0) != 0) continue;
    const std::string cesta = "/sys/fs/cgroup" + radek.substr(3);
    std::ifstream limitSoubor(cesta + "/memory.max");
    std::ifstream pouzitoSoubor(cesta + "/memory.current");
    std::uint64_t limit = 0;
    std::uint64_t pouzito = 0;
    if (!(limitSoubor >> limit) || !(pouzitoSoubor >> pouzito)) return zadnyLimit; // "max"
    return limit > pouzito ? limit - pouzito : 0;
  }
  return zadnyLimit;
}

} // namespace

std::uint64_t DostupnaPamet() {
  return std::min(MemAvailable(), MistoVeSkupine());
}

std::uint64_t OdhadNahodnych(std::int64_t pocet) {
  if (pocet <= 0) return 0;
  // The drawn points, the new list, the sort's array, the new snapshot and the old one it
  // replaces.
  return static_cast<std::uint64_t>(pocet) * (prvekBajty + odkazBajty + 3 * snimekBajty);
}

void OverStrom(const tSeznam& seznam, std::uint64_t rozpocet) {
  OverPamet(t2Strom::PomocnaPametOdhadu(seznam.DejPocet()), rozpocet);
  OverPamet(t2Strom::Odhad(seznam).Bajty(), rozpocet);
}

std::uint64_t OdhadSerazeni(std::int32_t pocet) {
  return (tSeznam::OdhadRazeni(pocet) + TModelBodu::OdhadNastaveni(pocet)).Bajty();
}

std::uint64_t OdhadHledani(const t2Strom& strom, std::int32_t zadanych) {
  const std::int64_t nalezenych = strom.DejPocet(); // at most
  return (TModelBodu::OdhadNastaveni(zadanych) + strom.OdhadHledani() +
          tSeznam::OdhadRazeni(nalezenych) + TModelBodu::OdhadNastaveni(nalezenych))
      .Bajty();
}

void OverPamet(std::uint64_t potreba, std::uint64_t rozpocet) {
  if (potreba > rozpocet) throw std::bad_alloc();
}
