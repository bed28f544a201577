// Point files on disk: the window and the command line open and save them through here, in the
// format of uSoubor.h.
//
// Opening reads the whole file and parses it completely before it returns, so that a caller
// replaces its points only with a whole file. Before reading, the file's size is weighed against
// the memory the caller may still use, with the most points a file of that size can hold; a file
// whose size is not known up front (a pipe, a device) is read in pieces and refused as soon as it
// outgrows the memory (tMaloPameti, naming it), not once it has taken it all; a line longer than
// the reader takes (uSoubor.h) is refused as soon as it has come in, and so is a bad line among
// the first 64 KiB, so endless input ends early. Saving writes the new text beside the old
// file and lets it take the old file's place (a rename) only when all of it is on disk, so a
// failed or stopped save leaves the old file whole and nothing beside it.
//
// Cost: opening holds the file's text and its parsed points at once (OdhadOtevreni); saving holds
// one piece of text (4 MiB) at a time. Both report between pieces.
#pragma once

#include "uHlaseni.h"
#include "uSeznam.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Why a call on a file failed, from its error number: the common reasons (missing, not
// permitted, a folder, disk full, too large) in Czech words, any other in the C library's.
std::string DuvodChyby(int cislo);

// Bytes that opening a text of `bajty` bytes needs: the text itself and, for as many points as a
// text of that size can hold, the parsed points, the list they go into and the display's copy.
std::uint64_t OdhadOtevreni(std::uint64_t bajty);

// The points of the file at `cesta` (UTF-8). Throws std::bad_alloc (before reading) when they
// might not fit in `rozpocet` bytes, and std::invalid_argument whose message names the file and,
// for a text that is not a point file, the line and its text. Reports while it reads and parses.
std::vector<tBod> NactiSoubor(const std::string& cesta, std::uint64_t rozpocet,
                              tHlaseni& hlaseni = tHlaseni::Tiche());

// The points of a text that came from elsewhere (the clipboard): as NactiSoubor, with `zdroj`
// naming where the text came from in the message.
std::vector<tBod> CtiText(std::string_view text, const std::string& zdroj, std::uint64_t rozpocet,
                          tHlaseni& hlaseni);

// Writes `body` to the file at `cesta`, replacing it whole or not at all. Throws
// std::runtime_error naming the file and the reason when the file cannot be written; a stop
// (tZruseno) leaves the old file too. Reports while it writes.
void UlozSoubor(const std::string& cesta, std::span<const tBod> body, tHlaseni& hlaseni);
