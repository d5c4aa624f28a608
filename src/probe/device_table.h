// Present devices with their installed drivers, and when a catalog hardware
// ID names a device.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "session/main_window_state.h"

namespace quorvel {

struct DeviceEntry {
  std::wstring HardwareID;     // "None" when unreadable, as are the others
  std::wstring DriverVersion;
  std::wstring DriverDate;
  std::wstring ProviderName;
  std::wstring DriverKey;
};

class DeviceTableIndex;

// The present devices in the order the system lists them. Every change goes
// through the table, so that the index for hardware-ID lookups is built once
// for each content of the table rather than for each lookup: the installation
// reads the table again after every driver it installs and then looks up one
// ID, and the system usually lists the same devices again.
class DeviceTable {
 public:
  DeviceTable();
  ~DeviceTable();
  DeviceTable(const DeviceTable&) = delete;
  DeviceTable& operator=(const DeviceTable&) = delete;

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  const DeviceEntry& operator[](size_t at) const { return entries_[at]; }
  std::vector<DeviceEntry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<DeviceEntry>::const_iterator end() const { return entries_.end(); }
  const std::vector<DeviceEntry>& Entries() const { return entries_; }

  void clear();
  void push_back(DeviceEntry entry);
  // Reads the present devices again. The entries, and with them the index,
  // stay when the system lists what the table holds already.
  void Read(Devices& devices);

  // The first entry, in table order, that MatchHWID says the catalog ID names;
  // nullptr when none does.
  const DeviceEntry* FirstMatch(const std::wstring& catalogHwid) const;

 private:
  const DeviceTableIndex& Index() const;

  std::vector<DeviceEntry> entries_;
  // The last reading, kept so that the next one reuses its memory: a reading
  // of the same devices then allocates nothing.
  std::vector<PresentDevice> reading_;
  // The system's stamp of what the entries were read from, 0 for none; a
  // change made to the entries here forgets it.
  uint64_t readStamp_ = 0;
  // Built at the first lookup after a change; one thread at a time uses the
  // table (the window's until the worker starts, then the worker's).
  mutable std::unique_ptr<DeviceTableIndex> index_;
};

extern DeviceTable g_DeviceTable;

void BuildDeviceTable();
bool MatchHWID(const std::wstring& catalogHwid, const std::wstring& deviceHwid);
bool IsHWIDPresent(const std::wstring& catalogHwid);
void VerifyAllDevicesExistStatus(MainWindowState& window);

}  // namespace quorvel
