// The main window's buttons: which reaction each control's click starts.
#pragma once

#include "session/main_window_state.h"

namespace quorvel {

// A click on control controlId; false for an identifier that is not one of
// the window's buttons (nothing happens then).
bool OnWindowCommand(MainWindowState& window, int controlId);

// Whether a press of the left mouse button at this height of the window's
// client area drags the window (the band along its top edge).
bool IsInDragBand(const MainWindowState& window, int clientY);

}  // namespace quorvel
