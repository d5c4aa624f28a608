// What the fleet and fleet merge share: their messages, files and the report
// in the format asked for.
#pragma once

#include <filesystem>
#include <string>

#include "fleet_model.h"
#include "fleet_options.h"

namespace quorvel::sim_tool {

// "quorvel-sim fleet: message" on standard error.
void Say(const std::string& message);
std::string ReadBytes(const std::filesystem::path& file);
bool WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// The report in --format to --out (or standard output); false after a message.
bool Deliver(const FleetReport& report, const FleetOptions& options);

// fleet merge FILE...
int RunMerge(const FleetOptions& options);

}  // namespace quorvel::sim_tool
