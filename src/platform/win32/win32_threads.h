// Threads over CreateThread and TerminateThread.
#pragma once

#include "platform/threads.h"

namespace quorvel::win32 {

class Win32Threads final : public Threads {
 public:
  ThreadHandle Start(std::function<void()> routine) override;
  void Terminate(ThreadHandle thread, uint32_t exitCode) override;
};

}  // namespace quorvel::win32
