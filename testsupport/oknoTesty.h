// Test-only helpers of the Qt tests of the window: the form's tab order, a catcher of the message
// boxes a command opens, and the form driven as a person drives it (type into a field, click a
// button, choose an order) and read back (the memos' lines, the labels, the picture).
//
// Every control is found by its object name below one root widget; a name the form does not
// have, or a control of another kind, stops the test program at once, since every later check
// would only report the missing control again.
#pragma once

#include "hlavniOkno.h"
#include "pole.h"
#include "pruvodce.h"
#include "test.h"
#include "uObdelnik.h"
#include "uSeznam.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace testy {

// The tab order the form's controls must have.
inline const QStringList poradiTabulatoru = {
    "SpinEditX", "SpinEditY",     "Button1",       "Memo1",         "Button3", "Button4",
    "Memo2",     "MinY",          "MaxY",          "Button7",       "MinX",    "MaxX",
    "Button8",   "RadioGroup1_0", "RadioGroup1_1", "RadioGroup1_2", "Edit1"};

// The controls named in `poradiTabulatoru` that Tab reaches, in the order it reaches them,
// starting from `prvni`.
inline QStringList PoradiTabulatoru(QWidget* prvni) {
  QStringList skutecne;
  QWidget* prvek = prvni;
  do {
    if (poradiTabulatoru.contains(prvek->objectName()) && (prvek->focusPolicy() & Qt::TabFocus))
      skutecne << prvek->objectName();
    prvek = prvek->nextInFocusChain();
  } while (prvek != prvni);
  return skutecne;
}

// A message box seen while it was open.
struct tZprava {
  QString text;
  QString titulek;
  QMessageBox::Icon ikona = QMessageBox::NoIcon;
  qsizetype tlacitek = 0; // its buttons
  bool kurzor = false;    // an override cursor (the busy one) was still set while it showed
};

// While it lives, closes every modal message box as soon as it opens, with its OK button where it
// has one (as a person would) and else as Escape does, and records what the box showed. Another
// modal widget (a file dialog, say) goes to `jinak`, which answers it; without `jinak` it stays
// open. The timer fires inside the modal loop of the box, while the command that opened it is
// still running, so a test reads `zpravy` once that command has returned.
class tChytacZprav : public QObject {
public:
  explicit tChytacZprav(std::function<void(QWidget*)> jinak_ = {}) : jinak(std::move(jinak_)) {
    connect(&casovac, &QTimer::timeout, this, [this] { Odpovez(); });
    casovac.start(5);
  }

  // The boxes' texts alone, in the order they showed.
  QStringList Texty() const {
    QStringList texty;
    for (const tZprava& zprava : zpravy) texty << zprava.text;
    return texty;
  }

  QList<tZprava> zpravy;

private:
  void Odpovez() {
    QWidget* modalni = QApplication::activeModalWidget();
    auto* box = qobject_cast<QMessageBox*>(modalni);
    if (box == nullptr) {
      if (modalni != nullptr && jinak) jinak(modalni);
      return;
    }
    zpravy.push_back({box->text(), box->windowTitle(), box->icon(), box->buttons().size(),
                      QApplication::overrideCursor() != nullptr});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  }

  std::function<void(QWidget*)> jinak;
  QTimer casovac;
};

// Replaces the text of `pole` by `text`, typed key by key. A character outside ASCII (a native
// digit, a direction mark) arrives as the text of a key event, as an input method sends it, since
// no key of QTest's keyboard produces it.
inline void Napis(QWidget* pole, const QString& text) {
  pole->setFocus();
  QTest::keyClick(pole, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(pole, Qt::Key_Backspace);
  for (QChar znak : text) {
    if (znak.unicode() < 0x80) {
      QTest::keyClick(pole, znak.toLatin1());
    } else {
      QKeyEvent stisk(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(znak));
      QKeyEvent uvolneni(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(znak));
      QApplication::sendEvent(pole, &stisk);
      QApplication::sendEvent(pole, &uvolneni);
    }
  }
}

// Replaces the text of `pole` by `text` at once, through the clipboard, as a person pastes it:
// Ctrl+A, then Ctrl+V. Unlike typing, this carries direction marks, which no key produces.
inline void Vloz(QWidget* pole, const QString& text) {
  pole->setFocus();
  QApplication::clipboard()->setText(text);
  QTest::keyClick(pole, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(pole, Qt::Key_V, Qt::ControlModifier);
}

// A memo's line of a point, "x:5, y:17".
inline QString Radek(tBod bod) {
  return QStringLiteral("x:%1, y:%2").arg(bod.x).arg(bod.y);
}

// "x:5, y:17" back to the point; false for a line of another shape.
inline bool CtiRadek(const QString& radek, tBod& bod) {
  static const QRegularExpression tvar(QStringLiteral("^x:(-?\\d+), y:(-?\\d+)$"));
  const QRegularExpressionMatch shoda = tvar.match(radek);
  if (!shoda.hasMatch()) return false;
  bool okX = false;
  bool okY = false;
  bod = {shoda.captured(1).toInt(&okX), shoda.captured(2).toInt(&okY)};
  return okX && okY;
}

// What the form shows, for a check that a command left it as it was.
struct tStav {
  QStringList memo1, memo2;
  QString label1, label12;
  bool button7 = false, button8 = false;
  QImage obraz;
  bool operator==(const tStav&) const = default;
};

// The form below `koren` driven as a person drives it. A test class keeps one as a member, or
// derives from it after QObject, and points `koren` at each new form it makes. The driving is
// synchronous: a click returns once the command it started has ended, boxes and all.
class tOvladac {
public:
  explicit tOvladac(QWidget* koren_ = nullptr) : koren(koren_) {}

  // A new window in place of `okno` (the old one deleted), its form driven from now on, shown
  // and on the screen; false when it never got there.
  template <class T> [[nodiscard]] bool Vytvor(T*& okno) {
    delete okno;
    okno = new T;
    koren = Formular(*okno);
    okno->show();
    return QTest::qWaitForWindowExposed(okno);
  }
  template <class T> void Zrus(T*& okno) {
    delete okno;
    okno = nullptr;
    koren = nullptr;
  }

  template <class T = QWidget> T* Prvek(const char* jmeno) const {
    if (koren == nullptr) qFatal("no form to find the control %s in", jmeno);
    T* prvek = koren->findChild<T*>(QString::fromLatin1(jmeno));
    if (prvek == nullptr) qFatal("the window has no control %s of that kind", jmeno);
    return prvek;
  }

  void Napis(const char* pole, const QString& text) { testy::Napis(Prvek(pole), text); }
  void Napis(const char* pole, std::int32_t hodnota) { Napis(pole, QString::number(hodnota)); }
  QString TextPole(const char* pole) const {
    QWidget* prvek = Prvek(pole);
    if (auto* cislo = qobject_cast<QSpinBox*>(prvek)) return cislo->text();
    return Prvek<QLineEdit>(pole)->text();
  }

  void Klikni(const char* tlacitko) { QTest::mouseClick(Prvek(tlacitko), Qt::LeftButton); }
  bool Povoleno(const char* prvek) const { return Prvek(prvek)->isEnabled(); }

  // The radio group's item `poradi`: 0 "x", 1 "y", 2 "neřadit". A click on the round indicator,
  // where a radio button takes it whatever its caption's width.
  void Zvol(int poradi) {
    const char* jmena[] = {"RadioGroup1_0", "RadioGroup1_1", "RadioGroup1_2"};
    auto* volba = Prvek<QRadioButton>(jmena[poradi]);
    QTest::mouseClick(volba, Qt::LeftButton, {}, QPoint(6, volba->height() / 2));
    if (!volba->isChecked()) qFatal("%s not chosen", jmena[poradi]);
  }

  void PridejBod(tBod bod) {
    Napis("SpinEditX", bod.x);
    Napis("SpinEditY", bod.y);
    Klikni("Button1");
  }
  // The query's bounds typed in, without the search.
  void Meze(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2) {
    Napis("MinX", x1);
    Napis("MaxX", x2);
    Napis("MinY", y1);
    Napis("MaxY", y2);
  }
  void Hledej(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2) {
    Meze(x1, x2, y1, y2);
    Klikni("Button8");
  }
  void Hledej(tObdelnik d) { Hledej(d.x1, d.x2, d.y1, d.y2); }

  QStringList Memo(const char* jmeno) const {
    QAbstractItemModel* model = Prvek<QListView>(jmeno)->model();
    QStringList radky;
    for (int i = 0; i < model->rowCount(); ++i) radky << model->index(i, 0).data().toString();
    return radky;
  }
  // The memo's lines read back as points ("Interval je prazdny" reads as none); a line of another
  // shape gives a warning and no points, so that no comparison of points can pass over it.
  std::vector<tBod> BodyMema(const char* jmeno) const {
    std::vector<tBod> body;
    const QStringList radky = Memo(jmeno);
    if (radky == QStringList{"Interval je prazdny"}) return body;
    for (const QString& radek : radky) {
      tBod bod;
      if (!CtiRadek(radek, bod)) {
        qWarning("%s holds the line \"%s\"", jmeno, qPrintable(radek));
        return {};
      }
      body.push_back(bod);
    }
    return body;
  }
  QString Popisek(const char* jmeno) const { return Prvek<QLabel>(jmeno)->text(); }

  // What the picture shows on the screen.
  QImage Obraz() const {
    return Prvek("Image1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  tStav Stav() const {
    return {Memo("Memo1"),
            Memo("Memo2"),
            Popisek("Label1"),
            Popisek("Label12"),
            Povoleno("Button7"),
            Povoleno("Button8"),
            Obraz()};
  }

  QWidget* koren; // the form; not owned

private:
  static QWidget* Formular(TForm1& okno) { return &okno; }
  static QWidget* Formular(THlavniOkno& okno) { return &okno.Formular(); }
};

// The main window with its second window, for the second window's tests: a tree built over
// given points through "Vytvoř strom", and the second window opened from its menu.
class tOvladacPruvodce : public tOvladac {
protected:
  THlavniOkno* okno = nullptr;

  TForm1& Form() { return okno->Formular(); }
  TPruvodceHledani& Pruvodce() { return okno->Pruvodce(); }
  void Postav(const std::vector<tBod>& body) {
    QVERIFY(Form().NahradBody(body));
    Klikni("Button7");
  }
  void Otevri() {
    okno->akcePruvodce->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(&Pruvodce()));
  }
};

} // namespace testy
