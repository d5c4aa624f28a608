#include "stub/win32/win32_resume_machine.h"

#include <cwchar>
#include <vector>

#include "stub/resume_start.h"

namespace quorvel::stub {
namespace {

// Closes a file handle on every return path.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (Valid()) ::CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Creates every folder above the file; a folder that exists already is fine.
void CreateParentFolders(const std::wstring& path) {
  for (size_t slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1)) {
    ::CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
  }
}

}  // namespace

Win32ResumeMachine::~Win32ResumeMachine() { CloseResumeKey(); }

uint32_t Win32ResumeMachine::OpenResumeKey(uint32_t access) {
  CloseResumeKey();
  return static_cast<uint32_t>(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kResumeKeyPath, 0, access, &key_));
}

uint32_t Win32ResumeMachine::QueryFullPathNameSize(uint32_t* type, uint32_t* bytes) {
  DWORD valueType = 0;
  DWORD size = 0;
  const LSTATUS result = ::RegQueryValueExW(key_, kFullPathNameValue, nullptr, &valueType, nullptr, &size);
  *type = valueType;
  *bytes = size;
  return static_cast<uint32_t>(result);
}

uint32_t Win32ResumeMachine::QueryFullPathName(size_t bufferChars, std::wstring* text) {
  // One character more than the read may fill, so the text always ends.
  std::vector<wchar_t> buffer(bufferChars + 1, L'\0');
  DWORD type = 0;
  DWORD size = static_cast<DWORD>(bufferChars * sizeof(wchar_t));
  const LSTATUS result =
      ::RegQueryValueExW(key_, kFullPathNameValue, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
  text->clear();
  if (result != ERROR_SUCCESS) return static_cast<uint32_t>(result);
  const size_t filled = size / sizeof(wchar_t) < bufferChars ? size / sizeof(wchar_t) : bufferChars;
  text->assign(buffer.data(), ::wcsnlen(buffer.data(), filled));
  return ERROR_SUCCESS;
}

void Win32ResumeMachine::CloseResumeKey() {
  if (key_ != nullptr) ::RegCloseKey(key_);
  key_ = nullptr;
}

namespace {

constexpr wchar_t kStubRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kStubRunValue[] = L"VuDidIvi";

}  // namespace

uint32_t Win32ResumeMachine::ReadStubRunValue(std::wstring* text) {
  text->clear();
  HKEY run = nullptr;
  LSTATUS result = ::RegOpenKeyExW(HKEY_CURRENT_USER, kStubRunKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &run);
  if (result != ERROR_SUCCESS) return static_cast<uint32_t>(result);
  wchar_t data[1024 + 1] = {};
  DWORD size = 1024 * sizeof(wchar_t);
  DWORD type = 0;
  result = ::RegQueryValueExW(run, kStubRunValue, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  ::RegCloseKey(run);
  if (result != ERROR_SUCCESS) return static_cast<uint32_t>(result);
  if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
  text->assign(data, ::wcsnlen(data, size / sizeof(wchar_t)));
  return ERROR_SUCCESS;
}

uint32_t Win32ResumeMachine::DeleteStubRunValue() {
  HKEY run = nullptr;
  LSTATUS result = ::RegOpenKeyExW(HKEY_CURRENT_USER, kStubRunKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &run);
  if (result != ERROR_SUCCESS) return static_cast<uint32_t>(result);
  result = ::RegDeleteValueW(run, kStubRunValue);
  ::RegCloseKey(run);
  return static_cast<uint32_t>(result);
}

// The path as Windows gives the running program's own file, in its full form.
std::wstring Win32ResumeMachine::OwnProgramPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::wstring();
    if (length < buffer.size()) break;
    if (buffer.size() >= 32768) return std::wstring();
    buffer.resize(buffer.size() * 2);
  }
  wchar_t full[2 * MAX_PATH] = {};
  const DWORD length = ::GetFullPathNameW(buffer.data(), 2 * MAX_PATH, full, nullptr);
  if (length == 0 || length >= 2 * MAX_PATH) return std::wstring(buffer.data());
  return std::wstring(full, length);
}

uint32_t Win32ResumeMachine::StartProgram(const std::wstring& path) {
  wchar_t commandLine[1] = {L'\0'};
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(path.c_str(), commandLine, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process)) {
    const DWORD error = ::GetLastError();
    return error != 0 ? error : ERROR_GEN_FAILURE;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return 0;
}

void Win32ResumeMachine::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

LocalTime Win32ResumeMachine::Now() {
  SYSTEMTIME time{};
  ::GetLocalTime(&time);
  return LocalTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds};
}

bool Win32ResumeMachine::FileExists(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32ResumeMachine::CreateEmptyFile(const std::wstring& path) {
  CreateParentFolders(path);
  // CREATE_NEW: a file that another program created meanwhile is kept as it is.
  FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  return file.Valid() || ::GetLastError() == ERROR_FILE_EXISTS;
}

bool Win32ResumeMachine::ReadFileHead(const std::wstring& path, size_t maxBytes, std::string* bytes) {
  FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  if (!file.Valid()) return false;
  bytes->assign(maxBytes, '\0');
  DWORD read = 0;
  if (!::ReadFile(file.Get(), bytes->data(), static_cast<DWORD>(maxBytes), &read, nullptr)) return false;
  bytes->resize(read);
  return true;
}

bool Win32ResumeMachine::AppendToFile(const std::wstring& path, std::string_view bytes) {
  FileHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, kShareAll, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  DWORD written = 0;
  return ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::wstring WindowsFolder() {
  wchar_t buffer[MAX_PATH] = {};
  const UINT length = ::GetWindowsDirectoryW(buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return L"C:\\Windows";
  std::wstring folder(buffer, length);
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  return folder;
}

}  // namespace quorvel::stub
