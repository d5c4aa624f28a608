#include "engine/xp_preparation.h"

#include "engine/worker_log.h"
#include "ini/profile.h"
#include "launch/launchers.h"
#include "log/log.h"
#include "platform/platform.h"
#include "probe/os_info.h"
#include "resume/resume_state.h"
#include "session/policy_switches.h"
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

void InstallHotfix(const std::wstring& mediaRoot) {
  const std::wstring installer = FormatW(L"%ls\\I386\\Hotfix\\WindowsXP-KB938596-x86-%ls.exe", mediaRoot.c_str(),
                                         HotfixLanguageCode(mediaRoot).c_str());
  CreateStartsProcess(installer.c_str(), L"/quiet /norestart");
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
  const bool bInstHotFix = HotfixNeeded(window.m_szMediaRoot);
  if (bInstHotFix) {
    LogLine(L"[FirstThreadProc] bInstHotFix !! ");
    InstallHotfix(window.m_szMediaRoot);
  } else {
    LogLine(L"[FirstThreadProc] !bInstHotFix !! ");
  }
  const bool bSetReg = SuppressNewHardwarePopups();
  if (!bInstHotFix && !bSetReg) return false;
  LogLine(L"[FirstThreadProc] bInstHotFix || bSetReg - prepare reboot !! ");
  PreprareForRebootInstall(0, window);
  return true;
}

}  // namespace quorvel
