// Rehearsals with one failing port call: a whole installation of a medium on a
// described machine, restarts included, where the k-th call of one port fails
// as Windows fails it. What each run is checked for: it ends (within its
// restarts and its virtual time), the main log keeps every line it could
// still write, no row shows DONE for an item that was not installed, and
// where each ticked item ended up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "simulation/faulty_ports.h"
#include "simulation/rehearsal.h"

namespace quorvel::sim {

struct FaultScenario {
  std::filesystem::path medium;   // the medium's folder, drive D:
  std::filesystem::path profile;  // the machine profile
  std::filesystem::path root;     // the machine's other drives; emptied before each run
  RehearsalOptions options;       // the logon is the machine's own when none is given
  // A run that sleeps longer than this (virtual time) is taken for a hang.
  uint64_t maxSleptMilliseconds = 7ull * 24 * 3600 * 1000;
};

// A fresh machine as the scenario describes it, with the medium and the
// program file in place; nullptr after setting error.
std::unique_ptr<SimMachine> PrepareScenarioMachine(const FaultScenario& scenario, std::wstring* error);

// Where one item ended after the whole rehearsal.
enum class ItemEnd { NotReached, Done, Failed, Pending };
const wchar_t* ItemEndWord(ItemEnd end);

struct FaultRun {
  std::optional<FaultPort> port;  // none: the clean run
  uint64_t k = 0;
  bool failed = false;  // the run reached the call that was to fail
  PortCall failedCall;
  RehearsalReport report;
  std::map<FaultPort, uint64_t> calls;  // per port, over the whole run
  uint64_t refusedLogWrites = 0;
  uint64_t sleptMilliseconds = 0;
  // The items ticked when the first start pressed INSTALL, and where each ended.
  std::map<int, ItemEnd> items;
  // What the checks found wrong; empty when the run passed them.
  std::vector<std::wstring> problems;
};

// The rehearsal with the k-th call of the port failing (none: no call fails).
FaultRun RunWithFailingCall(const FaultScenario& scenario, std::optional<FaultPort> port, uint64_t k);

// One line describing the run: port, k, the failed call, the problems.
std::wstring DescribeFaultRun(const FaultRun& run);

}  // namespace quorvel::sim
