// The known name a misspelt one was most likely meant to be.
#pragma once

#include <string>
#include <vector>

namespace quorvel::sim_tool {

// The name of known closest to name without regard to case (fewest letters
// inserted, removed or changed), when it is close enough to be a slip: at
// most a third of the name's letters, and never more than 4. Empty otherwise.
std::wstring ClosestName(const std::wstring& name, const std::vector<std::wstring>& known);

}  // namespace quorvel::sim_tool
