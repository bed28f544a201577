// The tree's small members. The build is in u2StromStavba.cpp, the query in u2StromDotaz.cpp,
// the estimates in u2StromOdhad.cpp.
#include "u2Strom.h"

std::int64_t t2Strom::DejPocet() const {
  return koren != nullptr ? koren->strom->DejSeznam().DejPocet() : 0;
}
