#include "platform/win32/win32_basics.h"

#include <windows.h>

#include <climits>

namespace quorvel::win32 {
namespace {

// Keeps the calling thread's last error across calls made only to report
// something (a trace, a message text), so that the code a failed operation
// left is still there for whoever asks next.
class LastErrorKeeper {
 public:
  LastErrorKeeper() : error_(::GetLastError()) {}
  ~LastErrorKeeper() { ::SetLastError(error_); }
  LastErrorKeeper(const LastErrorKeeper&) = delete;
  LastErrorKeeper& operator=(const LastErrorKeeper&) = delete;

 private:
  DWORD error_;
};

// A folder from a call that fills a buffer and, when the buffer is too small,
// returns the size it needs with the terminator; empty when the call fails.
template <typename Fill>
std::wstring FolderFrom(Fill fill) {
  std::wstring folder;
  UINT capacity = MAX_PATH + 1;
  for (;;) {
    folder.resize(capacity);
    const UINT length = fill(folder.data(), capacity);
    if (length == 0) return std::wstring();
    if (length < capacity) {
      folder.resize(length);
      return folder;
    }
    capacity = length;
  }
}

}  // namespace

void Win32DebugOutput::Write(const std::wstring& text) {
  const LastErrorKeeper keep;
  ::OutputDebugStringW(text.c_str());
}

uint32_t Win32SystemErrors::LastError() { return ::GetLastError(); }

void Win32SystemErrors::SetLastError(uint32_t code) { ::SetLastError(code); }

std::wstring Win32SystemErrors::MessageText(uint32_t code) {
  const LastErrorKeeper keep;
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code,
      LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (length != 0 && buffer != nullptr) text.assign(buffer, length);
  if (buffer != nullptr) ::LocalFree(buffer);
  return text;
}

std::optional<std::wstring> Win32SystemInfo::ModuleFileName() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  if (length == 0) return std::nullopt;
  if (length >= MAX_PATH) {
    // A cut path names another file; Windows XP cuts without saying so.
    ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return std::nullopt;
  }
  return std::wstring(buffer, length);
}

std::wstring Win32SystemInfo::WindowsFolder() {
  return FolderFrom([](wchar_t* buffer, UINT size) { return ::GetWindowsDirectoryW(buffer, size); });
}

std::wstring Win32SystemInfo::SystemFolder() {
  return FolderFrom([](wchar_t* buffer, UINT size) { return ::GetSystemDirectoryW(buffer, size); });
}

std::wstring Win32SystemInfo::TempFolder() {
  return FolderFrom([](wchar_t* buffer, UINT size) { return static_cast<UINT>(::GetTempPathW(size, buffer)); });
}

ScreenInfo Win32SystemInfo::Screen() {
  ScreenInfo screen;
  screen.width = ::GetSystemMetrics(SM_CXSCREEN);
  screen.height = ::GetSystemMetrics(SM_CYSCREEN);
  if (HDC dc = ::GetDC(nullptr)) {
    screen.dpiX = ::GetDeviceCaps(dc, LOGPIXELSX);
    screen.dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(nullptr, dc);
  }
  return screen;
}

std::wstring Win32SystemInfo::DecodeAnsi(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return std::wstring();
  const int byteCount = static_cast<int>(bytes.size());
  const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), byteCount, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring text(static_cast<size_t>(length), L'\0');
  const int written = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), byteCount, text.data(), length);
  text.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return text;
}

}  // namespace quorvel::win32
