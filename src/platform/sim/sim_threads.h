// Threads of a simulated machine, run deterministically: a started routine
// waits in a queue and runs, on the caller's thread, when the machine's run
// loop calls RunPending. The same inputs therefore give the same log.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/system_errors.h"
#include "platform/threads.h"

namespace quorvel::sim {

class SimThreads final : public Threads {
 public:
  explicit SimThreads(SystemErrors& errors) : errors_(errors) {}

  ThreadHandle Start(std::function<void()> routine) override;
  void Terminate(ThreadHandle thread, uint32_t exitCode) override;

  // Runs every started routine in start order, including those started
  // meanwhile; returns how many ran. A terminated routine that had not run
  // yet never runs.
  int RunPending();
  bool HasPending() const;
  // The next Start fails with this error (0: starts succeed again).
  void FailStarts(uint32_t error);

  int Started() const;
  std::vector<ThreadHandle> Terminated() const;

 private:
  struct Pending {
    ThreadHandle handle;
    std::function<void()> routine;
  };
  SystemErrors& errors_;
  mutable std::mutex mutex_;
  std::deque<Pending> pending_;
  std::vector<ThreadHandle> terminated_;
  uint32_t startError_ = 0;
  ThreadHandle nextHandle_ = 0x7000;
  int started_ = 0;
};

}  // namespace quorvel::sim
