// The core's view of the real main window: message boxes, drawing requests,
// the window's messages and timers. Whatever must happen in the window's own
// thread (drawing, timers, changes to the list the window draws) is carried
// there when another thread, the installation worker, asks for it.
#pragma once

#include <windows.h>

#include <atomic>

#include "platform/view.h"
#include "shell/win32/main_window_face.h"

namespace quorvel::win32 {

// Sent to the main window to run a call in its thread (lParam: the call).
inline constexpr UINT UM_CALL_IN_WINDOW = WM_APP + 1;

class MainWindowView final : public View {
 public:
  explicit MainWindowView(MainWindowFace& face) : face_(face) {}

  // Names the window once it exists; the calling thread is its thread.
  void SetWindow(HWND window);
  HWND Window() const { return window_.load(); }

  int ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t type) override;
  void PostQuitMessage(int exitCode) override;
  void SetWindowText(const std::wstring& text) override;
  void InitUI(int variant) override;
  void InitListCtrl(int variant) override;
  void CloseSplash(int variant) override;
  void RedrawControl(int controlId) override;
  void RedrawListRow(int row) override;
  void RedrawList() override;
  void RedrawSkin() override;
  void ShowMinimized() override;
  void UpdateNow() override;
  void PostInternal(uint32_t wParam) override;
  void SetTimer(uint32_t timerId, uint32_t milliseconds) override;
  void KillTimer(uint32_t timerId) override;
  void SendToWindow(const std::function<void()>& call) override;

 private:
  MainWindowFace& face_;
  std::atomic<HWND> window_{nullptr};
  std::atomic<DWORD> windowThread_{0};
};

}  // namespace quorvel::win32
