#include "pamet.h"

#include "uSoubor.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <new>
#include <string>

namespace {
constexpr std::uint64_t zadnyLimit = std::numeric_limits<std::uint64_t>::max();

// What one heap block of a small object costs, allocator overhead included.
constexpr std::uint64_t prvekBajty = 32;     // tPrvek: two links and a point
constexpr std::uint64_t odkazBajty = 8;      // an element reference in the sort's array
constexpr std::uint64_t snimekBajty = 8;     // a point in a memo's snapshot
constexpr std::uint64_t uzelBajty = 64;      // a node of a secondary tree, or a queue element
constexpr std::uint64_t primarniBajty = 256; // a primary node with its tree, list and sentinels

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

// Levels of the primary tree, leaves included, over `d` distinct x values: the leaves, the
// first level (always built) and as many halvings as it takes to reach one node.
std::uint64_t UrovneStromu(std::uint64_t d) {
  std::uint64_t uzly = (d + 1) / 2;
  std::uint64_t urovne = 2;
  while (uzly > 1) {
    uzly = (uzly + 1) / 2;
    ++urovne;
  }
  return urovne;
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

std::uint64_t OdhadStromu(std::int64_t pocet, std::uint64_t rozsahX, std::uint64_t rozsahY) {
  if (pocet <= 0) return 0;
  const auto n = static_cast<std::uint64_t>(pocet);
  const std::uint64_t d = std::max<std::uint64_t>(1, std::min(n, rozsahX)); // distinct x
  const std::uint64_t ruznaY = std::max<std::uint64_t>(1, std::min(n, rozsahY));
  const std::uint64_t urovne = UrovneStromu(d);
  const std::uint64_t primarni = 2 * d; // d leaves and fewer than d inner nodes
  // Every level holds one copy of every point; one more level's worth is in flight while a
  // node's list is copied, and its sort gathers an array of references.
  const std::uint64_t prvky = n * (urovne + 1) * prvekBajty + n * odkazBajty;
  // A secondary tree over k distinct y values has at most k + 1 nodes; k is bounded both by its
  // points and by the span of y.
  const std::uint64_t sekundarni = std::min(n * urovne, primarni * ruznaY) + primarni;
  return prvky + sekundarni * uzelBajty + primarni * primarniBajty;
}

std::uint64_t OdhadStromu(const tSeznam& seznam) {
  if (seznam.JePrazdny()) return 0;
  std::int64_t minX = seznam.begin()->x, maxX = minX;
  std::int64_t minY = seznam.begin()->y, maxY = minY;
  for (const tBod bod : seznam) {
    minX = std::min<std::int64_t>(minX, bod.x);
    maxX = std::max<std::int64_t>(maxX, bod.x);
    minY = std::min<std::int64_t>(minY, bod.y);
    maxY = std::max<std::int64_t>(maxY, bod.y);
  }
  return OdhadStromu(seznam.DejPocet(), static_cast<std::uint64_t>(maxX - minX + 1),
                     static_cast<std::uint64_t>(maxY - minY + 1));
}

std::uint64_t OdhadOtevreni(std::uint64_t bajty) {
  const std::uint64_t body = NejviceBodu(bajty);
  constexpr std::uint64_t naBod = snimekBajty + prvekBajty + odkazBajty + 3 * snimekBajty;
  // A size near the top of the 64-bit range would wrap the product; no such file fits anyway.
  if (body > (zadnyLimit - bajty) / naBod) return zadnyLimit;
  return bajty + body * naBod;
}

void OverPamet(std::uint64_t potreba, std::uint64_t rozpocet) {
  if (potreba > rozpocet) throw std::bad_alloc();
}
