// Restarting the machine so that the installation goes on after the logon.
#pragma once

#include "session/main_window_state.h"

namespace quorvel {

// On Windows 2000 and XP the copy of Pickup.exe runs at logon from this value
// of the machine's Run key.
inline constexpr wchar_t kMachineRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t kPickupRunValue[] = L"Omnirun";

// Registers the logon hook for the running Windows, writes the resume key and
// restarts the machine. False, doing nothing, when the restart list is empty:
// the caller then ends the installation as a complete one.
bool RestartAndContinueLater(MainWindowState& window);

// Forced restart with the shutdown privilege, each failure traced.
void RebootSystem();

}  // namespace quorvel
