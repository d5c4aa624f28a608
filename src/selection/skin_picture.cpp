#include "selection/skin_picture.h"

namespace quorvel {

std::wstring SkinPicture(const MainWindowState& window, const wchar_t* file) {
  return window.m_szMediaRoot + L"\\" + window.variant->imageFolder + file;
}

void SetAllPictures(MainWindowState& window, int controlId, const std::wstring& picture) {
  ControlState& control = window.m_controls[controlId];
  control.pictureNormal = picture;
  control.pictureHover = picture;
  control.picturePressed = picture;
}

}  // namespace quorvel
