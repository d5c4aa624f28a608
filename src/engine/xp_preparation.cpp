#include "engine/xp_preparation.h"

#include "engine/worker_log.h"
#include "ini/profile.h"
#include "launch/launchers.h"
#include "log/log.h"
#include "platform/platform.h"
#include "probe/os_info.h"
#include "resume/resume_state.h"
#include "session/policy_switches.h"
#include "session/process_globals.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr size_t kLanguageCodeBufferChars = 33;  // 32 characters and the terminator

bool IsWindowsXPBeforeSP3() {
  int release = kWinUnknown;
  return GetWinOSVerion(release) && release == kWinXP;
}

// Kbprobe answers 0 when the hotfix is missing. A probe that cannot be run
// counts as missing, unless the probe is not on the medium at all.
bool HotfixNeeded(const std::wstring& mediaRoot) {
  const std::wstring kbprobe = FormatW(L"%ls\\I386\\Kbprobe.exe", mediaRoot.c_str());
  bool needed = false;
  if (!CreateNormalProcess(L" /check 938596", kbprobe.c_str())) {
    DebugTrace(0, L"CreateNormalProcess (Kbprobe 938596) failed", kWorkerSource, true);
    needed = true;
  } else if (g_dwLastExitCode == 0) {
    needed = true;
  }
  if (!QueryFileExistence(kbprobe)) {
    DebugTrace(0, kbprobe, L"file not exist, assume install hotfix !! @ FirstThreadProc", false);
    return false;
  }
  return needed;
}

// True when the package was there and started. A medium without the package
// for the system's language cannot install it, and a restart would not change
// that: it is logged and skipped.
bool InstallHotfix(const std::wstring& mediaRoot) {
  const std::wstring installer = FormatW(L"%ls\\I386\\Hotfix\\WindowsXP-KB938596-x86-%ls.exe", mediaRoot.c_str(),
                                         HotfixLanguageCode(mediaRoot).c_str());
  if (!QueryFileExistence(installer)) {
    WorkerEvent(FormatW(L"[FirstThreadProc] KB938596 package (%ls) not exist, skip it without a restart !! ",
                        installer.c_str()));
    return false;
  }
  CreateStartsProcess(installer.c_str(), L"/quiet /norestart");
  return true;
}

// True when the switch had to be set now.
bool SuppressNewHardwarePopups() {
  uint32_t value = 0;
  if (GetRegDWORDValue(value) && value == 1) {
    LogLine(L"[FirstThreadProc] !bSetReg !! ");
    return false;
  }
  SetRegDWORDValue(1);  // a failed write still asks for the restart
  return true;
}

}  // namespace

std::wstring HotfixLanguageCode(const std::wstring& mediaRoot) {
  const std::wstring langIni = FormatW(L"%ls\\I386\\Hotfix\\Lang.ini", mediaRoot.c_str());
  if (!QueryFileExistence(langIni)) DebugTrace(0, langIni, L"FirstThreadProc - QueryFileExistence failed", true);
  const std::wstring uiLanguage = FormatW(L"0x%04x", static_cast<unsigned>(Sys().system->SystemDefaultUILanguage()));
  DebugTrace(0, uiLanguage, L"FirstThreadProc - GetSystemDefaultUILanguage", true);
  std::wstring code = ReadProfileString(langIni, L"Language", uiLanguage, L"", kLanguageCodeBufferChars);
  if (code.empty()) code = ReadProfileString(langIni, L"Language", L"0x0409", L"", kLanguageCodeBufferChars);
  if (code.empty()) code = L"ENU";
  return code;
}

bool PrepareWindowsXP(MainWindowState& window) {
  if (!IsWindowsXPBeforeSP3()) return false;
  bool bInstHotFix = HotfixNeeded(window.m_szMediaRoot);
  if (bInstHotFix) {
    LogLine(L"[FirstThreadProc] bInstHotFix !! ");
    bInstHotFix = InstallHotfix(window.m_szMediaRoot);
  } else {
    LogLine(L"[FirstThreadProc] !bInstHotFix !! ");
  }
  const bool bSetReg = SuppressNewHardwarePopups();
  if (!bInstHotFix && !bSetReg) return false;
  // A resumed run comes after a restart of this installation: the changes
  // made before it have had their restart. A preparation that did not take
  // (a hotfix that will not install, a policy that cannot be written) would
  // otherwise restart the machine at every start, before any item.
  if (g_bContInst) {
    LogLine(L"[FirstThreadProc] bInstHotFix || bSetReg - this installation restarted already, go on without a "
            L"restart !! ");
    return false;
  }
  LogLine(L"[FirstThreadProc] bInstHotFix || bSetReg - prepare reboot !! ");
  PreprareForRebootInstall(0, window);
  return true;
}

}  // namespace quorvel
