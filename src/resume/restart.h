// Restarting the machine so that the installation goes on after the logon.
#pragma once

#include "session/main_window_state.h"

namespace quorvel {

// Registers the logon hook for the running Windows, writes the resume key and
// restarts the machine. False, doing nothing, when the restart list is empty:
// the caller then ends the installation as a complete one.
bool RestartAndContinueLater(MainWindowState& window);

// Forced restart with the shutdown privilege, each failure traced.
void RebootSystem();

}  // namespace quorvel
