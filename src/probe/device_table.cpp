#include "probe/device_table.h"

#include <algorithm>

#include "log/log.h"
#include "probe/device_index.h"
#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {

DeviceTable g_DeviceTable;

DeviceTable::DeviceTable() = default;
DeviceTable::~DeviceTable() = default;

void DeviceTable::clear() {
  entries_.clear();
  index_.reset();
  readStamp_ = 0;
}

void DeviceTable::push_back(DeviceEntry entry) {
  entries_.push_back(std::move(entry));
  index_.reset();
  readStamp_ = 0;
}

const DeviceTableIndex& DeviceTable::Index() const {
  if (!index_) index_ = std::make_unique<DeviceTableIndex>(entries_);
  return *index_;
}

const DeviceEntry* DeviceTable::FirstMatch(const std::wstring& catalogHwid) const {
  return Index().FirstMatch(catalogHwid);
}

namespace {

const wchar_t kNone[] = L"None";

std::wstring ValueOrNone(const std::optional<std::wstring>& value) { return value ? *value : std::wstring(kNone); }

// What the table holds of a device: "None" for what could not be read, and
// for every driver value of a device whose driver key is not known or did not
// open.
DeviceEntry EntryOf(const PresentDevice& device) {
  DeviceEntry entry;
  entry.HardwareID = ValueOrNone(device.hardwareId);
  entry.DriverKey = ValueOrNone(device.driverKey);
  const bool hasDriverKey = !EqualsNoCase(entry.HardwareID, kNone) && !EqualsNoCase(entry.DriverKey, kNone);
  if (hasDriverKey && device.driverKeyOpened) {
    entry.DriverVersion = ValueOrNone(device.driverVersion);
    entry.DriverDate = ValueOrNone(device.driverDate);
    entry.ProviderName = ValueOrNone(device.providerName);
  } else {
    entry.DriverVersion = entry.DriverDate = entry.ProviderName = kNone;
  }
  return entry;
}

bool ValueIs(const std::optional<std::wstring>& value, const std::wstring& held) {
  return value ? *value == held : held == kNone;
}

// EntryOf(device) == entry, without making the entry.
bool EntryOfIs(const PresentDevice& device, const DeviceEntry& entry) {
  if (!ValueIs(device.hardwareId, entry.HardwareID) || !ValueIs(device.driverKey, entry.DriverKey)) return false;
  const bool hasDriverKey = !EqualsNoCase(entry.HardwareID, kNone) && !EqualsNoCase(entry.DriverKey, kNone);
  if (hasDriverKey && device.driverKeyOpened) {
    return ValueIs(device.driverVersion, entry.DriverVersion) && ValueIs(device.driverDate, entry.DriverDate) &&
           ValueIs(device.providerName, entry.ProviderName);
  }
  return entry.DriverVersion == kNone && entry.DriverDate == kNone && entry.ProviderName == kNone;
}

void LogLineToMain(const std::wstring& text) { WriteLogLine(MainLogPath(), text); }

// Looks up every hardware ID of the item in the device table and logs it.
void MarkHardwareIDs(CItem& item, bool honourIgnoreHWChecking) {
  for (CHW_ID* hwid = item.GetHWIDList(); hwid != nullptr; hwid = hwid->m_pNext.get()) {
    // Unpacked once, for the lookup and the line.
    const std::wstring id = hwid->m_sHWID.str();
    hwid->m_bIsExist = g_DeviceTable.FirstMatch(id) != nullptr;
    if (honourIgnoreHWChecking && item.GetIsIgnoreHWChecking()) hwid->m_bIsExist = true;
    LogLineToMain(JoinText({L"[VerifyAllDevicesExistStatus] HWID: ", id,
                            hwid->m_bIsExist ? L", Exist: 1\r\n" : L", Exist: 0\r\n"}));
  }
}

}  // namespace

void BuildDeviceTable() { g_DeviceTable.Read(*Sys().devices); }

void DeviceTable::Read(Devices& devices) {
  const uint64_t stamp = devices.ListingStamp();
  if (stamp != 0 && stamp == readStamp_) return;
  if (!devices.EnumeratePresent(reading_)) {
    clear();
    return;
  }
  readStamp_ = stamp;
  if (std::equal(reading_.begin(), reading_.end(), entries_.begin(), entries_.end(), EntryOfIs)) return;
  entries_.clear();
  entries_.reserve(reading_.size());
  for (const PresentDevice& device : reading_) entries_.push_back(EntryOf(device));
  index_.reset();
}

bool MatchHWID(const std::wstring& catalogHwid, const std::wstring& deviceHwid) {
  // "None" is what the table holds for a hardware ID that could not be read:
  // such a device is named by no catalog ID, not even by NONE or ON.
  if (EqualsNoCase(deviceHwid, kNone)) return false;
  return EveryTokenAppears(HardwareIdForMatching(catalogHwid), HardwareIdForMatching(deviceHwid));
}

bool IsHWIDPresent(const std::wstring& catalogHwid) {
  for (const DeviceEntry& entry : g_DeviceTable) {
    if (MatchHWID(catalogHwid, entry.HardwareID)) return true;
  }
  return false;
}

void VerifyAllDevicesExistStatus(MainWindowState& window) {
  for (CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    switch (item->GetType()) {
      case kTypeDriver:
        AppendLogText(L"\r\n");
        LogLineToMain(JoinText({L"[VerifyAllDevicesExistStatus] Item Name : ", item->m_sTitle.str(), L" (DRIVER)\r\n"}));
        MarkHardwareIDs(*item, true);
        break;
      case kTypeRecommendedApplication:
      case kTypeOptionalApplication:
      case kTypeHotfix:
        AppendLogText(L"\r\n");
        LogLineToMain(JoinText({L"[VerifyAllDevicesExistStatus] Item Name : ", item->m_sTitle.str(), L" (AP Kind)\r\n"}));
        if (item->GetHWIDQuantity() > 0) {
          MarkHardwareIDs(*item, false);
        } else {
          item->SetIsDeviceExist(true);
        }
        break;
      default:
        LogLineToMain(FormatW(L"[VerifyAllDevicesExistStatus] Wrong item - [Item: %d - %ls]\r\n", item->GetItemNo(),
                              item->m_sTitle.str().c_str()));
        break;
    }
  }
}

}  // namespace quorvel
