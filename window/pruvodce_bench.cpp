// What the window "Průběh hledání" adds to "Hledej" over a million points: the same click timed
// with the window closed and open (the trace, the check against all points, the list, the
// drawing and the picture, both windows repainted). Offscreen; each figure the median of several
// runs, the two cases of a pair measured in alternation.
//
//   build/release/window/pruvodce_bench --benchmark_enable_random_interleaving=true
#include "okenniBench.h"
#include "pole.h"
#include "pruvodce.h"
#include "test.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {
template <class T = QWidget> T* Prvek(TForm1& okno, const char* jmeno) {
  T* prvek = okno.findChild<T*>(QString::fromLatin1(jmeno));
  if (prvek == nullptr) qFatal("the window has no control %s", jmeno);
  return prvek;
}

struct tOkna {
  std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
  std::unique_ptr<TPruvodceHledani> pruvodce = Sleduj(*form);

  // The main window's connections: the second window told of each build and query.
  static std::unique_ptr<TPruvodceHledani> Sleduj(TForm1& form) {
    auto pruvodce = std::make_unique<TPruvodceHledani>(form.Prikazy());
    QObject::connect(&form, &TForm1::StromPostaven, pruvodce.get(), &TPruvodceHledani::PoStavbe);
    QObject::connect(&form, &TForm1::Hledano, pruvodce.get(), &TPruvodceHledani::PoHledani);
    return pruvodce;
  }
};

// A million points: the window's own random ones (0..99, so 100 distinct x), or a million
// distinct x with y in 0..999 999.
std::unique_ptr<tOkna> Okna(bool ruzneX, bool otevreno) {
  auto okna = std::make_unique<tOkna>();
  okna->form->show();
  if (ruzneX) {
    std::vector<std::int32_t> x(1'000'000);
    std::iota(x.begin(), x.end(), 0);
    std::mt19937 nahoda(5);
    std::shuffle(x.begin(), x.end(), nahoda);
    std::vector<tBod> body;
    body.reserve(x.size());
    for (std::int32_t v : x) body.push_back({v, static_cast<std::int32_t>(nahoda() % 1'000'000)});
    if (!okna->form->NahradBody(body)) qFatal("the points were refused");
  } else {
    Prvek<QLineEdit>(*okna->form, "Edit1")->setText(QStringLiteral("1000000"));
    Prvek<QPushButton>(*okna->form, "Button4")->click();
  }
  Prvek<QPushButton>(*okna->form, "Button7")->click();
  if (otevreno) okna->pruvodce->show();
  QApplication::processEvents();
  return okna;
}

void Hledej(benchmark::State& stav, bool ruzneX, bool otevreno, std::int32_t x1, std::int32_t x2,
            std::int32_t y1, std::int32_t y2) {
  auto okna = Okna(ruzneX, otevreno);
  TForm1& form = *okna->form;
  Prvek<TCeloCislo>(form, "MinX")->setValue(x1);
  Prvek<TCeloCislo>(form, "MaxX")->setValue(x2);
  Prvek<TCeloCislo>(form, "MinY")->setValue(y1);
  Prvek<TCeloCislo>(form, "MaxY")->setValue(y2);
  for (auto _ : stav) {
    Prvek<QPushButton>(form, "Button8")->click();
    QApplication::processEvents();
    form.repaint();
    if (otevreno) okna->pruvodce->repaint();
  }
  if (otevreno && !okna->pruvodce->Overeni()) qFatal("the open window did not trace the query");
  if (!otevreno && okna->pruvodce->Overeni()) qFatal("the closed window traced the query");
  stav.counters["found"] = static_cast<double>(okna->pruvodce->Zaznam().Celkem());
}

// The parts, without the windows, over the tree of a million distinct x: the traced query, and
// the check of its answer against the root's list.
const t2Strom& MilionRuznych() {
  static tSeznam seznam;
  static std::unique_ptr<t2Strom> strom;
  if (!strom) {
    std::vector<std::int32_t> x(1'000'000);
    std::iota(x.begin(), x.end(), 0);
    std::mt19937 nahoda(5);
    std::shuffle(x.begin(), x.end(), nahoda);
    for (std::int32_t v : x) seznam.Pridej({v, static_cast<std::int32_t>(nahoda() % 1'000'000)});
    strom = std::make_unique<t2Strom>(seznam);
  }
  return *strom;
}
constexpr tObdelnik skoroVse{1000, 998999, 0, 999999};

void Zaznamenej(benchmark::State& stav) {
  const t2Strom& strom = MilionRuznych();
  tZaznamHledani zaznam;
  std::vector<tBod> nalezene;
  for (auto _ : stav) ZaznamenejHledani(strom, skoroVse, zaznam, nalezene);
  stav.counters["found"] = static_cast<double>(nalezene.size());
}

void HledejBezZaznamu(benchmark::State& stav) {
  const t2Strom& strom = MilionRuznych();
  std::vector<tBod> nalezene;
  for (auto _ : stav) {
    nalezene.clear();
    strom.Hledej(skoroVse.x1, skoroVse.x2, skoroVse.y1, skoroVse.y2, nalezene);
  }
  stav.counters["found"] = static_cast<double>(nalezene.size());
}

void Overeni(benchmark::State& stav) {
  const t2Strom& strom = MilionRuznych();
  tZaznamHledani zaznam;
  std::vector<tBod> nalezene;
  ZaznamenejHledani(strom, skoroVse, zaznam, nalezene);
  for (auto _ : stav) {
    const tOvereni o = Over(strom.DejKoren()->strom->DejSeznam(), skoroVse, nalezene);
    if (!o.Shodne()) qFatal("the check failed");
  }
}

// What the open window alone adds once "Hledej" has shown its result: the form's signal, the
// window's update and its repaint.
void JenOkno(benchmark::State& stav, bool ruzneX, std::int32_t x1, std::int32_t x2, std::int32_t y1,
             std::int32_t y2) {
  auto okna = Okna(ruzneX, true);
  // One real query first: the window shows the trace of the commands' last query.
  TForm1& form = *okna->form;
  Prvek<TCeloCislo>(form, "MinX")->setValue(x1);
  Prvek<TCeloCislo>(form, "MaxX")->setValue(x2);
  Prvek<TCeloCislo>(form, "MinY")->setValue(y1);
  Prvek<TCeloCislo>(form, "MaxY")->setValue(y2);
  Prvek<QPushButton>(form, "Button8")->click();
  QApplication::processEvents();
  for (auto _ : stav) {
    emit form.Hledano();
    okna->pruvodce->repaint();
  }
  stav.counters["found"] = static_cast<double>(okna->pruvodce->Zaznam().Celkem());
}
} // namespace

BENCHMARK_CAPTURE(Hledej, closed_100x, false, false, 0, 99, 0, 99)
    ->Name("Hledej 0..99 x 0..99, 1e6 points in 0..99, window closed")
    ->Apply(Nastav);
BENCHMARK_CAPTURE(Hledej, open_100x, false, true, 0, 99, 0, 99)
    ->Name("Hledej 0..99 x 0..99, 1e6 points in 0..99, window open")
    ->Apply(Nastav);
BENCHMARK_CAPTURE(Hledej, closed_1e6x, true, false, 1000, 998999, 0, 999999)
    ->Name("Hledej all but the ends, 1e6 distinct x, window closed")
    ->Apply(Nastav);
BENCHMARK_CAPTURE(Hledej, open_1e6x, true, true, 1000, 998999, 0, 999999)
    ->Name("Hledej all but the ends, 1e6 distinct x, window open")
    ->Apply(Nastav);
BENCHMARK_CAPTURE(Hledej, closed_small, true, false, 400000, 400999, 0, 999999)
    ->Name("Hledej 1000 x, 1e6 distinct x, window closed")
    ->Apply(Nastav);
BENCHMARK_CAPTURE(Hledej, open_small, true, true, 400000, 400999, 0, 999999)
    ->Name("Hledej 1000 x, 1e6 distinct x, window open")
    ->Apply(Nastav);

BENCHMARK_CAPTURE(JenOkno, all_1e6x, true, 1000, 998999, 0, 999999)
    ->Name("window's update alone, all but the ends, 1e6 distinct x")
    ->Apply(Nastav);
BENCHMARK_CAPTURE(JenOkno, all_100x, false, 0, 99, 0, 99)
    ->Name("window's update alone, 0..99 x 0..99, 1e6 points in 0..99")
    ->Apply(Nastav);
BENCHMARK(Zaznamenej)->Name("traced query alone, 1e6 distinct x, all but the ends")->Apply(Nastav);
BENCHMARK(HledejBezZaznamu)->Name("same query into a vector, no observer")->Apply(Nastav);
BENCHMARK(Overeni)->Name("check of its answer against all points")->Apply(Nastav);
