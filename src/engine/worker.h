// The installation worker: runs every ticked row's item through its steps
// (pre-check, uninstall, install with verification, post-check), restarting
// where the catalog asks, and reports to the window by posted messages.
#pragma once

#include <cstdint>

#include "session/main_window_state.h"

namespace quorvel {

// The thread routine. Everything it shows goes through the window
// (View::SendToWindow); returns 0 in every case.
uint32_t FirstThreadProc(MainWindowState& window);

}  // namespace quorvel
