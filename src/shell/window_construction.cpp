#include "shell/window_construction.h"

#include "log/log.h"
#include "platform/platform.h"
#include "shell/process_globals.h"
#include "text/wide_text.h"

namespace quorvel {

void ConstructMainWindow(MainWindowState& window) {
  const std::wstring className = window.variant->className;
  window.m_sStartBanner = StartLog(className);

  const auto module = Sys().system->ModuleFileName();
  if (!module) {
    DebugTrace(0, L"GetModuleFileName failed", className, false);
    LogLine(L"[" + className + L"] GetModuleFileName failed!");
    return;
  }
  // Drive and folder of the program's file, with the trailing backslash.
  const size_t slash = module->find_last_of(L'\\');
  const std::wstring driveAndFolder = slash == std::wstring::npos ? std::wstring() : module->substr(0, slash + 1);

  const std::wstring marker = driveAndFolder + L"Lib\\IgnoreOS.ini";
  if (QueryFileExistence(marker)) {
    g_bIgnoreOSChecking = true;
    LogEvent(className, FormatW(L"[%ls] %ls exist! Set g_bIgnoreOSChecking true!", className.c_str(), marker.c_str()));
  }
}

}  // namespace quorvel
