#include "wine_support.h"

#include <algorithm>

namespace quorvel::winetest {
namespace {

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW((folder + L"*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path + L"\\");
      } else {
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  ::RemoveDirectoryW(folder.c_str());
}

HKEY OpenKey(const std::wstring& key, REGSAM access) {
  HKEY handle = nullptr;
  return ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, access, &handle) == ERROR_SUCCESS ? handle : nullptr;
}

bool SetValue(const std::wstring& key, const std::wstring& name, DWORD type, const void* data, DWORD bytes,
              REGSAM view) {
  HKEY handle = nullptr;
  if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const bool done =
      ::RegSetValueExW(handle, name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes) == ERROR_SUCCESS;
  ::RegCloseKey(handle);
  return done;
}

}  // namespace

std::wstring FromBuildPath(const char* linuxPath) {
  std::wstring path = L"Z:";
  for (const char* c = linuxPath; *c != '\0'; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
  return path;
}

std::wstring BuiltMedium() { return FromBuildPath(QUORVEL_BUILT_MEDIUM) + L"\\"; }
std::wstring BuiltStub() { return FromBuildPath(QUORVEL_BUILT_STUB); }
std::wstring BuiltRecordChild() { return FromBuildPath(QUORVEL_BUILT_RECORD_CHILD); }
std::wstring BuiltStartsDriver() { return FromBuildPath(QUORVEL_BUILT_STARTS_DRIVER); }

bool CopyInto(const std::wstring& from, const std::wstring& to) { return ::CopyFileW(from.c_str(), to.c_str(), FALSE); }

std::string ReadBytes(const std::wstring& path) {
  std::string bytes;
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[65536];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
  ::CloseHandle(file);
  return bytes;
}

bool DeleteIfPresent(const std::wstring& path) {
  return ::DeleteFileW(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::vector<std::wstring> LogBodies(const std::wstring& path) {
  std::vector<std::wstring> bodies;
  const std::string bytes = ReadBytes(path);
  if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return bodies;
  const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  size_t start = 0;
  for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
    const std::wstring line = text.substr(start, end - start);
    const bool prefixed = line.size() >= 22 && line[0] == L'[' && line[20] == L']' && line[21] == L'\t';
    bodies.push_back(prefixed ? line.substr(22) : L"<no time prefix> " + line);
  }
  return bodies;
}

size_t CountLines(const std::vector<std::wstring>& bodies, const std::wstring& line) {
  return static_cast<size_t>(std::count(bodies.begin(), bodies.end(), line));
}

bool AnyLineContains(const std::vector<std::wstring>& bodies, const std::wstring& part) {
  return std::any_of(bodies.begin(), bodies.end(),
                     [&](const std::wstring& body) { return body.find(part) != std::wstring::npos; });
}

std::wstring WindowsFolder() {
  wchar_t buffer[MAX_PATH] = {};
  const UINT length = ::GetWindowsDirectoryW(buffer, MAX_PATH);
  return std::wstring(buffer, length);
}

std::vector<std::wstring> RecordedLines(const std::wstring& path) {
  const std::string bytes = ReadBytes(path);
  const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
  std::vector<std::wstring> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

ScratchFolder::ScratchFolder(const std::wstring& name) {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  path_ = std::wstring(temp) + L"quorvel " + name + L" " + std::to_wstring(::GetCurrentProcessId()) + L"\\";
  RemoveTree(path_);
  ::CreateDirectoryW(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

Started::Started(const std::wstring& application, const std::wstring& commandLine) {
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (::CreateProcessW(application.empty() ? nullptr : application.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                       nullptr, nullptr, &startup, &info)) {
    ::CloseHandle(info.hThread);
    process_ = info.hProcess;
  }
}

Started::~Started() {
  if (process_ == nullptr) return;
  if (Running()) {
    ::TerminateProcess(process_, 0xDEAD);
    ::WaitForSingleObject(process_, 10000);
  }
  ::CloseHandle(process_);
}

bool Started::Wait(DWORD milliseconds, DWORD* exitCode) {
  if (process_ == nullptr || ::WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0) return false;
  return ::GetExitCodeProcess(process_, exitCode) != FALSE;
}

bool Started::Running() { return process_ != nullptr && ::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

bool RunToEnd(const std::wstring& application, const std::wstring& commandLine, DWORD* exitCode, DWORD milliseconds) {
  Started process(application, commandLine);
  return process.ok() && process.Wait(milliseconds, exitCode);
}

bool WaitForFile(const std::wstring& path, DWORD milliseconds) {
  for (DWORD waited = 0;; waited += 100) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
        (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0)) {
      return true;
    }
    if (waited >= milliseconds) return false;
    ::Sleep(100);
  }
}

bool SetString(const std::wstring& key, const std::wstring& name, const std::wstring& text, REGSAM view) {
  return SetValue(key, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), view);
}

bool SetDword(const std::wstring& key, const std::wstring& name, DWORD value, REGSAM view) {
  return SetValue(key, name, REG_DWORD, &value, sizeof(value), view);
}

bool CreateKey(const std::wstring& key, REGSAM view) {
  HKEY handle = nullptr;
  if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS) {
    return false;
  }
  ::RegCloseKey(handle);
  return true;
}

void DeleteTree(const std::wstring& key, REGSAM view) {
  if (HKEY handle = OpenKey(key, KEY_ALL_ACCESS | view)) {
    ::RegDeleteTreeW(handle, nullptr);
    ::RegCloseKey(handle);
  }
  ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), view, 0);
}

bool KeyExists(const std::wstring& key, REGSAM view) {
  HKEY handle = OpenKey(key, KEY_QUERY_VALUE | view);
  if (handle != nullptr) ::RegCloseKey(handle);
  return handle != nullptr;
}

bool ReadString(const std::wstring& key, const std::wstring& name, REGSAM view, std::wstring* text) {
  HKEY handle = OpenKey(key, KEY_QUERY_VALUE | view);
  if (handle == nullptr) return false;
  wchar_t buffer[1024] = {};
  DWORD size = sizeof(buffer) - sizeof(wchar_t);
  DWORD type = 0;
  const bool read = ::RegQueryValueExW(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_SZ;
  ::RegCloseKey(handle);
  if (read) *text = buffer;
  return read;
}

void DeleteValue(const std::wstring& key, const std::wstring& name, REGSAM view) {
  if (HKEY handle = OpenKey(key, KEY_SET_VALUE | view)) {
    ::RegDeleteValueW(handle, name.c_str());
    ::RegCloseKey(handle);
  }
}

}  // namespace quorvel::winetest
