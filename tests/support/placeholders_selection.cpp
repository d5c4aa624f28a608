// Stand-ins, for the tests only, of routines that the list and the INSTALL
// button call and other parts of the program provide. Each does what the list
// relies on and no more; the real definitions replace them.
#include "engine/worker.h"
#include "log/log.h"
#include "platform/platform.h"
#include "probe/registry_key.h"
#include "resume/logon_hooks.h"
#include "resume/resume_state.h"
#include "session/process_globals.h"
#include "text/wide_text.h"

namespace quorvel {

__attribute__((weak)) std::wstring GetContinueInstallList(MainWindowState& window) {
  RegistryKey key;
  if (!key.OpenLocalMachine(L"SOFTWARE\\Omnirun", RegView::Default)) {
    WriteLogLine(MainLogPath(), L"[GetContinueInstallList] Error : Failed to open SOFTWARE\\Omnirun!\r\n");
    return std::wstring();
  }
  const auto list = key.ReadText(L"InstallWaitingList", 4096);
  if (!list) {
    WriteLogLine(MainLogPath(), L"[GetContinueInstallList] Error : Failed to get ContinueInstallList!\r\n");
    return std::wstring();
  }
  g_dwContFlag = key.ReadDword(L"RebootFlag").value_or(0);
  window.m_bIsResume = !TrimWhite(*list).empty();
  g_bContInst = g_bContInst || window.m_bIsResume;
  key.Close();
  Sys().registry->DeleteKey(RegRoot::LocalMachine, L"SOFTWARE\\Omnirun", 0);
  return *list;
}

__attribute__((weak)) void SetRun(uint8_t bIsRun) {
  const std::wstring stub = L"C:\\Windows\\Temp\\VuDidIvi.exe";
  if (bIsRun == 0) {
    RegHandle run = 0;
    if (Sys().registry->OpenKey(RegRoot::CurrentUser, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                                kKeyAllAccess | kKeyWow64_64Key, &run) == kErrorSuccess) {
      Sys().registry->DeleteValue(run, L"VuDidIvi");
      Sys().registry->CloseKey(run);
    }
    Sys().files->Delete(L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\MvDesktop.scf");
    Sys().files->Delete(stub);
  }
  WriteLogLine(MainLogPath(), FormatW(L"[SetRun] bIsRun == %d\r\n", static_cast<int>(bIsRun)));
}

__attribute__((weak)) uint32_t FirstThreadProc(MainWindowState& /*window*/) { return 0; }

}  // namespace quorvel
