/*
 * Keeps one bitmap selected into a memory device context and blits all or part of it on request.
 * The order is Load, Prepare, then the copies: Prepare selects the picture only when it creates
 * the context. ShapeWindow stands apart and uses nothing of the object.
 */
#include "shell/controls/skin_surface.h"

namespace quorvel::controls {

SkinSurface::~SkinSurface() {
  if (memory_ != nullptr) {
    // The bitmap has to leave the context before it can be deleted.
    SelectObject(memory_, previous_);
    DeleteDC(memory_);
  }
  if (picture_ != nullptr) DeleteObject(picture_);
}

bool SkinSurface::Load(const std::wstring& path) {
  picture_ = static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  return picture_ != nullptr;
}

void SkinSurface::Prepare(HWND window, int width, int height) {
  width_ = width;
  height_ = height;
  // A later call updates only the size that the full copy uses; context and picture stay.
  if (memory_ != nullptr) return;
  HDC windowDc = GetDC(window);
  memory_ = CreateCompatibleDC(windowDc);
  ReleaseDC(window, windowDc);
  if (memory_ != nullptr && picture_ != nullptr) previous_ = SelectObject(memory_, picture_);
}

void SkinSurface::CopyTo(HDC dc) const { CopyTo(dc, RECT{0, 0, width_, height_}); }

void SkinSurface::CopyTo(HDC dc, const RECT& area) const {
  if (memory_ == nullptr || picture_ == nullptr) return;
  // Source and target share coordinates: an area from (10, 20) to (50, 60) copies 40 by 40 pixels
  // from (10, 20) to (10, 20).
  BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory_, area.left, area.top,
         SRCCOPY);
}

void SkinSurface::CopyUnder(HDC dc, const RECT& area) const {
  if (memory_ == nullptr || picture_ == nullptr) return;
  BitBlt(dc, 0, 0, area.right - area.left, area.bottom - area.top, memory_, area.left, area.top, SRCCOPY);
}

void SkinSurface::ShapeWindow(HWND window, int left, int top, int width, int height) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  SetWindowLongPtrW(window, GWL_STYLE,
                    style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME));
  const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
  SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  // A layered window stays invisible until its attributes are set.
  SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
  // SWP_FRAMECHANGED makes the system apply the changed border styles.
  SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // The system owns the region once it is set.
  SetWindowRgn(window, CreateRectRgn(0, 0, width, height), FALSE);
}

}  // namespace quorvel::controls
