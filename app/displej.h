// Whether the window has somewhere to go, found out before its QApplication is made: Qt's window
// application aborts the program (SIGABRT, a core file, English text) when no platform of those it
// tries can start. So the platforms Qt would try (-platform, else QT_QPA_PLATFORM, else Wayland
// where WAYLAND_DISPLAY or the session says so and X where DISPLAY does) are tried here first:
// each must have its plugin among Qt's platform plugins, and X and Wayland their display's socket
// answering. Only when none does is the window refused, naming each display and why.
#pragma once

#include <QString>

#include <optional>

// Why no window can be opened, in Czech; none when some platform Qt would try can start.
std::optional<QString> ProcNeniDisplej(int argc, char* argv[]);
