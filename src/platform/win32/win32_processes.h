// Programs started with CreateProcessW and waited for with
// WaitForSingleObject. ProcessHandle carries the process HANDLE; the caller
// closes it with Close. The thread handle is closed at once: nothing uses it.
#pragma once

#include "platform/processes.h"

namespace quorvel::win32 {

class Win32Processes final : public Processes {
 public:
  bool Create(const ProcessStart& start, ProcessHandle* process, uint32_t* processId) override;
  uint32_t Wait(ProcessHandle process, uint32_t milliseconds) override;
  bool ExitCode(ProcessHandle process, uint32_t* code) override;
  void Close(ProcessHandle process) override;
};

}  // namespace quorvel::win32
