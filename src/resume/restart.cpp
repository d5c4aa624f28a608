#include "resume/restart.h"

#include "log/log.h"
#include "platform/platform.h"
#include "probe/os_info.h"
#include "resume/logon_hooks.h"
#include "resume/registry_values.h"
#include "resume/resume_state.h"
#include "session/message_box.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr wchar_t kSource[] = L"[RestartAndContinueLater] ";

void Log(const std::wstring& text) { LogLine(kSource + text); }

// The folder that holds the copies of the medium's resume program: the
// medium may be gone or on another drive letter at the next logon.
std::wstring MakeResumeFolder(const MainWindowState& window) {
  const std::wstring folder = Sys().system->TempFolder() + L"\\Omnirun";
  if (!Sys().files->CreateFolder(folder)) {
    const uint32_t error = Sys().errors->LastError();
    if (error != kErrorAlreadyExists) {
      Log(FormatW(L"could not create temp dir [%ls], Err: %d", folder.c_str(), static_cast<int>(error)));
      if (window.m_bShowErrorMessage) ShowWindowMessage(L"Could not create temp dir");
    }
  }
  return folder;
}

void CopyFromMedium(const MainWindowState& window, const std::wstring& folder, const wchar_t* name) {
  const std::wstring source = window.m_szMediaRoot + L"\\Lib\\" + name;
  if (Sys().files->Exists(source)) {
    Sys().files->Copy(source, folder + L"\\" + name, false);
  } else {
    Log(FormatW(L"file not exist [%ls]", source.c_str()));
  }
}

// Windows 2000 and XP bring the program back through the medium's own
// resume program, started by the machine's Run key.
void RegisterPickup(const std::wstring& pickupPath) {
  Log(L"Use run key!");
  ScopedRegKey key;
  if (key.Open(RegRoot::LocalMachine, kMachineRunKey, kKeyWrite) != kErrorSuccess) {
    Log(L"RegOpenKeyEx (Run) failed!!");
    return;
  }
  if (Sys().registry->SetValue(key.get(), kPickupRunValue, kRegSz, RegTextBytes(pickupPath)) != kErrorSuccess) {
    Log(L"RegSetValueEx (Run) failed!!");
  }
}

// Vista and later: the stub in the user's Run key. The layouts other than the
// plain one check the show-desktop file once more.
void RegisterStub(const MainWindowState& window) {
  Log(L"Use task scheduler!");
  SetRun(1);
  if (std::wstring(window.variant->className) != L"CQuorvelDlg") CreateShowDesktop();
}

void RegisterLogonHook(const MainWindowState& window, const std::wstring& pickupPath) {
  int version = kWinUnknown;
  GetWinOSVerion(version);
  if (version == kWinUnknown) {
    LogLine(L"!![RestartAndContinueLater] WinVer == Unknown, do nothing!!");
  } else if (version >= kWinVista && version <= kWin8) {
    RegisterStub(window);
  } else {
    RegisterPickup(pickupPath);
  }
}

}  // namespace

bool RestartAndContinueLater(MainWindowState& window) {
  if (window.sRestartInstallList.empty()) return false;
  const std::wstring folder = MakeResumeFolder(window);
  CopyFromMedium(window, folder, L"Pickup.ini");
  CopyFromMedium(window, folder, L"Pickup.exe");
  const std::wstring pickupPath = folder + L"\\Pickup.exe";
  Log(FormatW(L"pickup path [%ls]", pickupPath.c_str()));
  RegisterLogonHook(window, pickupPath);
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
