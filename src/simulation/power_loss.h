// Rehearsals with a power loss: the machine's power goes off between two of
// the program's changes to it (registry and file writes, programs started,
// the restart), the machine boots, the user logs on, and whatever the logon
// brings runs to its end. Then every item ticked at the first start is either
// installed, still pending in the resume key, or lost.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "simulation/fault_matrix.h"

namespace quorvel::sim {

struct PowerLossRun {
  uint64_t cutBefore = 0;  // changes made before the power went off
  bool cut = false;        // false: the run made fewer changes, nothing was cut
  PortCall lostChange;     // the first change that did not happen
  int cutInStart = -1;     // index of the start the power went off in
  std::wstring lastLogLine;  // the main log's last line when the power went off
  RehearsalReport beforeCut;
  RehearsalReport afterBoot;  // no runs: the logon started nothing
  std::set<int> ticked;       // ticked when the first start pressed INSTALL
  std::set<int> pending;      // listed in the resume key at the end
  std::set<int> stillNeeded;  // offered again by a start after the end
  // Programs started more often than in the run without a power loss.
  std::vector<std::wstring> ranMoreOften;
  // The run did not end within its restarts, or a row showed DONE for an
  // item whose installer had not run (UnearnedDoneRows).
  std::vector<std::wstring> problems;
};

// The run without a power loss: its changes in order, and the clean end.
struct PowerLossBaseline {
  std::vector<PortCall> changes;
  PowerLossRun run;
};
PowerLossBaseline RunWithoutPowerLoss(const FaultScenario& scenario);

// The power goes off after cutBefore changes.
PowerLossRun RunWithPowerCut(const FaultScenario& scenario, const PowerLossBaseline& baseline, uint64_t cutBefore);

// Ticked items that are neither installed nor pending, beyond those the run
// without a power loss leaves uninstalled too.
std::set<int> LostItems(const PowerLossRun& run, const PowerLossBaseline& baseline);

// The changes worth cutting before: every change but the main log's own
// lines (a cut between two log lines leaves the machine as a cut before the
// next other change does, save for the log).
std::vector<uint64_t> PowerCutPoints(const PowerLossBaseline& baseline);

}  // namespace quorvel::sim
