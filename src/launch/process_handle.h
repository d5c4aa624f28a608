// A started process whose handle is released on every path, and the one way
// the system starts a program and waits for it.
#pragma once

#include <cstdint>

#include "platform/processes.h"

namespace quorvel {

// Owns one process handle of the Processes port and closes it when it goes.
class OwnedProcess {
 public:
  OwnedProcess() = default;
  ~OwnedProcess() { Close(); }
  OwnedProcess(const OwnedProcess&) = delete;
  OwnedProcess& operator=(const OwnedProcess&) = delete;

  // Starts the program; false with the thread's last error when it could not.
  bool Start(const ProcessStart& start);
  void Close();

  bool IsOpen() const { return open_; }
  ProcessHandle Handle() const { return handle_; }
  uint32_t ProcessId() const { return processId_; }

 private:
  ProcessHandle handle_ = 0;
  uint32_t processId_ = 0;
  bool open_ = false;
};

// What happened to a program that was started and waited for.
struct ProcessOutcome {
  bool started = false;
  uint32_t startError = 0;   // the last error when it could not be started
  uint32_t processId = 0;
  uint32_t waitResult = kWaitFailed;
  uint32_t waitError = 0;    // the last error when the wait itself failed
  uint32_t elapsedMs = 0;    // tick count from before the start to after the wait
  // Read whatever the wait gave: kStillActive for a program still running;
  // 0 when the system cannot tell it.
  uint32_t exitCode = 0;
};

// StartAndWait in two halves, for a caller with other work to do while the
// program runs: Start, then Wait once (elapsedMs counts from before the start).
class PendingProcess {
 public:
  // False when the program could not be started (outcome().startError says why).
  bool Start(const ProcessStart& start);
  bool IsRunning() const { return process_.IsOpen(); }
  // Waits at most waitMs, reads the exit code and closes the handle.
  const ProcessOutcome& Wait(uint32_t waitMs);
  const ProcessOutcome& outcome() const { return outcome_; }

 private:
  OwnedProcess process_;
  ProcessOutcome outcome_;
  uint32_t before_ = 0;
};

// Starts the program, waits at most waitMs (kInfinite: no limit), reads its
// exit code and closes its handle. A program that outlives the wait is left running.
ProcessOutcome StartAndWait(const ProcessStart& start, uint32_t waitMs);

}  // namespace quorvel
