#include "uSeznam.h"
#include "uSeznam_razeni.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace seznam_detail {
void Selhani(const char* podminka, const char* soubor, int radek) noexcept {
  std::fprintf(stderr, "%s:%d: porušený předpoklad: %s\n", soubor, radek, podminka);
  std::abort();
}
} // namespace seznam_detail

namespace {
constexpr std::int32_t nejvic = std::numeric_limits<std::int32_t>::max();
constexpr tBod bodStrazce{nejvic, nejvic};

// A count never wraps: growing past INT32_MAX elements is refused before anything changes.
void HlidejPocet(std::int32_t pocet, std::int32_t pridano) {
  if (pridano > nejvic - pocet) tSeznam::PrilisMnoho();
}

// Heapsort of slots l..r, each key moving with its reference: the quicksort's way out of a part
// that its partitions fail to halve. n log2 n comparisons whatever the order; which of equal
// keys ends first is its own affair, not the quicksort's.
template <class Mensi>
void ProsejHaldou(tA& a, std::vector<std::uint64_t>& k, std::int64_t l, std::int64_t velikost,
                  std::int64_t uzel, Mensi& mensi) {
  // Slot l + u is the heap's node u; its children are nodes 2u + 1 and 2u + 2.
  for (;;) {
    std::int64_t vetsi = uzel;
    const std::int64_t levy = 2 * uzel + 1;
    if (levy < velikost && mensi(k[l + vetsi], k[l + levy])) vetsi = levy;
    if (levy + 1 < velikost && mensi(k[l + vetsi], k[l + levy + 1])) vetsi = levy + 1;
    if (vetsi == uzel) return;
    std::swap(a[l + uzel], a[l + vetsi]);
    std::swap(k[l + uzel], k[l + vetsi]);
    uzel = vetsi;
  }
}

template <class Mensi>
void SeradHaldou(tA& a, std::vector<std::uint64_t>& k, std::int64_t l, std::int64_t r,
                 Mensi& mensi) {
  const std::int64_t velikost = r - l + 1;
  for (std::int64_t u = velikost / 2 - 1; u >= 0; --u) ProsejHaldou(a, k, l, velikost, u, mensi);
  for (std::int64_t konec = velikost - 1; konec > 0; --konec) {
    std::swap(a[l], a[l + konec]);
    std::swap(k[l], k[l + konec]);
    ProsejHaldou(a, k, l, konec, 0, mensi);
  }
}

// How many partitions deep a part may lie before it is finished by heapsort: 4 (floor(log2 n)
// + 1). A crafted order can make every partition split off a single slot, n passes over the
// part and n^2 / 2 comparisons; the bound caps that at about bound * n plus one heapsort.
// It sits well above the depth the plain partitions reach on any ordinary order: on shuffled
// keys the deepest part of a middle-pivot quicksort lies about 3 log2 n down (past 2 log2 n
// already for a thousand keys), so ordinary orders never meet the bound and keep exactly the
// quicksort's order of equal keys, which heapsort would not.
std::int32_t MezHloubky(std::int64_t n) {
  return 4 * static_cast<std::int32_t>(std::bit_width(static_cast<std::uint64_t>(n)));
}

// Quicksort of slots l..r (Hoare partition, middle pivot). The keys travel beside the element
// references, so the scans read one contiguous array instead of following every reference;
// the partitions, and so the order, are the same as comparing the elements' points.
// Each partition is the classic one; only the order in which the two parts are sorted differs:
// the smaller part by recursion, the larger by looping, which keeps the stack below log2 n deep.
// The parts are disjoint, so the result is the same as sorting left first and then right.
// `hloubka` is how many more partitions the part may go through (a loop's pass counts as one,
// as a recursion does) before heapsort finishes it.
// `mensi` is the key order, `<` in every real sort; the list's tests pass one that counts.
template <class Mensi>
void SeradUsek(tA& a, std::vector<std::uint64_t>& k, std::int64_t l, std::int64_t r,
               std::int32_t hloubka, Mensi& mensi) {
  while (l < r) {
    if (hloubka == 0) {
      SeradHaldou(a, k, l, r, mensi);
      return;
    }
    --hloubka;
    std::int64_t i = l;
    std::int64_t j = r;
    const std::uint64_t pivot = k[l + (r - l) / 2]; // a value: the exchanges do not move it
    do {
      while (mensi(k[i], pivot)) ++i;
      while (mensi(pivot, k[j])) --j;
      if (i <= j) {
        std::swap(a[i], a[j]);
        std::swap(k[i], k[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    // Left part l..j, right part i..r; either may be empty or a single slot.
    if (j - l < r - i) {
      if (l < j) SeradUsek(a, k, l, j, hloubka, mensi);
      l = i;
    } else {
      if (i < r) SeradUsek(a, k, i, r, hloubka, mensi);
      r = j;
    }
  }
}

void SeradUsek(tA& a, std::vector<std::uint64_t>& k, std::int64_t l, std::int64_t r) {
  std::less<> mensi;
  SeradUsek(a, k, l, r, MezHloubky(r - l + 1), mensi);
}
} // namespace

std::uint64_t seznam_detail::SeradSPocitanim(tA& a, std::vector<std::uint64_t>& klice) {
  SEZNAM_OVER(a.size() == klice.size());
  struct tPocitadlo {
    std::uint64_t porovnani = 0;
    bool operator()(std::uint64_t x, std::uint64_t y) {
      ++porovnani;
      return x < y;
    }
  } pocitadlo;
  const auto n = static_cast<std::int64_t>(a.size());
  SeradUsek(a, klice, 0, n - 1, MezHloubky(n), pocitadlo);
  return pocitadlo.porovnani;
}

void tSeznam::PrilisMnoho() {
  throw std::overflow_error("Seznam nemůže mít více než 2147483647 bodů");
}

tSeznam::tSeznam()
    : pocet(0), hlava(new tPrvek{nullptr, nullptr, bodStrazce}), ocas(nullptr), aktualni(nullptr) {
  try {
    ocas = new tPrvek{nullptr, nullptr, bodStrazce};
  } catch (...) {
    delete hlava;
    throw;
  }
  Vynuluj();
}

tSeznam::~tSeznam() {
  // The elements are the pool's blocks (operator new of tPrvek) and need no destructor: they go
  // back run by run, the neighbours of one slab together. The sentinels last, the head first:
  // made one after the other just before a query's copies, they then go back as one run too.
  static_assert(std::is_trivially_destructible_v<tPrvek>);
  tVraceniBehu<tBazen::Zaokrouhli(sizeof(tPrvek))> vraceni;
  tPrvek* p = hlava->dalsi;
  while (p != ocas) {
    tPrvek* dalsi = p->dalsi; // read before the block is the pool's again
    vraceni.Vrat(p);
    p = dalsi;
  }
  vraceni.Vrat(hlava);
  vraceni.Vrat(ocas);
}

void tSeznam::Pripoj(tSeznam* jiny) {
  if (jiny == nullptr || jiny->pocet == 0 || jiny == this) return;
  HlidejPocet(pocet, jiny->pocet);
  tPrvek* prvniJiny = jiny->hlava->dalsi;
  tPrvek* posledniJiny = jiny->ocas->predchozi;
  tPrvek* posledni = ocas->predchozi;
  posledni->dalsi = prvniJiny;
  prvniJiny->predchozi = posledni;
  posledniJiny->dalsi = ocas;
  ocas->predchozi = posledniJiny;
  pocet += jiny->pocet;
  jiny->Vynuluj();
}

std::unique_ptr<tSeznam> tSeznam::Spoj(tSeznam* a, tSeznam* b) {
  auto novy = std::make_unique<tSeznam>();
  for (tSeznam* zdroj : {a, b}) {
    if (zdroj == nullptr || zdroj->JePrazdny()) continue;
    zdroj->NastavAktualni(novy->PridejKopie(zdroj->Prvni(), [](tBod) { return true; }));
  }
  return novy;
}

std::unique_ptr<tSeznam> tSeznam::VyberStejne(std::int32_t hodnota, tPoradi klic) {
  auto vysledek = std::make_unique<tSeznam>();
  if (JeKonec()) return vysledek;
  tPrvek* posledni = vysledek->PridejKopie(
      aktualni->dalsi, [&](tBod bod) { return (klic == podleX ? bod.x : bod.y) == hodnota; });
  if (posledni != nullptr) aktualni = posledni;
  return vysledek;
}

std::unique_ptr<tSeznam> tSeznam::VyberStejne(std::int32_t hodnota, std::uint8_t podle) {
  if (podle > 1) return std::make_unique<tSeznam>();
  return VyberStejne(hodnota, podle == 0 ? podleX : podleY);
}

void tSeznam::Serad(tPoradi poradi) {
  if (pocet == 0) return;
  // Gather first: if these allocations fail, nothing has been unlinked yet.
  const auto n = static_cast<std::size_t>(pocet);
  tA a(n);
  std::vector<std::uint64_t> klice(n);
  std::size_t i = 0;
  a[i] = Prvni();
  while (!JeKonec()) a[++i] = Dalsi();
  for (i = 0; i < n; ++i) klice[i] = KlicPoradi(a[i]->bod, poradi);

  SeradUsek(a, klice, 0, static_cast<std::int64_t>(n) - 1);

  // Re-linking touches the elements in sorted order, which is scattered in memory: ask for each
  // element a few steps ahead, so the misses overlap instead of queueing one after another.
  constexpr std::size_t napred = 16;
  Vynuluj();
  for (i = 0; i < n; ++i) {
    if (i + napred < n) __builtin_prefetch(a[i + napred], 1);
    PridejPrvek(a[i]);
  }
}
