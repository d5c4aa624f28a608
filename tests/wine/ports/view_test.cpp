// The window's message boxes and the end of its message loop.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/win32/win32_view.h"
#include "port_test_support.h"

namespace quorvel::wine_tests {
namespace {

TEST(Win32ViewTest, PostQuitMessageEndsTheCallingThreadsLoopWithTheExitCode) {
  std::thread([] {
    win32::Win32View view;
    view.PostQuitMessage(3);
    MSG message{};
    EXPECT_EQ(::GetMessageW(&message, nullptr, 0, 0), 0);  // 0: WM_QUIT
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 3u);
  }).join();
}

TEST(Win32ViewTest, AMessageBoxIsOwnedByTheWindowAndReturnsTheButtonPressed) {
  QUORVEL_NEEDS_DISPLAY("a message box");
  HWND owner = ::CreateWindowExW(0, L"STATIC", L"Quorvel port test owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  win32::Win32View view;
  view.SetOwner(owner);
  const std::wstring caption = UniqueName(L"Quorvel");

  // Another thread finds the box by its caption, checks its owner and presses No.
  std::atomic<bool> ownedByWindow{false};
  std::thread presser([&] {
    for (int i = 0; i < 600; ++i) {
      if (HWND box = ::FindWindowW(L"#32770", caption.c_str())) {
        ownedByWindow = ::GetWindow(box, GW_OWNER) == owner;
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
        return;
      }
      ::Sleep(100);
    }
  });
  const int answer = view.ShowMessageBox(L"Restart now?", caption, kMbYesNo);
  presser.join();
  EXPECT_EQ(answer, kIdNo);
  EXPECT_TRUE(ownedByWindow.load());
  ::DestroyWindow(owner);
}

}  // namespace
}  // namespace quorvel::wine_tests
