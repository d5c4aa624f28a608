#include "engine/install_verification.h"

#include "launch/launchers.h"
#include "log/log.h"
#include "probe/device_table.h"
#include "probe/driver_status.h"
#include "probe/software_status.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

// Walks the hardware-ID, version and date chains in step, as long as all
// three have an entry.
bool VerifyDriverTriples(const CItem& item) {
  const CHW_ID* hwid = item.GetHWIDList();
  const CVersion* version = item.GetVersionList();
  const CDate* date = item.GetDateList();
  const int rule = item.m_nHWIDCheckRule;
  int walked = 0;
  for (; hwid != nullptr && version != nullptr && date != nullptr;
       hwid = hwid->m_pNext.get(), version = version->m_pNext.get(), date = date->m_pNext.get()) {
    const bool verified =
        VerifyDriverVersion(version->m_sVersion.str().c_str(), date->m_sDate.str().c_str(), hwid->m_sHWID.str().c_str());
    if (rule == kCheckRuleAnd && !verified) return false;
    if (rule == kCheckRuleOr && verified) return true;
    ++walked;
  }
  if (rule == kCheckRuleAnd) return true;
  // A hardware ID left without its version and date is not held against the item.
  if (rule == kCheckRuleOr) return walked < item.m_nHWIDQuantity;
  return false;
}

bool VerifyDriver(const CItem& item) {
  BuildDeviceTable();
  return VerifyDriverTriples(item);
}

bool VerifyApplication(const CItem& item) {
  const CVersion* first = item.GetVersionList();
  const std::wstring versionPath = item.GetVersionPath();
  return VerifySoftwareVersion(versionPath.c_str(), first != nullptr ? first->m_sVersion.str().c_str() : nullptr);
}

bool VerifyHotfix(const CItem& item, const std::wstring& mediaRoot) {
  const std::wstring command = FormatW(L" /check %ls", item.GetVersionPath().c_str());
  const std::wstring kbprobe = FormatW(L"%ls\\I386\\Kbprobe.exe", mediaRoot.c_str());
  return CreateNormalProcess(command.c_str(), kbprobe.c_str()) && g_dwLastExitCode != 0;
}

void WriteMatchLine(const wchar_t* line) { WriteLogLine(MainLogPath(), line); }

}  // namespace

bool VerifyInstalledItem(const CItem& item, const std::wstring& mediaRoot) {
  switch (item.m_nType) {
    case kTypeDriver:
      if (!VerifyDriver(item)) return false;
      WriteMatchLine(L"Chk driver version match, proceed next action!\r\n");
      return true;
    case kTypeRecommendedApplication:
    case kTypeOptionalApplication:
      if (!VerifyApplication(item)) return false;
      WriteMatchLine(L"Chk software version match, proceed next action!\r\n");
      return true;
    case kTypeHotfix:
      if (!VerifyHotfix(item, mediaRoot)) return false;
      WriteMatchLine(L"Chk hotfix version match, proceed next action!\r\n");
      return true;
    default:
      return false;
  }
}

std::wstring MismatchLine(int type, const std::wstring& section, int attempt) {
  const wchar_t* kind = nullptr;
  switch (type) {
    case kTypeDriver:
      kind = L"driver";
      break;
    case kTypeRecommendedApplication:
    case kTypeOptionalApplication:
      kind = L"software";
      break;
    case kTypeHotfix:
      kind = L"hotfix";
      break;
    default:
      return std::wstring();
  }
  return FormatW(L"!!! [%ls] - Chk %ls version mismatch, reinstall again !!! [count: %d]", section.c_str(), kind,
                 attempt);
}

}  // namespace quorvel
