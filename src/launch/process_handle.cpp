#include "launch/process_handle.h"

#include "platform/platform.h"

namespace quorvel {

bool OwnedProcess::Start(const ProcessStart& start) {
  Close();
  open_ = Sys().processes->Create(start, &handle_, &processId_);
  return open_;
}

void OwnedProcess::Close() {
  if (!open_) return;
  Sys().processes->Close(handle_);
  open_ = false;
}

bool PendingProcess::Start(const ProcessStart& start) {
  const Platform& sys = Sys();
  outcome_ = ProcessOutcome{};
  before_ = sys.clock->TickCount();
  if (!process_.Start(start)) {
    outcome_.startError = sys.errors->LastError();
    return false;
  }
  outcome_.started = true;
  outcome_.processId = process_.ProcessId();
  return true;
}

const ProcessOutcome& PendingProcess::Wait(uint32_t waitMs) {
  if (!process_.IsOpen()) return outcome_;
  const Platform& sys = Sys();
  outcome_.waitResult = sys.processes->Wait(process_.Handle(), waitMs);
  if (outcome_.waitResult == kWaitFailed) outcome_.waitError = sys.errors->LastError();
  outcome_.elapsedMs = sys.clock->TickCount() - before_;
  uint32_t code = 0;
  if (sys.processes->ExitCode(process_.Handle(), &code)) outcome_.exitCode = code;
  process_.Close();
  return outcome_;
}

ProcessOutcome StartAndWait(const ProcessStart& start, uint32_t waitMs) {
  PendingProcess process;
  if (!process.Start(start)) return process.outcome();
  return process.Wait(waitMs);
}

}  // namespace quorvel
