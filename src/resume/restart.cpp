#include "resume/restart.h"

#include "log/log.h"
#include "platform/platform.h"
#include "probe/os_info.h"
#include "resume/hook_files.h"
#include "resume/logon_hooks.h"
#include "resume/registry_values.h"
#include "resume/resume_state.h"
#include "session/interface_texts.h"
#include "session/message_box.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr wchar_t kSource[] = L"[RestartAndContinueLater] ";

void Log(const std::wstring& text) { LogLine(kSource + text); }

// Said when no logon hook could be put in place, for a medium whose texts
// lack it.
constexpr wchar_t kNoResumeText[] =
    L"The installation cannot continue by itself after the restart. When Windows has started again, start this "
    L"program again to finish it.";

// The folder that holds the copies of the medium's resume program: the
// medium may be gone or on another drive letter at the next logon. It lies in
// the Windows folder's Temp, where no user can remove or rename what an
// administrator made, and is made new, for administrators alone to change.
std::wstring PickupFolder() { return Sys().system->WindowsFolder() + L"\\Temp\\Omnirun"; }

bool MakePickupFolder(const MainWindowState& window, const std::wstring& folder) {
  if (MakeHookFolder(L"[RestartAndContinueLater]", folder)) return true;
  if (window.m_bShowErrorMessage) ShowWindowMessage(L"Could not create temp dir");
  return false;
}

// False when the copy could not be made; a file the medium does not have is
// logged and leaves the copy missing.
bool CopyFromMedium(const MainWindowState& window, const std::wstring& folder, const wchar_t* name) {
  const std::wstring source = window.m_szMediaRoot + L"\\Lib\\" + name;
  std::string bytes;
  if (!Sys().files->Exists(source)) {
    Log(FormatW(L"file not exist [%ls]", source.c_str()));
    return false;
  }
  if (!Sys().files->ReadAll(source, bytes)) {
    Log(FormatW(L"could not read [%ls], Err: %d", source.c_str(), static_cast<int>(Sys().errors->LastError())));
    return false;
  }
  return WriteHookFile(L"[RestartAndContinueLater]", folder + L"\\" + name, bytes);
}

// Windows 2000 and XP bring the program back through the medium's own
// resume program, started by the machine's Run key at every user's logon:
// named there only when its copy is in place.
bool RegisterPickup(const std::wstring& pickupPath, bool copied) {
  Log(L"Use run key!");
  ScopedRegKey key;
  if (key.Open(RegRoot::LocalMachine, kMachineRunKey, kKeyWrite) != kErrorSuccess) {
    Log(L"RegOpenKeyEx (Run) failed!!");
    return false;
  }
  if (!copied) {
    // A value left from before would name a file nobody has vouched for.
    Sys().registry->DeleteValue(key.get(), kPickupRunValue);
    Log(L"Error, Pickup.exe not copied, no Run value");
    return false;
  }
  if (Sys().registry->SetValue(key.get(), kPickupRunValue, kRegSz, RegTextBytes(QuotedCommand(pickupPath))) !=
      kErrorSuccess) {
    Log(L"RegSetValueEx (Run) failed!!");
    return false;
  }
  return true;
}

// Vista and later: the stub in the user's Run key. The layouts other than the
// plain one check the show-desktop file once more.
bool RegisterStub(const MainWindowState& window) {
  Log(L"Use task scheduler!");
  const bool placed = SetRun(1);
  if (std::wstring(window.variant->className) != L"CQuorvelDlg") CreateShowDesktop();
  return placed;
}

// Tells the user, before the restart, that the installation will not go on
// by itself, and what to do.
void ReportNoLogonHook(const MainWindowState& window) {
  Log(L"Error, no logon hook: the installation does not continue by itself after the restart");
  std::wstring text = ReadInterfaceText(window.m_szMediaRoot, L"NORESUME");
  if (TrimWhite(text).empty()) text = kNoResumeText;
  ShowWindowMessage(text, kMbOk | kMbIconWarning);
}

void RegisterLogonHook(const MainWindowState& window, const std::wstring& pickupPath, bool pickupCopied) {
  int version = kWinUnknown;
  GetWinOSVerion(version);
  bool hooked = false;
  if (version == kWinUnknown) {
    LogLine(L"!![RestartAndContinueLater] WinVer == Unknown, do nothing!!");
    return;
  }
  if (version >= kWinVista && version <= kWin8) {
    hooked = RegisterStub(window);
  } else {
    hooked = RegisterPickup(pickupPath, pickupCopied);
  }
  if (!hooked) ReportNoLogonHook(window);
}

}  // namespace

bool RestartAndContinueLater(MainWindowState& window) {
  if (window.sRestartInstallList.empty()) return false;
  const std::wstring folder = PickupFolder();
  bool pickupCopied = MakePickupFolder(window, folder);
  // Pickup.exe reads its settings beside itself and does without them.
  if (pickupCopied) CopyFromMedium(window, folder, L"Pickup.ini");
  pickupCopied = pickupCopied && CopyFromMedium(window, folder, L"Pickup.exe");
  const std::wstring pickupPath = folder + L"\\Pickup.exe";
  Log(FormatW(L"pickup path [%ls]", pickupPath.c_str()));
  RegisterLogonHook(window, pickupPath, pickupCopied);
  WriteResumeKey(window);
  RebootSystem();
  return true;
}

void RebootSystem() {
  const RestartAttempt attempt = Sys().shutdown->RestartWithPrivilege();
  if (attempt.openTokenError != 0) DebugTrace(attempt.openTokenError, L"OpenProcessToken", L"RebootSystem", false);
  if (attempt.privilegeError != 0) {
    DebugTrace(attempt.privilegeError, L"AdjustTokenPrivileges", L"RebootSystem", false);
  }
  if (!attempt.restartAccepted) {
    DebugTrace(attempt.restartError, L"ExitWindowsEx - EWX_REBOOT | EWX_FORCE failed", L"RebootSystem", true);
  }
}

}  // namespace quorvel
