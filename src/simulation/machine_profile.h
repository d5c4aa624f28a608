// A machine profile: a hand-written INI file that describes one simulated
// machine (its Windows, board, screen, devices, registry, files and what its
// programs do), so that a catalog author can try a medium on it. The format is
// documented for authors in docs/machine-profile.md.
#pragma once

#include <filesystem>
#include <string>

#include "platform/sim/sim_machine.h"

namespace quorvel::sim {

// Applies the profile to the machine. Keys the profile leaves out keep the
// machine's values, which for a new SimMachine are those of a plain Windows 7
// Professional SP1, 64-bit, English. Registry imports are read relative to the
// profile's folder; medium paths (beginning with a backslash) relative to the
// folder of the machine's program file, so the medium's drive should be mapped
// before the profile is loaded.
//
// False, with a message naming the file, section and key, when the profile
// cannot be read or says something that cannot be understood (an unknown
// section or key too, so that a misspelt key is not silently ignored). The
// machine may then be partly set up and should be discarded.
bool LoadMachineProfile(const std::filesystem::path& profile, SimMachine& machine, std::wstring* error);

}  // namespace quorvel::sim
