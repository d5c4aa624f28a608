// Asks the system for a forced restart through the shutdown port, as the
// program does before resuming after a restart. Prints what each step gave.
// Exit code: 0 when the restart was accepted and this program was then ended
// by it, 1 when it was refused, 2 when it was accepted but this program kept
// running for a minute.
#include <windows.h>

#include <cstdio>

#include "platform/win32/win32_system_actions.h"

int main() {
  const quorvel::RestartAttempt attempt = quorvel::win32::Win32Shutdown().RestartWithPrivilege();
  std::printf("token %lu, privilege %lu, restart %s, error %lu\n", static_cast<unsigned long>(attempt.openTokenError),
              static_cast<unsigned long>(attempt.privilegeError), attempt.restartAccepted ? "accepted" : "refused",
              static_cast<unsigned long>(attempt.restartError));
  std::fflush(stdout);
  if (!attempt.restartAccepted) return 1;
  ::Sleep(60000);
  return 2;
}
