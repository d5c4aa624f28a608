#include "shell/controls/cx_button.h"

#include <commctrl.h>

#include "shell/controls/look_text.h"
#include "shell/text_alignment.h"

namespace quorvel::controls {

CXButton::~CXButton() {
  if (button_ != nullptr) RemoveWindowSubclass(button_, SubclassProc, 0);
}

void CXButton::Attach(HWND button) {
  button_ = button;
  // Keep BS_DEFPUSHBUTTON out: an owner-drawn button has no other type bits.
  const LONG_PTR style = GetWindowLongPtrW(button_, GWL_STYLE);
  SetWindowLongPtrW(button_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
  SetWindowSubclass(button_, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void CXButton::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  if (button_ != nullptr) SetWindowTextW(button_, caption_.c_str());
}

void CXButton::SetLook(const TextLook& look) { look_ = look; }
void CXButton::SetCheckMode(bool checkMode) { checkMode_ = checkMode; }
void CXButton::SetTicked(bool ticked) { ticked_ = ticked; }

std::wstring CXButton::PicturePath(bool pressed) const {
  ButtonMoment moment;
  moment.checkMode = checkMode_;
  moment.ticked = ticked_;
  moment.pressed = pressed;
  moment.hovering = hovering_;
  moment.hasHoverPicture = !pictures_.hover.empty();
  switch (ChooseButtonPicture(moment)) {
    case ButtonPicture::Normal: return pictures_.normal;
    case ButtonPicture::Hover: return pictures_.hover;
    case ButtonPicture::Pressed: return pictures_.pressed;
    case ButtonPicture::None: break;
  }
  return {};
}

void CXButton::Draw(const DRAWITEMSTRUCT& item) const {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const int saved = SaveDC(item.hDC);
  SetViewportOrgEx(item.hDC, item.rcItem.left, item.rcItem.top, nullptr);
  DrawFace(item.hDC, PicturePath(pressed), caption_, look_);
  RestoreDC(item.hDC, saved);
}

void CXButton::DrawFace(HDC dc, const std::wstring& picturePath, const std::wstring& caption, const TextLook& look) {
  const auto picture = LoadPicture(picturePath);
  if (!picture) return;
  Gdiplus::Graphics graphics(dc);
  const auto width = static_cast<Gdiplus::REAL>(picture->GetWidth());
  const auto height = static_cast<Gdiplus::REAL>(picture->GetHeight());
  const Gdiplus::RectF area(0, 0, width, height);
  graphics.DrawImage(picture.get(), area);
  // A button's caption is always bold.
  DrawLookText(graphics, caption, look, true, area, CaptionAlignment(look.alignH), TextAlign::Centre);
}

LRESULT CALLBACK CXButton::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self) {
  auto* button = reinterpret_cast<CXButton*>(self);
  switch (message) {
    case WM_MOUSEMOVE:
      if (!button->tracking_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE, window, 1};
        button->tracking_ = TrackMouseEvent(&track) != FALSE;
      }
      break;
    case WM_MOUSEHOVER:
      button->hovering_ = true;
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_MOUSELEAVE:
      button->tracking_ = false;
      button->hovering_ = false;
      InvalidateRect(window, nullptr, TRUE);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace quorvel::controls
