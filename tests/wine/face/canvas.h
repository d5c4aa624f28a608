// What the face tests draw on and draw with: a memory device context over a
// 32-bit bitmap whose pixels the test reads back, and small solid-colour
// bitmap files written by the test itself.
#pragma once

#include <windows.h>

#include <string>

#include "session/rgb.h"

namespace quorvel::wine_tests {

class Canvas {
 public:
  // A canvas of the size, every pixel `background`.
  Canvas(int width, int height, Rgb background);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb Pixel(int x, int y) const;
  // How many pixels of the rectangle [left, right) x [top, bottom) have the colour.
  int Count(Rgb colour, int left, int top, int right, int bottom) const;
  // How many pixels of the rectangle differ from the colour.
  int CountOther(Rgb colour, int left, int top, int right, int bottom) const;
  // Whole columns: the leftmost and rightmost x where some pixel differs from
  // `colour`, or -1 when none does.
  int FirstColumnNot(Rgb colour) const;
  int LastColumnNot(Rgb colour) const;
  bool SamePixels(const Canvas& other) const;

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  const unsigned char* bits_ = nullptr;
};

// A 24-bit bitmap file of one colour.
void WriteSolidBitmap(const std::wstring& path, int width, int height, Rgb colour);

// Whether Wine has an X display (DISPLAY set), and whether the run insists on
// one (QUORVEL_REQUIRE_DISPLAY, see tests/wine/ports/run_with_display.sh).
bool HasDisplay();
bool DisplayRequired();

#define QUORVEL_FACE_NEEDS_DISPLAY()                                                          \
  do {                                                                                        \
    if (!::quorvel::wine_tests::HasDisplay()) {                                               \
      if (::quorvel::wine_tests::DisplayRequired()) FAIL() << "no X display";                 \
      GTEST_SKIP() << "windows need an X display: this test runs again under xvfb-run";       \
    }                                                                                         \
  } while (false)

}  // namespace quorvel::wine_tests
