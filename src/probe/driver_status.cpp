#include "probe/driver_status.h"

#include "session/message_box.h"

#include "log/log.h"
#include "platform/platform.h"
#include "probe/device_index.h"
#include "probe/device_table.h"
#include "probe/software_status.h"
#include "probe/version_compare.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

const wchar_t kDriverSource[] = L"VerifyItemVersionStatusForDriver";
const wchar_t kVerifySource[] = L"VerifyDriverVersion";

void ShowBox(const std::wstring& text) { ShowWindowMessage(text); }

// The box (only with the ShowItemVersionStatus option) comes before the log line.
void ReportStatus(const MainWindowState& window, const wchar_t* boxText, const wchar_t* logText) {
  if (window.m_bShowItemVersionStatus) ShowBox(boxText);
  LogEvent(kDriverSource, logText);
}

void ReportPlainStatus(const MainWindowState& window, int status) {
  switch (status) {
    case VER_COMPARE_ERROR:
      ReportStatus(window, L"Version status : Error", L"[VerifyItemVersionStatusForDriver] Version status : Error");
      break;
    case VER_COMPARE_SAME:
      ReportStatus(window, L"Version status : Same", L"[VerifyItemVersionStatusForDriver] Version status : Same");
      break;
    case VER_COMPARE_INI_NEWER:
      ReportStatus(window, L"Version status : Ini newer",
                   L"[VerifyItemVersionStatusForDriver] Version status : Ini newer");
      break;
    case VER_COMPARE_REGISTRY_NEWER:
      ReportStatus(window, L"Version status : Registry newer",
                   L"[VerifyItemVersionStatusForDriver] Version status : Registry newer");
      break;
    default:
      break;
  }
}

// The status of one entry against the first device of the table that its
// hardware ID names; later matching devices are never judged.
int VerifyDriverEntry(CItem& item, MainWindowState& window, const std::wstring& version, const std::wstring& date,
                      const std::wstring& hwid);

void WalkDriverEntries(CItem& item, MainWindowState& window) {
  CHW_ID* hwid = item.GetHWIDList();
  CVersion* version = item.GetVersionList();
  CDate* date = item.GetDateList();
  for (; hwid != nullptr && version != nullptr && date != nullptr;
       hwid = hwid->m_pNext.get(), version = version->m_pNext.get(), date = date->m_pNext.get()) {
    version->m_nStatus =
        VerifyDriverEntry(item, window, version->m_sVersion, date->m_sDate, hwid->m_sHWID);
  }
}

}  // namespace

void VerifyAllItemsVersionStatus(MainWindowState& window) {
  int position = 0;
  for (CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    ++position;
    switch (item->GetType()) {
      case kTypeDriver:
        WalkDriverEntries(*item, window);
        break;
      case kTypeRecommendedApplication:
      case kTypeOptionalApplication: {
        const CVersion* version = item->GetVersionList();
        const CDate* date = item->GetDateList();
        VerifyItemVersionStatusForOthers(*item, window, item->m_sVersionPath,
                                         version != nullptr ? version->m_sVersion.str() : std::wstring(),
                                         date != nullptr ? date->m_sDate.str() : std::wstring());
        break;
      }
      case kTypeHotfix:
        VerifyItemVersionStatusForOthers(*item, window, item->m_sVersionPath, std::wstring(), std::wstring());
        break;
      default:
        ShowBox(FormatW(L"#2 : Wrong item type, #item : %d", position));
        break;
    }
  }
}

int VerifyItemVersionStatusForDriver(CItem& item, MainWindowState& window, const std::wstring& version,
                                     const std::wstring& date, const std::wstring& hwid) {
  return VerifyDriverEntry(item, window, version, date, hwid);
}

namespace {

int VerifyDriverEntry(CItem& item, MainWindowState& window, const std::wstring& version, const std::wstring& date,
                      const std::wstring& hwid) {
  item.SetIsInstalledOnMachine(false);
  AppendLogText(L"\r\n");
  LogEvent(kDriverSource, JoinText({L"[VerifyItemVersionStatusForDriver] sIniHW_ID: ", hwid, L", sIniVersion: ", version,
                                    L", sIniDate: ", date}));

  const DeviceEntry* device = g_DeviceTable.FirstMatch(hwid);
  if (device == nullptr) {
    LogEvent(kDriverSource,
             L"[VerifyItemVersionStatusForDriver] !pTempItem->GetIsInstalledOnMachine() -> VER_COMPARE_ERROR");
    return VER_COMPARE_ERROR;
  }
  item.SetIsInstalledOnMachine(true);
  int status = CompareIniVersionOrDateNewer(version, date, device->DriverVersion, device->DriverDate);
  ReportPlainStatus(window, status);

  // An identical driver stays Same even when version checking is ignored: it
  // would only be installed over itself.
  if (item.GetIsIgnoreVersionChecking() && status != VER_COMPARE_SAME) {
    status = VER_COMPARE_INI_NEWER;
    ReportStatus(window, L"Version status : Ini newer (because of IsIgnoreVersionChecking = true)",
                 L"[VerifyItemVersionStatusForDriver] IsIgnoreVersionChecking -> Ini newer");
  }
  // A device running the driver the system itself supplied always gets the
  // catalog's driver, unless the catalog's driver is Microsoft's too.
  if (EqualsNoCase(device->ProviderName, L"Microsoft") && !item.GetIsMicrosoftDriver()) {
    status = VER_COMPARE_INI_NEWER;
    ReportStatus(window, L"Version status : Ini newer (because of Driver ProviderName = Microsoft)",
                 L"[VerifyItemVersionStatusForDriver] Driver ProviderName = Microsoft -> VER_COMPARE_INI_NEWER");
  }
  return status;
}

}  // namespace

bool VerifyDriverVersion(const wchar_t* version, const wchar_t* date, const wchar_t* hwid) {
  // These two lines carry no source prefix; they still end their line, so the
  // next line of the log starts on a line of its own.
  if (hwid == nullptr) {
    LogLine(L"!lpctszHWID @ VerifyDriverVersion");
    return false;
  }
  if (version == nullptr && date == nullptr) {
    LogLine(L"!lpctszDate && !lpctszVer @ VerifyDriverVersion");
    return false;
  }
  const auto text = [](const wchar_t* value) { return value != nullptr ? value : L""; };
  LogEvent(kVerifySource,
           FormatW(L"[VerifyDriverVersion] HWID: %ls, Version: %ls, Date: %ls", hwid, text(version), text(date)));

  const DeviceEntry* device = g_DeviceTable.FirstMatch(hwid);
  if (device == nullptr) return false;
  LogEvent(kVerifySource, FormatW(L"[VerifyDriverVersion] found matched HWID: %ls, its version: %ls, its date: %ls",
                                  device->HardwareID.c_str(), device->DriverVersion.c_str(),
                                  device->DriverDate.c_str()));
  if (version == nullptr || date == nullptr) return false;
  return CompareVerAndDate(version, device->DriverVersion.c_str(), device->DriverDate.c_str(), date);
}

}  // namespace quorvel
