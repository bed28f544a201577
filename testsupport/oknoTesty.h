// Test-only helpers of the Qt tests of the window.
#pragma once

#include <QStringList>
#include <QWidget>

namespace testy {

// The design's tab order of the form's controls.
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

} // namespace testy
