// The list's estimates, beside the list (see uOdhad.h).
#include "uSeznam.h"

#include <cstdint>

tOdhadPameti tSeznam::OdhadSeznamu(std::int64_t pocet) {
  tOdhadPameti odhad;
  odhad.Objekty<tSeznam>(1);
  odhad.Objekty<tPrvek>(2 + static_cast<std::uint64_t>(pocet)); // the sentinels and the points
  return odhad;
}

tOdhadPameti tSeznam::OdhadRazeni(std::int64_t pocet) {
  tOdhadPameti odhad;
  if (pocet <= 0) return odhad; // an empty list is not touched
  // Mirrors Serad: one tA of element references and one array of 64-bit keys.
  const auto n = static_cast<std::uint64_t>(pocet);
  odhad.Halda(n * sizeof(tA::value_type));
  odhad.Halda(n * sizeof(std::uint64_t));
  return odhad;
}
