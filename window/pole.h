// The integer field with up/down arrows.
//
// It has no limits of its own: any signed 32-bit value can be entered, and the arrows step by 1.
// What the program reads is the text as it stands at the moment of reading, not the last value
// the spin box accepted: a text that is not a whole integer (empty, a lone "-", half typed) reads
// as 0. When the field loses focus such a text is corrected to 0 as well, so what the field shows
// is what a command reads.
//
// The same in every locale: the field shows a value in plain ASCII digits with a leading "-" and
// no group separator, the way the memos list points. It reads what a person may type or paste
// there: digits of any script (Persian, Arabic-Indic), the hyphen, the minus sign or the
// locale's own negative sign, with the invisible direction marks that right-to-left locales put
// before a sign. A group separator is refused, as a letter is: the field never shows one.
//
// A narrow field shows what it holds: once it is left, or its value is set by a command, its
// text is shown from its start, and a text wider than the field is also its tooltip, whole.
#pragma once

#include <QLineEdit>
#include <QSpinBox>

#include <cstdint>

class TCeloCislo : public QSpinBox {
  Q_OBJECT

public:
  explicit TCeloCislo(QWidget* parent = nullptr);

  // The value of the text as typed; 0 when the text is not a valid integer.
  std::int32_t Hodnota() const;

protected:
  // The spin box's own reading and writing go through the same rules as `Hodnota`, so that what
  // it shows after it is left, or after an arrow, reads back as the same value.
  QValidator::State validate(QString& text, int& pozice) const override;
  int valueFromText(const QString& text) const override;
  QString textFromValue(int hodnota) const override;
  void focusOutEvent(QFocusEvent* udalost) override;

private:
  void UkazZacatek();
};

// Gives a plain text field the same showing as TCeloCislo's: its start in view once it is left or
// its text is set, its whole text in its tooltip while that is wider than the field.
void UkazujZacatek(QLineEdit& pole);

// A count typed into a text field, read as TCeloCislo reads its text under `mistni` (digits of
// any script, the locale's signs). Anything else throws std::invalid_argument with the message
// "'TEXT' is not a valid integer value", as the platform's own conversion words it.
std::int32_t CtiPocet(const QString& text, const QLocale& mistni);
