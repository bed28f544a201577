#include "pole.h"

#include <QLocale>

#include <limits>

namespace {
// Invisible characters that right-to-left locales write around a number's sign so that it
// stays on the number's left: LRM, RLM, ALM, the embeddings and overrides, and the isolates.
bool JeZnackaSmeru(QChar znak) {
  const char16_t k = znak.unicode();
  return k == 0x200E || k == 0x200F || k == 0x061C || (k >= 0x202A && k <= 0x202E) ||
         (k >= 0x2066 && k <= 0x2069);
}

QString BezZnacekSmeru(QString text) {
  text.removeIf(JeZnackaSmeru);
  return text;
}

enum class tCteni { cele, rozepsane, neplatne };

// Reads `text` as a whole integer: an optional sign, then decimal digits. Direction marks and
// white space around the number are passed over. A text that could still become an integer
// (empty, a sign alone) is `rozepsane`; a value outside 32 bits is `neplatne`, so that a
// keystroke taking the text past the range is refused.
tCteni Cti(const QString& puvodni, const QLocale& mistni, std::int32_t& hodnota) {
  const QString text = BezZnacekSmeru(puvodni).trimmed();
  const QString minus = BezZnacekSmeru(mistni.negativeSign());
  const QString plus = BezZnacekSmeru(mistni.positiveSign());
  qsizetype i = 0;
  bool zaporne = false;
  if (text.startsWith(u'-') || text.startsWith(QChar(0x2212))) {
    zaporne = true;
    i = 1;
  } else if (!minus.isEmpty() && text.startsWith(minus)) {
    zaporne = true;
    i = minus.size();
  } else if (text.startsWith(u'+')) {
    i = 1;
  } else if (!plus.isEmpty() && text.startsWith(plus)) {
    i = plus.size();
  }
  if (i == text.size()) return tCteni::rozepsane;

  // The magnitude in 64 bits, checked after every digit, so that no number of digits wraps it.
  const std::int64_t mez = zaporne ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                   : std::int64_t{std::numeric_limits<std::int32_t>::max()};
  std::int64_t velikost = 0;
  for (; i < text.size(); ++i) {
    const int cislice = text[i].digitValue(); // any script's decimal digit, -1 for the rest
    if (!text[i].isDigit() || cislice < 0 || cislice > 9) return tCteni::neplatne;
    velikost = velikost * 10 + cislice;
    if (velikost > mez) return tCteni::neplatne;
  }
  hodnota = static_cast<std::int32_t>(zaporne ? -velikost : velikost);
  return tCteni::cele;
}
} // namespace

TCeloCislo::TCeloCislo(QWidget* parent) : QSpinBox(parent) {
  setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  setSingleStep(1);
  setValue(0);
  // On leaving the field an unfinished text falls back to the value nearest to zero inside the
  // range, which, the range being unbounded, is 0 itself, the same value `Hodnota` reads.
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

std::int32_t TCeloCislo::Hodnota() const {
  std::int32_t hodnota = 0;
  return Cti(text(), locale(), hodnota) == tCteni::cele ? hodnota : 0;
}

QValidator::State TCeloCislo::validate(QString& text, int&) const {
  std::int32_t hodnota = 0;
  switch (Cti(text, locale(), hodnota)) {
  case tCteni::cele:
    return QValidator::Acceptable;
  case tCteni::rozepsane:
    return QValidator::Intermediate;
  case tCteni::neplatne:
    break;
  }
  return QValidator::Invalid;
}

int TCeloCislo::valueFromText(const QString& text) const {
  std::int32_t hodnota = 0;
  return Cti(text, locale(), hodnota) == tCteni::cele ? hodnota : 0;
}

QString TCeloCislo::textFromValue(int hodnota) const {
  // Not the locale's form: Qt's own reading of that form fails under right-to-left locales, and
  // its group separators would make the field differ from the memos.
  return QString::number(hodnota);
}
