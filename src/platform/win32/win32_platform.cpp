#include "platform/win32/win32_platform.h"

namespace quorvel::win32 {

Win32Platform::Win32Platform() {
  platform_.files = &files_;
  platform_.clock = &clock_;
  platform_.debug = &debug_;
  platform_.errors = &errors_;
  platform_.system = &system_;
  platform_.registry = &registry_;
  platform_.processes = &processes_;
  platform_.devices = &devices_;
  platform_.wmi = &wmi_;
  platform_.view = &view_;
  platform_.shutdown = &shutdown_;
  platform_.screen = &screen_;
  platform_.resources = &resources_;
  platform_.threads = &threads_;
}

}  // namespace quorvel::win32
