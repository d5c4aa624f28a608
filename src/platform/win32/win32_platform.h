// The real Windows machine the program runs on: the ports over the Win32 calls,
// owned together and handed to InstallPlatform as one Platform.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_basics.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_files.h"

namespace quorvel::win32 {

class Win32Platform {
 public:
  Win32Platform();
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  const Platform& platform() const { return platform_; }

 private:
  Win32SystemErrors errors_;
  Win32Files files_;
  Win32Clock clock_;
  Win32DebugOutput debug_;
  Win32SystemInfo system_;
  Platform platform_;
};

}  // namespace quorvel::win32
