// fleet merge: the JSON reports of a fleet's shares joined into one report,
// as one run of the whole fleet would have written it.
#include <algorithm>
#include <map>

#include "fleet_output.h"
#include "fleet_report.h"
#include "fleet_report_common.h"

namespace fs = std::filesystem;

namespace quorvel::sim_tool {

// Joins the shares only if they describe the same fleet: the first file sets medium, baseline,
// install and size, and the others must match. Returns 2 for input it cannot use, 1 when delivery
// fails or machines are missing or did not run, else 0.
int RunMerge(const FleetOptions& options) {
  FleetReport merged;
  std::map<int, std::string> seen;  // index -> the file that had it
  bool first = true;
  for (const auto& file : options.mergeFiles) {
    FleetReport share;
    std::string error;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return Say("merge: " + file.string() + " not found"), 2;
    if (!ReadFleetReportJson(ReadBytes(file), share, error)) return Say("merge: " + file.string() + ": " + error), 2;
    if (first) {
      merged.medium = share.medium;
      merged.baselineMedium = share.baselineMedium;
      merged.install = share.install;
      merged.machineCount = share.machineCount;
      first = false;
    } else if (share.medium != merged.medium || share.baselineMedium != merged.baselineMedium ||
               share.install != merged.install || share.machineCount != merged.machineCount) {
      return Say("merge: " + file.string() + " is a share of another fleet (medium, baseline, --install or size differ)"), 2;
    }
    for (auto& machine : share.machines) {
      // emplace leaves an existing entry alone, so at->second still names the earlier file. Naming
      // the same file twice is caught here too.
      const auto [at, added] = seen.emplace(machine.machine.index, file.string());
      if (!added) {
        return Say("merge: machine " + std::to_string(machine.machine.index) + " (" + machine.machine.name + ") is in " +
                   at->second + " and in " + file.string()), 2;
      }
      merged.machines.push_back(std::move(machine));
    }
  }
  // Restores fleet order whatever order the files came in. It must precede CollectItems, which
  // keeps the first description it meets of each item.
  std::sort(merged.machines.begin(), merged.machines.end(),
            [](const FleetMachineResult& a, const FleetMachineResult& b) { return a.machine.index < b.machine.index; });
  merged.items = CollectItems(merged.machines);
  if (!Deliver(merged, options)) return 1;
  // machineCount is the size of the whole fleet, not of a share. An incomplete report is still
  // delivered; the gap only shows in the message and the exit code.
  const int missing = merged.machineCount - static_cast<int>(merged.machines.size());
  if (missing > 0) Say("merge: " + std::to_string(missing) + " of the fleet's " + std::to_string(merged.machineCount) +
                       " machines are in none of the shares");
  const int failed = FailedMachines(merged);
  if (failed > 0) Say("merge: " + std::to_string(failed) + " machines did not run");
  return missing == 0 && failed == 0 ? 0 : 1;
}

}  // namespace quorvel::sim_tool
