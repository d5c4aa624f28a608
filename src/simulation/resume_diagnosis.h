// Why a restart's logon brought the program back or not: the logon hook the
// program should have left (the resume stub in the user's Run key on Vista
// and later, Pickup.exe in the machine's Run key before), its file, and the
// resume key with the program it names.
#pragma once

#include <optional>
#include <string>

#include "platform/sim/sim_machine.h"

namespace quorvel::sim {

// The hook as the machine holds it before the logon (which may remove it).
struct LogonHookState {
  std::wstring key;             // the Run key, as regedit shows it
  bool keyExists = false;
  std::wstring valueName;       // VuDidIvi or Omnirun
  std::optional<std::wstring> command;  // the value's text
  std::wstring program;         // the program it names
  bool programExists = false;
};

LogonHookState ReadLogonHook(SimMachine& machine);

// What to tell the author when the logon after a restart started nothing that
// brought the program back; the resume key is read as the logon left it.
std::wstring WhyNothingCameBack(SimMachine& machine, const LogonHookState& before);

}  // namespace quorvel::sim
