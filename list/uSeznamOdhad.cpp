// The list's estimates, beside the list (see uOdhad.h).
#include "uSeznam.h"

#include <algorithm>
#include <cstdint>

tOdhadPameti tSeznam::OdhadSeznamu(std::int64_t pocet) {
  // glibc hands a block out in a free chunk up to 16 bytes larger than its own when that is the
  // best fit at hand (the rest would be below its smallest chunk), so which of the list's blocks
  // come 16 bytes larger depends on what was freed before: each is counted so. A list has few
  // blocks (its object and runs of up to 4096 elements), so this is a few bytes in thousands.
  constexpr std::uint64_t volnyPresah = 16;
  tOdhadPameti odhad;
  odhad.Halda(sizeof(tSeznam) + volnyPresah); // the sentinels are part of it
  // The runs, twice the last each time, until they hold the elements.
  std::uint64_t drzi = 0;
  for (std::uint64_t kapacita = prvniBeh; drzi < static_cast<std::uint64_t>(pocet);
       kapacita = std::min<std::uint64_t>(2 * kapacita, nejvetsiBeh)) {
    odhad.Halda(hlavickaBehu + kapacita * sizeof(tPrvek) + volnyPresah);
    drzi += kapacita;
  }
  return odhad;
}

tOdhadPameti tSeznam::OdhadSeznamuVArene(std::int64_t pocet) {
  tOdhadPameti odhad;
  odhad.VArene<tSeznam>(1);
  odhad.VArene<tPrvek>(static_cast<std::uint64_t>(pocet));
  return odhad;
}

tOdhadPameti tSeznam::OdhadRazeni(std::int64_t pocet) {
  tOdhadPameti odhad;
  if (pocet <= 0) return odhad; // an empty list is not touched
  // One array of 64-bit keys, element references and the parts shared out: a mapping of its own
  // when large, else a heap block.
  const auto n = static_cast<std::uint64_t>(pocet);
  const std::uint64_t bajtu =
      n * (sizeof(tPrvek*) + sizeof(std::uint64_t)) + PartiRazeni(pocet) * bajtuCastiRazeni;
  if (n * sizeof(std::uint64_t) >= velkePoleRazeni)
    odhad.Mapovani(tArena::hlavickaKusu + bajtu);
  else
    odhad.Halda(bajtu);
  return odhad;
}
