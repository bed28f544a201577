// How long the window's event loop goes unanswered while a long command runs, and how soon the
// dialog's "Zrušit" ends it: one command of the main window over many points, a timer that fires
// every 5 ms watching the gaps between its turns, and (with "zrus") a click on "Zrušit" once the
// dialog has shown (at its first sight). Run by hand, under a real or virtual X server, one command
// a run:
//
//   mezery_bench otevri|uloz|kopiruj|vloz|odmitnuty|hledej|znovu POINTS [zrus [MS]]
//
// otevri: opening a file of POINTS random points; uloz: saving them; kopiruj: Ctrl+A, Ctrl+C in
// Memo1; vloz: pasting POINTS lines; odmitnuty: "Vytvoř strom" over unsorted points refused for
// memory after its estimate; hledej: "Hledej" 0…99 × 0…99 after a build; znovu: "Vytvoř strom" over
// a tree. Prints the longest gap, the command's time, and with "zrus" the time from the click to
// the end.
#include "hlavniOkno.h"
#include "memo.h"
#include "test.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace {
template <class T = QWidget> T* Prvek(QWidget& okno, const char* jmeno) {
  T* prvek = okno.findChild<T*>(QString::fromLatin1(jmeno));
  if (prvek == nullptr) std::abort();
  return prvek;
}

std::string Soubor(long pocet) {
  const std::string cesta = "/tmp/mezery_" + std::to_string(pocet) + ".csv";
  if (std::ifstream(cesta).good()) return cesta;
  std::ofstream f(cesta);
  f << "x,y\n";
  std::mt19937 nahoda(1);
  std::string kus;
  for (long i = 0; i < pocet; ++i) {
    kus += std::to_string(nahoda() % 100) + ',' + std::to_string(nahoda() % 100) + '\n';
    if (kus.size() > (1u << 20)) f << kus, kus.clear();
  }
  f << kus;
  return cesta;
}

// The command a run times, set up over the window (its points made, its budget set); empty for
// a name it does not know.
std::function<void()> Priprav(const std::string& prikaz, long pocet, THlavniOkno& okno) {
  TForm1& form = okno.Formular();
  const auto Nahodne = [&] {
    Prvek<QLineEdit>(form, "Edit1")->setText(QString::number(pocet));
    Prvek<QPushButton>(form, "Button4")->click();
  };
  std::function<void()> telo;
  if (prikaz == "otevri") {
    const QString cesta = QString::fromStdString(Soubor(pocet));
    telo = [&okno, cesta] { okno.OtevriSoubor(cesta); };
  } else if (prikaz == "uloz") {
    Nahodne();
    telo = [&okno] { okno.UlozBody(QStringLiteral("/tmp/mezery_ulozene.csv")); };
  } else if (prikaz == "kopiruj") {
    Nahodne();
    auto* memo = Prvek<TMemo>(form, "Memo1");
    memo->selectAll();
    telo = [memo] { memo->Kopiruj(); };
  } else if (prikaz == "vloz") {
    std::ifstream f(Soubor(pocet));
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    telo = [&okno] { okno.VlozBody(); };
  } else if (prikaz == "odmitnuty") {
    // In the order they were drawn ("neřadit"), so that the estimate has to sort their keys.
    Prvek<QRadioButton>(form, "RadioGroup1_2")->setChecked(true);
    Nahodne();
    // Room for the kept order and the estimate's scratch memory, not for the tree: refused once
    // the estimate has sorted its keys.
    const std::uint64_t rozpocet =
        static_cast<std::uint64_t>(pocet) * 8 + t2Strom::PomocnaPametOdhadu(pocet) + (64u << 20);
    form.NastavRozpocetPameti([rozpocet] { return rozpocet; });
    telo = [&form] { Prvek<QPushButton>(form, "Button7")->click(); };
  } else if (prikaz == "hledej" || prikaz == "znovu") {
    Nahodne();
    Prvek<QPushButton>(form, "Button7")->click();
    for (const char* pole : {"MinX", "MinY"}) Prvek<QSpinBox>(form, pole)->setValue(0);
    for (const char* pole : {"MaxX", "MaxY"}) Prvek<QSpinBox>(form, pole)->setValue(99);
    const char* tlacitko = prikaz == "hledej" ? "Button8" : "Button7";
    telo = [&form, tlacitko] { Prvek<QPushButton>(form, tlacitko)->click(); };
  }
  return telo;
}
} // namespace

int main(int argc, char* argv[]) {
  QApplication aplikace(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr,
                 "mezery_bench otevri|uloz|kopiruj|vloz|odmitnuty|hledej|znovu POINTS [zrus]\n");
    return 2;
  }
  const std::string prikaz = argv[1];
  const long pocet = std::atol(argv[2]);
  const bool zrusit = argc > 3 && std::string(argv[3]) == "zrus";
  // With "zrus MS": the click comes no sooner than MS milliseconds into the command.
  const long zrusitPo = argc > 4 ? std::atol(argv[4]) : 0;

  THlavniOkno okno;
  okno.show();
  const std::function<void()> telo = Priprav(prikaz, pocet, okno);
  if (!telo) return 2;

  QElapsedTimer hodiny;
  qint64 posledni = -1, nejdelsi = 0, konec = -1, kliknuto = -1;
  bool bezi = false;
  QTimer hlidac;
  hlidac.setTimerType(Qt::PreciseTimer);
  QObject::connect(&hlidac, &QTimer::timeout, [&] {
    const qint64 ted = hodiny.elapsed();
    if (bezi && posledni >= 0) nejdelsi = std::max(nejdelsi, ted - posledni);
    posledni = ted;
    // A refusal's message box ends the command: answered at once, as a user would.
    if (auto* zprava = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      zprava->accept();
      return;
    }
    if (!zrusit || kliknuto >= 0 || ted < zrusitPo) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
          if (b->text() == QStringLiteral("Zrušit")) {
            kliknuto = ted;
            b->click();
            return;
          }
  });
  QTimer::singleShot(200, [&] {
    hodiny.start();
    posledni = 0;
    bezi = true;
    hlidac.start(5);
    telo();
    konec = hodiny.elapsed();
    // The repaint of what the command showed is part of its wait.
    QTimer::singleShot(0, [&] {
      const qint64 ted = hodiny.elapsed();
      nejdelsi = std::max(nejdelsi, ted - posledni);
      bezi = false;
      std::printf("%s %ld: longest gap %lld ms, command %lld ms", prikaz.c_str(), pocet,
                  static_cast<long long>(nejdelsi), static_cast<long long>(konec));
      if (zrusit)
        std::printf(", Zrušit %s",
                    kliknuto < 0
                        ? "never shown"
                        : (std::to_string(konec - kliknuto) + " ms after the click").c_str());
      std::printf("\n");
      QApplication::quit();
    });
  });
  return aplikace.exec();
}
