// The integer field with up/down arrows.
//
// It has no limits of its own: any signed 32-bit value can be entered, and the arrows step by 1.
// What the program reads is the text as it stands at the moment of reading, not the last value
// the spin box accepted: a text that is not a whole integer (empty, a lone "-", half typed) reads
// as 0. When the field loses focus such a text is corrected to 0 as well, so what the field shows
// is what a command reads.
#pragma once

#include <QSpinBox>

#include <cstdint>

class TCeloCislo : public QSpinBox {
  Q_OBJECT

public:
  explicit TCeloCislo(QWidget* parent = nullptr);

  // The value of the text as typed; 0 when the text is not a valid integer.
  std::int32_t Hodnota() const;
};
