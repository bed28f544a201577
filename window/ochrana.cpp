/*
 * Runs a handler's body and turns whatever it throws into a result of false.
 */
#include "ochrana.h"

#include "uHlaseni.h"
#include "uPrikazy.h"

#include <QMessageBox>
#include <QWidget>

bool Chran(QWidget& okno, const std::function<void()>& telo) noexcept {
  try {
    telo();
    return true;
  } catch (const tZruseno&) {
  } catch (...) {
    // A tZruseno never gets here, because its handler stands first.
    UkazChybu(okno, QString::fromStdString(ZpravaChyby()));
  }
  return false;
}

void UkazChybu(QWidget& okno, const QString& text) noexcept {
  try {
    QMessageBox::critical(&okno, okno.window()->windowTitle(), text);
  } catch (...) {
  }
}
