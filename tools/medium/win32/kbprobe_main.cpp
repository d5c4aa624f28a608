// Kbprobe.exe: "/check N" ends with exit code 1 when Windows update KB N is
// installed and 0 when it is not (see hotfix_query.h for how it is found).
//
// A command line it cannot read also ends with 0, with the reason in its log:
// the installer takes any other exit code for "installed", and would then hide
// an update from the list or count an installation as verified that nobody
// checked. Reporting "not installed" makes the installer offer or retry the
// update, where a wrong catalog entry shows.
#include <windows.h>

#include "medium/medium_command_line.h"
#include "text/wide_text.h"
#include "win32/hotfix_query.h"
#include "win32/tool_support.h"

namespace quorvel::medium {
namespace {

constexpr int kNotInstalled = 0;
constexpr int kInstalled = 1;

int RunProbe() {
  ToolLog log;
  log.Text(L"Command line: " + RawCommandLine());
  const CheckRequest request = ParseCheckArguments(ProgramArguments());
  if (!request.error.empty()) {
    log.Text(L"Error: " + request.error);
    log.Text(L"Exit code 0 (not installed): an update that cannot be named is never reported as installed");
    return kNotInstalled;
  }
  // The registry answers in a moment; WMI costs its libraries and its
  // service's time, and is asked only for an update the registry does not
  // show (it lists some the registry places miss).
  HotfixFinding finding = FindHotfixInRegistry(request.number);
  std::wstring wmiError;
  if (!finding.found && !FindHotfixThroughWmi(request.number, &finding, &wmiError)) {
    log.Text(L"WMI could not be asked: " + wmiError);
  }
  if (finding.found) {
    log.Text(FormatW(L"KB%u is installed (%ls); exit code 1", request.number, finding.where.c_str()));
    return kInstalled;
  }
  log.Text(FormatW(L"KB%u is not installed; exit code 0", request.number));
  return kNotInstalled;
}

}  // namespace
}  // namespace quorvel::medium

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return quorvel::medium::RunProbe(); }
