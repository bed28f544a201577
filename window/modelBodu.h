// What a memo shows: the lines of one list, formed only when the view asks for them.
//
// The model keeps a snapshot of the points (8 bytes each) instead of a million ready-made
// strings; the memo (memo.h) asks only for the rows it paints and the rows it copies. An empty
// list shows the single line "Interval je prazdny"; a memo that was never filled shows nothing.
#pragma once

#include "uSeznam.h"

#include <QAbstractListModel>

#include <cstdint>
#include <vector>

class TModelBodu : public QAbstractListModel {
  Q_OBJECT

public:
  explicit TModelBodu(QObject* parent = nullptr);

  // Replaces the lines by those of `body`, in that order.
  void Nastav(std::vector<tBod> body);
  // The same, handing back the points it showed before (for the caller to release elsewhere).
  std::vector<tBod> Vymen(std::vector<tBod> body);
  // What showing `pocet` points takes: their snapshot, made while the one it replaces lives.
  static tOdhadPameti OdhadNastaveni(std::int64_t pocet);

  // The points shown, in the order shown; whether the memo was ever filled.
  const std::vector<tBod>& Body() const { return body; }
  bool JeVyplneno() const { return vyplneno; }

  int rowCount(const QModelIndex& rodic = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
  std::vector<tBod> body;
  bool vyplneno = false;
};
