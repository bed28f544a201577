// The command line's queries without a window: --query's one rectangle or --queries' many over
// one tree built from the point file, their points or counts on standard output, and --check's
// comparison of every answer with a scan, whose verdict goes to standard error; and the two views
// of a query, --explain's steps and --picture's plot (vysvetleni.h).
#pragma once

#include "volby.h"

// Runs the query `zadani` asks for; its exit status (vypis.h).
int Dotazy(const tZadani& zadani);
// Runs --explain or --picture; its exit status.
int Pohled(const tZadani& zadani);
