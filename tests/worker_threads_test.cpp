// The installation worker on a thread of its own beside the window's thread,
// as on Windows: the worker changes what the window shows only through calls
// run in the window's thread, the window's progress timer reads and writes the
// current row and its progress meanwhile, and both threads write the log.
// Under ThreadSanitizer (build/native-tsan) this shows that none of their
// accesses race; everywhere it shows the log keeps every line whole.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "engine/worker.h"
#include "log/log.h"
#include "platform/platform.h"
#include "session/control_ids.h"
#include "session/window_messages.h"
#include "shell/window_events.h"
#include "support/worker_fixture.h"

namespace quorvel {
namespace {

using testing::kDone;
using testing::WorkerTest;

// A window with a thread of its own: calls sent from another thread wait in a
// queue until the window's thread runs them; the window's thread runs its
// message loop (RunUntil) and ticks the progress timer while it is set.
class OwnThreadView final : public View {
 public:
  explicit OwnThreadView(View& inner) : inner_(inner), windowThread_(std::this_thread::get_id()) {}

  int ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t type) override {
    return inner_.ShowMessageBox(text, caption, type);
  }
  void PostQuitMessage(int exitCode) override { inner_.PostQuitMessage(exitCode); }
  void PostInternal(uint32_t wParam) override {
    std::lock_guard lock(mutex_);
    posted_.push_back(wParam);
    wake_.notify_all();
  }
  void SetTimer(uint32_t timerId, uint32_t /*milliseconds*/) override {
    std::lock_guard lock(mutex_);
    timers_.insert(timerId);
  }
  void KillTimer(uint32_t timerId) override {
    std::lock_guard lock(mutex_);
    timers_.erase(timerId);
  }
  void SendToWindow(const std::function<void()>& call) override {
    if (std::this_thread::get_id() == windowThread_) {
      call();
      return;
    }
    std::unique_lock lock(mutex_);
    const uint64_t ticket = ++sent_;
    calls_.push_back(&call);
    wake_.notify_all();
    done_.wait(lock, [&] { return ran_ >= ticket; });
  }

  // The window's message loop, on the thread that made the view, until done
  // says the worker has ended and nothing waits: after each call it runs, a
  // set progress timer ticks, so the timer runs between the worker's steps.
  void RunUntil(MainWindowState& window, const std::atomic<bool>& done) {
    for (;;) {
      const std::function<void()>* call = nullptr;
      bool tick = false;
      {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(1), [&] { return !calls_.empty() || done.load(); });
        if (!calls_.empty()) {
          call = calls_.front();
          calls_.pop_front();
        } else if (done.load()) {
          return;
        }
        tick = timers_.count(TIMER_PROGRES_BAR) > 0;
      }
      if (call != nullptr) {
        (*call)();
        std::lock_guard lock(mutex_);
        ++ran_;
        done_.notify_all();
        tick = timers_.count(TIMER_PROGRES_BAR) > 0;
      }
      if (tick) {
        OnTimer(window, TIMER_PROGRES_BAR);
        ++ticks;
      }
    }
  }

  std::vector<uint32_t> Posted() {
    std::lock_guard lock(mutex_);
    return {posted_.begin(), posted_.end()};
  }

  int ticks = 0;  // read and written by the window's thread only

 private:
  View& inner_;
  const std::thread::id windowThread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<const std::function<void()>*> calls_;
  uint64_t sent_ = 0;
  uint64_t ran_ = 0;
  std::deque<uint32_t> posted_;
  std::set<uint32_t> timers_;
};

class WorkerThreadsTest : public WorkerTest {};

TEST_F(WorkerThreadsTest, WorkerAndWindowThreadShareTheListAndTheLogWithoutRacing) {
  const wchar_t* installers[] = {L"\\Apps\\One\\Setup.exe", L"\\Apps\\Two\\Setup.exe", L"\\Apps\\Three\\Setup.exe"};
  for (int i = 0; i < 3; ++i) {
    AddRow(Application(5 + i, std::wstring(installers[i]) + L"%%-s"));
    PutApplicationInstaller(installers[i], 5 + i);
  }
  Platform platform = machine_->platform();
  OwnThreadView view(machine_->view);
  platform.view = &view;
  {
    ScopedPlatform scope(platform);
    std::atomic<bool> workerEnded{false};
    std::thread worker([&] {
      FirstThreadProc(window_);
      workerEnded = true;
    });
    view.RunUntil(window_, workerEnded);
    worker.join();
  }

  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Status(row), kDone) << row;
    EXPECT_FALSE(Row(row).progressShown) << row;
  }
  EXPECT_EQ(window_.m_controls.progress.position, 3);
  EXPECT_EQ(view.Posted(), std::vector<uint32_t>{WM_INSTALLATION_COMPLETE});
  EXPECT_GE(view.ticks, 3);  // at least once while each row was installing
  // Every line of both threads arrived whole: the timer's lines and the
  // worker's, none run into another.
  int timerLines = 0;
  for (const std::wstring& line : MainLogLines()) {
    if (line == L"[OnTimer] TIMER_PROGRES_BAR") ++timerLines;
  }
  EXPECT_EQ(timerLines, view.ticks);
  EXPECT_EQ(MainLogLines().back(), L"[FirstThreadProc] Post WM_INSTALLATION_COMPLETE!");
  EXPECT_EQ(WorkerLines().size(), 3u * 6u + 1u);
}

}  // namespace
}  // namespace quorvel
