// quorvel-sim report: a support engineer's report from a machine's logs.
#pragma once

#include <string>
#include <vector>

namespace quorvel::sim_tool {

int RunReportCommand(const std::vector<std::string>& args);

}  // namespace quorvel::sim_tool
