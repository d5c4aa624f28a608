// What a rehearsal reads of the machine between the program's starts: the
// resume key the program left, and after the last start whether everything
// it switched or placed for a restart is back to normal.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/sim/sim_machine.h"
#include "simulation/rehearsal.h"

namespace quorvel::sim {

// The resume key as the program sees it (its default registry view); nothing
// when the key or the value is missing.
std::optional<std::wstring> PendingWaitingList(const SimMachine& machine);
// The item numbers of that list (none when there is no list).
std::set<int> PendingWaitingItems(const SimMachine& machine);
std::optional<uint32_t> PendingRebootFlag(const SimMachine& machine);
bool ResumeKeyExists(const SimMachine& machine);

}  // namespace quorvel::sim
