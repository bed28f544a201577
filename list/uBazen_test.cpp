#include "uBazen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

// Takes and returns blocks in a random order, writing a pattern into every block held, and
// checks that no two live blocks overlap, that a block's contents survive other traffic, that no
// slab is mapped while a mapped one has room, and that slabs go back to the system once their
// blocks are all returned.
TEST(Bazen, BlokySeNeprekryvajiAVraceneDeskyOdchazeji) {
  for (std::size_t velikost : {std::size_t{8}, std::size_t{24}, std::size_t{48}}) {
    SCOPED_TRACE(testing::Message() << "block size " << velikost);
    tBazen bazen(velikost);
    std::mt19937 gen(static_cast<std::uint32_t>(velikost));
    std::vector<std::pair<unsigned char*, unsigned char>> zive;
    std::set<unsigned char*> adresy;
    const std::size_t naDesku = (tBazen::velikostDesky - tBazen::hlavicka) / velikost;

    for (int krok = 0; krok < 600000; ++krok) {
      const bool ber = zive.empty() || gen() % 3 != 0 || krok < 200000;
      if (ber) {
        const std::size_t desekPred = bazen.DejDesek();
        auto* b = static_cast<unsigned char*>(bazen.Vezmi());
        // A new slab only when every mapped one is full: returned blocks are used first.
        if (bazen.DejDesek() > desekPred) {
          ASSERT_EQ(zive.size(), desekPred * naDesku)
              << "a slab was mapped while " << desekPred * naDesku - zive.size()
              << " blocks of the mapped ones were free";
        }
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % 8, 0u);
        ASSERT_TRUE(adresy.insert(b).second) << "a live block was handed out twice";
        const auto vzor = static_cast<unsigned char>(gen());
        std::memset(b, vzor, velikost);
        zive.emplace_back(b, vzor);
      } else {
        const std::size_t i = gen() % zive.size();
        auto [b, vzor] = zive[i];
        for (std::size_t k = 0; k < velikost; ++k) ASSERT_EQ(b[k], vzor) << "block overwritten";
        bazen.Vrat(b);
        adresy.erase(b);
        zive[i] = zive.back();
        zive.pop_back();
      }
      ASSERT_EQ(bazen.DejZivych(), zive.size());
    }
    EXPECT_GE(bazen.DejDesek(), zive.size() / naDesku);

    std::shuffle(zive.begin(), zive.end(), gen);
    for (auto [b, vzor] : zive) bazen.Vrat(b);
    EXPECT_EQ(bazen.DejZivych(), 0u);
    EXPECT_LE(bazen.DejDesek(), 2u); // at most the current slab and the kept empty one
  }
}

// The order in which a test gives its blocks back. Returned blocks are handed out again last in,
// first out, so blocks returned in address order would come back in reverse unless the emptied
// slab starts again; the shuffled order leaves no order to come back in.
enum class tPoradi { vzestupne, nahodne };

const char* Jmeno(tPoradi p) {
  return p == tPoradi::vzestupne ? "vzestupne" : "nahodne";
}
void PrintTo(tPoradi p, std::ostream* os) {
  *os << Jmeno(p);
}

class BazenPoVyprazdneni : public testing::TestWithParam<tPoradi> {
protected:
  static constexpr std::size_t velikost = 24;
  static constexpr std::size_t naDesku = (tBazen::velikostDesky - tBazen::hlavicka) / velikost;

  tBazen bazen{velikost};

  std::vector<void*> Vezmi(std::size_t kolik) {
    std::vector<void*> bloky;
    for (std::size_t i = 0; i < kolik; ++i) bloky.push_back(bazen.Vezmi());
    return bloky;
  }

  void VratVse(std::vector<void*> bloky) {
    if (GetParam() == tPoradi::nahodne) {
      std::mt19937 gen(7);
      std::shuffle(bloky.begin(), bloky.end(), gen);
    }
    for (void* b : bloky) bazen.Vrat(b);
  }

  // The first block of the slab holding `blok`.
  static char* ZacatekDesky(const void* blok) {
    const auto adresa = reinterpret_cast<std::uintptr_t>(blok);
    return reinterpret_cast<char*>((adresa & ~(std::uintptr_t{tBazen::velikostDesky} - 1)) +
                                   tBazen::hlavicka);
  }

  // The blocks lie one after another from the start of one slab, as in a slab just mapped.
  static void OcekavejPoSobeOdZacatku(const std::vector<void*>& bloky) {
    ASSERT_FALSE(bloky.empty());
    EXPECT_EQ(static_cast<char*>(bloky[0]), ZacatekDesky(bloky[0]));
    for (std::size_t i = 1; i < bloky.size(); ++i)
      ASSERT_EQ(static_cast<char*>(bloky[i]) - static_cast<char*>(bloky[i - 1]),
                static_cast<std::ptrdiff_t>(velikost))
          << "block " << i << " does not follow the one before it";
  }
};

TEST_P(BazenPoVyprazdneni, AktualniDeskaZacinaZnovaOdZacatku) {
  const std::vector<void*> prvni = Vezmi(1000);
  OcekavejPoSobeOdZacatku(prvni);
  VratVse(prvni);
  EXPECT_EQ(bazen.DejDesek(), 1u);

  const std::vector<void*> druhe = Vezmi(1000);
  OcekavejPoSobeOdZacatku(druhe);
  EXPECT_EQ(druhe, prvni); // the same slab, not a new one
  EXPECT_EQ(bazen.DejDesek(), 1u);
}

// A full slab empties while another is current; it is kept, and once the current one is full
// the next blocks come from the kept slab, from its start.
TEST_P(BazenPoVyprazdneni, OdlozenaDeskaZacinaZnovaOdZacatku) {
  const std::vector<void*> prvniDeska = Vezmi(naDesku);
  const std::vector<void*> druhaDeska = Vezmi(naDesku);
  ASSERT_NE(ZacatekDesky(druhaDeska[0]), ZacatekDesky(prvniDeska[0]));
  VratVse(prvniDeska);
  EXPECT_EQ(bazen.DejDesek(), 2u);

  const std::vector<void*> dalsi = Vezmi(1000);
  EXPECT_EQ(ZacatekDesky(dalsi[0]), ZacatekDesky(prvniDeska[0])) << "the kept slab was not used";
  OcekavejPoSobeOdZacatku(dalsi);
  EXPECT_EQ(bazen.DejDesek(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Poradi, BazenPoVyprazdneni,
                         testing::Values(tPoradi::vzestupne, tPoradi::nahodne),
                         [](const testing::TestParamInfo<tPoradi>& i) { return Jmeno(i.param); });

// Blocks come and go while the number held stays that of two full slabs: the returned blocks
// of the full slab that is no longer current must be handed out again, or every round maps more.
TEST(Bazen, PlnaDeskaSVracenymiBlokyJeZnovaNaRade) {
  constexpr std::size_t velikost = 24;
  constexpr std::size_t naDesku = (tBazen::velikostDesky - tBazen::hlavicka) / velikost;
  tBazen bazen(velikost);
  std::vector<void*> zive;
  for (std::size_t i = 0; i < 2 * naDesku; ++i) zive.push_back(bazen.Vezmi());
  ASSERT_EQ(bazen.DejDesek(), 2u);

  for (int kolo = 0; kolo < 10; ++kolo) {
    SCOPED_TRACE(testing::Message() << "round " << kolo);
    for (std::size_t i = 1; i < zive.size(); i += 2) bazen.Vrat(zive[i]);
    for (std::size_t i = 1; i < zive.size(); i += 2) zive[i] = bazen.Vezmi();
    ASSERT_EQ(bazen.DejDesek(), 2u);
  }
  for (void* b : zive) bazen.Vrat(b);
  EXPECT_EQ(bazen.DejZivych(), 0u);
}

// Blocks taken on worker threads and returned on another thread (as when the window drops a tree
// built on every core), and the other way round: none is lost or handed out twice, the counts
// come back to where they were, and a thread that takes blocks again gets the returned ones
// before new slabs. Only where the pools are on: under the sanitizer they are the general heap.
TEST(BazenVlakna, BlokyVraceneJinymVlaknemSeVratiDoSvychBazenu) {
  if (!bazenZapnut) GTEST_SKIP() << "the pools are off under the address sanitizer";
  constexpr std::size_t velikost = 40;
  constexpr int vlaken = 4;
  constexpr std::size_t naVlakno = 100000; // several slabs each
  const std::size_t pred = ZivychVBazenech();

  std::vector<std::vector<void*>> bloky(vlaken);
  auto vezmi = [&](int v) {
    for (std::size_t i = 0; i < naVlakno; ++i) {
      void* b = VezmiZBazenu(velikost);
      std::memset(b, v + 1, velikost);
      bloky[static_cast<std::size_t>(v)].push_back(b);
    }
    OdlozBazeny(); // idle from here, as the build's workers are
  };
  std::vector<std::thread> t;
  for (int v = 0; v < vlaken; ++v) t.emplace_back(vezmi, v);
  for (std::thread& x : t) x.join();
  t.clear();

  std::set<void*> vsechny;
  for (int v = 0; v < vlaken; ++v) {
    for (void* b : bloky[static_cast<std::size_t>(v)]) {
      ASSERT_TRUE(vsechny.insert(b).second) << "a block handed out twice";
      ASSERT_EQ(static_cast<unsigned char*>(b)[velikost - 1], v + 1) << "a block overwritten";
    }
  }
  EXPECT_EQ(ZivychVBazenech(), pred + vlaken * naVlakno);

  // Every other block returned here, on a thread that holds none of their pools, the rest in
  // parallel on two other threads, all but every tenth block; then the rest here.
  std::vector<void*> zbyle;
  for (int v = 0; v < vlaken; ++v) {
    auto& vlastni = bloky[static_cast<std::size_t>(v)];
    for (std::size_t i = 0; i < vlastni.size(); i += 2) VratDoBazenu(vlastni[i], velikost);
  }
  EXPECT_EQ(ZivychVBazenech(), pred + vlaken * naVlakno / 2);
  for (int v = 0; v < 2; ++v)
    t.emplace_back([&, v] {
      for (int w = v; w < vlaken; w += 2) {
        auto& vlastni = bloky[static_cast<std::size_t>(w)];
        for (std::size_t i = 1; i < vlastni.size(); i += 2)
          if (i % 10 != 1) VratDoBazenu(vlastni[i], velikost);
      }
      OdlozBazeny();
    });
  for (std::thread& x : t) x.join();
  t.clear();
  for (auto& vlastni : bloky)
    for (std::size_t i = 1; i < vlastni.size(); i += 10) zbyle.push_back(vlastni[i]);
  EXPECT_EQ(ZivychVBazenech(), pred + zbyle.size())
      << "blocks returned on other threads were not taken back";

  // A new thread takes over a set put down, and fills the holes of its slabs before it maps any.
  std::vector<void*> znovu;
  std::thread([&] {
    for (std::size_t i = 0; i < naVlakno / 2; ++i) znovu.push_back(VezmiZBazenu(velikost));
    OdlozBazeny();
  }).join();
  auto deska = [](void* b) {
    return reinterpret_cast<std::uintptr_t>(b) & ~(std::uintptr_t{tBazen::velikostDesky} - 1);
  };
  std::set<std::uintptr_t> desky;
  for (void* b : vsechny) desky.insert(deska(b));
  std::size_t vNovych = 0;
  for (void* b : znovu) vNovych += desky.count(deska(b)) == 0;
  EXPECT_EQ(vNovych, 0u) << "new slabs mapped while returned blocks were free";
  for (void* b : znovu) VratDoBazenu(b, velikost);
  for (void* b : zbyle) VratDoBazenu(b, velikost);
  EXPECT_EQ(ZivychVBazenech(), pred);
}

// Runs taken and returned among single blocks, in a random mix: no live block is handed out
// twice or overwritten, each run lies in one slab as neighbours in address order, the counts
// follow every step, a slab is mapped only when every mapped one is full, and the slabs go back
// once every block has.
TEST(BazenRady, RadyABehyMeziJednotlivymiBloky) {
  constexpr std::size_t velikost = 24;
  constexpr std::size_t naDesku = (tBazen::velikostDesky - tBazen::hlavicka) / velikost;
  const std::uint32_t seme = 4242;
  SCOPED_TRACE(testing::Message() << "seed " << seme);
  std::mt19937 gen(seme);
  tBazen bazen(velikost);
  std::vector<std::pair<unsigned char*, unsigned char>> zive;
  std::set<unsigned char*> adresy;
  auto deska = [](const void* b) {
    return reinterpret_cast<std::uintptr_t>(b) & ~(std::uintptr_t{tBazen::velikostDesky} - 1);
  };
  auto prijmi = [&](unsigned char* b) {
    ASSERT_TRUE(adresy.insert(b).second) << "a live block was handed out twice";
    const auto vzor = static_cast<unsigned char>(gen());
    std::memset(b, vzor, velikost);
    zive.emplace_back(b, vzor);
  };
  auto vyjmi = [&](std::size_t i) {
    auto [b, vzor] = zive[i];
    for (std::size_t k = 0; k < velikost; ++k) EXPECT_EQ(b[k], vzor) << "block overwritten";
    adresy.erase(b);
    zive[i] = zive.back();
    zive.pop_back();
    return b;
  };

  for (int krok = 0; krok < 40000; ++krok) {
    const unsigned co = gen() % 8;
    const std::size_t desekPred = bazen.DejDesek();
    const std::size_t zivychPred = zive.size();
    if (co < 3 || zive.size() < 1000 || krok < 5000) {
      const std::size_t chci = 1 + gen() % 100;
      const tBazen::tRada r = bazen.VezmiRadu(chci);
      ASSERT_GE(r.pocet, 1u);
      ASSERT_LE(r.pocet, chci);
      auto* z = static_cast<unsigned char*>(r.zacatek);
      ASSERT_EQ(deska(z), deska(z + (r.pocet - 1) * velikost)) << "a run past its slab's end";
      for (std::size_t i = 0; i < r.pocet; ++i) prijmi(z + i * velikost);
    } else if (co < 5) {
      prijmi(static_cast<unsigned char*>(bazen.Vezmi()));
    } else if (co < 6) {
      bazen.Vrat(vyjmi(gen() % zive.size()));
    } else {
      // A run of live blocks of one slab, in random order, linked as VratBeh takes them.
      const std::uintptr_t d = deska(zive[gen() % zive.size()].first);
      std::vector<unsigned char*> beh;
      for (std::size_t i = gen() % zive.size(), zkousek = 0; zkousek < 2000 && i < zive.size();
           ++zkousek)
        if (deska(zive[i].first) == d && gen() % 2 == 0)
          beh.push_back(vyjmi(i));
        else
          ++i;
      if (beh.empty()) continue;
      for (std::size_t i = 0; i + 1 < beh.size(); ++i)
        *reinterpret_cast<void**>(beh[i]) = beh[i + 1];
      bazen.VratBeh(beh.front(), beh.back(), static_cast<std::uint32_t>(beh.size()), false);
    }
    ASSERT_EQ(bazen.DejZivych(), zive.size());
    if (bazen.DejDesek() > desekPred) {
      ASSERT_EQ(zivychPred, desekPred * naDesku)
          << "a slab was mapped while " << desekPred * naDesku - zivychPred
          << " blocks of the mapped ones were free";
    }
  }
  std::shuffle(zive.begin(), zive.end(), gen);
  while (!zive.empty()) bazen.Vrat(vyjmi(zive.size() - 1));
  EXPECT_EQ(bazen.DejZivych(), 0u);
  EXPECT_LE(bazen.DejDesek(), 2u);
}

// A run returned as the last thing cut from its slab moves the slab's untouched end back: the next
// run is the same blocks, and nothing is left on the list of returned blocks. A run returned
// from the middle is handed out again in the order it was linked, before any untouched block.
TEST(BazenRady, VracenyBehSeVraciVPoradi) {
  constexpr std::size_t velikost = 32;
  tBazen bazen(velikost);
  const tBazen::tRada prvni = bazen.VezmiRadu(1000);
  ASSERT_EQ(prvni.pocet, 1000u);
  const tBazen::tRada druha = bazen.VezmiRadu(500);
  ASSERT_EQ(static_cast<char*>(druha.zacatek), static_cast<char*>(prvni.zacatek) + 1000 * velikost);
  auto blok = [&](const tBazen::tRada& r, std::size_t i) {
    return static_cast<char*>(r.zacatek) + i * velikost;
  };
  auto propoj = [&](const tBazen::tRada& r, std::size_t od, std::size_t po) {
    for (std::size_t i = od; i + 1 < po; ++i)
      *reinterpret_cast<void**>(blok(r, i)) = blok(r, i + 1);
  };

  // The top run: the end moves back.
  propoj(druha, 0, 500);
  bazen.VratBeh(blok(druha, 0), blok(druha, 499), 500, true);
  EXPECT_EQ(bazen.DejZivych(), 1000u);
  const tBazen::tRada znovu = bazen.VezmiRadu(500);
  EXPECT_EQ(znovu.zacatek, druha.zacatek);
  EXPECT_EQ(znovu.pocet, 500u);
  EXPECT_EQ(bazen.Vezmi(), blok(druha, 500)) << "a block returned stayed on the free list";

  // A run from the middle, linked backwards: handed out in that order, then the untouched end.
  for (std::size_t i = 700; i > 600; --i)
    *reinterpret_cast<void**>(blok(prvni, i)) = blok(prvni, i - 1);
  bazen.VratBeh(blok(prvni, 700), blok(prvni, 601), 100, false);
  EXPECT_EQ(bazen.DejZivych(), 1401u);
  for (std::size_t i = 700; i > 600; --i) ASSERT_EQ(bazen.Vezmi(), blok(prvni, i)) << i;
  EXPECT_EQ(bazen.Vezmi(), blok(druha, 501));
  EXPECT_EQ(bazen.DejZivych(), 1502u);
  EXPECT_EQ(bazen.DejDesek(), 1u);
}

// A run that would pass the end of the slab stops there; the next request continues in a new
// slab. With no slab allowed, the request fails having handed out nothing, and the pool works
// again once slabs are.
TEST(BazenRady, RadaKonciNaKonciDeskyASelhaniNicNebere) {
  constexpr std::size_t velikost = 48;
  constexpr std::size_t naDesku = (tBazen::velikostDesky - tBazen::hlavicka) / velikost;
  tBazen bazen(velikost);
  const tBazen::tRada a = bazen.VezmiRadu(naDesku - 10);
  ASSERT_EQ(a.pocet, naDesku - 10);
  const tBazen::tRada b = bazen.VezmiRadu(100);
  EXPECT_EQ(b.pocet, 10u);
  EXPECT_EQ(bazen.DejDesek(), 1u);

  bazenDesekDovoleno = 0;
  EXPECT_THROW(bazen.VezmiRadu(100), std::bad_alloc);
  bazenDesekDovoleno = -1;
  EXPECT_EQ(bazen.DejZivych(), naDesku);
  EXPECT_EQ(bazen.DejDesek(), 1u);

  const tBazen::tRada c = bazen.VezmiRadu(100);
  EXPECT_EQ(c.pocet, 100u);
  EXPECT_EQ(bazen.DejDesek(), 2u);
  for (const tBazen::tRada& r : {a, b, c})
    for (std::size_t i = 0; i < r.pocet; ++i)
      bazen.Vrat(static_cast<char*>(r.zacatek) + i * velikost);
  EXPECT_EQ(bazen.DejZivych(), 0u);
}

// Blocks of a worker's set returned on other threads, one at a time and in runs (tVraceniBehu),
// by a thread that then ends without a word and by one that asks for the blocks to be taken
// back: every block comes back to its pool, and the worker's next blocks reuse them.
TEST(BazenVlakna, SbiraneBlokyJinychVlakenSeVratiVsechny) {
  if (!bazenZapnut) GTEST_SKIP() << "the pools are off under the address sanitizer";
  constexpr std::size_t velikost = 24;
  constexpr std::size_t kolik = 300000;
  const std::size_t pred = ZivychVBazenech();
  std::vector<void*> bloky;
  std::size_t desek = 0;
  auto vezmi = [&] {
    for (std::size_t i = 0; i < kolik; ++i) {
      // Runs and single blocks, as the lists and the nodes of a tree take them.
      const tBazen::tRada r = VezmiRaduZBazenu(velikost, 1 + i % 97);
      for (std::size_t k = 0; k < r.pocet; ++k)
        bloky.push_back(static_cast<char*>(r.zacatek) + k * velikost);
      if (bloky.size() >= kolik) break;
      bloky.push_back(VezmiZBazenu(velikost));
    }
    while (bloky.size() > kolik) {
      VratDoBazenu(bloky.back(), velikost);
      bloky.pop_back();
    }
    desek = MojeSada().trvale[(velikost - 1) / 8].DejDesek();
    OdlozBazeny();
  };
  std::thread(vezmi).join();
  ASSERT_EQ(ZivychVBazenech(), pred + kolik);

  // The first half on a thread that ends without handing anything over itself: in runs of
  // neighbours, each third block on its own among them.
  std::thread([&] {
    tVraceniBehu<velikost> vraceni;
    for (std::size_t i = 0; i < kolik / 2; ++i)
      if (i % 3 == 0)
        VratDoBazenu(bloky[i], velikost);
      else
        vraceni.Vrat(bloky[i]);
  }).join();
  EXPECT_EQ(ZivychVBazenech(), pred + kolik - kolik / 2)
      << "a thread that ended kept blocks it had gathered";
  // The second half here, backwards, one at a time.
  for (std::size_t i = kolik; i-- > kolik / 2;) VratDoBazenu(bloky[i], velikost);
  EXPECT_EQ(ZivychVBazenech(), pred) << "blocks gathered here were not handed over";

  std::size_t desekPotom = 0;
  std::thread([&] {
    for (std::size_t i = 0; i < kolik; ++i) bloky[i] = VezmiZBazenu(velikost);
    desekPotom = MojeSada().trvale[(velikost - 1) / 8].DejDesek();
    for (void* b : bloky) VratDoBazenu(b, velikost);
    OdlozBazeny();
  }).join();
  EXPECT_LE(desekPotom, desek) << "new slabs mapped while the returned blocks were free";
  EXPECT_EQ(ZivychVBazenech(), pred);
}

} // namespace
