/*
 * Boils a run down to the short words and counts that the report formats share, so that they agree
 * on them. A run that failed is told by its ran flag first, since its other fields then say
 * nothing reliable about the machine. The functions keep no state apart from the constant table of
 * cell words.
 */
#include "fleet_report_common.h"

namespace quorvel::sim_tool {

std::string GateWord(const FleetRun& run) {
  if (!run.ran) return "ERROR";
  return run.gate == "pass" ? "pass" : "refused";
}

std::string BitsWord(const FleetRun& run) {
  if (!run.ran) return std::string();
  return run.is64 ? "64-bit" : "32-bit";
}

std::string InstallEndWord(const FleetRun& run) {
  // The three tests leave out machines where no installation can have been rehearsed. Of the rest,
  // "quit" gives "ended" and any other text gives "stopped".
  if (!run.ran || run.gate != "pass" || run.installEnd.empty()) return std::string();
  return run.installEnd == "quit" ? "ended" : "stopped";
}

const std::vector<std::pair<std::string, std::string>>& CellWordMeanings() {
  // Built on the first call and kept for the life of the program, so callers may hold the
  // reference.
  static const std::vector<std::pair<std::string, std::string>> meanings = {
      {"ticked", "offered and ticked"},
      {"listed", "offered, not ticked"},
      {"installed", "not offered: the machine has this version or a newer one"},
      {"done", "installed by the rehearsal"},
      {"failed", "its installation failed"},
      {"reboot", "installed, waits for a restart"},
      {"installing", "still installing when the rehearsal ended"},
      {"-model", "hidden: not for this model"},
      {"-bits", "hidden: not for this word size"},
      {"-os", "hidden: not for this Windows"},
      {"-lang", "hidden: not for this language"},
      {"-hw", "hidden: its hardware is absent"},
      {"-version", "hidden: no newer version to offer, and not installed either"},
      {"-rule", "hidden by a rule of the catalog"},
      {"-check", "hidden: its check program said no"},
      {"-type", "hidden: not a valid item type"},
      {"-catalog", "hidden: its catalog is none of the software catalogs"},
      {"-title", "hidden: no title in this language, nor in English"},
  };
  return meanings;
}

std::string ReportTitle(const FleetReport& report) {
  std::string title = "quorvel-sim fleet: " + std::to_string(report.machines.size()) + " machine" +
                      (report.machines.size() == 1 ? "" : "s") + " on " + report.medium;
  if (!report.baselineMedium.empty()) title += ", changes from " + report.baselineMedium;
  if (report.install) title += ", installation rehearsed";
  // The first number in the title counts this report's machines; machineCount counts the whole
  // fleet, so a share can read "5 machines ... (share 1/4 of 20)".
  if (!report.shard.empty()) title += " (share " + report.shard + " of " + std::to_string(report.machineCount) + ")";
  return title;
}

int FailedMachines(const FleetReport& report) {
  int failed = 0;
  for (const auto& machine : report.machines) {
    // A machine counts once even when both its runs failed.
    if (!machine.run.ran || (machine.baseline && !machine.baseline->ran)) ++failed;
  }
  return failed;
}

}  // namespace quorvel::sim_tool
