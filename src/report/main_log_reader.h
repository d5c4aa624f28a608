// Rebuilds the program's starts from its main log (or, without one, from the
// notify traces of its debug log, which repeat most of the main log's events).
#pragma once

#include <vector>

#include "report/log_text.h"
#include "report/report_model.h"

namespace quorvel::report {

struct MainLogResult {
  std::vector<StartRecord> starts;
  std::vector<UnknownLine> unknown;
  size_t unknownCount = 0;
  std::wstring uacLeft;
  std::wstring newHardwareLeft;
};

// fromDebugLog: the lines are the debug log's; its notify traces carry the
// main log's texts as their subjects.
MainLogResult ReadMainLog(const LogText& log, bool fromDebugLog);

// Unknown lines kept per file; the rest are only counted.
inline constexpr size_t kUnknownLinesKept = 200;

}  // namespace quorvel::report
