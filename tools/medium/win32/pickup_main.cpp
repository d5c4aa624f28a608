// Pickup.exe, the resume program of Windows 2000 and XP. Before a restart the
// installer copies it with Pickup.ini into a temporary folder and names the
// copy in the machine's Run value "Omnirun"; at the next logon it reads the
// installer's path from the resume key and starts the installer, which then
// resumes the installation. It does what the resume stub does on later
// versions of Windows, with its own log (Pickup.log in the Windows folder) and
// the settings of Pickup.ini beside it.
#include <windows.h>

#include "medium/medium_command_line.h"
#include "stub/resume_start.h"
#include "text/wide_text.h"
#include "win32/tool_support.h"

namespace quorvel::medium {
namespace {

const wchar_t kSource[] = L"Pickup";
const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunValue[] = L"Omnirun";

struct Settings {
  uint32_t startDelaySeconds = 0;
  uint32_t retrySeconds = 2;
  bool removeStaleRunValue = true;
};

uint32_t ReadBounded(const std::wstring& ini, const wchar_t* key, UINT fallback, UINT low, UINT high) {
  const UINT value = ::GetPrivateProfileIntW(L"Pickup", key, static_cast<INT>(fallback), ini.c_str());
  return value < low ? low : (value > high ? high : value);
}

Settings ReadSettings(const std::wstring& ini) {
  Settings settings;
  settings.startDelaySeconds = ReadBounded(ini, L"StartDelay", 0, 0, 600);
  settings.retrySeconds = ReadBounded(ini, L"RetryInterval", 2, 1, 3600);
  settings.removeStaleRunValue = ReadBounded(ini, L"RemoveStaleRunValue", 1, 0, 1) == 1;
  return settings;
}

bool ResumeKeyIsGone() {
  HKEY key = nullptr;
  const LSTATUS result =
      ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, stub::kResumeKeyPath, 0, stub::kStubKeyQueryValue, &key);
  if (result == ERROR_SUCCESS) ::RegCloseKey(key);
  return result == ERROR_FILE_NOT_FOUND;
}

// A path in the form Windows gives the running program's own path: the
// installer may write the copy's path with a doubled separator (its temporary
// folder ends with one), which names the same file.
std::wstring FullPathOf(const std::wstring& path) {
  wchar_t buffer[2 * MAX_PATH] = {};
  const DWORD length = ::GetFullPathNameW(path.c_str(), 2 * MAX_PATH, buffer, nullptr);
  if (length == 0 || length >= 2 * MAX_PATH) return path;
  return std::wstring(buffer, length);
}

// Removes the Run value "Omnirun" when it names this very file (quoted, as
// the installer writes it, or not); a value that names another program is not
// this program's to remove.
void RemoveOwnRunValue(stub::StubLog& log, const std::wstring& ownPath) {
  HKEY key = nullptr;
  LSTATUS result = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key);
  if (result != ERROR_SUCCESS) {
    log.Number(kSource, L"Cannot open the Run key, error", result);
    return;
  }
  wchar_t data[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH * sizeof(wchar_t);
  DWORD type = 0;
  result = ::RegQueryValueExW(key, kRunValue, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) &&
      EqualsNoCase(FullPathOf(ProgramOfRunValue(data)), ownPath)) {
    result = ::RegDeleteValueW(key, kRunValue);
    log.Number(kSource, L"Nothing left to resume; removed the Run value Omnirun, result", result);
  } else {
    log.Text(kSource, L"Nothing left to resume; the Run value Omnirun does not name this program, kept");
  }
  ::RegCloseKey(key);
}

int RunPickup() {
  stub::Win32ResumeMachine machine;
  stub::StubLog log(machine, stub::WindowsFolder() + L"\\Pickup.log");
  const std::wstring ini = OwnFolder() + L"Pickup.ini";
  const Settings settings = ReadSettings(ini);
  log.Text(kSource, FormatW(L"Settings from %ls: StartDelay %u s, RetryInterval %u s, RemoveStaleRunValue %d",
                            ini.c_str(), settings.startDelaySeconds, settings.retrySeconds,
                            settings.removeStaleRunValue ? 1 : 0));
  if (settings.startDelaySeconds > 0) ::Sleep(settings.startDelaySeconds * 1000);

  stub::ResumeOptions options;
  options.source = kSource;
  // Pickup is a 32-bit program like the installer: its default view is the
  // one the installer wrote the key in, on 32-bit and 64-bit Windows alike
  // (and Windows 2000 knows no view flags).
  options.accessMasks = {stub::kStubKeyQueryValue};
  options.retryMilliseconds = settings.retrySeconds * 1000;
  const int exitCode = stub::RunResume(machine, log, options);

  // The installer deletes the key when it resumes and writes both the key and
  // the Run value again before its next restart; a logon that finds no key
  // has nothing to resume, and the value would only start Pickup again.
  if (exitCode != 0 && settings.removeStaleRunValue && ResumeKeyIsGone()) {
    RemoveOwnRunValue(log, OwnFolder() + OwnFileName());
  }
  return exitCode;
}

}  // namespace
}  // namespace quorvel::medium

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return quorvel::medium::RunPickup(); }
