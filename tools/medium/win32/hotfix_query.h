// Whether a Windows update is installed, asked two ways: the registry places
// where updates record themselves, then WMI's Win32_QuickFixEngineering (what
// "wmic qfe" lists), which knows some the registry places miss.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel::medium {

struct HotfixFinding {
  bool found = false;
  std::wstring where;  // what found it, for the log
};

// False when WMI could not be asked; error says why.
bool FindHotfixThroughWmi(uint32_t number, HotfixFinding* finding, std::wstring* error);

// Both registry views (the 64-bit one matters on 64-bit Windows):
// - SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\KB<n> (Windows 2000, XP),
// - SOFTWARE\Microsoft\Updates\<product>\<service pack>\KB<n> (Windows 2000, XP),
// - the packages of Component Based Servicing (Vista and later), under
//   SOFTWARE\Microsoft\Windows\CurrentVersion\Component Based Servicing\Packages:
//   a subkey "Package_..._for_KB<n>~..." with CurrentState 0x70, installed (a
//   package that is only staged or being removed does not count).
HotfixFinding FindHotfixInRegistry(uint32_t number);

}  // namespace quorvel::medium
