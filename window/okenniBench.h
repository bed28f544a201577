// What the window's benchmarks share beside their one main (bench_main.cpp).
#pragma once

#include <benchmark/benchmark.h>

// A window command timed whole, once a repetition: on the wall clock, since its work runs on a
// worker thread and in the event loop; seven repetitions, reported as their aggregates.
inline void Nastav(benchmark::internal::Benchmark* b) {
  b->Iterations(1)
      ->Repetitions(7)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}
