// Saving and opening a million points through the main window, on the offscreen platform: from
// the command until the window has laid out and painted what it shows. And, as the yardstick of
// `rangetree --query` over a million points, the build of the tree alone over the same points
// (0..99 as "Přidej náhodné" draws them, and the whole 32-bit range). Each figure is the median
// of several runs.
//
//   build/release/window/hlavniOkno_bench
#include "hlavniOkno.h"
#include "test.h"
#include "u2Strom.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {
// A million points over the whole 32-bit range: the longest lines a file holds.
std::vector<tBod> Milion() {
  std::mt19937 nahoda(1);
  std::vector<tBod> body(1'000'000);
  for (tBod& bod : body)
    bod = {static_cast<std::int32_t>(nahoda()), static_cast<std::int32_t>(nahoda())};
  return body;
}

// A million points in 0..99, as "Přidej náhodné" draws them.
std::vector<tBod> MilionVObrazku() {
  std::mt19937 nahoda(2);
  std::vector<tBod> body(1'000'000);
  for (tBod& bod : body)
    bod = {static_cast<std::int32_t>(nahoda() % 100), static_cast<std::int32_t>(nahoda() % 100)};
  return body;
}

void StavbaStromu(benchmark::State& stav) {
  const std::vector<tBod> body = stav.range(0) == 0 ? MilionVObrazku() : Milion();
  for (auto _ : stav) {
    stav.PauseTiming();
    auto seznam = std::make_unique<tSeznam>();
    for (const tBod bod : body) seznam->Pridej(bod);
    stav.ResumeTiming();
    auto strom = std::make_unique<t2Strom>(*seznam);
    benchmark::DoNotOptimize(strom.get());
    stav.PauseTiming();
    strom.reset();
    seznam.reset();
    stav.ResumeTiming();
  }
}

void Dokonci(THlavniOkno& okno) {
  QApplication::processEvents();
  okno.repaint();
}

void UlozBody(benchmark::State& stav) {
  QTemporaryDir slozka;
  THlavniOkno okno;
  okno.show();
  okno.Formular().NahradBody(Milion());
  Dokonci(okno);
  const QString cesta = slozka.filePath(QStringLiteral("milion.csv"));
  for (auto _ : stav) {
    if (!okno.UlozBody(cesta)) stav.SkipWithError("the save failed");
    Dokonci(okno);
  }
}

void OtevriSoubor(benchmark::State& stav) {
  QTemporaryDir slozka;
  const QString cesta = slozka.filePath(QStringLiteral("milion.csv"));
  {
    THlavniOkno okno;
    okno.Formular().NahradBody(Milion());
    okno.UlozBody(cesta);
  }
  THlavniOkno okno;
  okno.show();
  Dokonci(okno);
  for (auto _ : stav) {
    if (!okno.OtevriSoubor(cesta)) stav.SkipWithError("the open failed");
    Dokonci(okno);
  }
}

void Nastav(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
  b->UseRealTime();
}
} // namespace

BENCHMARK(UlozBody)->Apply(Nastav);
BENCHMARK(OtevriSoubor)->Apply(Nastav);
BENCHMARK(StavbaStromu)->Arg(0)->Arg(1)->Apply(Nastav);
