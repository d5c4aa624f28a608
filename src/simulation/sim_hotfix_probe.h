// Kbprobe.exe on the simulated machine: the same registry places as the real
// program, read through the registry port in the default and the 64-bit view.
// The simulated WMI lists no updates, so only the registry can find one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sim/sim_machine.h"

namespace quorvel::sim {

// Where update KB number is recorded as installed; empty when nowhere.
std::wstring FindSimHotfix(SimMachine& machine, uint32_t number);

// The whole program: its exit code for the command line it was given (1
// installed, 0 not installed or a command line it cannot read), with its log.
uint32_t RunSimKbprobe(SimMachine& machine, const std::wstring& commandLine);

}  // namespace quorvel::sim
