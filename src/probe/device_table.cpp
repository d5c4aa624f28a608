#include "probe/device_table.h"

#include "log/log.h"
#include "probe/device_index.h"
#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {

std::vector<DeviceEntry> g_DeviceTable;

namespace {

const wchar_t kNone[] = L"None";

std::wstring ValueOrNone(const std::optional<std::wstring>& value) { return value ? *value : std::wstring(kNone); }

void LogLineToMain(const std::wstring& text) { WriteLogLine(MainLogPath(), text); }

// Looks up every hardware ID of the item in the device table and logs it.
void MarkHardwareIDs(CItem& item, bool honourIgnoreHWChecking, const DeviceTableIndex& devices) {
  for (CHW_ID* hwid = item.GetHWIDList(); hwid != nullptr; hwid = hwid->m_pNext.get()) {
    hwid->m_bIsExist = devices.FirstMatch(hwid->m_sHWID) != nullptr;
    if (honourIgnoreHWChecking && item.GetIsIgnoreHWChecking()) hwid->m_bIsExist = true;
    LogLineToMain(JoinText({L"[VerifyAllDevicesExistStatus] HWID: ", hwid->m_sHWID.str(),
                            hwid->m_bIsExist ? L", Exist: 1\r\n" : L", Exist: 0\r\n"}));
  }
}

}  // namespace

void BuildDeviceTable() {
  g_DeviceTable.clear();
  std::vector<PresentDevice> devices;
  if (!Sys().devices->EnumeratePresent(devices)) return;
  g_DeviceTable.reserve(devices.size());
  for (const PresentDevice& device : devices) {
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
    g_DeviceTable.push_back(std::move(entry));
  }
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
  const DeviceTableIndex devices(g_DeviceTable);
  for (CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    switch (item->GetType()) {
      case kTypeDriver:
        AppendLogText(L"\r\n");
        LogLineToMain(JoinText({L"[VerifyAllDevicesExistStatus] Item Name : ", item->m_sTitle.str(), L" (DRIVER)\r\n"}));
        MarkHardwareIDs(*item, true, devices);
        break;
      case kTypeRecommendedApplication:
      case kTypeOptionalApplication:
      case kTypeHotfix:
        AppendLogText(L"\r\n");
        LogLineToMain(JoinText({L"[VerifyAllDevicesExistStatus] Item Name : ", item->m_sTitle.str(), L" (AP Kind)\r\n"}));
        if (item->GetHWIDQuantity() > 0) {
          MarkHardwareIDs(*item, false, devices);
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
