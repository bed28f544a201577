// The integer field under every locale: what is typed is what is read, what it shows after it
// is left is what it read, and the digits are never grouped. Locales that write a direction
// mark into their numbers (Hebrew, Persian, Arabic) and those with their own digits or group
// separators (Czech, Swiss German) are the ones that differ from the C locale.
#include "oknoTesty.h"
#include "pole.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <climits>
#include <memory>
#include <stdexcept>

namespace {
const char* const jazyky[] = {"C", "cs_CZ", "de_CH", "he_IL", "fa_IR", "ar_EG"};
const int hodnoty[] = {0, -5, INT_MIN, INT_MAX};

// The locale's own way of writing `hodnota`, direction marks and native digits included, with
// no grouping: what a person in that locale may paste into the field.
QString PoMistnim(const QLocale& mistni, int hodnota) {
  QLocale bezSkupin = mistni;
  bezSkupin.setNumberOptions(QLocale::OmitGroupSeparator);
  return bezSkupin.toString(hodnota);
}
} // namespace

class TestPole : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> okno;
  TCeloCislo* pole = nullptr;
  QLineEdit* jine = nullptr; // where the focus goes when the field is left

  // A window of its own for each case, made after the default locale is set, as the program's
  // window is made after the application picks up the system's locale.
  void Vytvor(const QString& jazyk) {
    QLocale::setDefault(QLocale(jazyk));
    okno = std::make_unique<QWidget>();
    auto* rozvrzeni = new QVBoxLayout(okno.get());
    pole = new TCeloCislo(okno.get());
    jine = new QLineEdit(okno.get());
    rozvrzeni->addWidget(pole);
    rozvrzeni->addWidget(jine);
    okno->show();
    QApplication::setActiveWindow(okno.get());
    QVERIFY(QTest::qWaitForWindowActive(okno.get()));
    QCOMPARE(pole->locale().name(), QLocale(jazyk).name());
  }

  // The spin box's own line edit, where its text and cursor are.
  QLineEdit* Radek() const { return pole->findChild<QLineEdit*>(); }

  void Opust() {
    jine->setFocus();
    QVERIFY(!pole->hasFocus());
  }

private slots:
  void cleanup() {
    okno.reset();
    QLocale::setDefault(QLocale::c());
  }

  // Typed in plain digits, a whole integer reads as its value at once, and leaving the field
  // shows it plainly and reads the same.
  void PsaniAOpusteni_data() {
    QTest::addColumn<QString>("jazyk");
    QTest::addColumn<QString>("text");      // typed, or pasted
    QTest::addColumn<bool>("vlozit");       // pasted
    QTest::addColumn<int>("hodnota");       // read, while typing and after leaving
    QTest::addColumn<QString>("zobrazeno"); // shown after leaving
    for (const char* jazyk : jazyky) {
      for (int hodnota : hodnoty) {
        QTest::addRow("%s, %d", jazyk, hodnota)
            << QString::fromLatin1(jazyk) << QString::number(hodnota) << false << hodnota
            << QString::number(hodnota);
      }
      // Not a whole integer: reads 0, and is corrected to 0.
      QTest::addRow("%s, lone minus", jazyk)
          << QString::fromLatin1(jazyk) << "-" << false << 0 << "0";
      QTest::addRow("%s, empty", jazyk) << QString::fromLatin1(jazyk) << "" << false << 0 << "0";
      // The locale's own writing, with its marks and native digits, pasted; and its digits
      // typed on a native keyboard.
      const QLocale mistni(QString::fromLatin1(jazyk));
      for (int hodnota : {-5, INT_MIN, 1234}) {
        QTest::addRow("%s, %d pasted as the locale writes it", jazyk, hodnota)
            << QString::fromLatin1(jazyk) << PoMistnim(mistni, hodnota) << true << hodnota
            << QString::number(hodnota);
      }
      const QString nativni = QStringLiteral("-") + mistni.toString(4) + mistni.toString(2);
      QTest::addRow("%s, -42 typed in native digits", jazyk)
          << QString::fromLatin1(jazyk) << nativni << false << -42 << "-42";
    }
  }
  void PsaniAOpusteni() {
    QFETCH(QString, jazyk);
    QFETCH(QString, text);
    QFETCH(bool, vlozit);
    QFETCH(int, hodnota);
    QFETCH(QString, zobrazeno);
    Vytvor(jazyk);
    testy::Napis(pole, QStringLiteral("9"));
    if (vlozit) {
      testy::Vloz(pole, text);
    } else {
      testy::Napis(pole, text);
    }
    QCOMPARE(pole->text(), text);
    QCOMPARE(pole->Hodnota(), hodnota);
    Opust();
    QCOMPARE(pole->Hodnota(), hodnota);
    QCOMPARE(pole->value(), hodnota);
    QCOMPARE(pole->text(), zobrazeno);
  }

  // A value set by the program is shown plainly, without a group separator or a direction
  // mark, and reads back as itself.
  void Zobrazeni_data() {
    QTest::addColumn<QString>("jazyk");
    QTest::addColumn<int>("hodnota");
    const int hodnotyZobrazeni[] = {0, -5, 1234, -1234567, INT_MIN, INT_MAX};
    for (const char* jazyk : jazyky) {
      for (int hodnota : hodnotyZobrazeni)
        QTest::newRow((QByteArray(jazyk) + ", " + QByteArray::number(hodnota)).constData())
            << QString::fromLatin1(jazyk) << hodnota;
    }
  }
  void Zobrazeni() {
    QFETCH(QString, jazyk);
    QFETCH(int, hodnota);
    Vytvor(jazyk);
    pole->setValue(hodnota);
    QCOMPARE(pole->text(), QString::number(hodnota));
    QCOMPARE(pole->Hodnota(), hodnota);
  }

  // The arrows step by 1 from what the field reads, across zero and up to the ends of the
  // range; what they leave shown is what is read.
  void Sipky_data() {
    QTest::addColumn<QString>("jazyk");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("klavesa");
    QTest::addColumn<int>("cil");
    for (const char* jazyk : jazyky) {
      const QString j = QString::fromLatin1(jazyk);
      QTest::addRow("%s, down through zero", jazyk) << j << "0" << int(Qt::Key_Down) << -1;
      QTest::addRow("%s, up from -5", jazyk) << j << "-5" << int(Qt::Key_Up) << -4;
      QTest::addRow("%s, up at the top", jazyk) << j << "2147483647" << int(Qt::Key_Up) << INT_MAX;
      QTest::addRow("%s, down at the bottom", jazyk)
          << j << "-2147483648" << int(Qt::Key_Down) << INT_MIN;
      QTest::addRow("%s, up from the bottom", jazyk)
          << j << "-2147483648" << int(Qt::Key_Up) << INT_MIN + 1;
    }
  }
  void Sipky() {
    QFETCH(QString, jazyk);
    QFETCH(QString, start);
    QFETCH(int, klavesa);
    QFETCH(int, cil);
    Vytvor(jazyk);
    testy::Napis(pole, start);
    QTest::keyClick(pole, static_cast<Qt::Key>(klavesa));
    QCOMPARE(pole->Hodnota(), cil);
    QCOMPARE(pole->text(), QString::number(cil));
    Opust();
    QCOMPARE(pole->Hodnota(), cil);
  }

  // Keys that make no integer are refused, and typing past the range stops at its end, in
  // every locale.
  void Odmitnute_data() {
    QTest::addColumn<QString>("jazyk");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("zustane");
    QTest::addColumn<int>("hodnota");
    for (const char* jazyk : jazyky) {
      const QString j = QString::fromLatin1(jazyk);
      QTest::addRow("%s, letters", jazyk) << j << "12x"
                                          << "12" << 12;
      QTest::addRow("%s, group separator", jazyk) << j << "1,000"
                                                  << "1000" << 1000;
      QTest::addRow("%s, past the top", jazyk) << j << "21474836470"
                                               << "2147483647" << INT_MAX;
      QTest::addRow("%s, past the bottom", jazyk) << j << "-21474836480"
                                                  << "-2147483648" << INT_MIN;
    }
  }
  void Odmitnute() {
    QFETCH(QString, jazyk);
    QFETCH(QString, text);
    QFETCH(QString, zustane);
    QFETCH(int, hodnota);
    Vytvor(jazyk);
    testy::Napis(pole, text);
    QCOMPARE(pole->text(), zustane);
    QCOMPARE(pole->Hodnota(), hodnota);
  }

  // At the width of the window's narrowest fields (Min x, Max x, Min y, Max y), a long value is
  // shown from its start once the field is left, and whole in the tooltip; a short one has no
  // tooltip. Cursor 0 keeps the line edit scrolled to its start.
  void ZacatekNaOcich_data() {
    QTest::addColumn<QString>("jazyk");
    QTest::addColumn<QString>("text");      // typed
    QTest::addColumn<QString>("zobrazeno"); // kept, and shown from its start
    QTest::addColumn<bool>("siroke");       // wider than the field
    for (const char* jazyk : {"C", "ar_EG"}) {
      const QString j = QString::fromLatin1(jazyk);
      QTest::addRow("%s, past the bottom", jazyk) << j << "-2147483649"
                                                  << "-214748364" << true;
      QTest::addRow("%s, the top", jazyk) << j << "2147483647"
                                          << "2147483647" << true;
      QTest::addRow("%s, the bottom", jazyk) << j << "-2147483648"
                                             << "-2147483648" << true;
      QTest::addRow("%s, short", jazyk) << j << "7"
                                        << "7" << false;
    }
  }
  void ZacatekNaOcich() {
    QFETCH(QString, jazyk);
    QFETCH(QString, text);
    QFETCH(QString, zobrazeno);
    QFETCH(bool, siroke);
    Vytvor(jazyk);
    pole->setFixedWidth(41);
    testy::Napis(pole, text);
    QCOMPARE(pole->text(), zobrazeno);
    QCOMPARE(Radek()->cursorPosition(), zobrazeno.size()); // typing stays at its end
    Opust();
    QCOMPARE(Radek()->cursorPosition(), 0);
    QCOMPARE(pole->toolTip(), siroke ? zobrazeno : QString());
    QCOMPARE(pole->text(), zobrazeno);

    // A value set by a command, the cursor left at the end as before: the start again.
    Radek()->end(false);
    pole->setValue(-1234567890);
    QCOMPARE(Radek()->cursorPosition(), 0);
    QCOMPARE(pole->toolTip(), QStringLiteral("-1234567890"));
    pole->setValue(3);
    QCOMPARE(pole->toolTip(), QString());
  }

  // A plain text field (the count) shows its start the same way.
  void ZacatekProstehoPole() {
    Vytvor(QStringLiteral("C"));
    auto* text = new QLineEdit(okno.get());
    text->setFixedWidth(30);
    UkazujZacatek(*text);
    okno->layout()->addWidget(text);
    text->show();
    testy::Napis(text, QStringLiteral("1234567890123"));
    QCOMPARE(text->cursorPosition(), 13);
    Opust();
    QCOMPARE(text->cursorPosition(), 0);
    QCOMPARE(text->toolTip(), QStringLiteral("1234567890123"));
    text->setText(QStringLiteral("98765432109876"));
    QCOMPARE(text->cursorPosition(), 0);
    QCOMPARE(text->toolTip(), QStringLiteral("98765432109876"));
    text->setText(QStringLiteral("1"));
    QCOMPARE(text->toolTip(), QString());
  }

  // The count read as the fields read: digits of any script and the locale's signs; anything
  // else is the platform's conversion message, naming the text.
  void Pocet_data() {
    QTest::addColumn<QString>("jazyk");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("platne");
    QTest::addColumn<int>("hodnota");
    for (const char* jazyk : jazyky) {
      const QString j = QString::fromLatin1(jazyk);
      const QLocale mistni(j);
      QTest::addRow("%s, 100", jazyk) << j << "100" << true << 100;
      QTest::addRow("%s, native digits", jazyk)
          << j << mistni.toString(1) + mistni.toString(0) << true << 10;
      QTest::addRow("%s, as the locale writes -5", jazyk)
          << j << PoMistnim(mistni, -5) << true << -5;
      QTest::addRow("%s, spaces around", jazyk) << j << " 12 " << true << 12;
      QTest::addRow("%s, the top", jazyk) << j << "2147483647" << true << INT_MAX;
      QTest::addRow("%s, past 32 bits", jazyk) << j << "2147483648" << false << 0;
      QTest::addRow("%s, letters", jazyk) << j << "abc" << false << 0;
      QTest::addRow("%s, empty", jazyk) << j << "" << false << 0;
      QTest::addRow("%s, lone minus", jazyk) << j << "-" << false << 0;
      QTest::addRow("%s, decimal point", jazyk) << j << "1.5" << false << 0;
      QTest::addRow("%s, group separator", jazyk) << j << "1,000" << false << 0;
    }
  }
  void Pocet() {
    QFETCH(QString, jazyk);
    QFETCH(QString, text);
    QFETCH(bool, platne);
    QFETCH(int, hodnota);
    const QLocale mistni(jazyk);
    try {
      const std::int32_t pocet = CtiPocet(text, mistni);
      QVERIFY2(platne, qPrintable(QStringLiteral("read as %1").arg(pocet)));
      QCOMPARE(pocet, hodnota);
    } catch (const std::invalid_argument& chyba) {
      QVERIFY2(!platne, chyba.what());
      QCOMPARE(QString::fromUtf8(chyba.what()),
               QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
  }
};

QTEST_MAIN(TestPole)
#include "pole_test.moc"
