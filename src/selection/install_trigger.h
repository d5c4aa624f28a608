// The INSTALL button, also pressed by the list fill of a resumed installation.
#pragma once

#include "session/main_window_state.h"

namespace quorvel {

void OnBnClickedBtnInstall(MainWindowState& window);

// The controls the installation froze, as they were before it (INSTALL with
// its own pictures), and the progress bar hidden.
void ThawControls(MainWindowState& window);

// An installation that ended with the window open: nothing runs any more and
// the window is as before it (ThawControls), in the view that lists every
// catalog. The caller then rebuilds the list.
void ReturnToIdle(MainWindowState& window);

}  // namespace quorvel
