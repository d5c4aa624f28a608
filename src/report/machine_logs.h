// Finds a machine's logs on disk: a folder that is a copy of C:\Windows, a
// rehearsal's root (its C\Windows), a Wine prefix (drive_c\windows), or the
// files themselves.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "report/report_builder.h"

namespace quorvel::report {

struct CollectedLogs {
  std::vector<InputFile> files;
  std::vector<std::wstring> problems;  // paths that could not be read
  std::filesystem::path folder;        // the Windows folder found (first one)
};

// Files of interest: *.log and MvCD_Item_*.jpg.
CollectedLogs CollectLogs(const std::vector<std::filesystem::path>& paths);

}  // namespace quorvel::report
