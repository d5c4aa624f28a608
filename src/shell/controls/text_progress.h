// The overall progress bar: a standard progress control that we paint
// ourselves, so that the bar keeps its colour under every visual style, with
// an optional percentage text over the bar. Range and position stay the
// control's own (PBM_SETRANGE32, PBM_SETPOS), so every caller can use the
// standard messages.
#pragma once

#include <windows.h>

#include "session/rgb.h"
#include "shell/pixel_rect.h"

namespace quorvel::controls {

class TextProgressBar {
 public:
  TextProgressBar() = default;
  ~TextProgressBar();
  TextProgressBar(const TextProgressBar&) = delete;
  TextProgressBar& operator=(const TextProgressBar&) = delete;

  void Attach(HWND bar);
  HWND Handle() const { return bar_; }

  void SetBarColour(Rgb colour);
  void SetShowPercentage(bool show);
  void SetRange(int lower, int upper);
  void SetPosition(int position);

  static void Draw(HDC dc, const PixelRect& client, int lower, int upper, int position, Rgb barColour,
                   bool showPercentage);

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
  void Paint(HDC dc) const;

  HWND bar_ = nullptr;
  Rgb barColour_{0, 120, 215};
  bool showPercentage_ = true;
};

}  // namespace quorvel::controls
