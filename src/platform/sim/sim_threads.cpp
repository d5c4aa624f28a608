#include "platform/sim/sim_threads.h"

#include <algorithm>

namespace quorvel::sim {

ThreadHandle SimThreads::Start(std::function<void()> routine) {
  std::lock_guard lock(mutex_);
  if (startError_ != 0) {
    errors_.SetLastError(startError_);
    return 0;
  }
  const ThreadHandle handle = nextHandle_;
  nextHandle_ += 4;
  ++started_;
  pending_.push_back(Pending{handle, std::move(routine)});
  return handle;
}

void SimThreads::Terminate(ThreadHandle thread, uint32_t /*exitCode*/) {
  std::lock_guard lock(mutex_);
  terminated_.push_back(thread);
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [thread](const Pending& p) { return p.handle == thread; }),
                 pending_.end());
}

int SimThreads::RunPending() {
  int ran = 0;
  for (;;) {
    Pending next;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return ran;
      next = std::move(pending_.front());
      pending_.pop_front();
    }
    next.routine();
    ++ran;
  }
}

bool SimThreads::HasPending() const {
  std::lock_guard lock(mutex_);
  return !pending_.empty();
}

void SimThreads::FailStarts(uint32_t error) {
  std::lock_guard lock(mutex_);
  startError_ = error;
}

int SimThreads::Started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

std::vector<ThreadHandle> SimThreads::Terminated() const {
  std::lock_guard lock(mutex_);
  return terminated_;
}

}  // namespace quorvel::sim
