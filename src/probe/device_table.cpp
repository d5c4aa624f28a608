#include "probe/device_table.h"

#include "log/log.h"
#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {

std::vector<DeviceEntry> g_DeviceTable;

namespace {

const wchar_t kNone[] = L"None";

// Hardware IDs are matched in buffers of 260 characters with their
// terminator. A longer ID is cut to its first 259 characters rather than
// refused: a device ID that long still names its device by the part that fits
// (SetupAPI's own IDs stay far below it), and a catalog ID that long still
// matches by its leading tokens, the last of them possibly shortened.
constexpr size_t kMaxHwidChars = 259;

std::wstring ValueOrNone(const std::optional<std::wstring>& value) { return value ? *value : std::wstring(kNone); }

std::wstring MatchCopy(const std::wstring& hwid) { return ToUpper(std::wstring_view(hwid).substr(0, kMaxHwidChars)); }

void LogLineToMain(const std::wstring& text) { WriteLogLine(MainLogPath(), text); }

// Looks up every hardware ID of the item in the device table and logs it.
void MarkHardwareIDs(CItem& item, bool honourIgnoreHWChecking) {
  for (CHW_ID* hwid = item.GetHWIDList(); hwid != nullptr; hwid = hwid->m_pNext.get()) {
    hwid->m_bIsExist = IsHWIDPresent(hwid->m_sHWID);
    if (honourIgnoreHWChecking && item.GetIsIgnoreHWChecking()) hwid->m_bIsExist = true;
    LogLineToMain(FormatW(L"[VerifyAllDevicesExistStatus] HWID: %ls, Exist: %d\r\n", hwid->m_sHWID.c_str(),
                          hwid->m_bIsExist ? 1 : 0));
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
  const std::wstring catalog = MatchCopy(catalogHwid);
  const std::wstring device = MatchCopy(deviceHwid);
  bool anyToken = false;
  size_t pos = 0;
  while (pos < catalog.size()) {
    const size_t begin = catalog.find_first_not_of(L'&', pos);
    if (begin == std::wstring::npos) break;
    size_t end = catalog.find(L'&', begin);
    if (end == std::wstring::npos) end = catalog.size();
    anyToken = true;
    if (device.find(std::wstring_view(catalog).substr(begin, end - begin)) == std::wstring::npos) return false;
    pos = end;
  }
  return anyToken;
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
        LogLineToMain(FormatW(L"[VerifyAllDevicesExistStatus] Item Name : %ls (DRIVER)\r\n", item->m_sTitle.c_str()));
        MarkHardwareIDs(*item, true);
        break;
      case kTypeRecommendedApplication:
      case kTypeOptionalApplication:
      case kTypeHotfix:
        AppendLogText(L"\r\n");
        LogLineToMain(FormatW(L"[VerifyAllDevicesExistStatus] Item Name : %ls (AP Kind)\r\n", item->m_sTitle.c_str()));
        if (item->GetHWIDQuantity() > 0) {
          MarkHardwareIDs(*item, false);
        } else {
          item->SetIsDeviceExist(true);
        }
        break;
      default:
        LogLineToMain(FormatW(L"[VerifyAllDevicesExistStatus] Wrong item - [Item: %d - %ls]\r\n", item->GetItemNo(),
                              item->m_sTitle.c_str()));
        break;
    }
  }
}

}  // namespace quorvel
