#include "uArena.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {
struct tHlavicka {
  void* dalsi;
  std::size_t delka;
};
static_assert(sizeof(tHlavicka) == tArena::hlavickaKusu);

constexpr std::uint64_t stranka = 4096;

void* Mapuj(std::size_t delka) {
  void* p = mmap(nullptr, delka, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // A hint: the system aligns a mapping of 2 MiB or more to its huge pages where it can.
  if (delka >= tArena::velikostKusu) madvise(p, delka, MADV_HUGEPAGE);
#endif
  return p;
}

// The shadow of a mapping given back is cleared first: whatever the system maps there next is
// not this arena's and must not read as poisoned.
void Odmapuj(tHlavicka* h) noexcept {
  const std::size_t delka = h->delka;
  ARENA_ODTRAV(h, delka);
  munmap(h, delka);
}
} // namespace

std::uint64_t tArena::Namapuje(std::uint64_t bajty, std::size_t velkyOd) {
  std::uint64_t namapuje = 0;
  std::uint64_t vejde = 0;
  for (std::uint32_t k = 0; vejde < bajty; ++k) {
    const std::uint64_t kus = VelikostKusu(k);
    namapuje += kus;
    vejde += kus - hlavickaKusu - (velkyOd - zarovnani);
  }
  return namapuje;
}

std::uint64_t tArena::Mapovani(std::uint64_t bajty) {
  return (bajty + stranka - 1) / stranka * stranka;
}

void* tArena::VezmiJinde(std::size_t bajty) {
  // A large request gets a mapping of its own; the current chunk stays current.
  const bool velky = bajty > velkyOd;
  const std::size_t delka = velky ? Mapovani(hlavickaKusu + bajty) : VelikostKusu(pravidelnych);
  auto* h = static_cast<tHlavicka*>(Mapuj(delka));
  namapovano += delka;
  *h = {kusy, delka};
  kusy = h;
  char* zacatek = reinterpret_cast<char*>(h) + hlavickaKusu;
  ARENA_OTRAV(zacatek, delka - hlavickaKusu); // Vezmi unpoisons what it hands out
  if (velky) return zacatek;
  ++pravidelnych;
  volne = zacatek + bajty;
  konec = reinterpret_cast<char*>(h) + delka;
  return zacatek;
}

void tArena::Pripoj(tArena&& jina) noexcept {
  if (jina.kusy == nullptr || &jina == this) return;
  if (kusy == nullptr) {
    *this = std::move(jina);
    return;
  }
  // The other's mappings go in behind this one's; the current chunk stays this one's.
  auto* posledni = static_cast<tHlavicka*>(jina.kusy);
  while (posledni->dalsi != nullptr) posledni = static_cast<tHlavicka*>(posledni->dalsi);
  posledni->dalsi = kusy;
  kusy = jina.kusy;
  namapovano += jina.namapovano;
  jina.kusy = nullptr;
  jina.volne = jina.konec = nullptr;
  jina.namapovano = 0;
}

void tArena::VratK(const tZnacka& znacka) noexcept {
  // The mappings are linked newest first: those in front of the mark's came after it.
  while (kusy != znacka.kus) {
    auto* h = static_cast<tHlavicka*>(kusy);
    kusy = h->dalsi;
    namapovano -= h->delka;
    Odmapuj(h);
  }
  // What was taken after the mark in the mark's own chunk is given back too.
  if (znacka.volne != nullptr)
    ARENA_OTRAV(znacka.volne, static_cast<std::size_t>(znacka.konec - znacka.volne));
  volne = znacka.volne;
  konec = znacka.konec;
}

void tArena::Uvolni() noexcept {
  while (kusy != nullptr) {
    auto* h = static_cast<tHlavicka*>(kusy);
    kusy = h->dalsi;
    Odmapuj(h);
  }
  volne = konec = nullptr;
  namapovano = 0;
  pravidelnych = 0;
}
