// The operating system as the core sees it: one set of ports per process.
// The program installs its platform once at start; each test installs a
// simulated machine for its own duration.
#pragma once

#include "platform/clock.h"
#include "platform/debug_output.h"
#include "platform/devices.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/screen_capture.h"
#include "platform/shutdown.h"
#include "platform/system_errors.h"
#include "platform/system_info.h"
#include "platform/threads.h"
#include "platform/view.h"
#include "platform/wmi.h"

namespace quorvel {

struct Platform {
  Files* files = nullptr;
  Clock* clock = nullptr;
  DebugOutput* debug = nullptr;
  SystemErrors* errors = nullptr;
  SystemInfo* system = nullptr;
  Registry* registry = nullptr;
  Processes* processes = nullptr;
  Devices* devices = nullptr;
  Wmi* wmi = nullptr;
  View* view = nullptr;
  Shutdown* shutdown = nullptr;
  ScreenCapture* screen = nullptr;
  Resources* resources = nullptr;
  Threads* threads = nullptr;
};

// The installed platform. Calling it before InstallPlatform is a programming
// error and aborts.
const Platform& Sys();

// Installs the platform for the process (nullptr removes it) and drops every
// cache that depends on the previous one.
void InstallPlatform(const Platform* platform);

// Installs a platform for one scope and restores the previous one after it.
class ScopedPlatform {
 public:
  explicit ScopedPlatform(const Platform& platform);
  ~ScopedPlatform();
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  const Platform* previous_;
};

}  // namespace quorvel
