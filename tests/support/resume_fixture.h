// A simulated machine prepared for restarts and resumes: the medium's resume
// program, the embedded stub, the Run keys, UAC on, and one window whose list
// rows the test fills. A new start of the program is a new window on the same
// machine with the process-wide values of a new process.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/main_window_state.h"
#include "support/log_capture.h"

namespace quorvel::testing {

// Physical registry paths, as regedit on 64-bit Windows shows them.
inline const std::wstring kResumeKey32 = L"SOFTWARE\\Wow6432Node\\Omnirun";
inline const std::wstring kResumeKeyNative = L"SOFTWARE\\Omnirun";
inline const std::wstring kUserRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline const std::wstring kMachineRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline const std::wstring kUacKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
inline const std::wstring kSavedUacKey = L"SOFTWARE\\Morvant\\InstallationWizard";
inline const std::wstring kStubFolder = L"C:\\Windows\\Temp\\VuDidIvi";
inline const std::wstring kStubFile = kStubFolder + L"\\VuDidIvi.exe";
// The Run value of the stub: its path in quotes.
inline const std::wstring kStubRunCommand = L"\"" + kStubFile + L"\"";
inline const std::wstring kShowDesktopFile =
    L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\MvDesktop.scf";
inline const std::string kStubBytes = std::string("MZ\x90\0\x03\0\0\0\r\n\x1A\n\0stub\r\r\n", 19);
inline const std::string kPickupBytes = "MZ pickup";
inline const std::string kPickupIniBytes = "[Pickup]\r\nDelay=5\r\n";

class ResumeTest : public LoggedSimTest {
 protected:
  ResumeTest();

  // The window of the running start; NewStart replaces it.
  MainWindowState& window() { return *window_; }
  // A new process of the program on the same machine (after a restart and
  // logon): process-wide values as a new process has them, a fresh window.
  void NewStart(int dpi = 96, int width = 1024, int height = 768);

  // Appends a list row showing a new item of the catalog number.
  void AddRow(int itemNo, bool checked);

  // Windows XP with the given service pack, 32-bit: one registry view.
  void UseWindowsXp(uint16_t servicePack);
  void UseUnknownWindows();
  // Windows 7 SP1, 64-bit: the machine as a fixture starts.
  void UseWindows7();

  std::optional<uint32_t> Dword(RegRoot root, const std::wstring& path, const std::wstring& name);
  std::optional<std::wstring> Text(RegRoot root, const std::wstring& path, const std::wstring& name);
  std::optional<uint32_t> ValueType(RegRoot root, const std::wstring& path, const std::wstring& name);
  std::optional<uint32_t> EnableLua() { return Dword(RegRoot::LocalMachine, kUacKey, L"EnableLUA"); }
  std::optional<uint32_t> SavedEnableLua() { return Dword(RegRoot::LocalMachine, kSavedUacKey, L"EnableLUA"); }
  std::optional<std::wstring> StubRunValue() { return Text(RegRoot::CurrentUser, kUserRunKey, L"VuDidIvi"); }

  // The main log's lines written since the last call.
  std::vector<std::wstring> NewLogLines();

 private:
  std::unique_ptr<MainWindowState> window_;
  size_t logLinesSeen_ = 0;
};

}  // namespace quorvel::testing
