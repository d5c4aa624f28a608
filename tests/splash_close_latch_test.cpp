#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "shell/splash_close_latch.h"

namespace quorvel {
namespace {

// Records every window the latch asked to close.
struct ClosedWindows {
  std::vector<void*> windows;
  SplashCloseLatch latch{[this](void* w) { windows.push_back(w); }};
};

int window1 = 1;
int window2 = 2;

TEST(SplashCloseLatchTest, ACloseAskedBeforeTheWindowExistsClosesItWhenItOpens) {
  ClosedWindows closed;
  closed.latch.RequestClose();
  EXPECT_TRUE(closed.windows.empty());
  closed.latch.Opened(&window1);
  EXPECT_EQ(closed.windows, std::vector<void*>{&window1});
}

TEST(SplashCloseLatchTest, ACloseAskedWhileTheWindowExistsClosesItAtOnce) {
  ClosedWindows closed;
  closed.latch.Opened(&window1);
  EXPECT_TRUE(closed.windows.empty());
  closed.latch.RequestClose();
  EXPECT_EQ(closed.windows, std::vector<void*>{&window1});
}

TEST(SplashCloseLatchTest, AWindowThatIsGoneIsNeverToldToClose) {
  ClosedWindows closed;
  closed.latch.Opened(&window1);
  closed.latch.Gone(&window1);
  closed.latch.RequestClose();
  EXPECT_TRUE(closed.windows.empty());
  EXPECT_TRUE(closed.latch.CloseRequested());
}

TEST(SplashCloseLatchTest, AnotherWindowsDepartureLeavesTheOpenOneKnown) {
  ClosedWindows closed;
  closed.latch.Opened(&window2);
  closed.latch.Gone(&window1);
  closed.latch.RequestClose();
  EXPECT_EQ(closed.windows, std::vector<void*>{&window2});
}

TEST(SplashCloseLatchTest, ARaceBetweenOpeningAndClosingAlwaysClosesTheWindowExactlyOnce) {
  for (int round = 0; round < 100; ++round) {
    std::atomic<int> closes{0};
    std::atomic<void*> closedWindow{nullptr};
    SplashCloseLatch latch([&](void* w) {
      closedWindow = w;
      ++closes;
    });
    std::thread opener([&] { latch.Opened(&window1); });
    std::thread asker([&] { latch.RequestClose(); });
    opener.join();
    asker.join();
    ASSERT_EQ(closes.load(), 1) << "round " << round;
    ASSERT_EQ(closedWindow.load(), &window1) << "round " << round;
  }
}

}  // namespace
}  // namespace quorvel
