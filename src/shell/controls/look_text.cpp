#include "shell/controls/look_text.h"

namespace quorvel::controls {
namespace {

Gdiplus::StringAlignment ToGdiplus(TextAlign align) {
  switch (align) {
    case TextAlign::Centre: return Gdiplus::StringAlignmentCenter;
    case TextAlign::Far: return Gdiplus::StringAlignmentFar;
    case TextAlign::Near: break;
  }
  return Gdiplus::StringAlignmentNear;
}

}  // namespace

std::unique_ptr<Gdiplus::Font> MakeLookFont(const TextLook& look, bool bold) {
  if (look.fontFamily.empty() || look.fontPixels <= 0) return nullptr;
  const INT style = bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
  const auto pixels = static_cast<Gdiplus::REAL>(look.fontPixels);
  Gdiplus::FontFamily family(look.fontFamily.c_str());
  std::unique_ptr<Gdiplus::Font> font;
  if (family.GetLastStatus() == Gdiplus::Ok) {
    font = std::make_unique<Gdiplus::Font>(&family, pixels, style, Gdiplus::UnitPixel);
  } else {
    font = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), pixels, style,
                                           Gdiplus::UnitPixel);
  }
  if (font->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return font;
}

void DrawLookText(Gdiplus::Graphics& graphics, const std::wstring& text, const TextLook& look, bool bold,
                  const Gdiplus::RectF& area, TextAlign horizontal, TextAlign vertical) {
  if (text.empty() || !look.hasColour) return;
  const auto font = MakeLookFont(look, bold);
  if (!font) return;
  Gdiplus::SolidBrush brush(Gdiplus::Color(255, look.colour.red, look.colour.green, look.colour.blue));
  Gdiplus::StringFormat format;
  format.SetAlignment(ToGdiplus(horizontal));
  format.SetLineAlignment(ToGdiplus(vertical));
  graphics.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(), area, &format, &brush);
}

std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const std::wstring& path) {
  if (path.empty()) return nullptr;
  auto picture = std::make_unique<Gdiplus::Bitmap>(path.c_str());
  if (picture->GetLastStatus() != Gdiplus::Ok || picture->GetWidth() == 0) return nullptr;
  return picture;
}

}  // namespace quorvel::controls
