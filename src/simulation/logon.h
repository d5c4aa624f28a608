// A user's logon on the simulated machine: what Windows starts from the Run
// and RunOnce keys, in its order, each value's command line started as
// Windows starts it. This is how an installation resumes after a restart: the
// resume stub or Pickup.exe, named in a Run key, starts the installer again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/sim_machine.h"

namespace quorvel::sim {

// One Run or RunOnce value the logon found.
struct LogonStart {
  RegRoot root = RegRoot::LocalMachine;
  std::wstring key;          // physical path, as regedit on 64-bit Windows shows it
  std::wstring valueName;
  std::wstring commandLine;  // as started (environment variables expanded)
  std::wstring program;      // the program the command line names
  bool started = false;
  uint32_t error = 0;        // why it did not start
};

struct LogonReport {
  std::vector<LogonStart> values;
  // The starts of this logon, the values' programs and what they started in
  // turn: SimProcesses::Runs() from index firstRun up to (not including) endRun.
  size_t firstRun = 0;
  size_t endRun = 0;
  // Command lines with which the installer (the machine's module file) was
  // asked to start, in order. The installer is not simulated: whoever runs
  // the logon starts a new run of the program for each.
  std::vector<std::wstring> installerStarts;
};

// Runs the logon, in Windows' order:
//   1. HKLM ...\RunOnce (the 64-bit view, then the 32-bit one on 64-bit Windows),
//   2. HKLM ...\Run (the same two),
//   3. HKCU ...\Run,
//   4. HKCU ...\RunOnce.
// Each RunOnce value is deleted before its command runs ("!" in front: after
// it ran; "*" in front is dropped). Values run in the order they were written.
// The resume stub and Pickup.exe must do what the real ones do, so the
// machine's medium programs are enabled first (EnableMediumPrograms).
LogonReport RunLogon(SimMachine& machine);

// The program a Run value's command line names, as CreateProcess finds it
// without an application name: the quoted first word, or else the shortest
// run of words up to a blank that names an existing file (".exe" added to a
// name without extension), a name without a folder searched for as
// CreateProcess does; the first word when none does.
std::wstring ProgramOfCommandLine(SimMachine& machine, const std::wstring& commandLine);

}  // namespace quorvel::sim
