// What quorvel-sim checks of the medium around a run, so that a medium the
// program cannot use is reported instead of showing an empty or misleading
// result.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/sim_file_system.h"
#include "session/main_window_state.h"

namespace quorvel::sim_tool {

// What is wrong with the medium's catalog Lib\Omnirun.ini on drive D:, found
// as the program finds it (names without regard to case); empty when it is a
// file that can be read.
std::string CatalogProblem(sim::SimFileSystem& files);

// The medium's programs that the run needs and that are missing, each with
// what their absence does to the result: the driver tool (always) and the
// hotfix check program (when hotfix items were loaded).
std::vector<std::string> MissingProgramWarnings(sim::SimFileSystem& files, const MainWindowState& window);

}  // namespace quorvel::sim_tool
