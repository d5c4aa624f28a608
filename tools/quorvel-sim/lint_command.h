#pragma once

#include <string>
#include <vector>

#include "lint_finding.h"

namespace quorvel::sim_tool {

// quorvel-sim lint --medium DIR [--json]: 0 when the medium has no error
// (warnings allowed), 1 when it has errors, 2 when the command cannot run.
int RunLintCommand(const std::vector<std::string>& args);

// The findings as a person reads them, one line each, and a last line that
// counts them; and as JSON for tools.
std::string LintReportText(const LintFindings& findings, const std::string& medium);
std::string LintReportJson(const LintFindings& findings, const std::string& medium);

}  // namespace quorvel::sim_tool
