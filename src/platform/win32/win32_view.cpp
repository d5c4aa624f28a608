#include "platform/win32/win32_view.h"

namespace quorvel::win32 {

int Win32View::ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t type) {
  return ::MessageBoxW(owner_.load(), text.c_str(), caption.c_str(), type);
}

void Win32View::PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

}  // namespace quorvel::win32
