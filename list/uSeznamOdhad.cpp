// The list's estimates, beside the list (see uOdhad.h).
#include "uSeznam.h"

#include <algorithm>
#include <cstdint>

tOdhadPameti tSeznam::OdhadSeznamu(std::int64_t pocet) {
  tOdhadPameti odhad;
  odhad.Objekty<tSeznam>(1); // the sentinels are part of it
  // The runs, twice the last each time, until they hold the elements.
  std::uint64_t drzi = 0;
  for (std::uint64_t kapacita = prvniBeh; drzi < static_cast<std::uint64_t>(pocet);
       kapacita = std::min<std::uint64_t>(2 * kapacita, nejvetsiBeh)) {
    odhad.Halda(hlavickaBehu + kapacita * sizeof(tPrvek));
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
