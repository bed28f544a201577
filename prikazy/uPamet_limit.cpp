// Run under `prlimit --as=N` (argument "as N") or `prlimit --data=N` ("data N"): the room that
// DostupnaPamet reports must fit under the limit this process really runs with, and the limit
// must be real (an allocation past it fails), or the check proves nothing.
#include "uPamet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

namespace {
// "VmSize:    1234 kB" from /proc/self/status, in bytes.
std::uint64_t Velikost(const std::string& klic) {
  std::ifstream status("/proc/self/status");
  std::string slovo;
  while (status >> slovo) {
    if (slovo != klic) continue;
    std::uint64_t kb = 0;
    status >> kb;
    return kb * 1024;
  }
  std::fprintf(stderr, "%s not in /proc/self/status\n", klic.c_str());
  std::exit(2);
}
} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s as|data LIMIT_BYTES\n", argv[0]);
    return 2;
  }
  const std::string druh = argv[1];
  const std::uint64_t limit = std::strtoull(argv[2], nullptr, 10);
  const std::string klic = druh == "as" ? "VmSize:" : "VmData:";

  const std::uint64_t pred = Velikost(klic);
  const std::uint64_t dostupna = DostupnaPamet();
  const std::uint64_t misto = limit > pred ? limit - pred : 0;
  std::printf("limit %llu, %s %llu, room %llu, DostupnaPamet %llu\n",
              static_cast<unsigned long long>(limit), klic.c_str(),
              static_cast<unsigned long long>(pred), static_cast<unsigned long long>(misto),
              static_cast<unsigned long long>(dostupna));

  // The limit is in force: a block larger than the whole limit cannot be had. (A call of the
  // operator itself, which the compiler may not leave out as it may a new-expression.)
  void* volatile blok = ::operator new(limit + (std::uint64_t{64} << 20), std::nothrow);
  if (blok != nullptr) {
    ::operator delete(blok);
    std::fprintf(stderr, "FAIL: an allocation past the limit succeeded; is the limit set?\n");
    return 1;
  }
  if (dostupna > misto) {
    std::fprintf(stderr, "FAIL: DostupnaPamet reports %llu bytes, the limit leaves %llu\n",
                 static_cast<unsigned long long>(dostupna), static_cast<unsigned long long>(misto));
    return 1;
  }
  return 0;
}
