// The program goes on when its main log cannot be written, as on Windows;
// quorvel-sim says so once, since a run without a log is easy to misread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/sim/sim_file_system.h"

namespace quorvel::sim_tool {

class MainLogCheck {
 public:
  // Notes the size of the main log in the Windows folder before the run.
  MainLogCheck(sim::SimFileSystem& files, const std::wstring& windowsFolder);
  const std::wstring& WindowsPath() const { return windowsPath_; }
  // After the run: empty when the run added to the log, else why it did not.
  std::string Problem() const;
  const std::filesystem::path& HostPath() const { return host_; }

 private:
  std::wstring windowsPath_;
  std::filesystem::path host_;
  uintmax_t sizeBefore_ = 0;
};

}  // namespace quorvel::sim_tool
