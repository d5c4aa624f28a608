// CXStatic: a text label drawn with GDI+ over the window's skin. It draws its
// background picture (if it has one) stretched over its whole area and its text
// over it, and never fills its own background otherwise: without a picture,
// whatever the window shows beneath it stays.
#pragma once

#include <windows.h>

#include "shell/controls/gdiplus_include.h"

#include <memory>
#include <string>

#include "session/window_controls.h"
#include "shell/controls/gdiplus_session.h"

namespace quorvel::controls {

class CXStatic {
 public:
  CXStatic() = default;
  ~CXStatic();
  CXStatic(const CXStatic&) = delete;
  CXStatic& operator=(const CXStatic&) = delete;

  // Takes over the painting of a static control of a dialog.
  void Attach(HWND label);
  HWND Handle() const { return label_; }

  // Each of these redraws the label when it is attached.
  void SetText(const std::wstring& text);
  void SetLook(const TextLook& look);
  // The picture is read from its file once, when it is first needed (the
  // label's first paint): the window's initialisation does not wait for the
  // decoder. An empty path or an unreadable file leaves none.
  void SetBackgroundPicture(const std::wstring& path);

  const std::wstring& Text() const { return text_; }
  bool HasBackgroundPicture() const { return Picture() != nullptr; }

  // Draws the label into `dc` over `area` (its client rectangle).
  void Paint(HDC dc, const RECT& area) const;

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
  void Invalidate() const;
  Gdiplus::Bitmap* Picture() const;

  GdiplusSession gdiplus_;
  HWND label_ = nullptr;
  std::wstring text_;
  TextLook look_;
  std::wstring picturePath_;
  mutable bool pictureRead_ = true;  // nothing to read until a path is set
  mutable std::unique_ptr<Gdiplus::Bitmap> picture_;
};

}  // namespace quorvel::controls
