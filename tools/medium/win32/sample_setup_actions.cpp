#include "win32/sample_setup_actions.h"

#include <windows.h>
#include <setupapi.h>

#include "probe/device_table.h"
#include "text/wide_text.h"
#include "win32/tool_support.h"

namespace quorvel::medium {
namespace {

std::wstring Failed(const std::wstring& what, DWORD code) {
  return FormatW(L"Error: %ls: error %lu (%ls)", what.c_str(), static_cast<unsigned long>(code),
                 SystemErrorText(code).c_str());
}

REGSAM ViewOf(const RegistryWrite& write) { return write.view64 && IsWow64() ? KEY_WOW64_64KEY : 0; }

std::wstring Described(const RegistryWrite& write) {
  return FormatW(L"HKLM\\%ls%ls", write.key.c_str(), ViewOf(write) != 0 ? L" (64-bit view)" : L"");
}

bool CreateFolders(const std::wstring& folder) {
  if (::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) return true;
  const size_t slash = folder.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash < 3) return false;
  return CreateFolders(folder.substr(0, slash)) &&
         (::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
}

// RegDeleteKeyEx (with a view) is missing before XP x64, so it is looked up;
// in the default view RegDeleteKey does the same.
LSTATUS DeleteKey(const std::wstring& key, REGSAM view) {
  if (view == 0) return ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
  using Fn = LONG(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);
  const HMODULE advapi = ::GetModuleHandleW(L"advapi32.dll");
  const auto deleteKeyEx =
      advapi != nullptr ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(advapi, "RegDeleteKeyExW")))
                        : nullptr;
  return deleteKeyEx != nullptr ? deleteKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), view, 0) : ERROR_NOT_SUPPORTED;
}

class DeviceList {
 public:
  DeviceList() : set_(::SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT)) {}
  ~DeviceList() {
    if (ok()) ::SetupDiDestroyDeviceInfoList(set_);
  }
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;
  bool ok() const { return set_ != INVALID_HANDLE_VALUE; }
  HDEVINFO get() const { return set_; }

 private:
  HDEVINFO set_;
};

std::wstring FirstHardwareId(HDEVINFO set, SP_DEVINFO_DATA* device) {
  wchar_t ids[2048] = {};
  if (!::SetupDiGetDeviceRegistryPropertyW(set, device, SPDRP_HARDWAREID, nullptr, reinterpret_cast<BYTE*>(ids),
                                           sizeof(ids) - 2 * sizeof(wchar_t), nullptr)) {
    return std::wstring();
  }
  return ids;
}

std::wstring InstanceId(HDEVINFO set, SP_DEVINFO_DATA* device) {
  wchar_t id[512] = {};
  return ::SetupDiGetDeviceInstanceIdW(set, device, id, 512, nullptr) ? std::wstring(id) : std::wstring(L"?");
}

// Runs change on the driver key of every present device that matches.
template <typename Change>
ActionResult ForMatchingDevices(const std::wstring& hardwareId, bool createKey, Change change) {
  ActionResult result;
  DeviceList devices;
  if (!devices.ok()) {
    result.ok = false;
    result.lines.push_back(Failed(L"SetupDiGetClassDevs", ::GetLastError()));
    return result;
  }
  int matched = 0;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices.get(), index, &device); ++index) {
    const std::wstring first = FirstHardwareId(devices.get(), &device);
    if (first.empty() || !MatchHWID(hardwareId, first)) continue;
    ++matched;
    const std::wstring name = InstanceId(devices.get(), &device) + L" (" + first + L")";
    HKEY key = ::SetupDiOpenDevRegKey(devices.get(), &device, DICS_FLAG_GLOBAL, 0, DIREG_DRV,
                                      KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (key == INVALID_HANDLE_VALUE && createKey) {
      key = ::SetupDiCreateDevRegKeyW(devices.get(), &device, DICS_FLAG_GLOBAL, 0, DIREG_DRV, nullptr, nullptr);
      if (key != INVALID_HANDLE_VALUE) result.lines.push_back(L"Created the driver key of " + name);
    }
    if (key == INVALID_HANDLE_VALUE) {
      if (!createKey) {
        result.lines.push_back(L"No driver key, nothing to remove: " + name);
        continue;
      }
      result.ok = false;
      result.lines.push_back(Failed(L"the driver key of " + name, ::GetLastError()));
      continue;
    }
    change(key, name, &result);
    ::RegCloseKey(key);
  }
  if (matched == 0) {
    result.ok = false;
    result.lines.push_back(L"Error: no present device matches " + hardwareId);
  }
  return result;
}

}  // namespace

std::wstring ProgramFilesFolder() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = ::GetEnvironmentVariableW(L"ProgramFiles", folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return L"C:\\Program Files";
  std::wstring text(folder, length);
  while (!text.empty() && text.back() == L'\\') text.pop_back();
  return text;
}

bool IsWindowsVistaOrLater() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  return ::GetVersionExW(&version) && version.dwMajorVersion >= 6;
}

bool IsWow64() {
  // Missing before Windows XP SP2: then the system is 32-bit.
  using Fn = BOOL(WINAPI*)(HANDLE, PBOOL);
  const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  const auto isWow64 =
      kernel != nullptr ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(kernel, "IsWow64Process")))
                        : nullptr;
  BOOL wow64 = FALSE;
  return isWow64 != nullptr && isWow64(::GetCurrentProcess(), &wow64) && wow64;
}

ActionResult CreateApplicationFiles(const std::wstring& folder, const std::vector<std::wstring>& files,
                                    const std::wstring& content) {
  ActionResult result;
  if (!CreateFolders(folder)) {
    result.ok = false;
    result.lines.push_back(Failed(L"creating the folder " + folder, ::GetLastError()));
    return result;
  }
  const std::string bytes = ToUtf8(content + L"\r\n");
  for (const std::wstring& name : files) {
    const std::wstring path = folder + L"\\" + name;
    HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    const DWORD error = ::GetLastError();
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    if (ok) {
      result.lines.push_back(L"Wrote " + path);
    } else {
      result.ok = false;
      result.lines.push_back(Failed(L"writing " + path, error));
    }
  }
  return result;
}

ActionResult DeleteApplicationFiles(const std::wstring& folder, const std::vector<std::wstring>& files) {
  ActionResult result;
  for (const std::wstring& name : files) {
    const std::wstring path = folder + L"\\" + name;
    if (::DeleteFileW(path.c_str())) {
      result.lines.push_back(L"Deleted " + path);
    } else if (::GetLastError() != ERROR_FILE_NOT_FOUND && ::GetLastError() != ERROR_PATH_NOT_FOUND) {
      result.ok = false;
      result.lines.push_back(Failed(L"deleting " + path, ::GetLastError()));
    }
  }
  if (::RemoveDirectoryW(folder.c_str())) result.lines.push_back(L"Removed the folder " + folder);
  return result;
}

ActionResult WriteRegistry(const std::vector<RegistryWrite>& writes) {
  ActionResult result;
  for (const RegistryWrite& write : writes) {
    HKEY key = nullptr;
    LSTATUS status = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, write.key.c_str(), 0, nullptr, 0,
                                       KEY_SET_VALUE | ViewOf(write), nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
      if (write.isDword) {
        const DWORD number = write.number;
        status = ::RegSetValueExW(key, write.name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                                  sizeof(number));
      } else {
        status = ::RegSetValueExW(key, write.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(write.text.c_str()),
                                  static_cast<DWORD>((write.text.size() + 1) * sizeof(wchar_t)));
      }
      ::RegCloseKey(key);
    }
    const std::wstring data = write.isDword ? FormatW(L"0x%08X", write.number) : L"\"" + write.text + L"\"";
    if (status == ERROR_SUCCESS) {
      result.lines.push_back(L"Set " + Described(write) + L" " + write.name + L" = " + data);
    } else {
      result.ok = false;
      result.lines.push_back(Failed(L"setting " + Described(write) + L" " + write.name, static_cast<DWORD>(status)));
    }
  }
  return result;
}

ActionResult DeleteRegistry(const std::vector<RegistryWrite>& writes) {
  ActionResult result;
  for (const RegistryWrite& write : writes) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, write.key.c_str(), 0, KEY_SET_VALUE | KEY_QUERY_VALUE | ViewOf(write),
                        &key) != ERROR_SUCCESS) {
      continue;
    }
    if (::RegDeleteValueW(key, write.name.c_str()) == ERROR_SUCCESS) {
      result.lines.push_back(L"Deleted " + Described(write) + L" " + write.name);
    }
    DWORD subkeys = 0;
    DWORD values = 0;
    const bool empty = ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                          nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                       subkeys == 0 && values == 0;
    ::RegCloseKey(key);
    if (!empty) continue;
    const LSTATUS status = DeleteKey(write.key, ViewOf(write));
    if (status == ERROR_SUCCESS) result.lines.push_back(L"Deleted the key " + Described(write));
  }
  return result;
}

ActionResult InstallDriverValues(const std::wstring& hardwareId, const std::wstring& version, const std::wstring& date,
                                 const std::wstring& provider) {
  return ForMatchingDevices(hardwareId, true, [&](HKEY key, const std::wstring& name, ActionResult* result) {
    for (const auto& [value, text] : {std::pair{L"DriverVersion", version}, std::pair{L"DriverDate", date},
                                      std::pair{L"ProviderName", provider}}) {
      if (text.empty()) continue;
      const LSTATUS status = ::RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
      if (status == ERROR_SUCCESS) {
        result->lines.push_back(FormatW(L"Set %ls = %ls on %ls", value, text.c_str(), name.c_str()));
      } else {
        result->ok = false;
        result->lines.push_back(Failed(FormatW(L"setting %ls on %ls", value, name.c_str()), static_cast<DWORD>(status)));
      }
    }
  });
}

ActionResult RemoveDriverValues(const std::wstring& hardwareId) {
  return ForMatchingDevices(hardwareId, false, [](HKEY key, const std::wstring& name, ActionResult* result) {
    for (const wchar_t* value : {L"DriverVersion", L"DriverDate", L"ProviderName"}) {
      if (::RegDeleteValueW(key, value) == ERROR_SUCCESS) {
        result->lines.push_back(FormatW(L"Removed %ls from %ls", value, name.c_str()));
      }
    }
  });
}

}  // namespace quorvel::medium
