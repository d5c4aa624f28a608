// The sample medium on a Wine prefix prepared as a served M-540
// (scripts/prepare-wine-machine.sh, run by sample_machine_test.sh): the
// program's own probing, with the real ports, sees the prepared devices and
// applications as the catalog expects; each sample installer, started as the
// worker starts it, installs what its item verifies; the uninstallers take it
// away again. The tests run in order on one machine.
#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog_loader.h"
#include "catalog/rules.h"
#include "engine/command_preparation.h"
#include "engine/install_verification.h"
#include "engine/xp_preparation.h"
#include "log/log.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "probe/device_table.h"
#include "probe/driver_status.h"
#include "probe/machine_gate.h"
#include "probe/os_info.h"
#include "probe/software_status.h"
#include "session/display_variant.h"
#include "session/main_window_state.h"
#include "text/wide_text.h"
#include "wine_support.h"

namespace quorvel::winetest {
namespace {

constexpr int kBluetooth = 14;  // its package is for another adapter: never verifies

std::string Narrow(const std::wstring& text) { return ToUtf8(text); }

std::wstring MediaRoot() {
  std::wstring root = BuiltMedium();
  root.pop_back();
  return root;
}

std::wstring SetupValue(const std::wstring& program, const wchar_t* key) {
  const std::wstring ini = program.substr(0, program.size() - 4) + L".ini";
  wchar_t text[1024] = {};
  const DWORD length = ::GetPrivateProfileStringW(L"Setup", key, L"", text, 1024, ini.c_str());
  return TrimWhite(std::wstring_view(text, length));
}

std::wstring ProgramFiles() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"ProgramFiles", folder, MAX_PATH);
  return std::wstring(folder, length);
}

bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs a program of the medium as CreateStartsProcess does on 64-bit Windows:
// the starter, the shell, then the program with its parameters.
DWORD RunAsTheWorker(const std::wstring& program, const std::wstring& parameters) {
  std::wstring line = L" \"" + MediaRoot() + L"\\I386\\MvShell.exe\" \"" + program + L"\" " + parameters;
  while (!line.empty() && line.back() == L' ') line.pop_back();
  DWORD exitCode = 0xFFFFFFFF;
  EXPECT_TRUE(RunToEnd(MediaRoot() + L"\\I386\\MvStar64.exe", line, &exitCode)) << Narrow(program);
  return exitCode;
}

class SampleMachineTest : public ::testing::Test {
 protected:
  SampleMachineTest() : window_(ChooseDisplayVariant(96, 96, 1366, 768)) {
    InstallPlatform(&platform_.platform());
  }
  ~SampleMachineTest() override { InstallPlatform(nullptr); }

  // The start-up steps up to the rules, as the window's pipeline runs them.
  void Evaluate() {
    InitLogPaths();
    window_.m_szMediaRoot = MediaRoot();
    window_.m_szCatalogFilePath = MediaRoot() + L"\\Lib\\OMNIRUN.INI";
    GetOSPlatformInfo(window_);
    ASSERT_TRUE(GetDMIModelName(window_));
    GetAllItem(window_);
    BuildDeviceTable();
    VerifyAllDevicesExistStatus(window_);
    VerifyAllItemsVersionStatus(window_);
    CheckingRule(window_);
  }

  CItem& Item(int number) {
    CItem* item = window_.m_items.FindByNumber(number);
    if (item == nullptr) {
      ADD_FAILURE() << "Item_" << number << " is not loaded";
      static CItem none;
      return none;
    }
    return *item;
  }

  PreparedCommands Commands(const CItem& item) {
    return PrepareCommands(MediaRoot(), item.m_sSlientInstallCmd, item.m_sSlientUninstallCmd);
  }

  win32::Win32Platform platform_;
  MainWindowState window_;
};

TEST_F(SampleMachineTest, TheProgramsProbingSeesAServedMachineThatNeedsTheSampleMediumsItems) {
  Evaluate();
  EXPECT_EQ(window_.m_strDMIModel, L"M-540");
  // Wine's Windows 7 is Ultimate N, an edition the program has no name for;
  // the sample catalog serves it as Windows 7.
  EXPECT_EQ(window_.m_szOSVersion, L"WNT_6.1_UNKNOWN");
  EXPECT_TRUE(window_.m_bIs64BitOS);
  EXPECT_EQ(window_.m_szOSTag, L"WIN7");
  // Item 4 is the 32-bit card reader, item 9 a D-900 player, item 16 for XP.
  std::set<int> loaded;
  for (CItem* item = window_.m_items.Head(); item != nullptr; item = item->m_pNext.get()) loaded.insert(item->m_nItemNo);
  EXPECT_EQ(loaded, (std::set<int>{1, 2, 3, 5, 6, 7, 8, 10, 11, 13, 14, 15, 17}));

  const struct {
    int item;
    bool offered;
    const char* why;
  } cases[] = {
      {1, false, "the chipset runs the medium's driver already"},
      {2, true, "older audio driver"},
      {3, true, "older LAN driver on a device that both hardware IDs name"},
      {5, true, "card reader without a driver"},
      {6, true, "Power Manager 2.0.0 installed"},
      {7, true, "camera present, Camera Studio missing"},
      {10, true, "update KB2533623 missing"},
      {13, true, "Touchpad Utility 3.1.0 installed"},
      {14, true, "Bluetooth adapter without a driver"},
      {15, true, "Recovery Manager missing"},
      {17, true, "older fingerprint driver"},
  };
  for (const auto& c : cases) {
    const CItem& item = Item(c.item);
    EXPECT_EQ(item.m_bIsDeviceExist && item.m_bIsIniNewer, c.offered)
        << "Item_" << c.item << " (" << c.why << "): deviceExist " << item.m_bIsDeviceExist << ", iniNewer "
        << item.m_bIsIniNewer;
  }
  // The driver statuses behind it: Same, Ini newer, and Error for no driver.
  EXPECT_EQ(Item(1).GetVersionList()->m_nStatus, VER_COMPARE_SAME);
  EXPECT_EQ(Item(2).GetVersionList()->m_nStatus, VER_COMPARE_INI_NEWER);
  EXPECT_EQ(Item(5).GetVersionList()->m_nStatus, VER_COMPARE_ERROR);
  EXPECT_TRUE(Item(6).GetIsInstalledOnMachine());
  EXPECT_FALSE(Item(15).GetIsInstalledOnMachine());
  // The medium's own probe finds the update missing (the program asks it from
  // beside itself, which this test is not).
  DWORD exitCode = 0xFFFFFFFF;
  ASSERT_TRUE(RunToEnd(MediaRoot() + L"\\I386\\Kbprobe.exe", L" /check 2533623", &exitCode));
  EXPECT_EQ(exitCode, 0u);
}

TEST_F(SampleMachineTest, EachSampleInstallerStartedAsTheWorkerStartsItInstallsWhatItsItemVerifies) {
  Evaluate();
  int installed = 0;
  for (CItem* item = window_.m_items.Head(); item != nullptr; item = item->m_pNext.get()) {
    // What the list offers and the worker would install.
    if (!item->m_bIsDeviceExist || !item->m_bIsIniNewer || item->m_sSlientInstallCmd.empty()) continue;
    const SplitCommand install = SplitCommandLine(Commands(*item).installLine);
    SCOPED_TRACE(Narrow(FormatW(L"Item_%d: %ls %ls", item->m_nItemNo, install.path.c_str(), install.parameters.c_str())));
    const bool meantToFail = item->m_nItemNo == kBluetooth;
    ASSERT_FALSE(VerifyInstalledItem(*item, MediaRoot())) << "verified before its installer ran";
    // The worker runs the uninstall command first, when there is one; its
    // exit code is not read (there may be nothing to remove).
    if (!item->m_sSlientUninstallCmd.empty()) {
      const SplitCommand uninstall = SplitCommandLine(Commands(*item).uninstallLine);
      RunAsTheWorker(uninstall.path, uninstall.parameters);
    }

    const DWORD exitCode = RunAsTheWorker(install.path, install.parameters);

    EXPECT_EQ(exitCode, meantToFail ? 1603u : 0u);
    EXPECT_EQ(VerifyInstalledItem(*item, MediaRoot()), !meantToFail);
    ++installed;
    if (item->m_nType == 1 && !meantToFail) {
      // The driver key holds what an INF installation leaves, provider too.
      const DeviceEntry* device = nullptr;
      for (const DeviceEntry& entry : g_DeviceTable) {
        if (MatchHWID(SetupValue(install.path, L"HardwareId"), entry.HardwareID)) {
          device = &entry;
          break;
        }
      }
      ASSERT_NE(device, nullptr);
      EXPECT_EQ(device->DriverVersion, SetupValue(install.path, L"Version"));
      EXPECT_EQ(device->DriverDate, SetupValue(install.path, L"Date"));
      EXPECT_EQ(device->ProviderName, SetupValue(install.path, L"Provider"));
    }
    if (item->m_nType == 2 || item->m_nType == 3) {
      const std::wstring folder = ProgramFiles() + L"\\" + SetupValue(install.path, L"Folder");
      EXPECT_NE(folder.find(L"(x86)"), std::wstring::npos) << "a 32-bit program's files: " << Narrow(folder);
      for (const wchar_t* file : {L"PowerManager.exe", L"CameraStudio.exe", L"DVDPlayer.exe", L"Touchpad.exe",
                                  L"Recovery.exe", L"Hotkey.exe"}) {
        if (SetupValue(install.path, L"Files").find(file) != std::wstring::npos) {
          EXPECT_TRUE(FileExists(folder + L"\\" + file)) << Narrow(folder + L"\\" + file);
        }
      }
    }
  }
  EXPECT_GE(installed, 11);

  // Power Manager's uninstall entry and version value, in the 32-bit view the
  // catalog checks first.
  std::wstring text;
  EXPECT_TRUE(ReadString(L"SOFTWARE\\Morvant", L"PowerManager", KEY_WOW64_32KEY, &text));
  EXPECT_EQ(text, L"2.1.0");
  EXPECT_TRUE(ReadString(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{6C1F0B4E-3A7D-4C2B-9F5E-1D2A3B4C5D6E}",
                         L"DisplayVersion", KEY_WOW64_32KEY, &text));
  EXPECT_EQ(text, L"2.1.0");
  // The update, where Windows 7 64-bit records it.
  EXPECT_TRUE(KeyExists(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\Packages\\"
                        L"Package_for_KB2533623~31bf3856ad364e35~amd64~~6.1.1.0",
                        KEY_WOW64_64KEY));
}

// A text value of HKLM in the 32-bit view, plain or expandable (Windows
// Installer writes UninstallString as REG_EXPAND_SZ), not expanded.
bool ReadText32(const std::wstring& key, const wchar_t* name, std::wstring* text) {
  HKEY handle = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &handle) != ERROR_SUCCESS) {
    return false;
  }
  wchar_t buffer[1024] = {};
  DWORD size = sizeof(buffer) - sizeof(wchar_t);
  DWORD type = 0;
  const bool read =
      ::RegQueryValueExW(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ);
  ::RegCloseKey(handle);
  if (read) *text = buffer;
  return read;
}

// What the engines wrote for the medium's engine packages: Windows Installer
// and NSIS each leave the uninstall entry the catalog checks, in the 32-bit
// view (32-bit packages), and their programs' files.
TEST_F(SampleMachineTest, TheEnginePackagesLeftTheirUninstallEntriesAndFiles) {
  const std::wstring uninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  const struct {
    const wchar_t* key;
    const wchar_t* version;
    const wchar_t* uninstaller;  // the start of UninstallString
    const wchar_t* file;         // below Program Files (x86)\Morvant
  } cases[] = {
      {L"{9E3B5D71-2C4A-4F8E-B6D1-7A9C0E2F4B36}", L"3.2.0", L"MsiExec.exe /I{9E3B5D71-2C4A-4F8E-B6D1-7A9C0E2F4B36}",
       L"Touchpad\\Touchpad.exe"},
      {L"{3F6A8C20-5E7B-4D91-B2A4-C8E0F1D3A597}", L"1.5.2", L"MsiExec.exe /I{3F6A8C20-5E7B-4D91-B2A4-C8E0F1D3A597}",
       L"Camera Studio\\CameraStudio.exe"},
      {L"MorvantRecovery", L"4.0.2", L"\"C:\\Program Files (x86)\\Morvant\\Recovery Manager\\Uninstall.exe\"",
       L"Recovery Manager\\Recovery.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.key));
    std::wstring text;
    EXPECT_TRUE(ReadString(uninstall + c.key, L"DisplayVersion", KEY_WOW64_32KEY, &text));
    EXPECT_EQ(text, c.version);
    EXPECT_TRUE(ReadText32(uninstall + c.key, L"UninstallString", &text));
    EXPECT_TRUE(StartsWith(text, c.uninstaller)) << Narrow(text);
    EXPECT_FALSE(KeyExists(uninstall + c.key, KEY_WOW64_64KEY)) << "a 32-bit package's entry in the 64-bit view";
    EXPECT_TRUE(FileExists(ProgramFiles() + L"\\Morvant\\" + c.file)) << Narrow(c.file);
  }
  // The uninstall ran before the install: Touchpad Utility 3.1.0 is gone.
  EXPECT_FALSE(KeyExists(uninstall + L"{2D4E6F80-1A3B-4C5D-8E9F-0A1B2C3D4E5F}", KEY_WOW64_32KEY));
}

// A Windows Installer package whose launch condition the machine does not
// meet (Windows 8 or later, on Windows 7): the engine refuses it, and the
// starter and the shell end with its own exit code, which the shell's log
// names; nothing is installed.
TEST_F(SampleMachineTest, APackageWhoseConditionTheMachineDoesNotMeetEndsWithWindowsInstallersCode) {
  const std::wstring package = FromBuildPath(QUORVEL_ENGINE_PACKAGES) + L"\\NeedsWindows8.msi";
  ASSERT_TRUE(FileExists(package)) << Narrow(package);
  EXPECT_EQ(RunAsTheWorker(package, L"/qn /norestart"), 1603u);
  const std::vector<std::wstring> log = LogBodies(WindowsFolder() + L"\\MvShell.log");
  EXPECT_TRUE(AnyLineContains(log, L"NeedsWindows8.msi with parameters: /qn /norestart"));
  EXPECT_TRUE(AnyLineContains(log, L"Ended, exit code : 1603"));
  EXPECT_FALSE(KeyExists(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{D41F6B83-9A2C-4E70-B5D8-1F3A7C9E2B64}",
                         KEY_WOW64_32KEY));
  EXPECT_FALSE(FileExists(ProgramFiles() + L"\\Morvant\\Display Tuner"));
}

TEST_F(SampleMachineTest, AfterTheInstallationsTheMachineNeedsOnlyWhatFailed) {
  Evaluate();
  for (int number : {2, 3, 5, 6, 7, 13, 15, 17}) {
    EXPECT_FALSE(Item(number).m_bIsDeviceExist && Item(number).m_bIsIniNewer) << "Item_" << number;
  }
  EXPECT_TRUE(Item(kBluetooth).m_bIsIniNewer);
}

TEST_F(SampleMachineTest, TheUninstallersOnTheMediumTakeAwayWhatTheInstallersPut) {
  Evaluate();
  int removed = 0;
  for (int number : {2, 6, 15}) {
    CItem& item = Item(number);
    const PreparedCommands commands = Commands(item);
    ASSERT_TRUE(commands.fUninstIfInCD) << number;
    const SplitCommand uninstall = SplitCommandLine(commands.uninstallLine);
    SCOPED_TRACE(Narrow(uninstall.path + L" " + uninstall.parameters));
    EXPECT_EQ(RunAsTheWorker(uninstall.path, uninstall.parameters), 0u);
    EXPECT_FALSE(VerifyInstalledItem(item, MediaRoot()));
    ++removed;
  }
  EXPECT_EQ(removed, 3);
  // No driver values are left on the audio device; Power Manager's files,
  // folder, entry and value are gone.
  Evaluate();
  EXPECT_EQ(Item(2).GetVersionList()->m_nStatus, VER_COMPARE_ERROR);
  EXPECT_TRUE(Item(6).m_bIsIniNewer);
  EXPECT_FALSE(FileExists(ProgramFiles() + L"\\Morvant\\Power Manager"));
  std::wstring text;
  EXPECT_FALSE(ReadString(L"SOFTWARE\\Morvant", L"PowerManager", KEY_WOW64_32KEY, &text));
  EXPECT_FALSE(KeyExists(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{6C1F0B4E-3A7D-4C2B-9F5E-1D2A3B4C5D6E}",
                         KEY_WOW64_32KEY));
}

TEST_F(SampleMachineTest, CheckProgramsEndWithTheirChosenExitCodesThroughTheStarter) {
  Evaluate();
  const std::map<std::wstring, DWORD> expected = {
      {L"\\I386\\Camera\\Precheck.exe", 0},   {L"\\I386\\Camera\\Postcheck.exe", 0},
      {L"\\I386\\Recovery\\Precheck.exe", 0}, {L"\\I386\\Recovery\\Postcheck.exe", 0},
      {L"\\I386\\Fingerprint\\Postcheck.exe", 0},
  };
  for (const auto& [program, exitCode] : expected) {
    EXPECT_EQ(RunAsTheWorker(MediaRoot() + program, L""), exitCode) << Narrow(program);
  }
  // Every run wrote what it did, each copy under its own folder's name.
  const std::vector<std::wstring> log = LogBodies(WindowsFolder() + L"\\MvSetup.log");
  EXPECT_TRUE(AnyLineContains(log, L"[Camera\\Precheck.exe]\tDone; exit code 0"));
  EXPECT_TRUE(AnyLineContains(log, L"[Bluetooth\\Setup.exe]\tError: no present device matches USB\\VID_0A5C&PID_21E8"));
  EXPECT_TRUE(AnyLineContains(log, L"[Audio\\Setup.exe]\tSet DriverVersion = 6.0.1.6562 on ROOT\\MORVANT\\"));
}

// The Windows XP preparation's update: a package for every code of the
// language table is on the built medium, and the one for this machine's
// language, started as the worker starts it, records the update where the
// medium's probe finds it.
TEST_F(SampleMachineTest, TheWindowsXPHotfixPackageOfTheMachinesLanguageRecordsTheUpdateTheProbeLooksFor) {
  Evaluate();
  const std::wstring hotfix = MediaRoot() + L"\\I386\\Hotfix\\";
  std::vector<wchar_t> keys(4096);
  const DWORD length = ::GetPrivateProfileStringW(L"Language", nullptr, L"", keys.data(),
                                                  static_cast<DWORD>(keys.size()), (hotfix + L"Lang.ini").c_str());
  size_t codes = 0;
  for (const wchar_t* key = keys.data(); key < keys.data() + length && *key != L'\0'; key += std::wcslen(key) + 1) {
    wchar_t code[16] = {};
    ::GetPrivateProfileStringW(L"Language", key, L"", code, 16, (hotfix + L"Lang.ini").c_str());
    const std::wstring package = hotfix + L"WindowsXP-KB938596-x86-" + code + L".exe";
    EXPECT_TRUE(FileExists(package)) << Narrow(package);
    ++codes;
  }
  EXPECT_GE(codes, 12u);

  DWORD found = 0xFFFFFFFF;
  ASSERT_TRUE(RunToEnd(MediaRoot() + L"\\I386\\Kbprobe.exe", L" /check 938596", &found));
  ASSERT_EQ(found, 0u) << "the update is recorded before its package ran";
  const std::wstring package = hotfix + L"WindowsXP-KB938596-x86-" + HotfixLanguageCode(MediaRoot()) + L".exe";
  EXPECT_EQ(RunAsTheWorker(package, L"/quiet /norestart"), 0u) << Narrow(package);
  ASSERT_TRUE(RunToEnd(MediaRoot() + L"\\I386\\Kbprobe.exe", L" /check 938596", &found));
  EXPECT_EQ(found, 1u);
}

}  // namespace
}  // namespace quorvel::winetest
