#include "platform/win32/win32_platform.h"

namespace quorvel::win32 {

Win32Platform::Win32Platform() {
  platform_.files = &files_;
  platform_.clock = &clock_;
  platform_.debug = &debug_;
  platform_.errors = &errors_;
  platform_.system = &system_;
}

}  // namespace quorvel::win32
