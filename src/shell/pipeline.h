// The main window's initialisation: the fixed order of steps that takes the
// program from an empty window to a filled list, each step logged when done.
#pragma once

#include <string>
#include <vector>

#include "shell/main_window_state.h"

namespace quorvel {

void InitVariables(MainWindowState& window);
void Get_Cmd_Line_Param(MainWindowState& window, const std::vector<std::wstring>& arguments);
void RunInitialisationPipeline(MainWindowState& window, const std::vector<std::wstring>& arguments);
void RefreshAfterInstall(MainWindowState& window);

}  // namespace quorvel
