// Quorvel.exe's entry point.
#include <windows.h>

#include "shell/win32/quorvel_app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  quorvel::win32::CQuorvelApp app(instance);
  app.InitInstance();
  return 0;
}
