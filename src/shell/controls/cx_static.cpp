#include "shell/controls/cx_static.h"

#include <commctrl.h>

#include "shell/controls/look_text.h"
#include "shell/text_alignment.h"

namespace quorvel::controls {

CXStatic::~CXStatic() {
  if (label_ != nullptr) RemoveWindowSubclass(label_, SubclassProc, 0);
}

void CXStatic::Attach(HWND label) {
  label_ = label;
  SetWindowSubclass(label_, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void CXStatic::SetText(const std::wstring& text) {
  text_ = text;
  // The window's own text too, so that tools reading the dialog see it.
  if (label_ != nullptr) SetWindowTextW(label_, text_.c_str());
  Invalidate();
}

void CXStatic::SetLook(const TextLook& look) {
  look_ = look;
  Invalidate();
}

void CXStatic::SetBackgroundPicture(const std::wstring& path) {
  if (path == picturePath_) return;
  picturePath_ = path;
  picture_.reset();
  pictureRead_ = false;
  Invalidate();
}

Gdiplus::Bitmap* CXStatic::Picture() const {
  if (!pictureRead_) {
    picture_ = LoadPicture(picturePath_);
    pictureRead_ = true;
  }
  return picture_.get();
}

void CXStatic::Paint(HDC dc, const RECT& area) const {
  Gdiplus::Graphics graphics(dc);
  const auto width = static_cast<Gdiplus::REAL>(area.right - area.left);
  const auto height = static_cast<Gdiplus::REAL>(area.bottom - area.top);
  const Gdiplus::RectF whole(static_cast<Gdiplus::REAL>(area.left), static_cast<Gdiplus::REAL>(area.top), width,
                             height);
  if (Gdiplus::Bitmap* picture = Picture()) {
    // Tiling the picture's edge pixels outward keeps the stretched edges from
    // fading into what lies beyond the picture.
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    const Gdiplus::Rect target(area.left, area.top, area.right - area.left, area.bottom - area.top);
    graphics.DrawImage(picture, target, 0, 0, static_cast<INT>(picture->GetWidth()),
                       static_cast<INT>(picture->GetHeight()), Gdiplus::UnitPixel, &edges);
  }
  SetBkMode(dc, TRANSPARENT);
  DrawLookText(graphics, text_, look_, look_.bold, whole, LabelAlignment(look_.alignH), LabelAlignment(look_.alignV));
}

void CXStatic::Invalidate() const {
  if (label_ != nullptr) InvalidateRect(label_, nullptr, TRUE);
}

LRESULT CALLBACK CXStatic::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self) {
  const auto* label = reinterpret_cast<const CXStatic*>(self);
  switch (message) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      label->Paint(dc, client);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client;
      GetClientRect(window, &client);
      label->Paint(reinterpret_cast<HDC>(wParam), client);
      return 0;
    }
    default:
      return DefSubclassProc(window, message, wParam, lParam);
  }
}

}  // namespace quorvel::controls
