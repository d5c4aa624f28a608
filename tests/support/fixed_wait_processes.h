// Programs start on the simulated machine, but every wait ends with one fixed
// result, for the outcomes a simulated program cannot produce by itself (an
// abandoned wait, a failing wait).
#pragma once

#include "platform/processes.h"
#include "platform/system_errors.h"

namespace quorvel::testing {

class FixedWaitProcesses final : public Processes {
 public:
  FixedWaitProcesses(Processes& inner, SystemErrors& errors, uint32_t waitResult, uint32_t waitError)
      : inner_(inner), errors_(errors), waitResult_(waitResult), waitError_(waitError) {}

  bool Create(const ProcessStart& start, ProcessHandle* process, uint32_t* processId) override {
    return inner_.Create(start, process, processId);
  }
  uint32_t Wait(ProcessHandle, uint32_t) override {
    if (waitResult_ == kWaitFailed) errors_.SetLastError(waitError_);
    return waitResult_;
  }
  bool ExitCode(ProcessHandle process, uint32_t* code) override { return inner_.ExitCode(process, code); }
  void Close(ProcessHandle process) override { inner_.Close(process); }

 private:
  Processes& inner_;
  SystemErrors& errors_;
  uint32_t waitResult_;
  uint32_t waitError_;
};

}  // namespace quorvel::testing
