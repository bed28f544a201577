/*
 * Runs index ranges on a fixed crew of pthreads and settles how many threads a build gets. Rozdel
 * keeps the run on its own stack, publishes it under the crew's mutex and wakes the workers, which
 * draw ranges from the run's atomic counter. Ends of ranges come back through a second condition
 * variable to the calling thread, which makes the progress reports. Rozdel may return only after
 * each worker has counted itself out, and calls on one crew must not overlap, as there is one slot
 * for the current run.
 */
#include "uPrace.h"

#include "uCislo.h"
#include "uOdhad.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

unsigned VlaknaZProstredi(const char* hodnota, unsigned jader, const char*& zprava,
                          char (&text)[256]) {
  zprava = nullptr;
  if (hodnota == nullptr) return 0;
  std::int64_t n = 0;
  // The upper bound is not `jader`, so that 1000 on 15 cores still reads as a number and is
  // lowered below, not refused.
  if (CtiCislo(hodnota, n, {1, std::numeric_limits<std::int64_t>::max()}) != tCteniCisla::cislo) {
    std::snprintf(text, sizeof text,
                  "rangetree: ROZSAH_VLAKNA=„%.60s“ není počet vláken (celé číslo od 1 do %u); "
                  "použije se výchozí počet.",
                  hodnota, jader);
    zprava = text;
    return 0;
  }
  if (n > static_cast<std::int64_t>(jader)) {
    std::snprintf(text, sizeof text,
                  "rangetree: ROZSAH_VLAKNA=„%.60s“ je víc, než má počítač jader; použije se %u.",
                  hodnota, jader);
    zprava = text;
    return jader;
  }
  return static_cast<unsigned>(n);
}

unsigned PocetVlaken(unsigned pozadovano, std::int64_t bodu) {
  if (pozadovano > 0) return std::min(pozadovano, nejviceVlaken);
  const unsigned jader = std::max(1u, std::thread::hardware_concurrency());
  // A static initialised once: the message is printed at most once, and later changes of the
  // variable have no effect.
  static const unsigned zProstredi = [jader] {
    const char* zprava = nullptr;
    char text[256];
    const unsigned n = VlaknaZProstredi(std::getenv("ROZSAH_VLAKNA"), jader, zprava, text);
    if (zprava != nullptr) std::fprintf(stderr, "%s\n", zprava);
    return n;
  }();
  if (zProstredi > 0) return zProstredi;
  // 120,000 points give 2 and 10 points give 0, raised to 1. Clamping comes before the cast, so a
  // huge quotient cannot wrap.
  const auto podlePrace =
      static_cast<unsigned>(std::clamp<std::int64_t>(bodu / boduNaVlakno, 1, nejviceVlaken));
  return std::min(jader, podlePrace);
}

namespace {
// One run: the pieces are handed out by one atomic counter.
struct tBeh {
  tBeh(tOdkaz<void(std::size_t, std::size_t, unsigned)> prace_, std::size_t pocet_,
       std::size_t davka_)
      : prace(prace_), pocet(pocet_), davka(davka_) {}
  tOdkaz<void(std::size_t, std::size_t, unsigned)> prace;
  std::size_t pocet;
  std::size_t davka;
  std::atomic<std::size_t> dalsi{0}; // the first index not yet handed out
  std::atomic<bool> stop{false};
  unsigned bezi = 0;        // under the crew's lock: workers of this run not yet done
  std::size_t hotovych = 0; // under the crew's lock: the indices of the pieces ended
  std::exception_ptr chyba; // under the crew's lock: the first failure

  // Takes pieces until none is left or the run stops; each end is told to the calling thread.
  void Pracuj(std::mutex& zamek, std::condition_variable& konecKusu, unsigned misto) {
    while (!stop.load(std::memory_order_relaxed)) {
      // With pocet 10 and davka 4 the workers draw 0, 4 and 8, the last piece being [8, 10); a
      // draw of 12 ends the loop.
      const std::size_t od = dalsi.fetch_add(davka, std::memory_order_relaxed);
      if (od >= pocet) break;
      const std::size_t po = std::min(pocet, od + davka);
      try {
        prace(od, po, misto);
      } catch (...) {
        const std::lock_guard<std::mutex> z(zamek);
        if (!chyba) chyba = std::current_exception();
        stop.store(true, std::memory_order_relaxed);
      }
      {
        const std::lock_guard<std::mutex> z(zamek);
        // Counted after a failure too: this is pieces ended, not pieces that succeeded.
        hotovych += po - od;
      }
      konecKusu.notify_all();
    }
  }
};
} // namespace

struct tPosadka::tStav {
  std::mutex zamek;
  std::condition_variable prace;  // a run started, or the end
  std::condition_variable hotovo; // a piece of a run has ended, or its last worker is done
  std::vector<pthread_t> vlakna;
  tBeh* aktualni = nullptr;
  std::uint64_t generace = 0;
  bool konec = false;

  struct tStart {
    tStav* stav;
    unsigned misto;
  };
  std::vector<tStart> starty;

  static void* Vstup(void* start) {
    const auto* s = static_cast<tStart*>(start);
    s->stav->Smycka(s->misto);
    return nullptr;
  }

  void Smycka(unsigned misto) {
    std::uint64_t videno = 0;
    std::unique_lock<std::mutex> z(zamek);
    for (;;) {
      // A worker done with a run may find `aktualni` still set while others finish; the generation
      // keeps it from entering again and lowering `bezi` twice.
      prace.wait(z, [&] { return konec || (aktualni != nullptr && generace != videno); });
      if (konec) return;
      videno = generace;
      tBeh& beh = *aktualni;
      z.unlock();
      beh.Pracuj(zamek, hotovo, misto);
      z.lock();
      // The worker's last touch of `beh`: once this reaches 0 and the lock is released, Rozdel may
      // return and the run is gone.
      if (--beh.bezi == 0) hotovo.notify_all();
    }
  }
};

tPosadka::tPosadka(unsigned vlakna) : stav(std::make_unique<tStav>()) {
  if (vlakna <= 1) return;
  // Each thread gets the address of its record in `starty`, so the vector must not reallocate
  // while they are added.
  stav->starty.reserve(vlakna);
  stav->vlakna.reserve(vlakna);
  pthread_attr_t atributy;
  if (pthread_attr_init(&atributy) != 0) return;
  pthread_attr_setstacksize(&atributy, tOdhadPameti::zasobnikVlakna);
  for (unsigned i = 0; i < vlakna; ++i) {
    stav->starty.push_back({stav.get(), i});
    pthread_t vlakno;
    if (pthread_create(&vlakno, &atributy, &tStav::Vstup, &stav->starty.back()) != 0) break;
    stav->vlakna.push_back(vlakno);
  }
  pthread_attr_destroy(&atributy);
}

tPosadka::~tPosadka() {
  {
    const std::lock_guard<std::mutex> z(stav->zamek);
    // Set under the lock, so that a worker between testing its condition and falling asleep cannot
    // miss the wake-up.
    stav->konec = true;
  }
  stav->prace.notify_all();
  for (pthread_t v : stav->vlakna) pthread_join(v, nullptr);
}

tOdhadPameti tPosadka::Odhad(unsigned vlakna) {
  tOdhadPameti odhad;
  odhad.Objekty<tStav>(1);
  if (vlakna > 1) {
    // Mirrors the two reserves in the constructor, which a crew of one thread never reaches.
    odhad.Halda(std::uint64_t{vlakna} * sizeof(tStav::tStart));
    odhad.Halda(std::uint64_t{vlakna} * sizeof(pthread_t));
  }
  return odhad;
}

unsigned tPosadka::Mist() const {
  return std::max<unsigned>(1, static_cast<unsigned>(stav->vlakna.size()));
}

void tPosadka::Rozdel(std::size_t pocet, std::size_t davka,
                      tOdkaz<void(std::size_t, std::size_t, unsigned)> prace,
                      tOdkaz<void(std::size_t)> hlas, bool doKonce) {
  davka = std::max<std::size_t>(davka, 1);
  if (stav->vlakna.empty()) {
    bool dal = true;
    std::exception_ptr chyba;
    for (std::size_t od = 0; od < pocet; od += davka) {
      const std::size_t po = std::min(pocet, od + davka);
      prace(od, po, 0);
      // After a report has thrown under `doKonce`, the remaining pieces run without reports.
      if (!dal) continue;
      try {
        hlas(po);
      } catch (...) {
        if (!doKonce) throw;
        chyba = std::current_exception();
        dal = false;
      }
    }
    if (chyba) std::rethrow_exception(chyba);
    return;
  }
  tBeh beh{prace, pocet, davka};
  std::unique_lock<std::mutex> z(stav->zamek);
  // Every worker is counted, even one that wakes late and finds no piece left.
  beh.bezi = static_cast<unsigned>(stav->vlakna.size());
  stav->aktualni = &beh;
  ++stav->generace;
  z.unlock();
  stav->prace.notify_all();
  z.lock();
  // Asked at the ends of pieces, not by a clock: a report says what is done, and the hook is
  // asked as often as the work moves on.
  bool zastaveno = false;
  std::size_t ohlaseno = 0;
  while (beh.bezi > 0) {
    // Ends that pile up during a report merge: from 3 to 9 indices gives one call with 9. After a
    // stop only the last worker's exit matters.
    stav->hotovo.wait(z, [&] { return beh.bezi == 0 || (!zastaveno && beh.hotovych != ohlaseno); });
    if (beh.bezi == 0 || zastaveno) continue;
    ohlaseno = beh.hotovych;
    z.unlock();
    std::exception_ptr chyba;
    // The exception is held back, because unwinding now would destroy `beh` under the workers
    // still using it.
    try {
      hlas(ohlaseno);
    } catch (...) {
      chyba = std::current_exception();
    }
    z.lock();
    if (chyba) {
      // A piece's earlier failure takes precedence over the report's.
      if (!beh.chyba) beh.chyba = chyba;
      zastaveno = true;
      if (!doKonce) beh.stop.store(true, std::memory_order_relaxed);
    }
  }
  stav->aktualni = nullptr;
  z.unlock();
  if (beh.chyba) std::rethrow_exception(beh.chyba);
}
