// Refusing, before it starts, work that cannot fit in memory.
//
// Linux overcommits: a million small allocations succeed one by one until the system runs out
// and its out-of-memory killer ends the whole program, with no exception ever thrown. So a
// command that is about to allocate in proportion to its input first estimates how much it will
// need and compares that with what the system still has; when it does not fit, it throws
// std::bad_alloc before anything has changed. The estimates err on the generous side.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <string_view>

// No limit: what a source reports when it sets none, or cannot be read.
inline constexpr std::uint64_t bezLimitu = std::numeric_limits<std::uint64_t>::max();

// Where the limits on this process's memory are read from. The real system by default; a test
// points `koren` at a folder laid out like / with its own proc/ and sys/ files, and passes
// resource limits of its choosing.
struct tZdrojePameti {
  std::string koren;                  // prefixed to /proc/... and /sys/...; empty: the real files
  std::uint64_t limitAS = bezLimitu;  // RLIMIT_AS (soft): address space, bytes
  std::uint64_t limitDat = bezLimitu; // RLIMIT_DATA (soft): data and heap, bytes
};

// Bytes the program may still allocate: the least of
//  - the system's MemAvailable (/proc/meminfo),
//  - the room under the memory limit of the process's control group and of each group above
//    it, in version 2 (memory.max less memory.current) and in version 1
//    (memory.limit_in_bytes less memory.usage_in_bytes),
//  - the room under RLIMIT_AS (the limit less VmSize, the address space already mapped) and
//    under RLIMIT_DATA (the limit less VmData), from /proc/self/status.
// A source that cannot be read sets no limit; `bezLimitu` when none can. A limit already
// exceeded leaves no room: 0.
std::uint64_t DostupnaPamet(const tZdrojePameti& zdroje);
// The same for this process on this system, with its own resource limits.
std::uint64_t DostupnaPamet();

// A memory budget: where a command, or a copy in the window, learns how many bytes it may still
// allocate, read afresh at every command (DostupnaPamet by default, a small figure in tests).
using tRozpocet = std::function<std::uint64_t()>;

// Throws std::bad_alloc when `potreba` exceeds `rozpocet`.
void OverPamet(std::uint64_t potreba, std::uint64_t rozpocet);

// A text refused while it is read because it outgrew the memory (a pipe or a device, whose size
// is not known up front): a std::bad_alloc that names it.
class tMaloPameti : public std::bad_alloc {
public:
  // `co`: what is being read, as a message names it ("Soubor „p.csv“"); `precteno`: bytes so far;
  // `nevejde`: the verb in agreement with `co` ("se nevejdou" after a plural).
  tMaloPameti(const std::string& co, std::uint64_t precteno,
              std::string_view nevejde = "se nevejde");
  const char* what() const noexcept override { return zprava.c_str(); }

private:
  std::string zprava;
};
