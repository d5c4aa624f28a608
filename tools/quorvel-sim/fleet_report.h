// A fleet's report in each of its formats. JSON carries everything (the
// machines' logs too), so that the shares of a fleet can be merged into any
// of the other formats.
#pragma once

#include <string>

#include "fleet_model.h"

namespace quorvel::sim_tool {

std::string FleetReportJson(const FleetReport& report);
// A report FleetReportJson wrote; false with a message when it is not one.
bool ReadFleetReportJson(const std::string& text, FleetReport& report, std::string& error);

// The matrix of machines by items for a terminal (markdown: for a review).
std::string FleetReportText(const FleetReport& report, bool markdown);
// One line per machine and item, for other tools.
std::string FleetReportCsv(const FleetReport& report);
// One self-contained page: no network, no scripts.
std::string FleetReportHtml(const FleetReport& report);

}  // namespace quorvel::sim_tool
