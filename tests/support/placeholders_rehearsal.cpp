// Routines that other parts of the program provide; linked into the tests
// only until they exist, and doing nothing.
#include "selection/install_trigger.h"
#include "selection/selection_rules.h"
#include "shell/window_events.h"

namespace quorvel {

__attribute__((weak)) void OnViewButton(MainWindowState&, int) {}
__attribute__((weak)) void OnListClick(MainWindowState&) {}
__attribute__((weak)) void OnBnClickedBtnInstall(MainWindowState&) {}
__attribute__((weak)) void OnInternalMessage(MainWindowState&, uint32_t) {}
__attribute__((weak)) void OnBnClickedBtnClose(MainWindowState&) {}
__attribute__((weak)) void EndOfRun(MainWindowState&) {}

}  // namespace quorvel
