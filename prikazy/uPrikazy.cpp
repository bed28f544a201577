#include "uPrikazy.h"

#include "nahodne.h"
#include "uPamet.h"
#include "uSouborBodu.h"

#include <algorithm>
#include <limits>
#include <new>
#include <random>
#include <stdexcept>
#include <utility>

namespace {
// A new list of `body`, in that order, reporting every `Krok` of them.
std::unique_ptr<tSeznam> NovySeznam(const std::vector<tBod>& body, tHlaseni& hlaseni) {
  auto seznam = std::make_unique<tSeznam>();
  tOdpocet odpocet(hlaseni, static_cast<std::int64_t>(body.size()));
  for (const tBod bod : body) {
    seznam->Pridej(bod);
    odpocet.Krok();
  }
  return seznam;
}

tOdhadPameti Vektor(std::int64_t pocet) {
  tOdhadPameti odhad;
  if (pocet > 0) odhad.Halda(static_cast<std::uint64_t>(pocet) * sizeof(tBod));
  return odhad;
}
} // namespace

tOdhadPameti OdhadZobrazeni(std::int64_t pocet) {
  return Vektor(pocet);
}

std::uint64_t OdhadOdpovedi(const t2Strom& strom) {
  // The answer's vector grows by doubling: at its last growth it holds the old storage and the
  // new, up to three times the points it may end with.
  return 3 * Vektor(strom.DejPocet()).Bajty();
}

void OverStrom(const tSeznam& seznam, std::uint64_t rozpocet, tHlaseni& hlaseni) {
  OverPamet(t2Strom::PomocnaPametOdhadu(seznam.DejPocet()), rozpocet);
  const tOdhadPameti odhad = t2Strom::Odhad(seznam, 0, nullptr, &hlaseni);
  if (odhad.Bajty() > rozpocet)
    throw t2MaloPameti(t2Strom::VejdeBodu(seznam.DejPocet(), odhad, rozpocet));
}

void SeradBody(std::vector<tBod>& body, std::optional<tPoradi> poradi) {
  if (!poradi) return;
  // The order is total on points and equal points are alike, so this is the order the list's
  // own sort gives.
  std::sort(body.begin(), body.end(),
            [p = *poradi](tBod a, tBod b) { return Porovnej(a, b, p) < 0; });
}

tOdhadPameti OdhadRazeniBodu(std::int64_t pocet) {
  return Vektor(pocet);
}

void SeradBody(std::vector<tBod>& body, std::optional<tPoradi> poradi, tHlaseni& hlaseni) {
  if (!poradi) return;
  const auto Pred = [p = *poradi](tBod a, tBod b) { return Porovnej(a, b, p) < 0; };
  // Blocks sorted one at a time, then merged pairwise, level by level, between two buffers: no
  // step takes longer than one merge of two halves, a tenth of a second at 30 million points.
  // Every point is counted once as its block is sorted and once at every level of merges.
  const std::size_t n = body.size();
  const auto blok = static_cast<std::size_t>(std::max<std::int64_t>(hlaseni.Krok(), 2));
  std::int64_t urovni = 0;
  for (std::size_t sirka = blok; sirka < n; sirka *= 2) ++urovni;
  tOdpocet odpocet(hlaseni, static_cast<std::int64_t>(n) * (1 + urovni));
  for (std::size_t od = 0; od < n; od += blok) {
    const std::size_t po = std::min(n, od + blok);
    std::sort(body.begin() + static_cast<std::ptrdiff_t>(od),
              body.begin() + static_cast<std::ptrdiff_t>(po), Pred);
    odpocet.Pridej(static_cast<std::int64_t>(po - od));
  }
  if (n <= blok) return;
  std::vector<tBod> druhy(n);
  for (std::size_t sirka = blok; sirka < n; sirka *= 2) {
    for (std::size_t od = 0; od < n; od += 2 * sirka) {
      const std::size_t po = std::min(n, od + 2 * sirka);
      const auto a = body.begin() + static_cast<std::ptrdiff_t>(od);
      const auto b = body.begin() + static_cast<std::ptrdiff_t>(std::min(n, od + sirka));
      const auto c = body.begin() + static_cast<std::ptrdiff_t>(po);
      std::merge(a, b, b, c, druhy.begin() + static_cast<std::ptrdiff_t>(od), Pred);
      odpocet.Pridej(static_cast<std::int64_t>(po - od));
    }
    body.swap(druhy);
  }
}

tPrikazy::tPrikazy() : rozpocet([] { return DostupnaPamet(); }) {}

tPrikazy::~tPrikazy() = default;

void tPrikazy::NastavRozpocet(tRozpocet novy) {
  rozpocet = novy ? std::move(novy) : tRozpocet([] { return DostupnaPamet(); });
}

void tPrikazy::Vytvor() {
  seznamBodu = std::make_unique<tSeznam>();
}

void tPrikazy::Zrus() {
  staryStrom.reset();
  staryBody.reset();
  strom2D.reset();
  seznamBodu.reset();
  nalezene.reset();
  dotaz.reset();
}

std::vector<tBod> tPrikazy::PridejBod(tBod bod, tHlaseni& hlaseni) {
  hlaseni.Etapy(1);
  std::vector<tBod> body;
  // The display's copy is taken before the point is added: a stop leaves the list as it was.
  hlaseni.Vyckej([&] {
    hlaseni.Etapa("Zobrazuji zadané body…");
    body = Snimek(*seznamBodu, hlaseni);
    body.push_back(bod);
  });
  hlaseni.Naposledy();
  seznamBodu->Pridej(bod);
  ++zmenBodu;
  return body;
}

std::vector<tBod> tPrikazy::NahodneBody(std::int32_t pocet, std::uint32_t seme, tHlaseni& hlaseni) {
  hlaseni.Etapy(2);
  // The memory is checked before the entered points are touched, and the new list is complete
  // before it replaces the old one, so a failure or a stop on the way leaves the old points.
  tOdhadPameti odhad = OdhadZobrazeni(pocet) + tSeznam::OdhadSeznamu(std::max(pocet, 0));
  // The order is made by counting the points of each cell of the grid.
  if (poradi && pocet > 0) odhad.Halda(stranaNahodnych * stranaNahodnych * sizeof(std::int32_t));
  OverPamet(odhad.Bajty(), rozpocet());
  std::vector<tBod> body;
  std::unique_ptr<tSeznam> nove;
  hlaseni.Vyckej([&] {
    // Drawn in the order the sort would give them, the elements lie in memory in the order the
    // list is walked, and every later walk reads memory in sequence instead of jumping at every
    // element. The list's own sort would find them in order and change nothing (equal points are
    // alike), so it is not run.
    hlaseni.Etapa("Losuji náhodné body…");
    std::mt19937 nahoda(seme);
    body = ::NahodneBody(pocet, nahoda, poradi, hlaseni);
    hlaseni.Etapa("Ukládám body do seznamu…");
    nove = NovySeznam(body, hlaseni);
  });
  hlaseni.Naposledy();
  staryBody = std::exchange(seznamBodu, std::move(nove));
  ++zmenBodu;
  return body;
}

std::vector<tBod> tPrikazy::Serad(tHlaseni& hlaseni) {
  hlaseni.Etapy(2);
  const std::int32_t pocet = seznamBodu->DejPocet();
  OverPamet((tSeznam::OdhadRazeni(pocet) + OdhadZobrazeni(pocet)).Bajty() +
                (poradi ? tPoradiPrvku::Bajty(pocet) : 0),
            rozpocet());
  // A stop in the sort comes before it re-links the list; should the display's copy after it be
  // stopped, the points go back to the order they had.
  std::optional<tPoradiPrvku> puvodni;
  std::vector<tBod> body;
  hlaseni.Vyckej([&] {
    hlaseni.Etapa("Řadím zadané body…");
    if (poradi) {
      puvodni.emplace(*seznamBodu, hlaseni);
      if (!seznamBodu->JePrazdny()) seznamBodu->Serad(*poradi, hlaseni); // "neřadit": as it is
    }
    hlaseni.Etapa("Zobrazuji zadané body…");
    body = Snimek(*seznamBodu, hlaseni);
  });
  hlaseni.Naposledy();
  if (puvodni) puvodni->Potvrd();
  return body;
}

void tPrikazy::Postav(tHlaseni& hlaseni) {
  hlaseni.Etapy(1);
  // The build sorts the entered points in place; their order is kept to be put back should the
  // build stop, so that a stop or a failure leaves them as they were. The old tree answers until
  // the new one is complete.
  std::optional<tPoradiPrvku> puvodni;
  std::unique_ptr<t2Strom> novy;
  hlaseni.Vyckej([&] {
    hlaseni.Etapa("Vytvářím strom…");
    const std::uint64_t poradiBajty = tPoradiPrvku::Bajty(seznamBodu->DejPocet());
    const std::uint64_t mame = rozpocet();
    OverPamet(poradiBajty, mame);
    OverStrom(*seznamBodu, mame - poradiBajty, hlaseni);
    puvodni.emplace(*seznamBodu, hlaseni);
    novy = std::make_unique<t2Strom>(*seznamBodu, t2Stavba{.vlakna = 0, .prubeh = &hlaseni});
  });
  hlaseni.Naposledy(); // before the new tree replaces the old
  puvodni->Potvrd();
  staryStrom = std::exchange(strom2D, std::move(novy));
  puvod = {seznamBodu->DejPocet(), std::chrono::system_clock::now(), false};
  zmenPriStavbe = zmenBodu;
}

std::optional<tPrikazy::tPuvodStromu> tPrikazy::PuvodStromu() const {
  if (!strom2D) return std::nullopt;
  tPuvodStromu p = puvod;
  p.zastaraly = zmenBodu != zmenPriStavbe;
  return p;
}

void tPrikazy::Najdi(tObdelnik r, std::vector<tBod>& kam) const {
  kam.clear();
  strom2D->Hledej(r.x1, r.x2, r.y1, r.y2, kam);
  SeradBody(kam, poradi);
}

tPrikazy::tOdpoved tPrikazy::Hledej(tObdelnik r, tHlaseni& hlaseni) {
  if (r.JeObraceny()) throw std::invalid_argument(ZpravaObraceneho());
  if (!strom2D) throw std::logic_error("Zatím není postaven strom: nejdřív Vytvoř strom.");
  hlaseni.Etapy(4);
  const std::int64_t zadanych = seznamBodu->DejPocet();
  OverPamet((OdhadZobrazeni(zadanych) + OdhadZobrazeni(strom2D->DejPocet())).Bajty() * 2 +
                OdhadOdpovedi(*strom2D) +
                (poradi ? OdhadRazeniBodu(strom2D->DejPocet()).Bajty() : 0),
            rozpocet());
  // Both displays are gathered first and the state changes at the end, so that a stop on the
  // way leaves the found points and their displays as they were.
  tOdpoved odpoved;
  std::vector<tBod> kopie;
  hlaseni.Vyckej([&] {
    hlaseni.Etapa("Zobrazuji zadané body…");
    odpoved.zadane = Snimek(*seznamBodu, hlaseni);
    hlaseni.Etapa("Hledám body…");
    strom2D->Hledej(r.x1, r.x2, r.y1, r.y2, odpoved.nalezene);
    hlaseni.Etapa("Řadím nalezené body…");
    SeradBody(odpoved.nalezene, poradi, hlaseni);
    hlaseni.Etapa("Zobrazuji nalezené body…");
    kopie = odpoved.nalezene;
  });
  hlaseni.Naposledy();
  nalezene = std::move(kopie);
  dotaz = r;
  poradiNalezenych = poradi;
  return odpoved;
}

std::vector<tBod> tPrikazy::Nahrad(std::vector<tBod> body, tHlaseni& hlaseni) {
  hlaseni.Etapy(1);
  const auto pocet = static_cast<std::int64_t>(body.size());
  if (pocet > std::numeric_limits<std::int32_t>::max()) tSeznam::PrilisMnoho();
  OverPamet(tSeznam::OdhadSeznamu(pocet).Bajty(), rozpocet());
  std::unique_ptr<tSeznam> nove;
  hlaseni.Vyckej([&] {
    hlaseni.Etapa("Ukládám body do seznamu…");
    nove = NovySeznam(body, hlaseni);
  });
  hlaseni.Naposledy();
  staryBody = std::exchange(seznamBodu, std::move(nove));
  ++zmenBodu;
  return body; // the display's copy: the points as the list now holds them
}

std::vector<tBod> tPrikazy::Pripoj(std::vector<tBod> body, tHlaseni& hlaseni) {
  hlaseni.Etapy(2);
  const std::int32_t bylo = seznamBodu->DejPocet();
  if (body.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - bylo))
    tSeznam::PrilisMnoho();
  const auto pridano = static_cast<std::int64_t>(body.size());
  OverPamet((tSeznam::OdhadSeznamu(pridano) + OdhadZobrazeni(bylo + pridano)).Bajty(), rozpocet());
  std::unique_ptr<tSeznam> nove;
  std::vector<tBod> zobrazeni;
  hlaseni.Vyckej([&] {
    hlaseni.Etapa("Ukládám body do seznamu…");
    nove = NovySeznam(body, hlaseni);
    hlaseni.Etapa("Zobrazuji zadané body…");
    zobrazeni = Snimek(*seznamBodu, hlaseni);
    zobrazeni.insert(zobrazeni.end(), body.begin(), body.end());
  });
  hlaseni.Naposledy();
  seznamBodu->Pripoj(nove.get()); // in constant time
  if (pridano > 0) ++zmenBodu;
  return zobrazeni;
}

std::vector<tBod> tPrikazy::Otevri(const std::string& cesta, tHlaseni& hlaseni) {
  std::vector<tBod> body;
  hlaseni.Vyckej([&] {
    hlaseni.Etapa("Čtu soubor…");
    body = NactiSoubor(cesta, rozpocet(), hlaseni);
  });
  return Nahrad(std::move(body), hlaseni);
}

std::vector<tBod> tPrikazy::Vloz(std::string_view text, const std::string& zdroj,
                                 tHlaseni& hlaseni) {
  std::vector<tBod> body;
  hlaseni.Vyckej([&] {
    hlaseni.Etapa("Čtu text…");
    body = CtiText(text, zdroj, rozpocet(), hlaseni);
  });
  return Pripoj(std::move(body), hlaseni);
}

void tPrikazy::UlozBody(const std::string& cesta, tHlaseni& hlaseni) const {
  hlaseni.Etapy(2);
  OverPamet(OdhadZobrazeni(seznamBodu->DejPocet()).Bajty(), rozpocet());
  hlaseni.Vyckej([&] {
    hlaseni.Etapa("Připravuji body…");
    const std::vector<tBod> body = Snimek(*seznamBodu, hlaseni);
    hlaseni.Etapa("Ukládám soubor…");
    UlozSoubor(cesta, body, hlaseni);
  });
}

void tPrikazy::UlozNalezene(const std::string& cesta, tHlaseni& hlaseni) const {
  if (!nalezene)
    throw std::invalid_argument("Zatím nebylo nic nalezeno: nejdřív hledejte (Hledej).");
  hlaseni.Etapy(1);
  hlaseni.Vyckej([&] {
    hlaseni.Etapa("Ukládám soubor…");
    UlozSoubor(cesta, *nalezene, hlaseni);
  });
}

void tPrikazy::Uklid(tHlaseni& hlaseni) {
  if (!staryStrom && !staryBody) return;
  hlaseni.Vyckej([&] {
    staryStrom.reset();
    staryBody.reset();
  });
}

std::string ZpravaChyby() noexcept {
  try {
    throw;
  } catch (const t2MaloPameti& malo) {
    return "Out of memory. Bodů, pro které by paměť na strom stačila: asi " +
           std::to_string(malo.vejdeBodu) + ".";
  } catch (const tMaloPameti& chyba) {
    return chyba.what();
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& chyba) {
    return chyba.what();
  } catch (...) {
    return "Neznámá chyba";
  }
}

std::vector<tBod> Snimek(const tSeznam& seznam, tHlaseni& hlaseni) {
  std::vector<tBod> body;
  body.reserve(static_cast<std::size_t>(seznam.DejPocet()));
  tOdpocet odpocet(hlaseni, seznam.DejPocet());
  for (const tBod bod : seznam) {
    body.push_back(bod);
    odpocet.Krok();
  }
  return body;
}

std::uint64_t tPoradiPrvku::Bajty(std::int64_t pocet) {
  return pocet > 0 ? static_cast<std::uint64_t>(pocet) * sizeof(tPrvek*) : 0;
}

tPoradiPrvku::tPoradiPrvku(tSeznam& seznam_, tHlaseni& hlaseni) : seznam(seznam_) {
  prvky.reserve(static_cast<std::size_t>(seznam.DejPocet()));
  tOdpocet odpocet(hlaseni, seznam.DejPocet());
  for (auto it = seznam.begin(); it != seznam.end(); ++it) {
    prvky.push_back(seznam.Prvek(it));
    odpocet.Krok();
  }
  // Nothing to put back until the order is complete: the list has not been touched.
}

tPoradiPrvku::~tPoradiPrvku() {
  if (potvrzeno) return;
  // Re-linking all of them is the one way that does not depend on how the list was left: links
  // are overwritten, and no more elements are added than the list held before.
  seznam.Vynuluj();
  for (tPrvek* prvek : prvky) seznam.PridejPrvek(prvek);
}
