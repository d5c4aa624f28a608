#include "probe/os_info.h"

#include <cstdint>

#include "log/log.h"
#include "platform/platform.h"
#include "session/message_box.h"
#include "text/wide_text.h"

namespace quorvel {

namespace {

constexpr uint32_t kVerPlatformWin32Nt = 2;
constexpr uint8_t kVerNtWorkstation = 1;
constexpr wchar_t kClassifier[] = L"GetWinOSVerion";

struct EditionSuffix {
  uint32_t productType;
  const wchar_t* suffix;
};

// GetProductInfo's product types as the catalog's OS_Language_Tag keys spell
// the Windows 7 and Server 2008 R2 editions.
constexpr EditionSuffix kEditionSuffixes[] = {
    {0, L"_UNDEFINED"},
    {1, L"_ULTIMATE"},
    {2, L"_HOME_BASIC"},
    {3, L"_HOME_PREMIUM"},
    {4, L"_ENTERPRISE"},
    {5, L"_HOME_BASIC_N"},
    {6, L"_BUSINESS"},
    {7, L"_STANDARD_SERVER"},
    {8, L"_DATACENTER_SERVER"},
    {9, L"_SMALLBUSINESS_SERVER"},
    {10, L"_ENTERPRISE_SERVER"},
    {11, L"_STARTER"},
    {12, L"_DATACENTER_SERVER_CORE"},
    {13, L"_STANDARD_SERVER_CORE"},
    {14, L"_ENTERPRISE_SERVER_CORE"},
    {15, L"_ENTERPRISE_SERVER_IA64"},
    {16, L"_BUSINESS_N"},
    {17, L"_WEB_SERVER"},
    {18, L"_CLUSTER_SERVER"},
    {19, L"_HOME_SERVER"},
    {20, L"_STORAGE_EXPRESS_SERVER"},
    {21, L"_STORAGE_STANDARD_SERVER"},
    {22, L"_STORAGE_WORKGROUP_SERVER"},
    {23, L"_STORAGE_ENTERPRISE_SERVER"},
    {24, L"_SERVER_FOR_SMALLBUSINESS"},
    {25, L"_SMALLBUSINESS_SERVER_PREMIUM"},
    {0x30, L"_PROFESSIONAL"},
    {0x31, L"_PROFESSIONAL_N"},
    {0xABCDABCD, L"_ULTIMATE"},  // the unlicensed marker some Ultimate installations report
};

std::wstring EditionSuffixFor(uint32_t productType) {
  for (const auto& entry : kEditionSuffixes) {
    if (entry.productType == productType) return entry.suffix;
  }
  return L"_UNKNOWN";
}

// The WNT_<major>.<minor> text with its edition suffix; empty for a release
// that the catalogs do not name (Windows 2000 among them).
std::wstring VersionStringFor(const OsVersionRecord& version) {
  SystemInfo& system = *Sys().system;
  const int major = static_cast<int>(version.major);
  const int minor = static_cast<int>(version.minor);
  const std::wstring base = FormatW(L"WNT_%d.%d", major, minor);
  if (major == 6) {
    if (minor == 0 || minor == 2) return base;
    if (minor != 1) return std::wstring();
    const auto productType = system.GetProductInfo(6, 1, 0, 0);
    if (!productType) return base;
    LogLine(FormatW(L"[GetOSPlatformInfo] OS is %d.%d (%d - 0x%08X)", major, minor, static_cast<int>(*productType),
                    *productType));
    return base + EditionSuffixFor(*productType);
  }
  if (major == 5) {
    if (minor == 2) {
      const uint16_t architecture = system.NativeProcessorArchitecture().value_or(kProcessorArchitectureIntel);
      if (system.GetSystemMetrics(kSmServerR2) != 0) return base + L"_2003R2";
      if (version.productType == kVerNtWorkstation && architecture == kProcessorArchitectureAmd64) {
        return base + L"_XP64";
      }
      return base + L"_2003";
    }
    if (minor == 1) {
      if (system.GetSystemMetrics(kSmTabletPc) != 0) return base + L"_TABLET";
      if (system.GetSystemMetrics(kSmMediaCenter) != 0) return base + L"_MCE";
      if (system.GetSystemMetrics(kSmStarter) != 0) return base + L"_STARTER";
      return base + L"_XP";
    }
  }
  return std::wstring();
}

// Four lower-case hexadecimal digits, as the catalog's OS_Language_Tag keys
// name languages (0409, 0c0a).
std::wstring UILanguageCode() {
  SystemInfo& system = *Sys().system;
  const uint16_t language = system.UserDefaultUILanguage().value_or(system.SystemDefaultLangID());
  return FormatW(L"%04x", static_cast<unsigned>(language));
}

void ReportRelease(const wchar_t* name) {
  DebugTrace(0, std::wstring(L"GetVersionEx: m_WinOSVersion is ") + name, kClassifier, true);
}

}  // namespace

void GetOSPlatformInfo(MainWindowState& window) {
  SystemInfo& system = *Sys().system;
  const bool wow64 = system.IsWow64Process().value_or(false);
  window.m_bIs64BitOS = wow64;
  g_bIs64BitOS = wow64;

  auto version = system.OsVersion(true);
  if (!version) version = system.OsVersion(false);
  if (!version) return;

  std::wstring osVersion;
  if (version->platformId == kVerPlatformWin32Nt) {
    LogLine(FormatW(L"[GetOSPlatformInfo] OS is %d.%d", static_cast<int>(version->major),
                    static_cast<int>(version->minor)));
    osVersion = VersionStringFor(*version);
    window.m_szUILanguageCode = UILanguageCode();
  }

  window.m_szOSVersion = osVersion;
  const std::wstring line = FormatW(L"[GetOSPlatformInfo] OS Version = \"%ls\"", osVersion.c_str());
  LogLine(line);
  if (window.m_bShowOS) ShowWindowMessage(line);
}

bool GetWinOSVerion(int& winOSVersion) {
  winOSVersion = kWinUnknown;
  const auto version = Sys().system->OsVersion(false);
  if (!version) {
    DebugTrace(0, L"GetVersionEx failed!", kClassifier, false);
    return false;
  }

  const uint32_t major = version->major;
  const uint32_t minor = version->minor;
  if (major == 5 && minor == 0) {
    ReportRelease(L"Win2K");
    winOSVersion = kWin2K;
  } else if (major == 5 && minor == 1) {
    ReportRelease(L"WinXP");
    winOSVersion = kWinXP;
    // Only the extended record carries the service pack. Should it be refused,
    // the release stays plain Windows XP: the safer side for the callers, which
    // then apply the pre-SP3 precautions.
    if (const auto extended = Sys().system->OsVersion(true)) {
      DebugTrace(0,
                 FormatW(L"ServicePack: %d.%d, BuildNumber: %d", extended->servicePackMajor,
                         extended->servicePackMinor, static_cast<int>(extended->build)),
                 kClassifier, true);
      if (extended->servicePackMajor > 2) {
        ReportRelease(L"WinXPSP3");
        winOSVersion = kWinXPSP3;
      }
    }
  } else if (major == 6 && minor == 0) {
    ReportRelease(L"Vista");
    winOSVersion = kWinVista;
  } else if (major == 6 && minor == 1) {
    ReportRelease(L"Win7");
    winOSVersion = kWin7;
  } else if (major == 6 && minor == 2) {
    ReportRelease(L"Win8");
    winOSVersion = kWin8;
  } else {
    DebugTrace(0, FormatW(L"GetVersionEx: [%d.%d] is Unknown", static_cast<int>(major), static_cast<int>(minor)),
               kClassifier, true);
  }
  return true;
}

}  // namespace quorvel
