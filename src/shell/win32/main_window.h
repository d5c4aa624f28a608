// The main window's run: the dialog of the variant's template, created and
// driven by its own message loop until the quit message, the Escape key or
// the system's close command ends it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "session/main_window_state.h"
#include "shell/win32/main_window_face.h"
#include "shell/win32/main_window_view.h"

namespace quorvel::win32 {

struct MainWindowRun {
  MainWindowState& state;
  MainWindowFace& face;
  MainWindowView& view;
  std::vector<std::wstring> arguments;  // the process's, its own path first
  HICON icon = nullptr;
  bool cancelled = false;               // Escape or the system's close command
  // Called once the window's controls are made, before the pipeline's first
  // step: waits for whatever of the start-up ran meanwhile.
  std::function<void()> beforePipeline;
};

// Creates the window (its initialisation runs the start-up pipeline), runs it
// until its run ends and destroys it.
void RunMainWindow(HINSTANCE instance, MainWindowRun& run);

}  // namespace quorvel::win32
