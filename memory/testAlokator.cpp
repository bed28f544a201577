#include "testAlokator.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace alokator {
std::atomic<long> dovoleno = -1;
namespace {
std::atomic<long> zivych = 0; // allocations not yet released
std::atomic<long> celkem = 0;

// One allowance taken at a time: of threads allocating together, the k-th request is the first
// to fail, whichever thread makes it.
bool Dovol() noexcept {
  long zbyva = dovoleno.load(std::memory_order_relaxed);
  do {
    if (zbyva == 0) return false;
    if (zbyva < 0) break;
  } while (!dovoleno.compare_exchange_weak(zbyva, zbyva - 1, std::memory_order_relaxed));
  return true;
}

void* Alokuj(std::size_t velikost) {
  if (!Dovol()) throw std::bad_alloc();
  void* p = std::malloc(velikost == 0 ? 1 : velikost);
  if (p == nullptr) throw std::bad_alloc();
  ++zivych;
  ++celkem;
  return p;
}

void Uvolni(void* p) noexcept {
  if (p == nullptr) return;
  --zivych;
  std::free(p);
}
} // namespace

long Zivych() {
  return zivych;
}
long Celkem() {
  return celkem;
}
} // namespace alokator

// The arenas' chunks. These definitions, in the executable, stand in for the C library's for the
// program's own calls; glibc maps its own large blocks and the threads' stacks through an
// internal alias, never through these.
extern "C" void* mmap(void* kde, std::size_t delka, int ochrana, int priznaky, int soubor,
                      off_t posun) noexcept {
  if (!alokator::Dovol()) return MAP_FAILED;
  const long p = syscall(SYS_mmap, kde, delka, ochrana, priznaky, soubor, posun);
  if (p == -1) return MAP_FAILED;
  ++alokator::zivych;
  ++alokator::celkem;
  return reinterpret_cast<void*>(p);
}

extern "C" int munmap(void* kde, std::size_t delka) noexcept {
  const long vysledek = syscall(SYS_munmap, kde, delka);
  if (vysledek == 0) --alokator::zivych;
  return static_cast<int>(vysledek);
}

void* operator new(std::size_t velikost) {
  return alokator::Alokuj(velikost);
}
void* operator new[](std::size_t velikost) {
  return alokator::Alokuj(velikost);
}
void operator delete(void* p) noexcept {
  alokator::Uvolni(p);
}
void operator delete[](void* p) noexcept {
  alokator::Uvolni(p);
}
void operator delete(void* p, std::size_t) noexcept {
  alokator::Uvolni(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  alokator::Uvolni(p);
}
