#include "shell/splash_close_latch.h"

namespace quorvel {

// The closer runs under the lock: a window cannot report itself gone between
// the check and the request, so the request never reaches a destroyed window.
void SplashCloseLatch::Opened(void* window) {
  std::lock_guard lock(mutex_);
  window_ = window;
  if (closeRequested_) closer_(window_);
}

void SplashCloseLatch::Gone(void* window) {
  std::lock_guard lock(mutex_);
  if (window_ == window) window_ = nullptr;
}

void SplashCloseLatch::RequestClose() {
  std::lock_guard lock(mutex_);
  closeRequested_ = true;
  if (window_ != nullptr) closer_(window_);
}

bool SplashCloseLatch::CloseRequested() const {
  std::lock_guard lock(mutex_);
  return closeRequested_;
}

}  // namespace quorvel
