// The window's commands with a million points in 0..99, on the offscreen platform, each timed
// from the click until the window has laid out and painted what it shows. Every figure is the
// median of several runs, each in a fresh window.
//
//   build/release/window/window_bench
#include "okenniBench.h"
#include "test.h"

#include "memo.h"
#include "pole.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr const char* milion = "1000000";

template <class T = QWidget> T* Prvek(TForm1& okno, const char* jmeno) {
  T* prvek = okno.findChild<T*>(QString::fromLatin1(jmeno));
  if (prvek == nullptr) qFatal("the window has no control %s", jmeno);
  return prvek;
}

// A click, and whatever the window then does before a person sees the result: the memos' layout
// and the repaint.
void Klikni(TForm1& okno, const char* tlacitko) {
  Prvek<QPushButton>(okno, tlacitko)->click();
  QApplication::processEvents();
  okno.repaint();
}

std::unique_ptr<TForm1> Okno() {
  auto okno = std::make_unique<TForm1>();
  okno->show();
  QApplication::processEvents();
  return okno;
}

// A window holding a million random points, sorted by x.
std::unique_ptr<TForm1> OknoSMilionem() {
  auto okno = Okno();
  Prvek<QLineEdit>(*okno, "Edit1")->setText(QString::fromLatin1(milion));
  Klikni(*okno, "Button4");
  return okno;
}

void PridejNahodne(benchmark::State& stav) {
  auto okno = Okno();
  Prvek<QLineEdit>(*okno, "Edit1")->setText(QString::fromLatin1(milion));
  for (auto _ : stav) Klikni(*okno, "Button4");
}

void VytvorStrom(benchmark::State& stav) {
  auto okno = OknoSMilionem();
  for (auto _ : stav) Klikni(*okno, "Button7");
}

void HledejCelyObrazek(benchmark::State& stav) {
  auto okno = OknoSMilionem();
  Klikni(*okno, "Button7");
  Prvek<TCeloCislo>(*okno, "MinX")->setValue(0);
  Prvek<TCeloCislo>(*okno, "MaxX")->setValue(99);
  Prvek<TCeloCislo>(*okno, "MinY")->setValue(0);
  Prvek<TCeloCislo>(*okno, "MaxY")->setValue(99);
  for (auto _ : stav) Klikni(*okno, "Button8");
}

// "seřaď" with "neřadit" chosen is the display of the entered points and nothing else.
void ZobrazZadane(benchmark::State& stav) {
  auto okno = OknoSMilionem();
  Prvek<QRadioButton>(*okno, "RadioGroup1_2")->setChecked(true);
  for (auto _ : stav) Klikni(*okno, "Button3");
}

// Ctrl+C in Memo1 with all of its million lines selected, until the text is on the clipboard.
void KopirujZadane(benchmark::State& stav) {
  auto okno = OknoSMilionem();
  auto* memo = dynamic_cast<TMemo*>(Prvek<QListView>(*okno, "Memo1"));
  if (memo == nullptr) qFatal("Memo1 is not a memo");
  memo->setFocus();
  memo->selectAll();
  for (auto _ : stav) {
    QKeyEvent klavesa(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(memo, &klavesa);
  }
  const qsizetype radku = QGuiApplication::clipboard()->text().count(u'\n') + 1;
  if (radku != 1000000) qFatal("the clipboard holds %lld lines", static_cast<long long>(radku));
}
} // namespace

BENCHMARK(PridejNahodne)->Name("Pridej nahodne, 1e6 points, incl. display")->Apply(Nastav);
BENCHMARK(VytvorStrom)->Name("Vytvor strom, 1e6 points")->Apply(Nastav);
BENCHMARK(HledejCelyObrazek)->Name("Hledej 0..99 x 0..99, 1e6 found")->Apply(Nastav);
BENCHMARK(ZobrazZadane)->Name("Zobraz entered points, 1e6")->Apply(Nastav);
BENCHMARK(KopirujZadane)->Name("Kopirovat Memo1, 1e6 lines selected")->Apply(Nastav);
