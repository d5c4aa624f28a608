// MvInsDrv.exe, the medium's hook for a helper driver: the installer runs it
// with "/delete" and "/create" at start-up and "/delete" at exit, so that a
// medium whose probing needs a helper driver can install and remove it around
// the run. The sample medium needs none: both verbs log what was asked and
// succeed.
#include <windows.h>

#include "medium/medium_command_line.h"
#include "win32/tool_support.h"

namespace quorvel::medium {
namespace {

int RunDriverHook() {
  ToolLog log;
  log.Text(L"Command line: " + RawCommandLine());
  const DriverHookRequest request = ParseDriverHookArguments(ProgramArguments());
  if (!request.error.empty()) {
    log.Text(L"Error: " + request.error);
    return static_cast<int>(kExitBadArguments);
  }
  log.Text(request.verb == DriverHookVerb::kDelete ? L"delete: this medium has no helper driver; nothing to remove"
                                                   : L"create: this medium has no helper driver; nothing to install");
  return 0;
}

}  // namespace
}  // namespace quorvel::medium

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return quorvel::medium::RunDriverHook(); }
