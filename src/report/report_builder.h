// Puts the report together from the files found of one machine.
#pragma once

#include <string>
#include <vector>

#include "report/report_model.h"

namespace quorvel::report {

// One file given to the report: its name (as in the Windows folder), where it
// was found, and its bytes.
struct InputFile {
  std::wstring name;
  std::wstring path;
  std::string bytes;
};

Report BuildReport(const std::vector<InputFile>& files);

}  // namespace quorvel::report
