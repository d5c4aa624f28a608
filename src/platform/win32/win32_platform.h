// The real Windows machine the program runs on: the ports over the Win32 calls,
// owned together and handed to InstallPlatform as one Platform.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_basics.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_devices.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_screen_capture.h"
#include "platform/win32/win32_system_actions.h"
#include "platform/win32/win32_threads.h"
#include "platform/win32/win32_view.h"
#include "platform/win32/win32_wmi.h"

namespace quorvel::win32 {

class Win32Platform {
 public:
  Win32Platform();
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  const Platform& platform() const { return platform_; }
  // The shell names its main window here once it exists.
  Win32View& view() { return view_; }

 private:
  Win32SystemErrors errors_;
  Win32Files files_;
  Win32Clock clock_;
  Win32DebugOutput debug_;
  Win32SystemInfo system_;
  Win32Registry registry_;
  Win32Processes processes_;
  Win32Devices devices_;
  Win32Wmi wmi_;
  Win32View view_;
  Win32Shutdown shutdown_;
  Win32ScreenCapture screen_;
  Win32Resources resources_;
  Win32Threads threads_;
  Platform platform_;
};

}  // namespace quorvel::win32
