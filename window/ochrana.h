// The one guard of the window's handlers and its one error box. A handler's body runs inside
// Chran: a stop the user asked for ends it quietly (the command left everything as it was);
// anything else it throws ends it with a message box over `okno` that shows ZpravaChyby's text.
// No exception leaves the guard, so none unwinds through Qt's frames.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// True when `telo` ran to its end; false when it was stopped or failed (the failure then shown).
bool Chran(QWidget& okno, const std::function<void()>& telo) noexcept;
// A critical message box with `text`, titled with `okno`'s window's title. When not even the
// box can be made, nothing more happens: the command has ended, the window goes on.
void UkazChybu(QWidget& okno, const QString& text) noexcept;
