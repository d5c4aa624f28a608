#include "win32/tool_support.h"

#include <vector>

#include "medium/medium_command_line.h"
#include "text/wide_text.h"

namespace quorvel::medium {
namespace {

std::wstring OwnPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::wstring();
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

std::wstring WithoutExe(const std::wstring& name) {
  if (name.size() > 4 && EqualsNoCase(std::wstring_view(name).substr(name.size() - 4), L".exe")) {
    return name.substr(0, name.size() - 4);
  }
  return name;
}

}  // namespace

std::wstring OwnFileName() {
  const std::wstring path = OwnPath();
  return path.substr(path.find_last_of(L'\\') + 1);
}

std::wstring OwnFolder() {
  const std::wstring path = OwnPath();
  const size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

ToolLog::ToolLog()
    : name_(WithoutExe(OwnFileName())), log_(machine_, stub::WindowsFolder() + L"\\" + name_ + L".log") {}

void ToolLog::Text(const std::wstring& text) { log_.Text(name_, text); }

void ToolLog::Number(const std::wstring& text, long long number) { log_.Number(name_, text, number); }

void ToolLog::Error(const std::wstring& text, uint32_t code) {
  log_.Text(name_, FormatW(L"%ls: error %u (%ls)", text.c_str(), code, SystemErrorText(code).c_str()));
}

std::wstring RawCommandLine() {
  const wchar_t* line = ::GetCommandLineW();
  return line != nullptr ? std::wstring(line) : std::wstring();
}

std::wstring ProgramArguments() { return ArgumentsOf(RawCommandLine(), OwnFileName()); }

std::wstring SystemErrorText(uint32_t code) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring result = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
  if (text != nullptr) ::LocalFree(text);
  while (!result.empty() && (result.back() == L'\r' || result.back() == L'\n' || result.back() == L' ')) {
    result.pop_back();
  }
  return result.empty() ? L"no text for this code" : result;
}

RunResult RunAndWait(const std::wstring& application, const std::wstring& commandLine,
                     const std::wstring& folder) {
  RunResult result;
  // CreateProcessW may write into the command line, so it gets its own copy.
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(application.empty() ? nullptr : application.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    result.error = ::GetLastError();
    if (result.error == 0) result.error = ERROR_GEN_FAILURE;
    return result;
  }
  result.started = true;
  ::CloseHandle(process.hThread);
  if (::WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0) {
    result.error = ::GetLastError();
    result.exitKnown = false;
  } else {
    DWORD code = 0;
    result.exitKnown = ::GetExitCodeProcess(process.hProcess, &code) != FALSE;
    result.exitCode = code;
  }
  ::CloseHandle(process.hProcess);
  return result;
}

}  // namespace quorvel::medium
