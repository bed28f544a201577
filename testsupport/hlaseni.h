// Test-only: a hook (uHlaseni.h) that hands every report to a function of the test, with a step
// of the test's choosing, so that a test can record the reports or stop at any of them.
#pragma once

#include "uHlaseni.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace testy {

class tHlaseniFunkci : public tHlaseni {
public:
  using tFunkce = std::function<bool(std::int64_t hotovo, std::int64_t celkem)>;
  explicit tHlaseniFunkci(tFunkce funkce_, std::int64_t krok_ = krokHlaseni)
      : funkce(std::move(funkce_)), krok(krok_) {}
  bool Pokracuj(std::int64_t hotovo, std::int64_t celkem) override {
    return funkce(hotovo, celkem);
  }
  std::int64_t Krok() const override { return krok; }

private:
  tFunkce funkce;
  std::int64_t krok;
};

// Stops at its `kdy`-th report only (never for 0), and counts the reports.
class tZastavPri : public tHlaseni {
public:
  explicit tZastavPri(std::int64_t kdy_, std::int64_t krok_ = krokHlaseni)
      : kdy(kdy_), krok(krok_) {}
  bool Pokracuj(std::int64_t, std::int64_t) override { return ++hlaseni != kdy; }
  std::int64_t Krok() const override { return krok; }
  std::int64_t hlaseni = 0;

private:
  std::int64_t kdy;
  std::int64_t krok;
};

} // namespace testy
