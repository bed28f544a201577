#include "testAlokator.h"

#include "uBazen.h"

#include <cstdlib>
#include <new>

namespace alokator {
std::atomic<long> dovoleno = -1;
namespace {
std::atomic<long> zivych = 0; // allocations not yet released
std::atomic<long> celkem = 0;

void* Alokuj(std::size_t velikost) {
  // One allowance taken at a time: of threads allocating together, the k-th request is the
  // first to fail, whichever thread makes it.
  long zbyva = dovoleno.load(std::memory_order_relaxed);
  do {
    if (zbyva == 0) throw std::bad_alloc();
    if (zbyva < 0) break;
  } while (!dovoleno.compare_exchange_weak(zbyva, zbyva - 1, std::memory_order_relaxed));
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
  return zivych + static_cast<long>(ZivychVBazenech());
}
long Celkem() {
  return celkem;
}
} // namespace alokator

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
