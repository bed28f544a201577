// The program's file dialogs, Czech whatever the system's locale: Qt's own dialog (a desktop's
// native one follows the system's language, not the program's), its captions from Qt's Czech
// catalogue, and the columns the catalogue cannot reach (a folder's type, a file's size and date,
// which Qt writes in the system's locale) written here in Czech.
#pragma once

#include <QFileDialog>
#include <QIdentityProxyModel>
#include <QString>

// The file system model of the dialog as it shows it: the type, size and date columns in Czech,
// everything else as the model has it.
class TCeskeSoubory : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

// A file's size as the dialog shows it: "5 bajtů", "1 bajt", then "48,8 KiB" and up.
QString VelikostSouboru(qint64 velikost);

// Makes `dialog` the program's: Qt's own, in Czech, to open an existing file or to save one (with
// `pripona` added to a name that has no ending; none when it is empty).
void NastavDialogSouboru(QFileDialog& dialog, QFileDialog::AcceptMode rezim,
                         const QString& pripona = QStringLiteral("csv"));
