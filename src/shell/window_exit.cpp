#include "launch/launchers.h"
#include "log/log.h"
#include "platform/program_folder.h"
#include "shell/window_events.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr wchar_t kSource[] = L"ClearBe4Exit";

// The medium's driver tool takes back what it set up at the start; false
// when it is missing or could not be run (already logged).
bool RemoveDriverTool(const std::wstring& driveAndFolder) {
  const std::wstring tool = driveAndFolder + L"I386\\MvInsDrv.exe";
  if (!QueryFileExistence(tool)) {
    LogEvent(kSource, FormatW(L"[ClearBe4Exit] %ls not exist!", tool.c_str()));
    return false;
  }
  if (!CreateNormalProcess(L" /delete", tool.c_str())) {
    DebugTrace(0, tool, L"CreateNormalProcess failed @ ClearBe4Exit", true);
    LogLine(L"[ClearBe4Exit] CreateNormalProcess failed!");
    return false;
  }
  return true;
}

}  // namespace

void ClearBe4Exit(MainWindowState& window) {
  const auto folder = ProgramDriveAndFolder();
  if (!folder) {
    DebugTrace(0, L"GetModuleFileName failed", kSource, false);
    LogLine(L"[ClearBe4Exit] GetModuleFileName failed!");
  } else if (!RemoveDriverTool(*folder)) {
    return;
  }
  LogLine(L"[ClearBe4Exit] Driver remove done!");
  window.m_items.Clear();
  window.m_pCatalogList.reset();
  LogLine(L"[ClearBe4Exit] Delete all items done!");
}

void EndOfRun(MainWindowState& window) {
  ClearBe4Exit(window);
  // The run's start time closes the run too, so a reader finds where it ends.
  WriteLogLine(MainLogPath(), window.m_sStartBanner);
  AppendLogText(L"\r\n");
}

}  // namespace quorvel
