#include "body.h"
#include "hlaseni.h"
#include "kontrolaSeznamu.h"
#include "testAlokator.h"
#include "uSeznam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();

using testy::Body;
using testy::Napln;
using testy::Prvky;

// The raw selectors of the published operations, as the window's choice passes them.
constexpr std::uint8_t poX = 0;
constexpr std::uint8_t poY = 1;

// Links both ways, the walks and the sentinels (which read as the largest point).
void OverTvar(tSeznam& s) {
  std::vector<tPrvek*> prvky;
  EXPECT_TRUE(kontrola::KontrolujSeznam(s, prvky));
}

TEST(Seznam, NovyAPrvniBod) {
  tSeznam s;
  EXPECT_TRUE(s.JePrazdny());
  EXPECT_TRUE(s.JeKonec());
  EXPECT_EQ(s.DejPocet(), 0);
  OverTvar(s);

  s.Pridej({3, 7});
  EXPECT_EQ(s.DejPocet(), 1);
  EXPECT_TRUE(s.JeKonec());
  tBod b{};
  s.PrvniBod(b);
  EXPECT_EQ(b, (tBod{3, 7}));
  s.AktualniBod(b);
  EXPECT_EQ(b, (tBod{3, 7}));
  OverTvar(s);
}

// The read-only walk shows exactly the elements, never a sentinel, and leaves the cursor alone.
TEST(Seznam, PruchodNehybeKurzoremANeukazujeStrazce) {
  tSeznam s;
  EXPECT_EQ(s.begin(), s.end());
  Napln(s, {{1, 1}, {MAX, MAX}, {2, 2}});
  s.Prvni();
  std::vector<tBod> tam(s.begin(), s.end());
  EXPECT_EQ(tam, (std::vector<tBod>{{1, 1}, {MAX, MAX}, {2, 2}}));
  std::vector<tBod> zpet;
  for (auto it = s.end(); it != s.begin();) zpet.push_back(*--it);
  EXPECT_EQ(zpet, (std::vector<tBod>{{2, 2}, {MAX, MAX}, {1, 1}}));
  tBod b{};
  s.AktualniBod(b);
  EXPECT_EQ(b, (tBod{1, 1})); // where Prvni put it
  EXPECT_EQ(s.Prvek(s.begin()), s.Prvni());
}

TEST(Seznam, KurzorStojiNaPridanem) {
  tSeznam s;
  Napln(s, {{1, 1}, {2, 2}, {3, 3}});
  tBod b{};
  s.AktualniBod(b);
  EXPECT_EQ(b, (tBod{3, 3}));
  s.PrvniBod(b);
  EXPECT_FALSE(s.JeKonec());
  s.DalsiBod(b);
  EXPECT_EQ(b, (tBod{2, 2}));
  // Vynuluj hands the elements to the caller, who links them again (as the sort does).
  const std::vector<tPrvek*> prvky = Prvky(s);
  s.Vynuluj();
  EXPECT_TRUE(s.JePrazdny());
  OverTvar(s);
  for (auto it = prvky.rbegin(); it != prvky.rend(); ++it) s.PridejPrvek(*it);
  EXPECT_EQ(Body(s), (std::vector<tBod>{{3, 3}, {2, 2}, {1, 1}}));
  OverTvar(s);
}

TEST(SeznamSmrt, PorusenyPredpokladZastaviProgram) {
  EXPECT_DEATH(
      {
        tSeznam s;
        s.Dalsi();
      },
      "předpoklad");
  EXPECT_DEATH(
      {
        tSeznam s;
        tBod b;
        s.AktualniBod(b);
      },
      "předpoklad");
  EXPECT_DEATH(
      {
        tSeznam s;
        s.Pridej({1, 1});
        s.Dalsi(); // onto the tail sentinel
        s.Dalsi(); // past it
      },
      "předpoklad");
}

// --- Pripoj -------------------------------------------------------------------------------

TEST(Pripoj, NullAPrazdnyNicNemeni) {
  tSeznam s;
  Napln(s, {{1, 1}, {2, 2}});
  s.Prvni();
  tSeznam prazdny;
  s.Pripoj(nullptr);
  s.Pripoj(&prazdny);
  s.Pripoj(&s);
  EXPECT_EQ(Body(s), (std::vector<tBod>{{1, 1}, {2, 2}}));
  EXPECT_EQ(s.DejPocet(), 2);
  OverTvar(s);
}

TEST(Pripoj, NechavaKurzorPrijemceADarcePrazdnyAPouzitelny) {
  tSeznam s;
  Napln(s, {{1, 1}, {2, 2}});
  tPrvek* kurzor = s.Prvni();
  tSeznam darce;
  Napln(darce, {{3, 3}});
  tPrvek* presunuty = darce.Prvni();

  s.Pripoj(&darce);

  tBod b{};
  s.AktualniBod(b);
  EXPECT_EQ(b, kurzor->bod);
  EXPECT_TRUE(darce.JePrazdny());
  EXPECT_TRUE(darce.JeKonec());
  OverTvar(darce);
  darce.Pridej({9, 9}); // a spent donor is still a valid, separate list
  EXPECT_EQ(Body(darce), (std::vector<tBod>{{9, 9}}));
  EXPECT_EQ(Body(s), (std::vector<tBod>{{1, 1}, {2, 2}, {3, 3}}));
  s.Prvni();
  s.Dalsi();
  EXPECT_EQ(s.Dalsi(), presunuty); // moved, not copied
  OverTvar(s);
}

TEST(Pripoj, NaPrazdnyARetezem) {
  tSeznam s;
  tSeznam a, b, c;
  Napln(a, {{1, 0}, {2, 0}});
  Napln(b, {{3, 0}});
  Napln(c, {{4, 0}, {5, 0}});
  s.Pripoj(&a);
  EXPECT_EQ(Body(s), (std::vector<tBod>{{1, 0}, {2, 0}}));
  s.Pripoj(&b);
  s.Pripoj(&c);
  s.Pridej({6, 0});
  EXPECT_EQ(Body(s), (std::vector<tBod>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}));
  EXPECT_EQ(s.DejPocet(), 6);
  OverTvar(s);
  // Destroying the donors must release nothing that moved (the sanitizer build checks it).
}

// --- Spoj, VyberStejne ----------------------------------------------------------------------

TEST(Spoj, KopirujeObaSeznamyZaSebou) {
  EXPECT_TRUE(tSeznam::Spoj(nullptr, nullptr)->JePrazdny());

  tSeznam a, b, prazdny;
  Napln(a, {{1, 1}});
  Napln(b, {{2, 2}, {3, 3}});
  auto ab = tSeznam::Spoj(&a, &b);
  EXPECT_EQ(Body(*ab), (std::vector<tBod>{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_NE(ab->Prvni(), a.Prvni()); // copies, not the same elements
  EXPECT_EQ(Body(*tSeznam::Spoj(nullptr, &b)), Body(b));
  EXPECT_EQ(Body(*tSeznam::Spoj(&b, &prazdny)), Body(b));
  EXPECT_EQ(a.DejPocet(), 1);
  OverTvar(*ab);
}

// Copies from an element on, while the condition holds, never into the tail sentinel (which
// holds the largest point); appended behind what the list holds, cursor on the last copy.
TEST(PridejKopie, KopirujeDokudPlatiANeprejdeKonec) {
  tSeznam zdroj;
  Napln(zdroj, {{1, 5}, {2, 5}, {3, 6}, {MAX, MAX}});
  const std::vector<tPrvek*> e = Prvky(zdroj);
  tPrvek* prvni = e[0];
  tPrvek* treti = e[2];

  tSeznam cil;
  Napln(cil, {{9, 9}});
  EXPECT_EQ(cil.PridejKopie(prvni, [](tBod b) { return b.y == 5; }), e[1]);
  EXPECT_EQ(Body(cil), (std::vector<tBod>{{9, 9}, {1, 5}, {2, 5}}));
  OverTvar(cil);

  // Always true: up to and including the last element, not the sentinel after it.
  EXPECT_EQ(cil.PridejKopie(treti, [](tBod) { return true; }), e[3]);
  EXPECT_EQ(Body(cil), (std::vector<tBod>{{9, 9}, {1, 5}, {2, 5}, {3, 6}, {MAX, MAX}}));
  tBod b{};
  cil.AktualniBod(b);
  EXPECT_EQ(b, (tBod{MAX, MAX}));
  OverTvar(cil);

  // False at once: nothing appended, the cursor stays.
  tSeznam nic;
  Napln(nic, {{4, 4}});
  EXPECT_EQ(nic.PridejKopie(prvni, [](tBod) { return false; }), nullptr);
  nic.AktualniBod(b);
  EXPECT_EQ(b, (tBod{4, 4}));
  EXPECT_EQ(Body(nic), (std::vector<tBod>{{4, 4}}));
  EXPECT_EQ(Body(zdroj).size(), 4u); // the source is only read
}

// A counted copy: exactly that many elements from the one given, appended behind what the list
// holds (the earlier test shows the appending), the cursor on the last copy, the last element
// copied returned; nothing for a count of 0.
// The copies lie side by side in the list's runs: a break in memory only where a run ends.
TEST(PridejKopie, PocetKopiiPoSobeAZnovuStejneBloky) {
  const std::uint32_t seme = 77;
  SCOPED_TRACE(testing::Message() << "seed " << seme);
  std::mt19937 gen(seme);
  std::uniform_int_distribution<std::int32_t> d(MIN, MAX);
  std::vector<tBod> body(5000);
  for (tBod& b : body) b = {d(gen), d(gen)};
  tSeznam zdroj;
  Napln(zdroj, body);
  const std::vector<tPrvek*> e = Prvky(zdroj);

  tSeznam nic;
  Napln(nic, {{4, 4}});
  EXPECT_EQ(nic.PridejKopie(e[0], std::int32_t{0}), nullptr);
  EXPECT_EQ(Body(nic), (std::vector<tBod>{{4, 4}}));
  tBod b{};
  nic.AktualniBod(b);
  EXPECT_EQ(b, (tBod{4, 4}));

  std::vector<const tBod*> adresy;
  for (int kolo = 0; kolo < 2; ++kolo) {
    SCOPED_TRACE(testing::Message() << "round " << kolo);
    tSeznam cil;
    // In two calls, as a query gathers its pieces: 10 from the 3rd element, then the rest.
    EXPECT_EQ(cil.PridejKopie(e[3], std::int32_t{10}), e[12]);
    EXPECT_EQ(cil.PridejKopie(e[13], static_cast<std::int32_t>(e.size() - 13)), e.back());
    EXPECT_EQ(Body(cil), std::vector<tBod>(body.begin() + 3, body.end()));
    cil.AktualniBod(b);
    EXPECT_EQ(b, body.back());
    OverTvar(cil);

    std::vector<const tBod*> tato;
    for (const tBod& bod : cil) tato.push_back(&bod);
    // Copies made in one pass lie side by side, but where a run ends.
    int zlomu = 0;
    for (std::size_t i = 1; i < tato.size(); ++i)
      zlomu +=
          reinterpret_cast<const char*>(tato[i]) - reinterpret_cast<const char*>(tato[i - 1]) !=
          static_cast<std::ptrdiff_t>(sizeof(tPrvek));
    int behu = 0; // the runs of 8, 16, ... elements that hold them
    for (std::size_t drzi = 0, k = tSeznam::prvniBeh; drzi < tato.size(); drzi += k, k *= 2) ++behu;
    EXPECT_LE(zlomu, behu) << "the copies are not runs of neighbours";
    adresy = tato;
  }
  EXPECT_EQ(Body(zdroj), body); // the source is only read
}

// Memory runs out half-way through the copies: those made so far stay linked at the end of the
// list, the cursor on the last of them, the list whole; nothing is lost, and once memory is back
// the list grows again. The copies fill runs of 8, 16, 32, ... elements; the fourth run fails.
TEST(PridejKopie, PametDojdeVPuliARadaZustaneUzavrena) {
  const long pred = alokator::Zivych();
  {
    std::vector<tBod> body(200);
    for (std::size_t i = 0; i < body.size(); ++i)
      body[i] = {static_cast<std::int32_t>(i), -static_cast<std::int32_t>(i)};
    tSeznam zdroj;
    Napln(zdroj, body);
    tSeznam cil;
    cil.Pridej({7, 7}); // the first run of 8, 7 places left
    alokator::dovoleno = 2;
    EXPECT_THROW(cil.PridejKopie(zdroj.Prvni(), static_cast<std::int32_t>(body.size())),
                 std::bad_alloc);
    alokator::dovoleno = -1;

    std::vector<tBod> ocekavane{{7, 7}};
    ocekavane.insert(ocekavane.end(), body.begin(), body.begin() + 7 + 16 + 32);
    EXPECT_EQ(Body(cil), ocekavane);
    EXPECT_EQ(cil.DejPocet(), static_cast<std::int32_t>(ocekavane.size()));
    tBod b{};
    cil.AktualniBod(b);
    EXPECT_EQ(b, ocekavane.back());
    OverTvar(cil);

    cil.Pridej({8, 8});
    EXPECT_EQ(cil.DejPocet(), static_cast<std::int32_t>(ocekavane.size() + 1));
    OverTvar(cil);
  }
  EXPECT_EQ(alokator::Zivych(), pred) << "blocks left behind";
}

// Elements given by PridejPrvek are the list's: released with it, moved with Pripoj, and the
// sort links them again without noting them twice.
TEST(PridejPrvek, CiziPrvkyUvolniSeznam) {
  const long pred = alokator::Zivych();
  {
    tSeznam a;
    a.Pridej({3, 3});
    a.PridejPrvek(new tPrvek{nullptr, nullptr, {1, 1}});
    a.PridejPrvek(new tPrvek{nullptr, nullptr, {2, 2}});
    a.Serad(podleX);
    EXPECT_EQ(Body(a), (std::vector<tBod>{{1, 1}, {2, 2}, {3, 3}}));
    tSeznam b;
    b.PridejPrvek(new tPrvek{nullptr, nullptr, {0, 0}});
    b.Pripoj(&a);
    EXPECT_EQ(Body(b), (std::vector<tBod>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    OverTvar(b);
    OverTvar(a);
  }
  EXPECT_EQ(alokator::Zivych(), pred) << "elements left behind or released twice";
}

// A list in an arena takes its elements from it and releases none; mixing with an owning list
// is refused. Every way of adding (one point, copies, an element of the arena's, its own
// elements linked again after Vynuluj and by the sort) stays in the arena: none makes a run or a
// note on the heap.
TEST(SeznamVArene, PrvkyZAreny) {
  const long pred = alokator::Zivych();
  tArena arena;
  {
    auto* s = arena.Novy<tSeznam>(arena);
    for (int i = 0; i < 100; ++i) s->Pridej({99 - i, i});
    EXPECT_TRUE(s->VArene());
    EXPECT_EQ(s->DejPocet(), 100);
    tSeznam zdroj;
    for (int i = 0; i < 3; ++i) zdroj.Pridej({-1 - i, 0});
    const long sRuny = alokator::Zivych();
    EXPECT_EQ(s->PridejKopie(zdroj.Prvni(), 3), zdroj.Prvek(std::prev(zdroj.end())));
    s->PridejPrvek(arena.Novy<tPrvek>(tPrvek{nullptr, nullptr, {200, 0}}));
    s->Serad(podleX);
    EXPECT_EQ(s->DejPocet(), 104);
    OverTvar(*s);
    EXPECT_EQ(alokator::Zivych(), sRuny) << "an arena list made a block of the heap";
    std::vector<tBod> body = Body(*s);
    EXPECT_TRUE(std::is_sorted(body.begin(), body.end(), [](tBod a, tBod b) {
      return Porovnej(a, b, podleX) < 0;
    }));
    EXPECT_EQ(body.front(), (tBod{-3, 0}));
    EXPECT_EQ(body.back(), (tBod{200, 0}));
    EXPECT_FALSE(zdroj.VArene());
  }
  EXPECT_EQ(alokator::Zivych(), pred + 1) << "the arena's one chunk, and nothing else";
}

// PridejBody on both kinds of list, after none or a few elements, for counts within one run or
// chunk and across many: exactly the points given, in order, the cursor and the return on the
// last new element, the list whole. In an arena the elements take the very bytes that a Pridej
// each would take (a twin arena filled so): side by side but where a chunk starts, and the same
// chunks mapped.
struct PripadBodu {
  bool vArene;
  int predem;
  std::int32_t kolik;
};
class PridejBody : public ::testing::TestWithParam<PripadBodu> {};

TEST_P(PridejBody, ZapiseBodyPoRadeAUzavreSeznam) {
  const PripadBodu p = GetParam();
  tArena arena;
  tArena dvojce;
  tSeznam vlastni;
  tSeznam& s = p.vArene ? *arena.Novy<tSeznam>(arena) : vlastni;
  tSeznam& poJednom = *dvojce.Novy<tSeznam>(dvojce);
  std::vector<tBod> ocekavane;
  for (int i = 0; i < p.predem; ++i) {
    s.Pridej({-i, i});
    poJednom.Pridej({-i, i});
    ocekavane.push_back({-i, i});
  }
  std::int32_t dalsi = 0;
  auto bod = [&]() noexcept {
    const std::int32_t i = dalsi++;
    return tBod{i, -i};
  };
  for (std::int32_t i = 0; i < p.kolik; ++i) {
    ocekavane.push_back({i, -i});
    poJednom.Pridej({i, -i});
  }
  tPrvek* const posledni = s.PridejBody(p.kolik, bod);
  EXPECT_EQ(dalsi, p.kolik) << "bod() called once an element";
  EXPECT_EQ(Body(s), ocekavane);
  EXPECT_EQ(s.DejPocet(), static_cast<std::int32_t>(ocekavane.size()));
  OverTvar(s);
  if (p.kolik == 0) {
    EXPECT_EQ(posledni, nullptr);
  } else {
    EXPECT_EQ(posledni, s.Prvek(std::prev(s.end())));
    tBod b{};
    s.AktualniBod(b);
    EXPECT_EQ(b, ocekavane.back());
  }
  if (p.vArene) {
    auto zlomy = [](const tSeznam& seznam) {
      std::vector<std::size_t> z;
      std::size_t i = 0;
      const tBod* minuly = nullptr;
      for (const tBod& b : seznam) {
        if (minuly == nullptr ||
            reinterpret_cast<const char*>(&b) - reinterpret_cast<const char*>(minuly) !=
                static_cast<std::ptrdiff_t>(sizeof(tPrvek)))
          z.push_back(i);
        minuly = &b;
        ++i;
      }
      return z;
    };
    EXPECT_EQ(zlomy(s), zlomy(poJednom));
    EXPECT_EQ(arena.DejNamapovano(), dvojce.DejNamapovano());
  }
  s.Pridej({1, 1}); // the list grows on as before
  EXPECT_EQ(s.DejPocet(), static_cast<std::int32_t>(ocekavane.size() + 1));
  OverTvar(s);
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, PridejBody,
    ::testing::Values(PripadBodu{false, 0, 0}, PripadBodu{false, 3, 0}, PripadBodu{false, 0, 1},
                      PripadBodu{false, 3, 9}, PripadBodu{false, 5, 20'000},
                      PripadBodu{true, 0, 0}, PripadBodu{true, 3, 0}, PripadBodu{true, 0, 1},
                      PripadBodu{true, 3, 9}, PripadBodu{true, 5, 300'000}),
    [](const auto& info) {
      return std::string(info.param.vArene ? "VArene" : "Vlastni") + "_" +
             std::to_string(info.param.predem) + "_" + std::to_string(info.param.kolik);
    });

TEST(SeznamVAreneDeathTest, PripojMeziDruhyZastavi) {
  tArena arena;
  auto* s = arena.Novy<tSeznam>(arena);
  s->Pridej({2, 2});
  tSeznam vlastni;
  vlastni.Pridej({1, 1});
  EXPECT_DEATH(vlastni.Pripoj(s), "arena");
}

struct PripadVyberu {
  std::vector<tBod> body;
  int kurzor; // index of the element under the cursor when the call starts
  std::int32_t hodnota;
  std::uint8_t podle;
  std::vector<tBod> vybrane;
  int kurzorPotom;
};

class VyberStejne : public testing::TestWithParam<PripadVyberu> {};

TEST_P(VyberStejne, SbiraZbytekBehuAPosouvaKurzor) {
  const PripadVyberu& p = GetParam();
  tSeznam s;
  Napln(s, p.body);
  const std::vector<tPrvek*> prvky = Prvky(s);
  s.NastavAktualni(prvky[static_cast<std::size_t>(p.kurzor)]);

  auto vysledek = s.VyberStejne(p.hodnota, p.podle);

  EXPECT_EQ(Body(*vysledek), p.vybrane);
  tBod b{};
  s.AktualniBod(b);
  EXPECT_EQ(b, p.body[p.kurzorPotom]);
  EXPECT_EQ(s.DejPocet(), static_cast<std::int32_t>(p.body.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, VyberStejne,
    testing::Values(PripadVyberu{{{1, 5}, {1, 6}, {2, 5}}, 0, 1, poX, {{1, 6}}, 1},
                    PripadVyberu{{{1, 5}, {1, 6}, {2, 5}}, 2, 2, poX, {}, 2}, // cursor on the last
                    PripadVyberu{{{1, 5}, {1, 6}, {2, 5}}, 0, 1, 2, {}, 0},   // unknown selector
                    PripadVyberu{{{1, 5}, {1, 6}, {2, 5}}, 0, 5, poX, {}, 0}, // next key differs
                    PripadVyberu{{{0, 4}, {1, 4}, {2, 4}}, 0, 4, poY, {{1, 4}, {2, 4}}, 2},
                    PripadVyberu{{{MAX, MAX}, {MAX, MAX}}, 0, MAX, poX, {{MAX, MAX}}, 1}));

// --- Porovnej, Znamenko ---------------------------------------------------------------------

struct PripadPorovnani {
  tBod a, b;
  bool podleY;
  std::int32_t znamenko;
};

class Porovnani : public testing::TestWithParam<PripadPorovnani> {};

TEST_P(Porovnani, JePresneAAntisymetricke) {
  const PripadPorovnani& p = GetParam();
  EXPECT_EQ(Znamenko(Porovnej(p.a, p.b, p.podleY), 0), p.znamenko);
  EXPECT_EQ(Znamenko(Porovnej(p.b, p.a, p.podleY), 0), -p.znamenko);
}

INSTANTIATE_TEST_SUITE_P(Pripady, Porovnani,
                         testing::Values(PripadPorovnani{{2, 9}, {2, 3}, false, 1},
                                         PripadPorovnani{{2, 9}, {5, 3}, true, 1},
                                         PripadPorovnani{{2, 9}, {5, 3}, false, -1},
                                         PripadPorovnani{{4, 4}, {4, 4}, false, 0},
                                         PripadPorovnani{{4, 4}, {4, 4}, true, 0},
                                         PripadPorovnani{{MIN, 0}, {MAX, 0}, false, -1},
                                         PripadPorovnani{{0, MIN}, {0, MAX}, false, -1},
                                         PripadPorovnani{{0, MAX}, {0, MIN}, true, 1},
                                         PripadPorovnani{{MAX, MIN}, {MIN, MAX}, true, -1}));

TEST(Znamenko, NaKrajichRozsahu) {
  EXPECT_EQ(Znamenko(MAX, MIN), 1);
  EXPECT_EQ(Znamenko(MIN, MAX), -1);
  EXPECT_EQ(Znamenko(MIN, MIN), 0);
  EXPECT_EQ(Znamenko(-1, 0), -1);
}

// The sort's packed keys are the point order itself: for every pair of points made of values at
// and next to both ends of the range, the keys compare as Porovnej does, in both orders.
TEST(KlicPoradi, PorovnavaJakoPorovnej) {
  const std::vector<std::int32_t> hodnoty{MIN, MIN + 1, -1, 0, 1, MAX - 1, MAX};
  std::vector<tBod> body;
  for (std::int32_t x : hodnoty)
    for (std::int32_t y : hodnoty) body.push_back({x, y});
  for (tPoradi poradi : {podleX, podleY}) {
    for (tBod a : body) {
      for (tBod b : body) {
        const std::uint64_t ka = KlicPoradi(a, poradi);
        const std::uint64_t kb = KlicPoradi(b, poradi);
        const int klice = (ka > kb) - (ka < kb);
        ASSERT_EQ(klice, Porovnej(a, b, poradi))
            << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
      }
    }
  }
}

// --- Serad ----------------------------------------------------------------------------------

struct PripadRazeni {
  std::vector<tBod> body;
  std::uint8_t podle;
  std::vector<tBod> serazene;
};

class Serad : public testing::TestWithParam<PripadRazeni> {};

TEST_P(Serad, DavaOcekavanePoradi) {
  const PripadRazeni& p = GetParam();
  tSeznam s;
  Napln(s, p.body);
  s.Serad(p.podle);
  EXPECT_EQ(Body(s), p.serazene);
  OverTvar(s);
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, Serad,
    testing::Values(PripadRazeni{{}, poX, {}},
                    PripadRazeni{{{5, 1}, {3, 9}, {3, 2}}, poX, {{3, 2}, {3, 9}, {5, 1}}},
                    PripadRazeni{{{5, 1}, {3, 9}, {3, 2}}, poY, {{5, 1}, {3, 2}, {3, 9}}},
                    PripadRazeni{{{5, 1}, {3, 9}, {3, 2}}, 7, {{5, 1}, {3, 2}, {3, 9}}},
                    PripadRazeni{{{MAX, 0}, {MIN, 0}, {0, MAX}, {0, MIN}},
                                 poX,
                                 {{MIN, 0}, {0, MIN}, {0, MAX}, {MAX, 0}}}));

TEST(Serad, JedenPrvekZustavaAKurzorNaNem) {
  tSeznam s;
  s.Pridej({8, 8});
  tPrvek* prvek = s.Prvni();
  s.Serad(poY);
  EXPECT_EQ(s.Prvni(), prvek);
  EXPECT_TRUE(s.JeKonec());
}

TEST(Serad, DvaStejneBodyProhodi) {
  tSeznam s;
  Napln(s, {{4, 4}, {4, 4}});
  tPrvek* a = s.Prvni();
  tPrvek* b = s.Dalsi();
  s.Serad(poX);
  EXPECT_EQ(s.Prvni(), b);
  EXPECT_EQ(s.Dalsi(), a);
}

// Inputs that drive a quicksort to its worst: already in order, in reverse, all equal, and a
// saw-tooth. The order must still be std::sort's (and the stack must hold: the smaller part is
// the one recursed into).
TEST(Serad, UsporadaneVstupy) {
  constexpr int n = 100000;
  const std::vector<std::vector<tBod>> vstupy = [] {
    std::vector<tBod> vzestupne, sestupne, stejne, pila;
    for (int i = 0; i < n; ++i) {
      vzestupne.push_back({i, -i});
      sestupne.push_back({n - i, i});
      stejne.push_back({7, 7});
      pila.push_back({i % 100, i});
    }
    return std::vector<std::vector<tBod>>{vzestupne, sestupne, stejne, pila};
  }();
  for (std::size_t v = 0; v < vstupy.size(); ++v) {
    SCOPED_TRACE(testing::Message() << "input " << v);
    tSeznam s;
    Napln(s, vstupy[v]);
    s.Serad(poX);
    std::vector<tBod> ocekavane = vstupy[v];
    std::sort(ocekavane.begin(), ocekavane.end(),
              [](tBod a, tBod b) { return Porovnej(a, b, false) < 0; });
    EXPECT_EQ(Body(s), ocekavane);
    OverTvar(s);
  }
}

// The oracle: random lists, many duplicates, values at both ends of the range. The result must
// be std::sort's order by the same key, made of the very same element objects, with the cursor
// on the last element.
TEST(Serad, OdpovidaStdSortNaNahodnychSeznamech) {
  const std::vector<int> velikosti{1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 255, 256, 257, 4097};
  const std::vector<std::int32_t> kraje{MIN, MIN + 1, -1, 0, 1, MAX - 1, MAX};
  for (std::uint32_t seminko = 1; seminko <= 12; ++seminko) {
    for (int n : velikosti) {
      SCOPED_TRACE(testing::Message() << "seed " << seminko << ", n " << n);
      std::mt19937 gen(seminko * 7919u + static_cast<std::uint32_t>(n));
      const int rozsah = seminko % 3 == 0 ? 3 : (seminko % 3 == 1 ? 50 : 1 << 20);
      auto hodnota = [&]() {
        if (gen() % 8 == 0) return kraje[gen() % kraje.size()];
        return static_cast<std::int32_t>(gen() % rozsah) - rozsah / 2;
      };
      std::vector<tBod> body(static_cast<std::size_t>(n));
      for (tBod& b : body) b = {hodnota(), hodnota()};

      for (std::uint8_t podle : {poX, poY}) {
        tSeznam s;
        Napln(s, body);
        const std::vector<tPrvek*> prvkyPred = Prvky(s);
        const std::set<tPrvek*> pred(prvkyPred.begin(), prvkyPred.end());

        s.Serad(podle);

        std::vector<tBod> ocekavane = body;
        std::sort(ocekavane.begin(), ocekavane.end(), [podle](tBod a, tBod b) {
          return podle == poX ? std::pair(a.x, a.y) < std::pair(b.x, b.y)
                              : std::pair(a.y, a.x) < std::pair(b.y, b.x);
        });
        EXPECT_TRUE(s.JeKonec()); // the cursor stands on the last element
        tBod posledni{};
        s.AktualniBod(posledni);
        EXPECT_EQ(posledni, ocekavane.back());
        const std::vector<tPrvek*> prvkyPo = Prvky(s);
        const std::set<tPrvek*> po(prvkyPo.begin(), prvkyPo.end());
        EXPECT_EQ(pred, po);
        EXPECT_EQ(Body(s), ocekavane);
        OverTvar(s);
      }
    }
  }
}

// The sort that reports sorts as the plain one; stopped at any of its reports (as its parts are
// sorted, before the re-linking) it leaves the list as it was, element for element.
TEST(Serad, SHlasenimZastavenoNicNemeni) {
  std::mt19937 gen(23);
  std::vector<tBod> body(100'000);
  for (tBod& b : body)
    b = {static_cast<std::int32_t>(gen() % 1000), static_cast<std::int32_t>(gen())};
  tSeznam vzor;
  Napln(vzor, body);
  vzor.Serad(podleX);
  testy::tZastavPri nikdy(0, 1000);
  {
    tSeznam s;
    Napln(s, body);
    s.Serad(podleX, nikdy);
    EXPECT_EQ(Body(s), Body(vzor));
    OverTvar(s);
  }
  ASSERT_GE(nikdy.hlaseni, 3);
  for (std::int64_t kdy = 1; kdy <= nikdy.hlaseni; ++kdy) {
    SCOPED_TRACE(testing::Message() << "stopped at report " << kdy);
    tSeznam s;
    Napln(s, body);
    const std::vector<tPrvek*> prvky = Prvky(s);
    testy::tZastavPri zastav(kdy, 1000);
    EXPECT_THROW(s.Serad(podleX, zastav), tZruseno);
    EXPECT_EQ(Prvky(s), prvky);
    OverTvar(s);
  }
}

} // namespace
