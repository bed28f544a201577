// The program's start: the command line read (volby.h), then either a run without the window
// (the help, the version, the queries and the views of dotazy.h) or the window (spustOkno.h).
// Everything up to the window runs under a QCoreApplication, which needs no display, with Qt's
// Czech catalogue loaded so that the parser's own errors are Czech too.
#pragma once

// Runs the program as `argv` asks and returns its exit status (vypis.h).
int Spust(int argc, char* argv[]);
