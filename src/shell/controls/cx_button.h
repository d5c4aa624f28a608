// CXButton: an owner-drawn bitmap button. It shows one of its pictures (normal,
// hover, pressed) at the picture's natural size at its top-left corner, with
// its caption over the picture, and tracks the mouse to know when it hovers.
// The pictures are read from their files at every drawing, so a file changed
// on the medium shows at the next redraw.
#pragma once

#include <windows.h>

#include <string>

#include "session/window_controls.h"
#include "shell/button_face.h"
#include "shell/controls/gdiplus_session.h"

namespace quorvel::controls {

struct ButtonPictures {
  std::wstring normal;
  std::wstring hover;
  std::wstring pressed;
};

class CXButton {
 public:
  CXButton() = default;
  ~CXButton();
  CXButton(const CXButton&) = delete;
  CXButton& operator=(const CXButton&) = delete;

  // Makes a dialog's push button owner-drawn and follows the mouse over it.
  void Attach(HWND button);
  HWND Handle() const { return button_; }

  void SetPictures(const ButtonPictures& pictures) { pictures_ = pictures; }
  const ButtonPictures& Pictures() const { return pictures_; }
  void SetCaption(const std::wstring& caption);
  void SetLook(const TextLook& look);
  void SetCheckMode(bool checkMode);
  void SetTicked(bool ticked);
  bool Hovering() const { return hovering_; }

  // The parent's WM_DRAWITEM for this button.
  void Draw(const DRAWITEMSTRUCT& item) const;
  // The picture file for the moment, or an empty path when none is drawn.
  std::wstring PicturePath(bool pressed) const;

  // Draws a picture file at its natural size at (0, 0) of `dc` with the
  // caption over it. A missing or unreadable picture draws nothing at all.
  static void DrawFace(HDC dc, const std::wstring& picturePath, const std::wstring& caption, const TextLook& look);

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);

  GdiplusSession gdiplus_;
  HWND button_ = nullptr;
  ButtonPictures pictures_;
  std::wstring caption_;
  TextLook look_;
  bool checkMode_ = false;
  bool ticked_ = false;
  bool tracking_ = false;
  bool hovering_ = false;
};

}  // namespace quorvel::controls
