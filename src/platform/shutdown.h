// A forced restart of the machine, with the shutdown privilege enabled first.
// Each step's outcome comes back, so that the caller can log every failure as
// it happened; a failed step does not stop the later ones.
#pragma once

#include <cstdint>

namespace quorvel {

struct RestartAttempt {
  // 0 when the process token opened for adjusting privileges; otherwise the
  // system's error code, and the privilege was not touched.
  uint32_t openTokenError = 0;
  // The thread's last error after the privilege was enabled: 0 when it is
  // enabled, ERROR_NOT_ALL_ASSIGNED (1300) when the account does not hold it.
  uint32_t privilegeError = 0;
  // Whether the restart call (reboot, force) was accepted, and its error code.
  bool restartAccepted = false;
  uint32_t restartError = 0;
};

class Shutdown {
 public:
  virtual ~Shutdown() = default;
  // Enables SeShutdownPrivilege for the process and asks for a forced restart:
  // running programs are closed without asking. On success the call returns
  // and the system ends this process soon after.
  virtual RestartAttempt RestartWithPrivilege() = 0;
};

}  // namespace quorvel
