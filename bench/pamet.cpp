#include "pamet.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// A build runs on many threads: the counts are changed under a spin lock, taken only while a
// measurement is on.
std::atomic<bool> zapnuto = false;
pamet::tMereni stav;
std::atomic_flag zamekStavu = ATOMIC_FLAG_INIT;

struct tZamek {
  tZamek() noexcept {
    while (zamekStavu.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~tZamek() { zamekStavu.clear(std::memory_order_release); }
  tZamek(const tZamek&) = delete;
  tZamek& operator=(const tZamek&) = delete;
};

// What glibc really spends on a block: the usable size it hands out plus the size word of its
// chunk header.
std::int64_t Cena(void* p) noexcept {
  return static_cast<std::int64_t>(malloc_usable_size(p) + sizeof(std::size_t));
}

void Zapocti(void* p) noexcept {
  const tZamek z;
  ++stav.alokaci;
  stav.drzeno += Cena(p);
  if (stav.drzeno > stav.spicka) stav.spicka = stav.drzeno;
}

void* Alokuj(std::size_t velikost, std::size_t zarovnani) {
  if (velikost == 0) velikost = 1;
  for (;;) {
    void* p = nullptr;
    if (zarovnani <= alignof(std::max_align_t)) {
      p = std::malloc(velikost);
    } else if (posix_memalign(&p, zarovnani, velikost) != 0) {
      p = nullptr;
    }
    if (p != nullptr) {
      if (zapnuto) Zapocti(p);
      return p;
    }
    // The standard's contract: ask the new-handler for memory, or fail with bad_alloc.
    std::new_handler obsluha = std::get_new_handler();
    if (obsluha == nullptr) throw std::bad_alloc();
    obsluha();
  }
}

void Uvolni(void* p) noexcept {
  if (p == nullptr) return;
  if (zapnuto) {
    const tZamek z;
    stav.drzeno -= Cena(p);
  }
  std::free(p);
}

} // namespace

// Memory that bypasses the heap: an arena that maps its own chunks calls mmap and munmap, and these
// definitions, in the executable, stand in for the C library's for every such caller. They go to
// the system directly. glibc's malloc maps its large blocks through an internal alias, never
// through these, so nothing is counted twice.
extern "C" void* mmap(void* kde, std::size_t delka, int ochrana, int priznaky, int soubor,
                      off_t posun) noexcept {
  const long p = syscall(SYS_mmap, kde, delka, ochrana, priznaky, soubor, posun);
  if (p == -1) return MAP_FAILED;
  if (zapnuto) {
    const tZamek z;
    stav.drzeno += static_cast<std::int64_t>(delka);
    if (stav.drzeno > stav.spicka) stav.spicka = stav.drzeno;
  }
  return reinterpret_cast<void*>(p);
}

extern "C" int munmap(void* kde, std::size_t delka) noexcept {
  const long vysledek = syscall(SYS_munmap, kde, delka);
  if (vysledek == 0 && zapnuto) {
    const tZamek z;
    stav.drzeno -= static_cast<std::int64_t>(delka);
  }
  return static_cast<int>(vysledek);
}

namespace pamet {

tMerak::tMerak() {
  if (zapnuto) {
    std::fputs("pamet::tMerak: measurements do not nest\n", stderr);
    std::abort();
  }
  stav = {};
  zapnuto = true;
}

tMerak::~tMerak() {
  zapnuto = false;
}

tMereni tMerak::Stav() const {
  const tZamek z;
  return stav;
}

std::int64_t Rezidentni() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  long long velikost = 0, rezidentni = 0;
  const bool precteno = f != nullptr && std::fscanf(f, "%lld %lld", &velikost, &rezidentni) == 2;
  if (f != nullptr) std::fclose(f);
  return precteno ? rezidentni * sysconf(_SC_PAGESIZE) : 0;
}

tMereni VeSvemProcesu(const char* struktura, const char* sada) {
  char program[4096];
  const ssize_t delka = readlink("/proc/self/exe", program, sizeof program - 1);
  if (delka <= 0) {
    std::perror("readlink /proc/self/exe");
    std::exit(EXIT_FAILURE);
  }
  program[delka] = '\0';
  // The names are the benchmark's own (letters, digits, '_' and '/'), safe in a command line.
  char prikaz[sizeof program + 256];
  std::snprintf(prikaz, sizeof prikaz, "'%s' --memory %s %s </dev/null", program, struktura, sada);
  std::FILE* vystup = popen(prikaz, "r");
  tMereni m;
  long long drzeno = 0, spicka = 0, alokaci = 0, rezidentni = 0;
  const bool precteno = vystup != nullptr && std::fscanf(vystup, "%lld %lld %lld %lld", &drzeno,
                                                         &spicka, &alokaci, &rezidentni) == 4;
  if (vystup == nullptr || pclose(vystup) != 0 || !precteno) {
    std::fprintf(stderr, "the memory of %s on %s, measured in a process of its own, failed\n",
                 struktura, sada);
    std::exit(EXIT_FAILURE);
  }
  m.drzeno = drzeno;
  m.spicka = spicka;
  m.alokaci = alokaci;
  m.rezidentni = rezidentni;
  return m;
}

} // namespace pamet

// The replaceable global allocation functions, every form of them.
void* operator new(std::size_t n) {
  return Alokuj(n, 0);
}
void* operator new[](std::size_t n) {
  return Alokuj(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return Alokuj(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return Alokuj(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Alokuj(n, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Alokuj(n, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return Alokuj(n, static_cast<std::size_t>(a));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return Alokuj(n, static_cast<std::size_t>(a));
  } catch (...) {
    return nullptr;
  }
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
void operator delete(void* p, std::align_val_t) noexcept {
  Uvolni(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Uvolni(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  Uvolni(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  Uvolni(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  Uvolni(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  Uvolni(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  Uvolni(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  Uvolni(p);
}
