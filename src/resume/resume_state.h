// The state that carries an installation across a restart: the restart list,
// the registry key SOFTWARE\Omnirun, and reading it back at the next start.
#pragma once

#include <string>

#include "session/main_window_state.h"

namespace quorvel {

// Builds the window's restart list from the ticked rows at and after
// startRow (item numbers joined by "@") and posts WM_RESTART_AND_CONTINUE.
// Runs in the worker's thread: the list is read through the window.
void PreprareForRebootInstall(int startRow, MainWindowState& window);

// Writes InstallWaitingList, RebootFlag and FullPathName under
// HKEY_LOCAL_MACHINE\SOFTWARE\Omnirun, with their log lines.
void WriteResumeKey(const MainWindowState& window);

// Reads and deletes the key at start-up; sets the resume flags (window,
// g_bContInst, g_dwContFlag) and returns the waiting list ("" when none).
std::wstring GetContinueInstallList(MainWindowState& window);

}  // namespace quorvel
