#include "platform/win32/win32_view.h"

namespace quorvel::win32 {

int Win32View::ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t type) {
  return ::MessageBoxW(owner_.load(), text.c_str(), caption.c_str(), type);
}

void Win32View::PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

void Win32View::PostInternal(uint32_t wParam) { ::PostMessageW(owner_.load(), WM_USER + 1, wParam, 0); }

void Win32View::SetTimer(uint32_t timerId, uint32_t milliseconds) {
  ::SetTimer(owner_.load(), timerId, milliseconds, nullptr);
}

void Win32View::KillTimer(uint32_t timerId) { ::KillTimer(owner_.load(), timerId); }

}  // namespace quorvel::win32
