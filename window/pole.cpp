#include "pole.h"

#include <limits>

TCeloCislo::TCeloCislo(QWidget* parent) : QSpinBox(parent) {
  setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  setSingleStep(1);
  setValue(0);
  // On leaving the field an unfinished text falls back to the value nearest to zero inside the
  // range, which, the range being unbounded, is 0 itself, the same value `Hodnota` reads.
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

std::int32_t TCeloCislo::Hodnota() const {
  QString text = this->text();
  int pozice = 0;
  if (validate(text, pozice) != QValidator::Acceptable) return 0;
  return valueFromText(text);
}
