#include "shell/win32/main_window_view.h"

#include "session/window_messages.h"
#include "shell/win32/splash_face.h"

namespace quorvel::win32 {

void MainWindowView::SetWindow(HWND window) {
  windowThread_.store(::GetCurrentThreadId());
  window_.store(window);
}

int MainWindowView::ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t type) {
  return ::MessageBoxW(window_.load(), text.c_str(), caption.c_str(), type);
}

void MainWindowView::PostQuitMessage(int exitCode) {
  // The quit message ends the window's modal run, so it belongs in the
  // window's queue whichever thread asks.
  const DWORD thread = windowThread_.load();
  if (thread == 0 || thread == ::GetCurrentThreadId()) {
    ::PostQuitMessage(exitCode);
  } else {
    ::PostThreadMessageW(thread, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
  }
}

void MainWindowView::SetWindowText(const std::wstring& text) { ::SetWindowTextW(window_.load(), text.c_str()); }

void MainWindowView::InitUI(int) {
  SendToWindow([this] { face_.ApplyInitUI(); });
}

void MainWindowView::InitListCtrl(int) {
  SendToWindow([this] { face_.ApplyListSetup(); });
}

void MainWindowView::CloseSplash(int) { CloseSplashWindow(); }

void MainWindowView::RedrawControl(int controlId) {
  SendToWindow([this, controlId] { face_.RedrawControl(controlId); });
}

void MainWindowView::RedrawListRow(int row) {
  SendToWindow([this, row] { face_.RedrawListRow(row); });
}

void MainWindowView::RedrawList() {
  SendToWindow([this] { face_.RedrawList(); });
}

void MainWindowView::RedrawSkin() {
  SendToWindow([this] { face_.RedrawSkin(); });
}

void MainWindowView::ShowMinimized() { ::ShowWindow(window_.load(), SW_MINIMIZE); }

void MainWindowView::UpdateNow() { ::UpdateWindow(window_.load()); }

void MainWindowView::PostInternal(uint32_t wParam) { ::PostMessageW(window_.load(), UM_INTERNAL, wParam, 0); }

// A timer belongs to the thread of its window, so the worker's requests are
// carried over.
void MainWindowView::SetTimer(uint32_t timerId, uint32_t milliseconds) {
  SendToWindow([this, timerId, milliseconds] { ::SetTimer(window_.load(), timerId, milliseconds, nullptr); });
}

void MainWindowView::KillTimer(uint32_t timerId) {
  SendToWindow([this, timerId] { ::KillTimer(window_.load(), timerId); });
}

void MainWindowView::SendToWindow(const std::function<void()>& call) {
  const HWND window = window_.load();
  if (window == nullptr || windowThread_.load() == ::GetCurrentThreadId()) {
    call();
    return;
  }
  // A window that is gone answers nothing: the process is ending and what
  // the call would have shown is no longer needed.
  ::SendMessageW(window, UM_CALL_IN_WINDOW, 0, reinterpret_cast<LPARAM>(&call));
}

}  // namespace quorvel::win32
