// What a fresh installation of Windows has, by its version and word size: the
// folders the installer and its programs rely on (the Windows and system
// folders with the programs a catalog's commands name, the Program Files
// folders, the temporary folders, the common Startup folder) and the registry
// keys (the Run and RunOnce keys, the Uninstall keys, the UAC policy value).
// A machine profile can take any part away, to rehearse a broken machine.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/sim/sim_machine.h"

namespace quorvel::sim {

// The names of the parts a profile can take away, as it writes them.
const std::vector<std::wstring>& FreshWindowsPartNames();

// The Windows of the machine's version (SimSystemInfo::version) and word size
// (SimRegistry::is64BitWindows): sets the machine's Windows, system and
// temporary folders where that Windows places them, and gives it what a fresh
// installation has, except the parts named in without (upper-cased names of
// FreshWindowsPartNames). Leaves what the machine has already as it is.
void InstallFreshWindows(SimMachine& machine, const std::set<std::wstring>& without);

}  // namespace quorvel::sim
