#pragma once

#include <string>
#include <vector>

namespace quorvel::sim_tool {

// Exit codes: 0 done, 2 bad arguments or medium.
int RunCatalogCommand(const std::vector<std::string>& args);

}  // namespace quorvel::sim_tool
