// The sample medium's installers: one program, copied to every place the
// catalog names (I386\Audio\Setup.exe, I386\Camera\Precheck.exe, ...), that
// does what the INI file beside it says ("Setup.ini" beside "Setup.exe").
// What the file says and what a run changes is decided here, portably; the
// program only carries it out (tools/medium/win32).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::medium {

enum class SetupKind { kApplication, kDriver, kHotfix, kCheck };

// What the INI's [Setup] section describes.
struct SampleSetup {
  SetupKind kind = SetupKind::kCheck;
  std::wstring product;       // Product: the name in the log and the uninstall entry
  std::wstring version;       // Version: the version the run installs
  uint32_t exitCode = 0;      // Exit: the exit code of a run that did its work
  // HoldUntil: a file's full path; the run waits until that file exists before
  // it does anything (a test holds an installer while the window is worked)
  std::wstring holdUntil;
  // Application
  std::wstring publisher;     // Publisher (default "Morvant")
  std::wstring folder;        // Folder: below the Program Files folder
  std::vector<std::wstring> files;  // Files: names inside the folder
  std::wstring uninstallKey;  // UninstallKey: the name under ...\CurrentVersion\Uninstall
  std::wstring versionKey;    // VersionValue, up to its last backslash
  std::wstring versionName;   // VersionValue, after its last backslash
  // Driver
  std::wstring hardwareId;    // HardwareId: matched as the catalog's HW_ID
  std::wstring driverDate;    // Date: month-day-year
  std::wstring provider;      // Provider
  // Hotfix
  uint32_t update = 0;        // Update: KB number

  std::wstring error;         // what is wrong with the file; empty when nothing is
};

// Reads the [Setup] section through value(key), which gives the value as the
// profile functions do (trimmed, empty when missing).
SampleSetup ReadSampleSetup(const std::function<std::wstring(const wchar_t* key)>& value);

// True when the arguments ask to remove rather than install: one of the words
// /u, /uninstall (also with "-", any case), as the catalog's uninstall
// commands pass them ("/u /s", "/S /uninstall", "/uninstall /silent").
bool AsksToUninstall(std::wstring_view arguments);

inline constexpr wchar_t kUninstallRoot[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// One value the run writes under HKEY_LOCAL_MACHINE.
struct RegistryWrite {
  std::wstring key;
  std::wstring name;
  std::wstring text;           // REG_SZ, unless isDword
  uint32_t number = 0;         // REG_DWORD
  bool isDword = false;
  bool view64 = false;         // the 64-bit view (on 64-bit Windows)

  bool operator==(const RegistryWrite&) const = default;
};

// An application's uninstall entry and version value. installFolder is where
// its files went, uninstallCommand the command line that removes it again.
std::vector<RegistryWrite> ApplicationRegistry(const SampleSetup& setup, const std::wstring& installFolder,
                                               const std::wstring& uninstallCommand);

// Where Windows records an installed update, which is where Kbprobe.exe looks:
// a servicing package with CurrentState 0x70 in the 64-bit view on Vista and
// later, an uninstall entry KB<number> before.
std::vector<RegistryWrite> HotfixRegistry(const SampleSetup& setup, bool vistaOrLater, bool is64);

}  // namespace quorvel::medium
