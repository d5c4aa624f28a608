// Whether this medium serves this machine: model, word size and OS.
#pragma once

#include <string>

#include "session/main_window_state.h"

namespace quorvel {

// True when the program may go on; on refusal a message box has been shown and
// the quit sequence run.
bool IsMorvantMachineAndOSVersion(MainWindowState& window);
bool GetDMIModelName(MainWindowState& window);
bool CheckModelName(MainWindowState& window);
void CheckOSAndSystemType(MainWindowState& window, std::wstring& message);

}  // namespace quorvel
