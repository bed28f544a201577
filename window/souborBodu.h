// Point files on disk: the window and the command line open and save them through here, in the
// format of uSoubor.h.
//
// Opening reads the whole file and parses it completely before it returns, so that a caller
// replaces its points only with a whole file. Before reading, the file's size is weighed against
// the memory the caller may still use, with the most points a file of that size can hold.
// Saving goes through QSaveFile: the new text is written beside the old file and takes its
// place only when all of it is on disk, so a failed save leaves the old file whole.
#pragma once

#include "uSeznam.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// The points of the file at `cesta`. Throws std::bad_alloc (before reading) when they might not
// fit in `rozpocet` bytes, and std::invalid_argument whose message names the file and, for a text
// that is not a point file, the line and its text; for a file that cannot be read, the reason in
// Czech words where it is a common one (missing, not permitted, a folder, disk full, too large).
std::vector<tBod> NactiSoubor(const QString& cesta, std::uint64_t rozpocet);

// The same for a path as the system names it, in bytes: a name that is not valid UTF-8 (as a
// command line may give one) opens too, where a QString would have lost its bytes.
std::vector<tBod> NactiSoubor(const QByteArray& nativniCesta, std::uint64_t rozpocet);

// The points of a text that came from elsewhere (the clipboard): as NactiSoubor, with `zdroj`
// naming where the text came from in the message.
std::vector<tBod> CtiText(const QByteArray& text, const QString& zdroj, std::uint64_t rozpocet);

// Writes `body` to the file at `cesta`, replacing it whole or not at all. Throws
// std::runtime_error naming the file and the reason (as for NactiSoubor) when the file cannot be
// written.
void UlozSoubor(const QString& cesta, std::span<const tBod> body);
