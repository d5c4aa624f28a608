// The logs of the medium's starter and shell (the exit codes of the programs
// they ran) and of the resume programs (which logon brought the program back).
#pragma once

#include <vector>

#include "report/log_text.h"
#include "report/report_model.h"

namespace quorvel::report {

struct ToolLogResult {
  std::vector<ToolRun> runs;
  std::vector<ResumeRun> resumes;
  std::vector<UnknownLine> unknown;
  size_t unknownCount = 0;
};

// Adds what one log holds; tool is the log's name without ".log".
void ReadToolLog(const LogText& log, const std::wstring& tool, ToolLogResult& into);

}  // namespace quorvel::report
