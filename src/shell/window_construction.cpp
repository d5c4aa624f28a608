#include "shell/window_construction.h"

#include "launch/launchers.h"
#include "log/log.h"
#include "platform/program_folder.h"
#include "probe/device_table.h"
#include "session/process_globals.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

// The medium's driver tool refreshes what the system knows about the devices;
// the device table is read only after both of its runs went through.
void RefreshDevicesWithTool(const std::wstring& className, const std::wstring& driveAndFolder) {
  const std::wstring tool = driveAndFolder + L"I386\\MvInsDrv.exe";
  if (!QueryFileExistence(tool)) {
    LogEvent(className, FormatW(L"[%ls] %ls not exist!", className.c_str(), tool.c_str()));
    return;
  }
  for (const wchar_t* run : {L"delete", L"create"}) {
    const std::wstring command = std::wstring(L" /") + run;
    if (!CreateNormalProcess(command.c_str(), tool.c_str())) {
      DebugTrace(0, tool, L"[" + className + L"] CreateNormalProcess failed!", true);
      LogLine(FormatW(L"[%ls] CreateNormalProcess (MvInsDrv - %ls) failed!", className.c_str(), run));
      return;
    }
  }
  BuildDeviceTable();
}

}  // namespace

void ConstructMainWindow(MainWindowState& window) {
  const std::wstring className = window.variant->className;
  window.m_sStartBanner = StartLog(className);

  const auto folder = ProgramDriveAndFolder();
  if (!folder) {
    DebugTrace(0, L"GetModuleFileName failed", className, false);
    LogLine(L"[" + className + L"] GetModuleFileName failed!");
  } else {
    const std::wstring& driveAndFolder = *folder;

    const std::wstring marker = driveAndFolder + L"Lib\\IgnoreOS.ini";
    if (QueryFileExistence(marker)) {
      g_bIgnoreOSChecking = true;
      LogEvent(className, FormatW(L"[%ls] %ls exist! Set g_bIgnoreOSChecking true!", className.c_str(), marker.c_str()));
    }
    RefreshDevicesWithTool(className, driveAndFolder);
  }
  // The window is shown whatever happened above.
  window.m_bFirstErase = true;
}

}  // namespace quorvel
