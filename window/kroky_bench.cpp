// Watching the tree work over a million points, offscreen: the plot drawn whole (both layers, at
// 800 x 600), one query step (the drawing, the plot's red layer, the count and Memo2's selection
// updated, the second window repainted), and the event loop's longest wait while the steps play
// at the fastest speed. Each figure the median of several runs.
//
//   build/release/window/kroky_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include "grafBodu.h"
#include "hlavniOkno.h"
#include "krokovani.h"
#include "pole.h"
#include "pruvodce.h"
#include "test.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {
// A million points in ±1e6, and a query over about a quarter of them.
std::unique_ptr<THlavniOkno> Okno(bool hledat) {
  auto okno = std::make_unique<THlavniOkno>();
  okno->show();
  std::mt19937 nahoda(5);
  std::uniform_int_distribution<std::int32_t> d(-1'000'000, 1'000'000);
  std::vector<tBod> body(1'000'000);
  for (tBod& b : body) b = {d(nahoda), d(nahoda)};
  TForm1& form = okno->Formular();
  if (!form.NahradBody(body)) qFatal("the points were refused");
  form.findChild<QPushButton*>(QStringLiteral("Button7"))->click();
  okno->Pruvodce().show();
  okno->Pruvodce().Karty().setCurrentIndex(1);
  QApplication::processEvents();
  if (hledat) form.HledejObdelnik({-500'000, 500'000, -500'000, 500'000});
  QApplication::processEvents();
  return okno;
}

void BM_GrafMilionu(benchmark::State& stav) {
  auto okno = Okno(true);
  const TGrafBodu& graf = okno->Pruvodce().Graf();
  const QSize velikost(800, 600);
  const tPohled pohled = CelyPohled(-1'000'000, 1'000'000, -1'000'000, 1'000'000);
  QImage obraz(velikost, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : stav) {
    QPainter p(&obraz);
    KresliGraf(p, velikost, graf.Obsah(), pohled);
  }
  stav.counters["bodu"] = static_cast<double>(graf.Obsah().body->DejPocet());
  stav.counters["nalezenych"] = static_cast<double>(graf.Obsah().nalezene->size());
}
BENCHMARK(BM_GrafMilionu)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step forward or back among the contributions, where the red layer changes most.
void BM_Krok(benchmark::State& stav) {
  auto okno = Okno(true);
  TPruvodceHledani& pruvodce = okno->Pruvodce();
  TKrokovani& k = pruvodce.Krokovani();
  const int posledni = k.Pocet();
  int tam = posledni;
  for (auto _ : stav) {
    tam = tam == posledni ? posledni - 1 : posledni;
    k.NastavPolohu(tam);
    pruvodce.repaint();
  }
  stav.counters["kroku"] = posledni;
}
BENCHMARK(BM_Krok)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same step without painting: what the window computes and tells Memo2.
void BM_KrokBezKresleni(benchmark::State& stav) {
  auto okno = Okno(true);
  TKrokovani& k = okno->Pruvodce().Krokovani();
  const int posledni = k.Pocet();
  int tam = posledni;
  for (auto _ : stav) {
    tam = tam == posledni ? posledni - 1 : posledni;
    k.NastavPolohu(tam);
  }
}
BENCHMARK(BM_KrokBezKresleni)->Unit(benchmark::kMillisecond)->UseRealTime();

// Playing at 50 steps a second: the longest the event loop waited between two turns of a timer
// that asks for one every millisecond, while the whole run of steps plays.
void BM_Prehravani(benchmark::State& stav) {
  auto okno = Okno(true);
  TKrokovani& k = okno->Pruvodce().Krokovani();
  k.rychlost->setValue(50);
  double nejdelsi = 0;
  for (auto _ : stav) {
    QTimer tik;
    QElapsedTimer hodiny;
    hodiny.start();
    qint64 minule = 0, mezera = 0;
    QObject::connect(&tik, &QTimer::timeout, [&] {
      const qint64 ted = hodiny.nsecsElapsed();
      mezera = std::max(mezera, ted - minule);
      minule = ted;
    });
    tik.setTimerType(Qt::PreciseTimer);
    tik.start(1);
    k.tlacitkoPrehrat->click();
    while (k.Hraje()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tik.stop();
    nejdelsi = std::max(nejdelsi, static_cast<double>(mezera) / 1e6);
  }
  stav.counters["nejdelsi_mezera_ms"] = nejdelsi;
  stav.counters["kroku"] = k.Pocet();
}
BENCHMARK(BM_Prehravani)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
} // namespace
