// The face of a skinned window: a bitmap picture held in a memory device
// context for the whole run, copied to the window whenever its face must be
// put back. The window itself is made layered (fully opaque), borderless and
// cut to the picture's rectangle.
#pragma once

#include <windows.h>

#include <string>

namespace quorvel::controls {

class SkinSurface {
 public:
  SkinSurface() = default;
  ~SkinSurface();
  SkinSurface(const SkinSurface&) = delete;
  SkinSurface& operator=(const SkinSurface&) = delete;

  // Loads the picture at its natural size; false when it cannot be read (the
  // surface then copies nothing).
  bool Load(const std::wstring& path);
  // The memory device context, compatible with the window's, holding the
  // picture; width and height are the face's size (the window's size).
  void Prepare(HWND window, int width, int height);

  // Copies the face to `dc` at (0, 0) in its full size, or the part of it
  // under `area`. Nothing without a picture.
  void CopyTo(HDC dc) const;
  void CopyTo(HDC dc, const RECT& area) const;
  // Copies the part of the face under `area` (window coordinates) to `dc` at
  // (0, 0): the background of a control whose own device context it is.
  void CopyUnder(HDC dc, const RECT& area) const;
  bool HasPicture() const { return picture_ != nullptr; }

  // Layered with constant alpha 255, no caption or border, cut to a
  // rectangular region of the size, and moved there (Z-order kept).
  static void ShapeWindow(HWND window, int left, int top, int width, int height);

 private:
  HBITMAP picture_ = nullptr;
  HDC memory_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace quorvel::controls
