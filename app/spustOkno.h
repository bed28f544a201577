// The window's run: the point file read and the display found before anything of the window
// exists (so that a bad file or a missing display is told in Czech with exit status 2, never by
// Qt's abort), then the QApplication, the main window in the middle of the desktop and the
// event loop.
#pragma once

#include "uSeznam.h"
#include "volby.h"

#include <optional>
#include <vector>

// Under the QCoreApplication of the reading: the points of `zadani`'s file, read ahead of the
// window (none without a file), and the display checked. The exit status when either fails.
std::optional<int> PredOknem(int argc, char* argv[], const tZadani& zadani,
                             std::optional<std::vector<tBod>>& body);

// After the QCoreApplication is gone: the window with `body`, until it is closed.
int SOknem(int argc, char* argv[], const std::optional<std::vector<tBod>>& body);
