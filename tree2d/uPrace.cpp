#include "uPrace.h"

#include "uBazen.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

unsigned PocetVlaken(unsigned pozadovano, std::int64_t bodu) {
  if (pozadovano > 0) return pozadovano;
  if (const char* v = std::getenv("ROZSAH_VLAKNA")) {
    char* konec = nullptr;
    const long n = std::strtol(v, &konec, 10);
    // A value that is not a positive number is ignored, as if it were not set.
    if (konec != v && *konec == '\0' && n > 0) return static_cast<unsigned>(std::min(n, 1024L));
  }
  const auto podlePrace =
      static_cast<unsigned>(std::clamp<std::int64_t>(bodu / boduNaVlakno, 1, 1024));
  return std::min(std::max(1u, std::thread::hardware_concurrency()), podlePrace);
}

namespace {

using namespace std::chrono_literals;

// One run: the pieces are handed out by one atomic counter.
struct tBeh {
  tBeh(tOdkaz<void(std::size_t, std::size_t)> prace_, std::size_t pocet_, std::size_t davka_,
       unsigned ucastniku_)
      : prace(prace_), pocet(pocet_), davka(davka_), ucastniku(ucastniku_) {}

  tOdkaz<void(std::size_t, std::size_t)> prace;
  std::size_t pocet;
  std::size_t davka;
  unsigned ucastniku;                // the workers that take part: ids 0 .. ucastniku - 1
  std::atomic<std::size_t> dalsi{0}; // the first index not yet handed out
  std::atomic<bool> stop{false};
  unsigned bezi = 0;        // under the crew's lock: workers of this run not yet done
  std::exception_ptr chyba; // under the crew's lock: the first failure

  void Pracuj(std::mutex& zamek) {
    while (!stop.load(std::memory_order_relaxed)) {
      const std::size_t od = dalsi.fetch_add(davka, std::memory_order_relaxed);
      if (od >= pocet) break;
      try {
        prace(od, std::min(pocet, od + davka));
      } catch (...) {
        const std::lock_guard<std::mutex> z(zamek);
        if (!chyba) chyba = std::current_exception();
        stop.store(true, std::memory_order_relaxed);
      }
    }
  }
};

class tPosadka {
public:
  tPosadka() = default;
  tPosadka(const tPosadka&) = delete;
  tPosadka& operator=(const tPosadka&) = delete;
  ~tPosadka() {
    {
      const std::lock_guard<std::mutex> z(zamek);
      konec = true;
    }
    prace.notify_all();
    for (std::thread& t : vlakna) t.join();
  }

  // One run at a time; another caller meanwhile runs on its own thread.
  std::mutex obsazeno;

  // Grows the crew to `kolik` workers if it can; returns how many there are. A thread that
  // cannot be started only leaves the crew smaller.
  unsigned Zajisti(unsigned kolik) {
    const std::lock_guard<std::mutex> z(zamek);
    try {
      vlakna.reserve(kolik);
      while (vlakna.size() < kolik) {
        const auto id = static_cast<unsigned>(vlakna.size());
        vlakna.emplace_back([this, id] { Smycka(id); });
      }
    } catch (...) { // no memory or no thread: fewer workers
    }
    return static_cast<unsigned>(vlakna.size());
  }

  bool Spust(tBeh& beh, tOdkaz<bool()> hlas) {
    std::unique_lock<std::mutex> z(zamek);
    beh.bezi = beh.ucastniku;
    aktualni = &beh;
    ++generace;
    z.unlock();
    prace.notify_all();
    z.lock();
    bool zastaveno = false;
    while (beh.bezi > 0) {
      hotovo.wait_for(z, 10ms, [&] { return beh.bezi == 0; });
      if (beh.bezi == 0 || zastaveno) continue;
      z.unlock();
      bool dal = false;
      std::exception_ptr chyba;
      try {
        dal = hlas();
      } catch (...) {
        chyba = std::current_exception();
      }
      z.lock();
      if (chyba && !beh.chyba) beh.chyba = chyba;
      if (!dal) {
        zastaveno = true;
        beh.stop.store(true, std::memory_order_relaxed);
      }
    }
    aktualni = nullptr;
    z.unlock();
    if (beh.chyba) std::rethrow_exception(beh.chyba);
    return !zastaveno;
  }

private:
  void Smycka(unsigned id) {
    std::uint64_t videno = 0;
    std::unique_lock<std::mutex> z(zamek);
    for (;;) {
      prace.wait(z, [&] {
        return konec || (aktualni != nullptr && generace != videno && id < aktualni->ucastniku);
      });
      if (konec) return;
      videno = generace;
      tBeh& beh = *aktualni;
      z.unlock();
      beh.Pracuj(zamek);
      // Idle from here: the blocks other threads return to this thread's pools (when the tree
      // built is dropped) must be theirs to take back.
      OdlozBazeny();
      z.lock();
      if (--beh.bezi == 0) hotovo.notify_all();
    }
  }

  std::mutex zamek;
  std::condition_variable prace;  // a run started, or the end
  std::condition_variable hotovo; // the last worker of a run is done
  std::vector<std::thread> vlakna;
  tBeh* aktualni = nullptr;
  std::uint64_t generace = 0;
  bool konec = false;
};

tPosadka& Posadka() {
  static tPosadka posadka;
  return posadka;
}

bool PoRade(std::size_t pocet, std::size_t davka, tOdkaz<void(std::size_t, std::size_t)> prace,
            tOdkaz<bool()> hlas) {
  for (std::size_t od = 0; od < pocet; od += davka) {
    if (!hlas()) return false;
    prace(od, std::min(pocet, od + davka));
  }
  return true;
}

} // namespace

bool Rozdel(unsigned vlakna, std::size_t pocet, std::size_t davka,
            tOdkaz<void(std::size_t, std::size_t)> prace, tOdkaz<bool()> hlas) {
  davka = std::max<std::size_t>(davka, 1);
  const std::size_t kusu = (pocet + davka - 1) / davka;
  if (vlakna <= 1 || kusu <= 1) return PoRade(pocet, davka, prace, hlas);
  tPosadka& posadka = Posadka();
  std::unique_lock<std::mutex> obsazeno(posadka.obsazeno, std::try_to_lock);
  if (!obsazeno.owns_lock()) return PoRade(pocet, davka, prace, hlas);
  const auto pracovniku =
      static_cast<unsigned>(std::min<std::size_t>(posadka.Zajisti(vlakna), kusu));
  if (pracovniku == 0) return PoRade(pocet, davka, prace, hlas);
  tBeh beh(prace, pocet, davka, pracovniku);
  return posadka.Spust(beh, hlas);
}
