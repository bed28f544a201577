#include "zobrazeni.h"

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
