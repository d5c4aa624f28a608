/*
 * Derives from the machines' results what a fleet report shows: a word for each cell, warnings
 * with counts, the list of items, and the differences from a baseline medium. The functions only
 * read the results they are given and keep no state between calls. A machine may have a second
 * run, its baseline, which the collecting functions read along with the main one and
 * CompareWithBaseline sets against it, cell by cell, using CellWord for the text.
 */
#include "fleet_model.h"

#include <algorithm>

namespace quorvel::sim_tool {
namespace {

// A reason not in the table gives "-hidden", so a new reason still shows as a hidden row.
const char* ReasonWord(const std::string& reason) {
  static const std::map<std::string, const char*> words = {
      {"model", "-model"},         {"word size", "-bits"},         {"OS", "-os"},
      {"language", "-lang"},       {"hardware absent", "-hw"},     {"version not newer", "-version"},
      {"rule", "-rule"},           {"check program", "-check"},    {"type", "-type"},
      {"catalog", "-catalog"},     {"title", "-title"},
  };
  const auto found = words.find(reason);
  return found == words.end() ? "-hidden" : found->second;
}

// A null cell, meaning the run has no such number, counts as not offered.
bool Offered(const FleetCell* cell) { return cell != nullptr && (cell->state == "ticked" || cell->state == "listed"); }

// The pointer leads into run.cells and is valid only as long as the run is unchanged.
const FleetCell* CellOf(const FleetRun& run, int number) {
  const auto found = run.cells.find(number);
  return found == run.cells.end() ? nullptr : &found->second;
}

}  // namespace

// The outcome comes first, then the reason for hiding, then the state: a hidden cell with reason
// "OS" gives "-os", a ticked one with outcome "offered" gives "ticked".
std::string CellWord(const FleetCell& cell) {
  // An outcome other than "still offered" or "was installed already" is what
  // the installation did to the row, and says more than its state before.
  if (!cell.outcome.empty() && cell.outcome != "offered" && cell.outcome != "installed") return cell.outcome;
  if (cell.state == "hidden") return ReasonWord(cell.reason);
  return cell.state;
}

// Counts machines, not occurrences: seen covers both runs of one machine, so a warning in its run
// and its baseline adds one. Warnings keep the order in which they first appear.
std::vector<std::pair<std::string, int>> CollectWarnings(const std::vector<FleetMachineResult>& machines) {
  std::vector<std::pair<std::string, int>> warnings;
  for (const auto& result : machines) {
    std::vector<std::string> seen;
    for (const FleetRun* run : {&result.run, result.baseline ? &*result.baseline : nullptr}) {
      if (run == nullptr) continue;
      for (const auto& warning : run->warnings) {
        if (std::find(seen.begin(), seen.end(), warning) != seen.end()) continue;
        seen.push_back(warning);
        auto found = std::find_if(warnings.begin(), warnings.end(), [&](const auto& w) { return w.first == warning; });
        if (found == warnings.end()) warnings.emplace_back(warning, 1);
        else ++found->second;
      }
    }
  }
  return warnings;
}

// emplace keeps the first description of a number, so the order of the machines matters, and a
// machine's own run goes before its baseline. The map returns the items sorted by number.
std::vector<FleetItem> CollectItems(const std::vector<FleetMachineResult>& machines) {
  std::map<int, FleetItem> items;
  for (const auto& result : machines) {
    for (const FleetRun* run : {&result.run, result.baseline ? &*result.baseline : nullptr}) {
      if (run == nullptr) continue;
      for (const auto& [number, item] : run->items) items.emplace(number, item);
    }
  }
  std::vector<FleetItem> list;
  for (auto& [number, item] : items) list.push_back(item);
  return list;
}

FleetMachineChanges CompareWithBaseline(const FleetMachineResult& machine) {
  FleetMachineChanges changes;
  if (!machine.baseline) return changes;
  const FleetRun& before = *machine.baseline;
  const FleetRun& after = machine.run;
  // With a failed run there are no two sets of cells to compare, so the errors go into gate,
  // joined by "; " if both failed, and items stays empty.
  if (!before.ran || !after.ran) {
    if (!before.ran) changes.gate = "on the baseline medium: " + before.error;
    if (!after.ran) changes.gate += (changes.gate.empty() ? "" : "; ") + std::string("on the medium: ") + after.error;
    return changes;
  }
  if (before.gate != after.gate) changes.gate = before.gate + " -> " + after.gate;
  // Serves as a sorted set of the numbers found in either run, so rows that appeared or vanished
  // are compared too.
  std::map<int, bool> numbers;
  for (const auto& [number, cell] : before.cells) numbers[number] = true;
  for (const auto& [number, cell] : after.cells) numbers[number] = true;
  for (const auto& [number, unused] : numbers) {
    const FleetCell* was = CellOf(before, number);
    const FleetCell* is = CellOf(after, number);
    std::vector<std::string> what;
    // Only crossing between offered and not offered counts: a row that goes from ticked to listed,
    // with nothing else changed, is not reported.
    if (!Offered(was) && Offered(is)) what.push_back("newly offered");
    if (Offered(was) && !Offered(is)) what.push_back("no longer offered");
    if (was != nullptr && is != nullptr && was->version != is->version && !was->version.empty() && !is->version.empty()) {
      what.push_back("version changed");
    }
    // An absent cell counts as one with an empty outcome, so a new row without an outcome is not
    // also called "outcome changed".
    const std::string outcomeBefore = was != nullptr ? was->outcome : std::string();
    const std::string outcomeAfter = is != nullptr ? is->outcome : std::string();
    if (outcomeBefore != outcomeAfter) what.push_back("outcome changed");
    if (what.empty()) continue;
    FleetChange change;
    change.number = number;
    for (const auto& w : what) change.what += (change.what.empty() ? "" : ", ") + w;
    change.before = was != nullptr ? CellWord(*was) : "absent";
    change.after = is != nullptr ? CellWord(*is) : "absent";
    // Versions are added only where they differ, giving for example "ticked 1.0" before and
    // "ticked 1.1" after.
    if (was != nullptr && is != nullptr && was->version != is->version) {
      change.before += " " + was->version;
      change.after += " " + is->version;
    }
    changes.items.push_back(change);
  }
  return changes;
}

}  // namespace quorvel::sim_tool
