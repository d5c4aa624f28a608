// The program's entry: one instance at a time, the layout for the screen, the
// splash while the window starts, the window's run and the end of the run.
#pragma once

#include <windows.h>

namespace quorvel::win32 {

class CQuorvelApp {
 public:
  explicit CQuorvelApp(HINSTANCE instance) : instance_(instance) {}
  // Runs the whole program; false in every case, as there is no message loop
  // of the application's own to run after it.
  bool InitInstance();

 private:
  HINSTANCE instance_;
};

}  // namespace quorvel::win32
