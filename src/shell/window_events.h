// The main window's reactions that decide something without drawing it: the
// worker's reports, Cancel and Close, the progress timer, power events, and
// the end of a run.
#pragma once

#include <cstdint>

#include "session/main_window_state.h"

namespace quorvel {

// UM_INTERNAL with its wParam.
void OnInternalMessage(MainWindowState& window, uint32_t wParam);
void FinishInstallation(MainWindowState& window);
void AskForReboot(MainWindowState& window);

void OnBnClickedBtnCancel(MainWindowState& window);
void OnBnClickedBtnClose(MainWindowState& window);
void OnBnClickedBtnMinimize(MainWindowState& window);
void OnTimer(MainWindowState& window, uint32_t timerId);
// WM_POWERBROADCAST; the answer is always true (a suspend is granted).
bool OnPowerBroadcast(MainWindowState& window, uint32_t wParam);

// Escape or Alt+F4: the window's run ends at once, without a question, but
// UAC must not stay off behind it.
void OnDialogCancel(MainWindowState& window);
// The window is being destroyed: on record in both logs.
void OnWindowDestroyed();

// Before exit: the driver tool's " /delete" and the records freed.
void ClearBe4Exit(MainWindowState& window);
// What the window's destructor does: ClearBe4Exit, the start banner again and
// a blank line.
void EndOfRun(MainWindowState& window);

}  // namespace quorvel
