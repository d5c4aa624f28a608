// The close request of the please-wait splash, which runs in a thread of its
// own. The main thread may ask for the close before the splash's window
// exists, while it exists, or after it is gone; the latch makes each case
// safe: a close asked early closes the window as soon as it opens, and no
// window is told to close once it has reported itself gone.
#pragma once

#include <functional>
#include <mutex>

namespace quorvel {

class SplashCloseLatch {
 public:
  using Closer = std::function<void(void* window)>;
  // closer: asks a window to close without waiting for it (a posted message).
  explicit SplashCloseLatch(Closer closer) : closer_(std::move(closer)) {}

  // The splash thread: its window now exists. When a close was already asked
  // for, the window is told to close at once.
  void Opened(void* window);
  // The splash thread: its window is being destroyed; it is never named again.
  void Gone(void* window);
  // Any thread: the splash is to close now, or as soon as it opens.
  void RequestClose();

  bool CloseRequested() const;

 private:
  mutable std::mutex mutex_;
  Closer closer_;
  void* window_ = nullptr;
  bool closeRequested_ = false;
};

}  // namespace quorvel
