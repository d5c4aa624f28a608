// The program goes on when its main log cannot be written, as on Windows;
// quorvel-sim says so once, since a run without a log is easy to misread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/sim_file_system.h"

namespace quorvel::sim_tool {

class MainLogCheck {
 public:
  // Notes the main log's size before the run.
  explicit MainLogCheck(sim::SimFileSystem& files);
  // After the run: empty when the run added to the log, else why it did not.
  std::string Problem() const;
  const std::filesystem::path& HostPath() const { return host_; }

 private:
  std::filesystem::path host_;
  uintmax_t sizeBefore_ = 0;
};

// One line per write a run made to its main log: the byte length (what
// --record-log-writes asks for, so that the writes can be timed alone).
bool WriteRecordedAppends(const std::filesystem::path& file, const std::vector<uint32_t>& lengths);

}  // namespace quorvel::sim_tool
