#pragma once

#include <string>
#include <vector>

namespace quorvel::sim_tool {

// Rehearses an installation on a machine profile, with the restarts and the
// starts after them, and prints what happened as JSON. Exit codes: 0 done,
// 2 bad arguments, medium or profile.
int RunInstallCommand(const std::vector<std::string>& args);

}  // namespace quorvel::sim_tool
