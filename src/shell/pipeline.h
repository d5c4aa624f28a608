// The main window's initialisation: the fixed order of steps that takes the
// program from an empty window to a filled list, each step logged when done.
#pragma once

#include <string>
#include <vector>

#include "session/main_window_state.h"

namespace quorvel {

// Clears what a previous run could have left and names the window.
void InitVariables(MainWindowState& window);
// Sets the show options named by the arguments (argument 0, the program's
// path, included), compared as whole words without regard to case.
void Get_Cmd_Line_Param(MainWindowState& window, const std::vector<std::wstring>& arguments);
// What start-up learns, from OS identification to the visibility rules, each
// step logged when done: the item chain with every item's final flags. True
// when the gate serves the machine.
bool EvaluateMachineAndItems(MainWindowState& window);
// Runs every step in order. A machine the gate refuses has been told so and
// the quit message is posted; the remaining steps still run, and the result is
// false.
bool RunInitialisationPipeline(MainWindowState& window, const std::vector<std::wstring>& arguments);

}  // namespace quorvel
