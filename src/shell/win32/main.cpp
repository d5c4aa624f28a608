// Quorvel.exe's entry point. For now the run is the window's start-up without
// the window: log start, paths, catalog, then the closing line that the
// window's destruction writes.
#include <windows.h>

#include "catalog/catalog_loader.h"
#include "catalog/software_catalog.h"
#include "log/log.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "session/display_variant.h"
#include "session/main_window_state.h"
#include "shell/needing_path.h"
#include "shell/window_construction.h"

namespace quorvel {
namespace {

int RunInstaller() {
  win32::Win32Platform machine;
  const ScopedPlatform installed(machine.platform());

  const ScreenInfo screen = Sys().system->Screen();
  MainWindowState state(ChooseDisplayVariant(screen.dpiX, screen.dpiY, screen.width, screen.height));
  ConstructMainWindow(state);
  GetAllNeedingPath(state);
  GetAllItem(state);
  GetCatalogItem(state);

  WriteLogLine(MainLogPath(), state.m_sStartBanner);
  AppendLogText(L"\r\n");
  return 0;
}

}  // namespace
}  // namespace quorvel

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return quorvel::RunInstaller(); }
