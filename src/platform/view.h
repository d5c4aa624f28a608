// What the main window shows and asks. The core decides and keeps what is
// shown as data (the window's state); the view draws it when told, and carries
// the window's messages and timers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quorvel {

inline constexpr uint32_t kMbOk = 0x0;
inline constexpr uint32_t kMbYesNo = 0x4;
inline constexpr uint32_t kMbIconWarning = 0x30;
inline constexpr uint32_t kMbIconInformation = 0x40;
inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

class View {
 public:
  virtual ~View() = default;
  // A message box owned by the main window; returns the button pressed.
  virtual int ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t type) = 0;
  // Ends the window's message loop with the exit code.
  virtual void PostQuitMessage(int exitCode) = 0;

  // The drawing steps of the window's start-up. The core says when each
  // happens; what is drawn belongs to the window. They do nothing unless a
  // window draws them.
  // The window's text (it has no caption bar; the task bar shows it).
  virtual void SetWindowText(const std::wstring& /*text*/) {}
  // Fonts, pictures, captions and the window's size for the display variant.
  virtual void InitUI(int /*variant*/) {}
  // Columns, font and background of the item list.
  virtual void InitListCtrl(int /*variant*/) {}
  // Asks the please-wait splash of the display variant to close.
  virtual void CloseSplash(int /*variant*/) {}

  // Redraw requests after the core changed the window's state.
  virtual void RedrawControl(int /*controlId*/) {}
  virtual void RedrawListRow(int /*row*/) {}
  virtual void RedrawList() {}
  // Copies the skin to the window again and repaints every control over it.
  virtual void RedrawSkin() {}
  // Shows the window minimised; repaints it at once.
  virtual void ShowMinimized() {}
  virtual void UpdateNow() {}

  // Messages and timers of the main window. Posting returns at once from any
  // thread; the window handles the message later in its own thread.
  virtual void PostInternal(uint32_t /*wParam*/) {}
  virtual void SetTimer(uint32_t /*timerId*/, uint32_t /*milliseconds*/) {}
  virtual void KillTimer(uint32_t /*timerId*/) {}
  // Runs the call in the window's thread and returns when it is done: how the
  // installation worker changes what the window shows. Without a window of
  // its own thread the call runs at once.
  virtual void SendToWindow(const std::function<void()>& call) { call(); }
};

}  // namespace quorvel
