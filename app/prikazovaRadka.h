// The command line:
//
//   rangetree [FILE]                                        the window, with FILE's points
//   rangetree --query X1 X2 Y1 Y2 [--order x|y|none] FILE  the found points on standard output
//   rangetree --help | --version
//
// The mode is decided before any application object is made: a query, the help and the version
// make only a QCoreApplication and need no display. A query builds the tree over FILE's points,
// asks it for the closed rectangle X1 <= x <= X2, Y1 <= y <= Y2 and writes what it found in the
// point file format, ordered as the window orders Memo2 for that choice (by default by x).
//
// Exit status: 0 on success; 2 for a bad argument, an inverted rectangle or a file that cannot be
// read as points (a message on standard error); 1 when the work itself fails (no memory for it,
// standard output cannot be written).
#pragma once

// Runs the program as `argv` asks and returns its exit status.
int Spust(int argc, char* argv[]);
