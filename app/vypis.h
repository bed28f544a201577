// What the command line writes besides its answers: every message on standard error in one form
// (the program's name, then the message; names and values in „…“), and the exit statuses.
#pragma once

#include <QString>

class QTranslator;

#include <cstdio>
#include <exception>

inline constexpr int stavSelhani = 1;        // the work itself failed (memory, output)
inline constexpr int stavSpatnyArgument = 2; // a bad argument, rectangle or file
inline constexpr int stavNeshoda = 3;        // --check found an answer that differs

// Writes `text` as a line; false when it did not all reach `kam`.
bool Vypis(std::FILE* kam, const QString& text);
// "rangetree: " and `zprava` on standard error.
void Zprava(const QString& zprava);
// A bad argument: the message, a pointer to the help, stavSpatnyArgument.
int SpatnyArgument(const QString& zprava);
// A file or rectangle refused: its message, stavSpatnyArgument.
int SpatnySoubor(const std::exception& chyba);
// Called inside a catch block: what ended the work, stavSelhani.
int Selhani();
// Standard output could not be written: stavSelhani.
int VystupSelhal();

// Called first of all: a standard stream the program was started without (`<&-`) is opened on
// /dev/null, for reading only, so that no file the program opens later takes its number and is
// read or written in its place; and it is remembered, so that reading standard input says why
// it cannot.
void HlidejProudy();
bool StandardniVstupZavreny();

// Qt's own texts (the parser's help and errors, the dialogs' buttons, the fields' context menus)
// in the window's language. Without the catalogue they stay in English, and nothing else changes.
void Cesky(QTranslator& preklad);
