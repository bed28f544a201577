#include "uSeznam.h"
#include "uSeznam_razeni.h"

#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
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
void ProsejHaldou(tPrvek** a, std::uint64_t* k, std::int64_t l, std::int64_t velikost,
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
void SeradHaldou(tPrvek** a, std::uint64_t* k, std::int64_t l, std::int64_t r, Mensi& mensi) {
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

// One Hoare partition of slots l..r around the middle slot's key: afterwards l..j hold keys at
// most the pivot and i..r keys at least it (either part may be empty or a single slot).
template <class Mensi>
void Rozpul(tPrvek** a, std::uint64_t* k, std::int64_t l, std::int64_t r, std::int64_t& i,
            std::int64_t& j, Mensi& mensi) {
  i = l;
  j = r;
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
void SeradUsek(tPrvek** a, std::uint64_t* k, std::int64_t l, std::int64_t r, std::int32_t hloubka,
               Mensi& mensi) {
  while (l < r) {
    if (hloubka == 0) {
      SeradHaldou(a, k, l, r, mensi);
      return;
    }
    --hloubka;
    std::int64_t i = 0;
    std::int64_t j = 0;
    Rozpul(a, k, l, r, i, j, mensi);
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

// A part of the slots still to be sorted, and the partitions it may still go through.
struct tCast {
  std::int64_t l, r;
  std::int32_t hloubka;
};
static_assert(sizeof(tCast) == tSeznam::bajtuCastiRazeni);

// The partitions of SeradUsek down to parts of at most `prah` slots, made here, and the parts
// left, gathered in `casti` (room for `mist`) for sorting on their own: the same partitions as
// SeradUsek makes, so sorting each part with SeradUsek finishes the very order SeradUsek gives.
// Once `casti` is full, a part is sorted here.
void NaCasti(tPrvek** a, std::uint64_t* k, tCast c, std::int64_t prah, tCast* casti,
             std::size_t& kolik, std::size_t mist) {
  while (c.l < c.r) {
    if (c.hloubka == 0 || c.r - c.l + 1 <= prah || kolik == mist) {
      if (kolik < mist) {
        casti[kolik++] = c;
      } else {
        std::less<> mensi;
        SeradUsek(a, k, c.l, c.r, c.hloubka, mensi);
      }
      return;
    }
    --c.hloubka;
    std::int64_t i = 0;
    std::int64_t j = 0;
    std::less<> mensi;
    Rozpul(a, k, c.l, c.r, i, j, mensi);
    NaCasti(a, k, {c.l, j, c.hloubka}, prah, casti, kolik, mist);
    c.l = i;
  }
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
  SeradUsek(a.data(), klice.data(), 0, n - 1, MezHloubky(n), pocitadlo);
  return pocitadlo.porovnani;
}

void tSeznam::PrilisMnoho() {
  throw std::overflow_error("Seznam nemůže mít více než 2147483647 bodů");
}

tSeznam::tSeznam()
    : pocet(0), hlava(&strazce[0]), ocas(&strazce[1]), aktualni(nullptr),
      strazce{{nullptr, nullptr, bodStrazce}, {nullptr, nullptr, bodStrazce}} {
  Vynuluj();
}

tSeznam::tSeznam(tArena& arena_) : tSeznam() {
  static_assert(alignof(tArena) > znackaAreny);
  zdroj = reinterpret_cast<std::uintptr_t>(&arena_) | znackaAreny;
}

tSeznam::tBeh* tSeznam::NovyBeh() {
  // Twice the current run, from the first size up to the largest; the new run becomes current.
  tBeh* const behy = Behy();
  const std::uint32_t kapacita =
      behy == nullptr || behy->kapacita == 0 ? prvniBeh : std::min(2 * behy->kapacita, nejvetsiBeh);
  auto* b = static_cast<tBeh*>(::operator new(sizeof(tBeh) + kapacita * sizeof(tPrvek)));
  *b = {behy, kapacita, 0};
  NastavBehy(b);
  return b;
}

void tSeznam::PrevezmiCizi(tPrvek* prvek) {
  // A note of the element behind the current run, which stays current.
  auto* b = static_cast<tBeh*>(::operator new(sizeof(tBeh) + sizeof(tPrvek*)));
  *b = {nullptr, 0, 0};
  *reinterpret_cast<tPrvek**>(b + 1) = prvek;
  if (tBeh* const behy = Behy(); behy == nullptr) {
    NastavBehy(b);
  } else {
    b->dalsi = behy->dalsi;
    behy->dalsi = b;
  }
}

tSeznam::~tSeznam() {
  // In an arena the elements are the arena's; otherwise they go run by run, unwalked.
  static_assert(std::is_trivially_destructible_v<tPrvek>);
  for (tBeh* behy = Behy(); behy != nullptr;) {
    tBeh* dalsi = behy->dalsi;
    if (behy->kapacita == 0) delete *reinterpret_cast<tPrvek**>(behy + 1);
    ::operator delete(behy);
    behy = dalsi;
  }
}

void tSeznam::Pripoj(tSeznam* jiny) {
  if (jiny == nullptr || jiny->pocet == 0 || jiny == this) return;
  SEZNAM_OVER(VArene() == jiny->VArene() && "both lists in an arena, or neither");
  HlidejPocet(pocet, jiny->pocet);
  // The other's runs and notes go behind this list's current run, which stays current.
  if (tBeh* const jeho = jiny->Behy(); jeho != nullptr) {
    tBeh* posledniJiny = jeho;
    while (posledniJiny->dalsi != nullptr) posledniJiny = posledniJiny->dalsi;
    if (tBeh* const behy = Behy(); behy == nullptr) {
      NastavBehy(jeho);
    } else {
      posledniJiny->dalsi = behy->dalsi;
      behy->dalsi = jeho;
    }
    jiny->NastavBehy(nullptr);
    vynulovanych += jiny->vynulovanych;
    jiny->vynulovanych = 0;
  }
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
  Serad(poradi, [](std::size_t n, const std::function<void(std::size_t)>& ukol) {
    for (std::size_t i = 0; i < n; ++i) ukol(i);
  });
}

void tSeznam::Serad(tPoradi poradi, tHlaseni& hlaseni) {
  // The parts report, each as its share of the elements; the re-linking, the second run, does not:
  // it cannot stop half-way and takes a fraction of the parts' time.
  tOdpocet odpocet(hlaseni, pocet);
  bool casti = true;
  Serad(poradi, [&](std::size_t n, const std::function<void(std::size_t)>& ukol) {
    const bool hlasit = std::exchange(casti, false);
    const auto celkem = static_cast<std::int64_t>(pocet);
    for (std::size_t i = 0; i < n; ++i) {
      ukol(i);
      if (hlasit) {
        const auto k = static_cast<std::int64_t>(i);
        const auto m = static_cast<std::int64_t>(n);
        odpocet.Pridej(celkem * (k + 1) / m - celkem * k / m);
      }
    }
  });
}

void tSeznam::Serad(tPoradi poradi, const tSoubeh& soubeh, const tSerazene& serazene) {
  if (pocet == 0) return;
  // Gather first: if these allocations fail, nothing has been unlinked yet. Large arrays are
  // mappings of their own (an arena's large requests), so that they go back to the system when
  // the sort ends, whatever the heap's thresholds; small ones come from the heap.
  const auto n = static_cast<std::size_t>(pocet);
  tArena pole(0);
  std::unique_ptr<std::byte[]> naHalde;
  const std::size_t mist = PartiRazeni(pocet);
  const std::size_t bajtu = n * (sizeof(tPrvek*) + sizeof(std::uint64_t)) + mist * sizeof(tCast);
  std::byte* misto = nullptr;
  if (n * sizeof(std::uint64_t) >= velkePoleRazeni) {
    misto = static_cast<std::byte*>(pole.Vezmi(bajtu));
  } else {
    naHalde = std::make_unique_for_overwrite<std::byte[]>(bajtu);
    misto = naHalde.get();
  }
  auto* klice = reinterpret_cast<std::uint64_t*>(misto);
  auto* a = reinterpret_cast<tPrvek**>(misto + n * sizeof(std::uint64_t));
  auto* casti = reinterpret_cast<tCast*>(misto + n * (sizeof(tPrvek*) + sizeof(std::uint64_t)));
  std::size_t i = 0;
  a[i] = Prvni();
  while (!JeKonec()) a[++i] = Dalsi();
  for (i = 0; i < n; ++i) klice[i] = KlicPoradi(a[i]->bod, poradi);

  // The first partitions here, until the parts are small enough to share out; then the parts,
  // each on its own.
  constexpr std::int64_t prah = 1 << 14;
  std::size_t kolik = 0;
  const auto posledni = static_cast<std::int64_t>(n) - 1;
  NaCasti(a, klice, {0, posledni, MezHloubky(posledni + 1)}, prah, casti, kolik, mist);
  auto cast = [&](std::size_t i) {
    std::less<> mensi;
    SeradUsek(a, klice, casti[i].l, casti[i].r, casti[i].hloubka, mensi);
  };
  soubeh(kolik, std::ref(cast)); // a reference: making the std::function allocates nothing

  // Re-linking touches the elements in sorted order, which is scattered in memory: in pieces
  // shared out like the parts, each element asked for a few steps ahead, so that the misses
  // overlap instead of queueing one after another. Nothing here can fail: the list keeps its
  // elements and its count.
  constexpr std::size_t napred = 16;
  constexpr std::size_t kus = 1 << 15;
  auto prelinkuj = [&](std::size_t k) {
    const std::size_t od = k * kus;
    const std::size_t po = std::min(n, od + kus);
    for (std::size_t j = od; j < po; ++j) {
      if (j + napred < po) __builtin_prefetch(a[j + napred], 1);
      a[j]->predchozi = j == 0 ? hlava : a[j - 1];
      a[j]->dalsi = j + 1 == n ? ocas : a[j + 1];
    }
  };
  soubeh((n + kus - 1) / kus, std::ref(prelinkuj));
  hlava->dalsi = a[0];
  ocas->predchozi = a[n - 1];
  aktualni = a[n - 1];
  if (serazene) serazene(klice, a, n);
}
