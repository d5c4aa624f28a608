// The sample medium's installer, pre-check and post-check program: one program
// copied to every place the catalog names, doing what the INI file beside it
// says ("Setup.ini" beside "Setup.exe", "Precheck.ini" beside "Precheck.exe").
// An application installer writes its files under Program Files, its
// uninstall entry and its version value; a driver installer gives the
// matching devices the driver values an INF installation leaves; a hotfix
// installer records its update where Windows does; an uninstall switch
// (/u, /uninstall) undoes each of them; a check program only ends with its
// exit code. A HoldUntil file makes any of them wait for that file first. Every run writes what it did to C:\Windows\MvSetup.log.
#include <windows.h>

#include <vector>

#include "medium/medium_command_line.h"
#include "medium/sample_setup.h"
#include "stub/stub_log.h"
#include "stub/win32/win32_resume_machine.h"
#include "text/wide_text.h"
#include "win32/sample_setup_actions.h"
#include "win32/tool_support.h"

namespace quorvel::medium {
namespace {

// The exit code of a run that could not do its work, as Windows Installer
// reports a failed installation.
constexpr uint32_t kExitInstallFailure = 1603;
// The INI file is missing or says something that cannot be done.
constexpr uint32_t kExitBadSetupFile = 1610;
// How often a held run looks for the file that releases it.
constexpr DWORD kHoldPollMilliseconds = 100;

std::wstring WithoutExe(const std::wstring& name) {
  if (name.size() > 4 && EqualsNoCase(std::wstring_view(name).substr(name.size() - 4), L".exe")) {
    return name.substr(0, name.size() - 4);
  }
  return name;
}

// "Audio\Setup.exe": the program's folder and file, which tell the many
// copies named Setup.exe apart in the shared log.
std::wstring LogSource(const std::wstring& folder, const std::wstring& file) {
  std::wstring parent = folder;
  if (!parent.empty() && parent.back() == L'\\') parent.pop_back();
  const size_t slash = parent.find_last_of(L'\\');
  return (slash == std::wstring::npos ? parent : parent.substr(slash + 1)) + L"\\" + file;
}

std::wstring ReadSetupValue(const std::wstring& iniPath, const wchar_t* key) {
  std::vector<wchar_t> buffer(1024);
  const DWORD length = ::GetPrivateProfileStringW(L"Setup", key, L"", buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), iniPath.c_str());
  return TrimWhite(std::wstring_view(buffer.data(), length));
}

class SetupRun {
 public:
  SetupRun()
      : file_(OwnFileName()),
        folder_(OwnFolder()),
        log_(machine_, stub::WindowsFolder() + L"\\MvSetup.log"),
        source_(LogSource(folder_, file_)) {}

  uint32_t Run() {
    Log(L"Command line: " + RawCommandLine());
    const std::wstring iniPath = folder_ + WithoutExe(file_) + L".ini";
    if (::GetFileAttributesW(iniPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
      return End(L"Error: " + iniPath + L" is missing: it says what this program installs", kExitBadSetupFile);
    }
    const SampleSetup setup = ReadSampleSetup([&](const wchar_t* key) { return ReadSetupValue(iniPath, key); });
    if (!setup.error.empty()) return End(L"Error: " + iniPath + L": " + setup.error, kExitBadSetupFile);
    if (!setup.holdUntil.empty()) HoldUntilFileExists(setup.holdUntil);
    const bool uninstall = AsksToUninstall(ProgramArguments());
    const std::wstring what = (setup.product.empty() ? std::wstring(L"(no product)") : setup.product) +
                              (setup.version.empty() ? L"" : L" " + setup.version);
    switch (setup.kind) {
      case SetupKind::kCheck:
        Log(L"Check " + what + L": nothing to change");
        return End(L"Done", setup.exitCode);
      case SetupKind::kApplication:
        Log((uninstall ? L"Uninstall application " : L"Install application ") + what);
        return Finish(uninstall ? RemoveApplication(setup) : InstallApplication(setup), setup.exitCode);
      case SetupKind::kDriver:
        Log((uninstall ? L"Uninstall driver " : L"Install driver ") + what + L" for " + setup.hardwareId);
        return Finish(uninstall ? RemoveDriverValues(setup.hardwareId)
                                : InstallDriverValues(setup.hardwareId, setup.version, setup.driverDate,
                                                      setup.provider),
                      setup.exitCode);
      case SetupKind::kHotfix: {
        Log(FormatW(L"%ls hotfix KB%u ", uninstall ? L"Uninstall" : L"Install", setup.update) + what);
        const std::vector<RegistryWrite> writes = HotfixRegistry(setup, IsWindowsVistaOrLater(), IsWow64());
        return Finish(uninstall ? DeleteRegistry(writes) : WriteRegistry(writes), setup.exitCode);
      }
    }
    return End(L"Error: unknown kind", kExitBadSetupFile);
  }

 private:
  // A test that works the window while an installer runs makes the installer
  // wait for its word rather than for a time: it creates the file when it is
  // done. Both lines let it see where the run stands.
  void HoldUntilFileExists(const std::wstring& path) {
    Log(L"Holding until " + path + L" exists");
    while (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) ::Sleep(kHoldPollMilliseconds);
    Log(L"Released: " + path + L" exists");
  }

  ActionResult InstallApplication(const SampleSetup& setup) {
    const std::wstring folder = ProgramFilesFolder() + L"\\" + setup.folder;
    ActionResult result = CreateApplicationFiles(folder, setup.files, setup.product + L" " + setup.version);
    const ActionResult registry = WriteRegistry(ApplicationRegistry(setup, folder, UninstallCommand()));
    result.ok = result.ok && registry.ok;
    result.lines.insert(result.lines.end(), registry.lines.begin(), registry.lines.end());
    return result;
  }

  ActionResult RemoveApplication(const SampleSetup& setup) {
    const std::wstring folder = ProgramFilesFolder() + L"\\" + setup.folder;
    ActionResult result = DeleteApplicationFiles(folder, setup.files);
    const ActionResult registry = DeleteRegistry(ApplicationRegistry(setup, folder, UninstallCommand()));
    result.ok = result.ok && registry.ok;
    result.lines.insert(result.lines.end(), registry.lines.begin(), registry.lines.end());
    return result;
  }

  std::wstring UninstallCommand() const { return L"\"" + folder_ + file_ + L"\" /uninstall"; }

  uint32_t Finish(const ActionResult& result, uint32_t exitCode) {
    for (const std::wstring& line : result.lines) Log(line);
    return result.ok ? End(L"Done", exitCode) : End(L"Failed", kExitInstallFailure);
  }

  uint32_t End(const std::wstring& text, uint32_t exitCode) {
    Log(FormatW(L"%ls; exit code %u", text.c_str(), exitCode));
    return exitCode;
  }

  void Log(const std::wstring& text) { log_.Text(source_, text); }

  std::wstring file_;
  std::wstring folder_;
  stub::Win32ResumeMachine machine_;
  stub::StubLog log_;
  std::wstring source_;
};

}  // namespace
}  // namespace quorvel::medium

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  quorvel::medium::SetupRun run;
  return static_cast<int>(run.Run());
}
