// MvShell.exe, the medium's shell: its command line is the quoted path of a
// program, then the program's parameters. It runs the program in the
// program's own folder, waits for it and ends with its exit code.
//
// Programs (.exe, .com, or no extension) start through CreateProcessW with the
// command line `"<program>" <parameters>`, exactly; any other file (an update
// package .msu, an .msi, a .cmd) opens through its file association, as
// Explorer would run it.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <vector>

#include "medium/medium_command_line.h"
#include "text/wide_text.h"
#include "win32/tool_support.h"

namespace quorvel::medium {
namespace {

bool StartsDirectly(const std::wstring& program) {
  const size_t slash = program.find_last_of(L"\\/");
  const size_t dot = program.find_last_of(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return true;
  const std::wstring extension = ToUpper(std::wstring_view(program).substr(dot));
  return extension == L".EXE" || extension == L".COM";
}

// The full path of a program given with a folder; a bare name stays as it is
// (the system searches for it).
std::wstring FullPathOf(const std::wstring& program) {
  if (program.find_first_of(L"\\/") == std::wstring::npos) return program;
  const DWORD needed = ::GetFullPathNameW(program.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return program;
  std::vector<wchar_t> buffer(needed);
  const DWORD length = ::GetFullPathNameW(program.c_str(), needed, buffer.data(), nullptr);
  return length > 0 && length < needed ? std::wstring(buffer.data(), length) : program;
}

std::wstring FolderOf(const std::wstring& fullPath) {
  const size_t slash = fullPath.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return std::wstring();
  // "C:\" keeps its backslash; any other folder goes without.
  return fullPath.substr(0, slash == 2 && fullPath[1] == L':' ? 3 : slash);
}

RunResult RunThroughAssociation(const std::wstring& file, const std::wstring& parameters,
                                const std::wstring& folder) {
  RunResult result;
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpFile = file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!::ShellExecuteExW(&info)) {
    result.error = ::GetLastError();
    if (result.error == 0) result.error = ERROR_NO_ASSOCIATION;
  } else {
    result.started = true;
    if (info.hProcess == nullptr) {
      result.exitKnown = false;
    } else {
      DWORD code = 0;
      result.exitKnown = ::WaitForSingleObject(info.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                         ::GetExitCodeProcess(info.hProcess, &code) != FALSE;
      if (!result.exitKnown) result.error = ::GetLastError();
      result.exitCode = code;
      ::CloseHandle(info.hProcess);
    }
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return result;
}

int RunShell() {
  ToolLog log;
  log.Text(L"Command line: " + RawCommandLine());
  const FirstToken program = SplitFirstToken(ProgramArguments());
  if (!program.error.empty()) {
    log.Text(L"Error: " + program.error + L"; expected the quoted path of a program, then its parameters");
    return static_cast<int>(kExitBadArguments);
  }
  const std::wstring full = FullPathOf(program.token);
  const std::wstring folder = FolderOf(full);
  RunResult run;
  if (StartsDirectly(full)) {
    const std::wstring line = L"\"" + program.token + L"\"" + (program.rest.empty() ? L"" : L" " + program.rest);
    log.Text(L"Run: " + line + L" in " + (folder.empty() ? std::wstring(L"the current folder") : folder));
    run = RunAndWait(L"", line, folder);
  } else {
    log.Text(L"Open: " + full + L" with parameters: " + program.rest);
    run = RunThroughAssociation(full, program.rest, folder);
  }
  if (!run.started) {
    log.Error(L"Cannot start " + program.token, run.error);
    return static_cast<int>(run.error);
  }
  if (!run.exitKnown) {
    if (run.error != 0) {
      log.Error(L"Lost track of " + program.token, run.error);
      return static_cast<int>(run.error);
    }
    log.Text(L"Started, but the system gave no process to wait for; exit code 0");
    return 0;
  }
  log.Number(L"Ended, exit code", static_cast<int32_t>(run.exitCode));
  return static_cast<int>(run.exitCode);
}

}  // namespace
}  // namespace quorvel::medium

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return quorvel::medium::RunShell(); }
