// The command line:
//
//   rangetree [FILE]                                        the window, with FILE's points
//   rangetree --query X1 X2 Y1 Y2 [--order x|y|none] FILE  the found points on standard output
//   rangetree --explain X1 X2 Y1 Y2 FILE                  the query's steps as CSV (vysvetleni.h)
//   rangetree --picture OUT FILE [--query X1 X2 Y1 Y2]    the plot as PNG or SVG (vysvetleni.h)
//   rangetree --help | --version
//
// Everything up to the window runs under a QCoreApplication, which needs no display: the query,
// the help and the version whole, and for the window the reading of its arguments and its file.
// Only once those have proved good is the window's QApplication made. Qt's Czech catalogue is
// loaded first, so that the parser's own errors are Czech too.
//
// A query builds the tree over FILE's points, asks it for the closed rectangle X1 <= x <= X2, Y1 <=
// y <= Y2 and writes what it found in the point file format, ordered as the window orders Memo2 for
// that choice (by default by x).
//
// Exit status: 0 on success; 2 for a bad argument, an inverted rectangle or a file that cannot be
// read as points (a message on standard error), in either mode; 1 when the work itself fails (no
// memory for it, standard output cannot be written, the help's and the version's included).
#pragma once

// Runs the program as `argv` asks and returns its exit status.
int Spust(int argc, char* argv[]);
