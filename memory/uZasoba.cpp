#include "uZasoba.h"

#include <algorithm>
#include <cstring>

bool tZasoba::Rozsir() noexcept {
  if (kapacita >= nejvic) return false;
  const std::size_t nova = std::min(nejvic, std::max<std::size_t>(1024, 2 * kapacita));
  auto* vetsi = static_cast<void**>(::operator new(nova * sizeof(void*), std::nothrow));
  if (vetsi == nullptr) return false;
  if (pocet > 0) std::memcpy(vetsi, bloky, pocet * sizeof(void*));
  ::operator delete(bloky);
  bloky = vetsi;
  kapacita = nova;
  return true;
}

void tZasoba::Vyprazdni() noexcept {
  for (std::size_t i = 0; i < pocet; ++i) ::operator delete(bloky[i]);
  NaVlakne() -= pocet;
  pocet = 0;
  ::operator delete(bloky);
  bloky = nullptr;
  kapacita = 0;
}

tZasoba::~tZasoba() {
  Vyprazdni();
}
