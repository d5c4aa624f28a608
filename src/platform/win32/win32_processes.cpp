#include "platform/win32/win32_processes.h"

#include <windows.h>

#include <vector>

#include "platform/win32/win32_handle.h"

namespace quorvel::win32 {
namespace {

HANDLE AsHandle(ProcessHandle process) { return reinterpret_cast<HANDLE>(process); }

}  // namespace

bool Win32Processes::Create(const ProcessStart& start, ProcessHandle* process, uint32_t* processId) {
  // CreateProcessW may write into the command line, so it gets a copy of its
  // own; the text itself is passed exactly as the caller built it (a command
  // line that begins with a blank, without the program's path, stays so).
  std::vector<wchar_t> commandLine(start.commandLine.begin(), start.commandLine.end());
  commandLine.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION created{};
  const BOOL ok = ::CreateProcessW(start.applicationName.empty() ? nullptr : start.applicationName.c_str(),
                                   commandLine.data(), nullptr, nullptr, FALSE, start.creationFlags, nullptr,
                                   start.currentFolder.empty() ? nullptr : start.currentFolder.c_str(), &startup,
                                   &created);
  if (!ok) return false;
  UniqueHandle thread(created.hThread);
  thread.Reset();
  *process = reinterpret_cast<ProcessHandle>(created.hProcess);
  if (processId != nullptr) *processId = created.dwProcessId;
  return true;
}

uint32_t Win32Processes::Wait(ProcessHandle process, uint32_t milliseconds) {
  return ::WaitForSingleObject(AsHandle(process), milliseconds);
}

bool Win32Processes::ExitCode(ProcessHandle process, uint32_t* code) {
  DWORD exitCode = 0;
  if (!::GetExitCodeProcess(AsHandle(process), &exitCode)) return false;
  *code = exitCode;
  return true;
}

void Win32Processes::Close(ProcessHandle process) {
  UniqueHandle owned(AsHandle(process));
}

}  // namespace quorvel::win32
