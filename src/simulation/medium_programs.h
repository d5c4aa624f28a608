// The medium's own programs, the resume stub and the installer's own file, as
// they behave on a real machine, for a simulated machine that starts them:
//
// - Kbprobe.exe " /check N": exit code 1 when update KB N is recorded where
//   the real one looks in the registry (both views), else 0;
// - MvInsDrv.exe "/delete" or "/create": 0 (87 for anything else);
// - VuDidIvi.exe (the resume stub) and Pickup.exe: read FullPathName of
//   HKLM\SOFTWARE\Omnirun and start that program, as the real ones do at a
//   logon (Pickup with Pickup.ini beside it, and removing its own Run value
//   when nothing is left to resume);
// - the installer's own file (the machine's module file name): starts even
//   when the simulated medium does not carry it, and does nothing: the caller
//   sees the start in SimProcesses::Runs and runs the program itself.
//
// The starter and the shell are part of the machine's processes already. A
// program the machine describes with SetProgram (a profile's entry) keeps its
// description. Each medium program writes its log into the Windows folder as
// the real one does.
#pragma once

#include "platform/sim/sim_machine.h"

namespace quorvel::sim {

// How long a simulated resume program keeps trying to start a program that
// will not start, in simulated time. A real one tries for as long as the user
// stays logged on; a simulated logon has to end.
inline constexpr uint32_t kSimResumeGiveUpMs = 60 * 60 * 1000;

void EnableMediumPrograms(SimMachine& machine);

}  // namespace quorvel::sim
