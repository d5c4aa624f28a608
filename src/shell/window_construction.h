#pragma once

#include "shell/main_window_state.h"

namespace quorvel {

// What constructing the main window does before it is shown: the log start-up
// (the banner is kept in the state) and the IgnoreOS marker of the medium.
void ConstructMainWindow(MainWindowState& window);

}  // namespace quorvel
