#pragma once

#include <string>
#include <vector>

namespace quorvel::sim_tool {

// quorvel-sim fleet ... and quorvel-sim fleet merge FILE...: exit code 0 when
// every machine ran, 1 when one did not, 2 for options it cannot use.
int RunFleetCommand(const std::vector<std::string>& args);

}  // namespace quorvel::sim_tool
