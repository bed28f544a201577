/*
 * Sums the estimates of what a command will build and converts the sum to bytes at the end;
 * OverStrom also compares with the budget.
 */
#include "pametOkna.h"

#include "modelBodu.h"
#include "pamet.h"

void OverStrom(const tSeznam& seznam, std::uint64_t rozpocet) {
  // Each need is held against the whole budget on its own; the two are not added.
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
