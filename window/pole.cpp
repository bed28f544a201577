#include "pole.h"

#include "uCislo.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLocale>

#include <limits>
#include <stdexcept>
#include <string>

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

// Reads `text` as a whole integer: an optional sign (the locale's too), then decimal digits of
// any script. Direction marks and white space around the number are passed over. A text that could
// still become an integer (empty, a sign alone) is `rozepsane`; a value outside 32 bits is
// `neplatne`, so that a keystroke taking the text past the range is refused.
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

  // The sign as the program's one reading of a number takes it, the digits as ASCII ones (any
  // other character as one that is no digit): then that reading (uCislo.h) decides, range and
  // all, as it does for files and bounds.
  std::string ascii = zaporne ? "-" : "";
  for (; i < text.size(); ++i) {
    const int cislice = text[i].digitValue(); // any script's decimal digit, -1 for the rest
    const bool jeCislice = text[i].isDigit() && cislice >= 0 && cislice <= 9;
    ascii.push_back(jeCislice ? static_cast<char>('0' + cislice) : '?');
  }
  return CtiCislo32(ascii, hodnota) == tCteniCisla::cislo ? tCteni::cele : tCteni::neplatne;
}

// The whole text as `kde`'s tooltip while it does not fit in `pole`, no tooltip while it does.
void NastavNapovedu(QWidget& kde, const QLineEdit& pole) {
  const QString text = pole.displayText();
  // QLineEdit keeps a margin of 2 pixels on either side of its text, inside its text margins.
  const QMargins okraje = pole.textMargins();
  const int misto = pole.contentsRect().width() - okraje.left() - okraje.right() - 4;
  kde.setToolTip(pole.fontMetrics().horizontalAdvance(text) > misto ? text : QString());
}

// A text set by a command, not typed: a typed one leaves the field modified, and a command's
// text (setText) clears that. Not while the field is being edited either, so that an arrow's step
// keeps the cursor where it is.
bool NastavenoZvenku(const QLineEdit& pole) {
  return !pole.hasFocus() && !pole.isModified();
}

// Focus lost for good: not to a popup (the field's own context menu) nor to another window, after
// which the person comes back to the field as they left it.
bool OpousteSe(const QFocusEvent& udalost) {
  return udalost.reason() != Qt::PopupFocusReason &&
         udalost.reason() != Qt::ActiveWindowFocusReason;
}

// A plain field's showing, kept by watching it: its focus-out handler does not move the cursor
// afterwards, so the start set before it stays.
class TZacatek : public QObject {
public:
  explicit TZacatek(QLineEdit& pole_) : QObject(&pole_), pole(pole_) {
    pole.installEventFilter(this);
    connect(&pole, &QLineEdit::textChanged, this, [this] {
      if (NastavenoZvenku(pole)) pole.setCursorPosition(0);
      NastavNapovedu(pole, pole);
    });
    NastavNapovedu(pole, pole);
  }

protected:
  bool eventFilter(QObject* objekt, QEvent* udalost) override {
    if (objekt == &pole && udalost->type() == QEvent::FocusOut &&
        OpousteSe(static_cast<QFocusEvent&>(*udalost)))
      pole.setCursorPosition(0);
    return false;
  }

private:
  QLineEdit& pole;
};
} // namespace

TCeloCislo::TCeloCislo(QWidget* parent) : QSpinBox(parent) {
  setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  setSingleStep(1);
  setValue(0);
  // On leaving the field an unfinished text falls back to the value nearest to zero inside the
  // range, which, the range being unbounded, is 0 itself, the same value `Hodnota` reads.
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  // After the spin box has written its text.
  connect(this, &QSpinBox::textChanged, this, [this] {
    if (NastavenoZvenku(*lineEdit())) UkazZacatek();
    NastavNapovedu(*this, *lineEdit());
  });
}

void TCeloCislo::focusOutEvent(QFocusEvent* udalost) {
  // The spin box corrects and rewrites its text on the way out, its cursor where it was.
  QSpinBox::focusOutEvent(udalost);
  if (OpousteSe(*udalost)) UkazZacatek();
}

void TCeloCislo::UkazZacatek() {
  lineEdit()->setCursorPosition(0);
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

void UkazujZacatek(QLineEdit& pole) {
  new TZacatek(pole);
}

std::int32_t CtiPocet(const QString& text, const QLocale& mistni) {
  std::int32_t pocet = 0;
  if (Cti(text, mistni, pocet) != tCteni::cele)
    throw std::invalid_argument(
        QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
  return pocet;
}
