// What the main window shows and asks. The core decides; the view draws.
// Grows with the window: list rows, labels, buttons, progress, timers.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

inline constexpr uint32_t kMbOk = 0x0;
inline constexpr uint32_t kMbYesNo = 0x4;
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
};

}  // namespace quorvel
