#include "zobrazeni.h"

QString RadekBodu(tBod bod) {
  return QStringLiteral("x:") + QString::number(bod.x) + QStringLiteral(", y:") +
         QString::number(bod.y);
}
