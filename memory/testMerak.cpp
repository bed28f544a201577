#include "testMerak.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// A build allocates on many threads at once.
std::atomic<std::int64_t> drzeno = 0;
std::atomic<std::int64_t> spicka = 0;

void Pricti(std::int64_t bajty) noexcept {
  const std::int64_t ted = drzeno.fetch_add(bajty, std::memory_order_relaxed) + bajty;
  std::int64_t bylo = spicka.load(std::memory_order_relaxed);
  while (ted > bylo && !spicka.compare_exchange_weak(bylo, ted, std::memory_order_relaxed)) {
  }
}

std::int64_t Cena(void* p) noexcept {
  return static_cast<std::int64_t>(malloc_usable_size(p) + sizeof(std::size_t));
}

void* Alokuj(std::size_t velikost) {
  void* p = std::malloc(velikost == 0 ? 1 : velikost);
  if (p == nullptr) throw std::bad_alloc();
  Pricti(Cena(p));
  return p;
}

void Uvolni(void* p) noexcept {
  if (p == nullptr) return;
  drzeno -= Cena(p);
  std::free(p);
}
} // namespace

namespace merak {
std::int64_t Drzeno() {
  return drzeno;
}
std::int64_t Spicka() {
  return spicka;
}
void OdTed() {
  spicka = drzeno.load();
}
} // namespace merak

// The arenas' chunks and the sort's arrays. These definitions, in the executable, stand in for the
// C library's for the program's own calls and go to the system directly; glibc maps its own large
// blocks through an internal alias, never through these, so nothing is counted twice.
extern "C" void* mmap(void* kde, std::size_t delka, int ochrana, int priznaky, int soubor,
                      off_t posun) noexcept {
  const long p = syscall(SYS_mmap, kde, delka, ochrana, priznaky, soubor, posun);
  if (p == -1) return MAP_FAILED;
  Pricti(static_cast<std::int64_t>(delka));
  return reinterpret_cast<void*>(p);
}

extern "C" int munmap(void* kde, std::size_t delka) noexcept {
  const long vysledek = syscall(SYS_munmap, kde, delka);
  if (vysledek == 0) drzeno -= static_cast<std::int64_t>(delka);
  return static_cast<int>(vysledek);
}

void* operator new(std::size_t velikost) {
  return Alokuj(velikost);
}
void* operator new[](std::size_t velikost) {
  return Alokuj(velikost);
}
void* operator new(std::size_t velikost, const std::nothrow_t&) noexcept {
  void* p = std::malloc(velikost == 0 ? 1 : velikost);
  if (p != nullptr) Pricti(Cena(p));
  return p;
}
void* operator new[](std::size_t velikost, const std::nothrow_t& t) noexcept {
  return operator new(velikost, t);
}
void operator delete(void* p) noexcept {
  Uvolni(p);
}
void operator delete[](void* p) noexcept {
  Uvolni(p);
}
void operator delete(void* p, std::size_t) noexcept {
  Uvolni(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  Uvolni(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Uvolni(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Uvolni(p);
}
