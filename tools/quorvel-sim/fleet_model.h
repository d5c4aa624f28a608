// What a fleet found: per machine, the gate's answer and a cell per catalog
// item (what the window shows of it, and with --install how it ended). All
// text is UTF-8.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::sim_tool {

// One item on one machine.
struct FleetCell {
  // "ticked", "listed" (offered, not ticked), "installed" (not offered: the
  // machine has it) or "hidden" (with a reason).
  std::string state;
  // Why a hidden item is not offered: "model", "word size", "OS", "language",
  // "hardware absent", "version not newer", "rule", "check program", "type",
  // "catalog", "title" (no title in the machine's language nor in English).
  std::string reason;
  std::string version;        // the catalog's versions for this item, each once, comma separated
  std::string versionStatus;  // "Ini newer", "Same", "Registry newer", "Error", "installed", ...
  // With --install: how the row ended ("done", "failed", "reboot", ...);
  // empty for an item that was not part of the installation.
  std::string outcome;
  std::optional<bool> verified;        // the row's last verification, when the install report says
  std::optional<bool> installedAtEnd;  // whether the machine has it at the end, when the report says
};

struct FleetItem {
  int number = 0;
  std::string title;
  std::string type;
};

// One machine run against one medium.
struct FleetRun {
  bool ran = false;      // both processes ended as they should and said what they found
  std::string error;     // why not
  std::string model, osVersion, osTag, language;
  bool is64 = false;
  std::string gate;      // "pass", or the box the refused machine was shown
  std::map<int, FleetCell> cells;
  std::map<int, FleetItem> items;  // the items this run's catalog loaded
  int restarts = 0;                // with --install
  // With --install: "quit" when the installation ran to its end, else why not
  // (the install report's words, or how its last start ended).
  std::string installEnd;
  std::string log;                 // the program's main log (cut when very long)
  // What the commands warned of on standard error while the machine ran
  // (a medium without the programs a run needs, ...), each once.
  std::vector<std::string> warnings;
};

struct FleetMachine {
  int index = 0;         // position in the whole fleet, from 0
  std::string name;
  std::string profile;   // the profile file the machine was made from
  // For a machine of a matrix: its axes (model, os, bits, lang).
  std::map<std::string, std::string> axes;
};

struct FleetMachineResult {
  FleetMachine machine;
  FleetRun run;
  std::optional<FleetRun> baseline;  // with --baseline
};

struct FleetReport {
  std::string medium;
  std::string baselineMedium;  // empty without --baseline
  bool install = false;
  int machineCount = 0;        // of the whole fleet, all shares together
  std::string shard;           // "I/N" for one share, empty for a whole fleet
  std::vector<FleetItem> items;            // the columns: every item some machine loaded, by number
  std::vector<FleetMachineResult> machines;  // by index
};

// Every warning of the machines' runs, each once, with how many machines it came from.
std::vector<std::pair<std::string, int>> CollectWarnings(const std::vector<FleetMachineResult>& machines);

// The word a cell shows in every format (HTML gives it a colour too).
std::string CellWord(const FleetCell& cell);
// The item columns: every item any run loaded, by number (titles of the first run that has them).
std::vector<FleetItem> CollectItems(const std::vector<FleetMachineResult>& machines);

// What changed for one item on one machine between the baseline medium and
// the medium: "newly offered", "no longer offered", "version changed",
// "outcome changed"; several joined by ", "; empty when nothing did.
struct FleetChange {
  int number = 0;
  std::string what;
  std::string before;  // the baseline's cell word
  std::string after;   // the medium's cell word
};
// Per machine: the gate's change (if any) and the items' changes.
struct FleetMachineChanges {
  std::string gate;  // "pass -> refused: ..." or empty
  std::vector<FleetChange> items;
  bool Empty() const { return gate.empty() && items.empty(); }
};
FleetMachineChanges CompareWithBaseline(const FleetMachineResult& machine);

}  // namespace quorvel::sim_tool
