/*
 * Builds display strings purely from the arguments; the tree note also reads the current date.
 * That note joins Cislo's grouped number with the noun form Slovo picks for the same count.
 */
#include "zobrazeni.h"

#include <QDateTime>
#include <QLocale>

QString RadekBodu(tBod bod) {
  return QStringLiteral("x:") + QString::number(bod.x) + QStringLiteral(", y:") +
         QString::number(bod.y);
}

QString Cislo(std::int64_t n) {
  return QLocale(QLocale::Czech).toString(static_cast<qlonglong>(n));
}

QString RozsahX(std::int32_t od, std::int32_t po) {
  return od == po ? QStringLiteral("x %1").arg(od) : QStringLiteral("x %1…%2").arg(od).arg(po);
}

QString Slovo(std::int64_t n, const tTvary& tvary) {
  const std::string_view slovo = Tvar(n, tvary);
  // A string_view need not end in a zero byte, so the length is passed explicitly.
  return QString::fromUtf8(slovo.data(), static_cast<qsizetype>(slovo.size()));
}

QString TextStarehoStromu(const std::optional<tPrikazy::tPuvodStromu>& puvod) {
  if (!puvod || !puvod->zastaraly) return {};
  // Fractions of a second are cut off; the result is in local time, matching currentDate() below.
  const QDateTime kdy = QDateTime::fromSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::seconds>(puvod->kdy.time_since_epoch()).count());
  const QLocale cesky(QLocale::Czech);
  const QString cas = kdy.date() == QDate::currentDate()
                          ? cesky.toString(kdy.time(), QStringLiteral("H:mm:ss"))
                          : cesky.toString(kdy, QStringLiteral("d. M. yyyy H:mm:ss"));
  // The three-argument arg() fills all places in one pass, so inserted text is never searched for
  // place markers.
  return QStringLiteral("Strom je z dřívějších bodů (%1 %2, %3)")
      .arg(Cislo(puvod->bodu), Slovo(puvod->bodu, bodu), cas);
}
