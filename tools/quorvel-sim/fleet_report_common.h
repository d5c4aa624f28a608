// What the report formats share: the machine's columns and the legend.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fleet_model.h"

namespace quorvel::sim_tool {

// The gate's column: "pass", "refused", or "ERROR" for a machine that did not run.
std::string GateWord(const FleetRun& run);
// "64-bit"/"32-bit", or empty for a machine that did not run.
std::string BitsWord(const FleetRun& run);
// With --install, how the rehearsed installation ended: "ended" when it ran
// to its end, else "stopped" (why is in FleetRun::installEnd); empty when
// there was none.
std::string InstallEndWord(const FleetRun& run);
// The words a cell may show and what each means, in legend order.
const std::vector<std::pair<std::string, std::string>>& CellWordMeanings();
// The first line of every format: what was run on what.
std::string ReportTitle(const FleetReport& report);
// How many machines did not run.
int FailedMachines(const FleetReport& report);

}  // namespace quorvel::sim_tool
