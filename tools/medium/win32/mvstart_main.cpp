// MvStart.exe and MvStar64.exe, the medium's starter: one program built under
// the two names the installer chooses between (32-bit and 64-bit Windows; the
// 32-bit program serves both). Its command line is the quoted path of
// MvShell.exe, then the quoted program and its parameters; it runs the shell
// with the rest of the line, waits for it and ends with its exit code.
#include <windows.h>

#include "medium/medium_command_line.h"
#include "win32/tool_support.h"

namespace quorvel::medium {
namespace {

int RunStarter() {
  ToolLog log;
  log.Text(L"Command line: " + RawCommandLine());
  const FirstToken shell = SplitFirstToken(ProgramArguments());
  if (!shell.error.empty()) {
    log.Text(L"Error: " + shell.error +
             L"; expected the quoted path of MvShell.exe, then the quoted program and its parameters");
    return static_cast<int>(kExitBadArguments);
  }
  // The shell gets a command line of its own path and the rest, as any program expects.
  const std::wstring line = L"\"" + shell.token + L"\"" + (shell.rest.empty() ? L"" : L" " + shell.rest);
  log.Text(L"Run: " + line);
  const RunResult run = RunAndWait(shell.token, line, L"");
  if (!run.started) {
    log.Error(L"Cannot start " + shell.token, run.error);
    return static_cast<int>(run.error);
  }
  if (!run.exitKnown) {
    log.Error(L"Lost track of " + shell.token, run.error);
    return static_cast<int>(run.error != 0 ? run.error : 1);
  }
  log.Number(L"Ended, exit code", static_cast<int32_t>(run.exitCode));
  return static_cast<int>(run.exitCode);
}

}  // namespace
}  // namespace quorvel::medium

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return quorvel::medium::RunStarter(); }
