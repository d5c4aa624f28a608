// The INSTALL button, also pressed by the list fill of a resumed installation.
#pragma once

#include "session/main_window_state.h"

namespace quorvel {

void OnBnClickedBtnInstall(MainWindowState& window);

}  // namespace quorvel
