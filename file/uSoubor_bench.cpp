// Writing and reading the text of a million points, in memory (no disk): the format's own share
// of saving and opening a file.
//
//   build/release/file/soubor_bench
#include "uSoubor.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {
// A million points over the whole 32-bit range: the longest lines the writer makes.
std::vector<tBod> Milion() {
  std::mt19937 nahoda(1);
  std::vector<tBod> body(1'000'000);
  for (tBod& bod : body)
    bod = {static_cast<std::int32_t>(nahoda()), static_cast<std::int32_t>(nahoda())};
  return body;
}

void Zapis(benchmark::State& stav) {
  const std::vector<tBod> body = Milion();
  for (auto _ : stav) benchmark::DoNotOptimize(ZapisBody(body));
}

void Cti(benchmark::State& stav) {
  const std::string text = ZapisBody(Milion());
  for (auto _ : stav) benchmark::DoNotOptimize(CtiBody(text));
  stav.SetBytesProcessed(static_cast<std::int64_t>(stav.iterations() * text.size()));
}
} // namespace

BENCHMARK(Zapis)->Unit(benchmark::kMillisecond);
BENCHMARK(Cti)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
