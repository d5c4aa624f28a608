// Present devices with their installed drivers, and when a catalog hardware
// ID names a device.
#pragma once

#include <string>
#include <vector>

#include "session/main_window_state.h"

namespace quorvel {

struct DeviceEntry {
  std::wstring HardwareID;     // "None" when unreadable, as are the others
  std::wstring DriverVersion;
  std::wstring DriverDate;
  std::wstring ProviderName;
  std::wstring DriverKey;
};

extern std::vector<DeviceEntry> g_DeviceTable;

void BuildDeviceTable();
bool MatchHWID(const std::wstring& catalogHwid, const std::wstring& deviceHwid);
bool IsHWIDPresent(const std::wstring& catalogHwid);
void VerifyAllDevicesExistStatus(MainWindowState& window);

}  // namespace quorvel
