#pragma once

#include "session/main_window_state.h"

namespace quorvel {

// What constructing the main window does before it is shown: the log start-up
// (the banner is kept in the state), the IgnoreOS marker of the medium, and
// the device table once the medium's driver tool has run. Never fails: every
// problem is logged and the window is shown.
void ConstructMainWindow(MainWindowState& window);

}  // namespace quorvel
