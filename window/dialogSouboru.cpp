/*
 * Sets up Qt's file dialog and words its columns. NastavDialogSouboru puts a proxy between the
 * dialog and its file system model; when the view asks for display text, the proxy looks the file
 * up in that model and writes size, type and date itself, passing every other request to the base
 * class.
 */
#include "dialogSouboru.h"

#include "zobrazeni.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>

namespace {
constexpr tTvary bajtu{"bajt", "bajty", "bajtů"};
} // namespace

QString VelikostSouboru(qint64 velikost) {
  // The exact count is spelled out up to 1023; from 1024 Qt takes over with one decimal, as in
  // "1,0 KiB".
  if (velikost < 0 || velikost >= 1024)
    return QLocale(QLocale::Czech).formattedDataSize(velikost, 1, QLocale::DataSizeIecFormat);
  return QStringLiteral("%1 %2").arg(Cislo(velikost), Slovo(velikost, bajtu));
}

QVariant TCeskeSoubory::data(const QModelIndex& index, int role) const {
  const auto* soubory = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (role != Qt::DisplayRole || soubory == nullptr || !index.isValid() || index.column() == 0)
    return QIdentityProxyModel::data(index, role);
  // The view's index belongs to the proxy, so it is mapped before the model sees it.
  const QFileInfo info = soubory->fileInfo(mapToSource(index));
  switch (index.column()) {
  case 1:
    return info.isDir() ? QString() : VelikostSouboru(info.size());
  case 2:
    if (info.isDir()) return QStringLiteral("Složka");
    if (info.suffix().isEmpty()) return QStringLiteral("Soubor");
    return QStringLiteral("Soubor %1").arg(info.suffix().toUpper());
  case 3:
    return QLocale(QLocale::Czech).toString(info.lastModified(), QLocale::ShortFormat);
  default:
    return QIdentityProxyModel::data(index, role);
  }
}

void NastavDialogSouboru(QFileDialog& dialog, QFileDialog::AcceptMode rezim,
                         const QString& pripona) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setLocale(QLocale(QLocale::Czech));
  // The dialog, as parent, deletes the proxy.
  dialog.setProxyModel(new TCeskeSoubory(&dialog));
  dialog.setAcceptMode(rezim);
  if (rezim == QFileDialog::AcceptSave) {
    dialog.setDefaultSuffix(pripona);
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
}
