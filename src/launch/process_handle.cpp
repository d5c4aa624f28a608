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

ProcessOutcome StartAndWait(const ProcessStart& start, uint32_t waitMs) {
  const Platform& sys = Sys();
  ProcessOutcome outcome;
  const uint32_t before = sys.clock->TickCount();
  OwnedProcess process;
  if (!process.Start(start)) {
    outcome.startError = sys.errors->LastError();
    return outcome;
  }
  outcome.started = true;
  outcome.processId = process.ProcessId();
  outcome.waitResult = sys.processes->Wait(process.Handle(), waitMs);
  if (outcome.waitResult == kWaitFailed) outcome.waitError = sys.errors->LastError();
  outcome.elapsedMs = sys.clock->TickCount() - before;
  uint32_t code = 0;
  if (sys.processes->ExitCode(process.Handle(), &code)) outcome.exitCode = code;
  return outcome;
}

}  // namespace quorvel
