// One problem that quorvel-sim lint found on a medium.
#pragma once

#include <string>
#include <vector>

namespace quorvel::sim_tool {

enum class LintSeverity { kError, kWarning };

struct LintFinding {
  LintSeverity severity = LintSeverity::kError;
  std::string kind;         // a fixed word for tools: "unknown-key", "missing-program", ...
  std::wstring file;        // as the medium names it: Lib\Omnirun.ini
  std::wstring section;     // empty when the problem is the file's
  std::wstring key;         // empty when the problem is the section's
  std::wstring message;     // what is wrong and what the program will do with it
  std::wstring suggestion;  // the closest known name, when one is close
};

using LintFindings = std::vector<LintFinding>;

}  // namespace quorvel::sim_tool
