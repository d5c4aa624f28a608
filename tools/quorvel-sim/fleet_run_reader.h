// One machine's run against one medium, read from what its two processes
// left: `evaluate` (what the program learnt of the machine and each item)
// and `install` (the window's rows with their ticks, and with a rehearsed
// installation how each row ended), and the main log each wrote.
#pragma once

#include <filesystem>
#include <map>

#include "fleet_catalog.h"
#include "fleet_model.h"
#include "fleet_processes.h"

namespace quorvel::sim_tool {

// The main log is kept in the report up to this many bytes of UTF-8 text.
inline constexpr size_t kFleetLogLimit = 256 * 1024;

struct FleetRunFiles {
  const FleetStep* evaluate = nullptr;
  const FleetStep* install = nullptr;
  std::filesystem::path installRoot;
  bool installRehearsed = false;  // --install: the install process rehearsed an installation  // the drives of the install run, with its main log
};

FleetRun ReadFleetRun(const FleetRunFiles& files, const std::map<int, CatalogItemScope>& scopes);

// What a process said on standard error, trimmed, its lines joined by "; ".
std::string ProcessComplaint(const FleetStep& process);

}  // namespace quorvel::sim_tool
