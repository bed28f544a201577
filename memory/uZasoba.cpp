#include "uZasoba.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool tZasoba::Rozsir() noexcept {
  if (kapacita >= nejvic) return false;
  const std::size_t nova = std::min(nejvic, std::max<std::size_t>(1024, 2 * kapacita));
  // From malloc, not operator new: the array is the zásoba's bookkeeping, not a block it keeps
  // (a test's count of live allocations through operator new does not see it).
  auto* vetsi = static_cast<void**>(std::malloc(nova * sizeof(void*)));
  if (vetsi == nullptr) return false;
  if (pocet > 0) std::memcpy(vetsi, bloky, pocet * sizeof(void*));
  std::free(bloky);
  bloky = vetsi;
  kapacita = nova;
  return true;
}

void tZasoba::Vyprazdni() noexcept {
  for (std::size_t i = 0; i < pocet; ++i) ::operator delete(bloky[i]);
  NaVlakne() -= pocet;
  pocet = 0;
  std::free(bloky);
  bloky = nullptr;
  kapacita = 0;
}

tZasoba::~tZasoba() {
  Vyprazdni();
}
