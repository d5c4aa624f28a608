// Threads of the program: the installation worker runs in one of its own.
#pragma once

#include <cstdint>
#include <functional>

namespace quorvel {

using ThreadHandle = uintptr_t;

class Threads {
 public:
  virtual ~Threads() = default;
  // Starts the routine in a new thread; 0 when no thread could be started
  // (the thread's last error says why).
  virtual ThreadHandle Start(std::function<void()> routine) = 0;
  // Ends a thread from outside, with the exit code (TerminateThread).
  virtual void Terminate(ThreadHandle thread, uint32_t exitCode) = 0;
};

}  // namespace quorvel
