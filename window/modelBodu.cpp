/*
 * Keeps the shown points as a vector and forms a row's text in `data` when it is asked for, so a
 * new list costs one swap inside a model reset.
 */
#include "modelBodu.h"

#include "zobrazeni.h"

TModelBodu::TModelBodu(QObject* parent) : QAbstractListModel(parent) {}

void TModelBodu::Nastav(std::vector<tBod> nove) {
  Vymen(std::move(nove));
}

std::vector<tBod> TModelBodu::Vymen(std::vector<tBod> nove) {
  beginResetModel();
  // The old points leave in `nove`, so Vymen itself frees nothing.
  std::swap(body, nove);
  vyplneno = true;
  endResetModel();
  return nove;
}

tOdhadPameti TModelBodu::OdhadNastaveni(std::int64_t pocet) {
  tOdhadPameti odhad;
  if (pocet > 0) odhad.Halda(static_cast<std::uint64_t>(pocet) * sizeof(tBod));
  return odhad;
}

int TModelBodu::rowCount(const QModelIndex& rodic) const {
  if (rodic.isValid() || !vyplneno) return 0;
  // A list never holds more than INT32_MAX points, so the count fits.
  return body.empty() ? 1 : static_cast<int>(body.size());
}

QVariant TModelBodu::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  // An empty list still has one row, so this must come before the indexing below.
  if (body.empty()) return prazdnyInterval;
  return RadekBodu(body[static_cast<std::size_t>(index.row())]);
}
