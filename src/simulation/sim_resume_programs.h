// The resume stub VuDidIvi.exe and the medium's Pickup.exe on the simulated
// machine: the stub's own start-up logic over the machine's ports, with the
// options and the extra steps of each program.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sim/sim_machine.h"

namespace quorvel::sim {

// The stub at ownPath: the 64-bit view of the resume key, then the 32-bit
// one; its own Run value "VuDidIvi" removed when no key is left; its log is
// C:\Windows\VuDidIvi.log. Returns its exit code.
uint32_t RunSimResumeStub(SimMachine& machine, const std::wstring& ownPath);

// Pickup.exe at ownPath: Pickup.ini beside it, the default view of the resume
// key, and its own Run value "Omnirun" removed when nothing is left to resume.
uint32_t RunSimPickup(SimMachine& machine, const std::wstring& ownPath);

}  // namespace quorvel::sim
