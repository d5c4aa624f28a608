#pragma once

#include <string>
#include <vector>

namespace quorvel::sim_tool {

// Runs the window's construction and start-up pipeline on a machine profile
// and prints what the program learnt as JSON. Exit codes: 0 done (also when
// the machine is refused: see "gate"), 2 bad arguments, medium or profile.
int RunEvaluateCommand(const std::vector<std::string>& args);

}  // namespace quorvel::sim_tool
