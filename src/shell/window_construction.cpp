#include "shell/window_construction.h"

#include "launch/launchers.h"
#include "log/log.h"
#include "platform/program_folder.h"
#include "probe/device_table.h"
#include "session/process_globals.h"
#include "text/wide_text.h"

namespace quorvel {

// The medium's driver tool refreshes what the system knows about the devices;
// the device table is read only after both of its runs went through.
struct MainWindowConstruction::Run {
  std::wstring className;
  std::wstring tool;          // empty: the tool is not run
  NormalProcessRun deleteRun;
};

namespace {

void LogToolFailure(const std::wstring& className, const std::wstring& tool, const wchar_t* verb) {
  DebugTrace(0, tool, L"[" + className + L"] CreateNormalProcess failed!", true);
  LogLine(FormatW(L"[%ls] CreateNormalProcess (MvInsDrv - %ls) failed!", className.c_str(), verb));
}

}  // namespace

MainWindowConstruction::MainWindowConstruction(MainWindowState& window)
    : window_(window), run_(std::make_unique<Run>()) {}
MainWindowConstruction::~MainWindowConstruction() = default;

void MainWindowConstruction::Begin() {
  Run& run = *run_;
  run.className = window_.variant->className;
  const std::wstring& className = run.className;
  window_.m_sStartBanner = StartLog(className);

  const auto folder = ProgramDriveAndFolder();
  if (!folder) {
    DebugTrace(0, L"GetModuleFileName failed", className, false);
    LogLine(L"[" + className + L"] GetModuleFileName failed!");
    return;
  }
  const std::wstring& driveAndFolder = *folder;
  const std::wstring marker = driveAndFolder + L"Lib\\IgnoreOS.ini";
  if (QueryFileExistence(marker)) {
    g_bIgnoreOSChecking = true;
    LogEvent(className, FormatW(L"[%ls] %ls exist! Set g_bIgnoreOSChecking true!", className.c_str(), marker.c_str()));
  }
  const std::wstring tool = driveAndFolder + L"I386\\MvInsDrv.exe";
  if (!QueryFileExistence(tool)) {
    LogEvent(className, FormatW(L"[%ls] %ls not exist!", className.c_str(), tool.c_str()));
    return;
  }
  // A run that could not start is on record at once, where the whole
  // construction would have put it, and Finish has nothing to wait for.
  if (!StartNormalProcess(L" /delete", tool.c_str(), &run.deleteRun)) {
    LogToolFailure(className, tool, L"delete");
    return;
  }
  run.tool = tool;
}

void MainWindowConstruction::Finish(const std::function<void()>& whileToolRuns) {
  if (finished_) return;
  finished_ = true;
  Run& run = *run_;
  if (!run.tool.empty()) {
    if (!FinishNormalProcess(run.deleteRun)) {
      LogToolFailure(run.className, run.tool, L"delete");
    } else {
      NormalProcessRun createRun;
      bool created = StartNormalProcess(L" /create", run.tool.c_str(), &createRun);
      if (created) {
        if (whileToolRuns) whileToolRuns();
        created = FinishNormalProcess(createRun);
      }
      if (created) {
        BuildDeviceTable();
      } else {
        LogToolFailure(run.className, run.tool, L"create");
      }
    }
  }
  // The window is shown whatever happened above.
  window_.m_bFirstErase = true;
}

void ConstructMainWindow(MainWindowState& window) {
  MainWindowConstruction construction(window);
  construction.Begin();
  construction.Finish();
}

}  // namespace quorvel
