// The main window's message boxes and the end of its message loop. The shell
// names the window once it exists; until then boxes have no owner.
#pragma once

#include <windows.h>

#include <atomic>

#include "platform/view.h"

namespace quorvel::win32 {

class Win32View final : public View {
 public:
  void SetOwner(HWND window) { owner_.store(window); }
  HWND Owner() const { return owner_.load(); }

  int ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t type) override;
  // Posts WM_QUIT to the calling thread, which must be the window's.
  void PostQuitMessage(int exitCode) override;
  // UM_INTERNAL and timer 1 go to the owner window.
  void PostInternal(uint32_t wParam) override;
  void SetTimer(uint32_t timerId, uint32_t milliseconds) override;
  void KillTimer(uint32_t timerId) override;

 private:
  std::atomic<HWND> owner_{nullptr};
};

}  // namespace quorvel::win32
