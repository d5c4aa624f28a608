/*
 * Turns a TextLook into a GDI+ font and draws text with it, and loads bitmap files as GDI+
 * pictures. DrawLookText asks MakeLookFont for a new font on each call; MakeLookFont tries up to
 * three family names, the last two supplied by the helpers above it. A step that fails yields an
 * empty name or a null pointer, so the outcome is nothing drawn rather than an error. GDI+ must
 * already be started when these functions run.
 */
#include "shell/controls/look_text.h"

namespace quorvel::controls {
namespace {

// Near leaves the switch and shares the last return, so a value outside the enum is aligned near
// as well.
Gdiplus::StringAlignment ToGdiplus(TextAlign align) {
  switch (align) {
    case TextAlign::Centre: return Gdiplus::StringAlignmentCenter;
    case TextAlign::Far: return Gdiplus::StringAlignmentFar;
    case TextAlign::Near: break;
  }
  return Gdiplus::StringAlignmentNear;
}

// The name GDI+ gives its generic sans-serif family, when it has one.
std::wstring GenericSansSerifName() {
  Gdiplus::GpFontFamily* generic = nullptr;
  if (Gdiplus::DllExports::GdipGetGenericFontFamilySansSerif(&generic) != Gdiplus::Ok || generic == nullptr) return {};
  WCHAR name[LF_FACESIZE] = {};
  // LF_FACESIZE characters is the buffer size GDI+ expects for a family name. An empty result
  // makes MakeLookFont pass over this choice.
  if (Gdiplus::DllExports::GdipGetFamilyName(generic, name, LANG_NEUTRAL) != Gdiplus::Ok) return {};
  return name;
}

// The face the system's font mapper picks for a sans-serif font of the family:
// where neither the family nor GDI+'s generic family is installed (Wine
// without the Windows fonts), the system's own substitute.
std::wstring MappedSansSerifFace(const std::wstring& family) {
  // Only the face name is read back, so the height of 12 has no effect on the font drawn later.
  // FF_SWISS steers the mapper to a sans-serif face when it does not know the family.
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, family.c_str());
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  WCHAR face[LF_FACESIZE] = {};
  const int length = GetTextFaceW(dc, LF_FACESIZE, face);
  // The font must leave the device context before DeleteObject, which fails on a font that is
  // still selected.
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(font);
  return length > 0 ? std::wstring(face) : std::wstring();
}

}  // namespace

std::unique_ptr<Gdiplus::Font> MakeLookFont(const TextLook& look, bool bold) {
  if (look.fontFamily.empty() || look.fontPixels <= 0) return nullptr;
  const INT style = bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
  const auto pixels = static_cast<Gdiplus::REAL>(look.fontPixels);
  // Family and font are checked separately because an installed family may still lack the wanted
  // style. UnitPixel keeps the height at fontPixels whatever the screen's DPI.
  const auto fontOf = [&](const std::wstring& name) -> std::unique_ptr<Gdiplus::Font> {
    if (name.empty()) return nullptr;
    const Gdiplus::FontFamily family(name.c_str());
    if (family.GetLastStatus() != Gdiplus::Ok) return nullptr;
    auto font = std::make_unique<Gdiplus::Font>(&family, pixels, style, Gdiplus::UnitPixel);
    // The conditional expression is not a plain local, so the pointer is not moved implicitly;
    // without std::move this would not compile.
    return font->GetLastStatus() == Gdiplus::Ok ? std::move(font) : nullptr;
  };
  if (auto font = fontOf(look.fontFamily)) return font;
  if (auto font = fontOf(GenericSansSerifName())) return font;
  return fontOf(MappedSansSerifFace(look.fontFamily));
}

void DrawLookText(Gdiplus::Graphics& graphics, const std::wstring& text, const TextLook& look, bool bold,
                  const Gdiplus::RectF& area, TextAlign horizontal, TextAlign vertical) {
  // The weight comes from the `bold` argument; look.bold is not read here.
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
  // The Bitmap constructor does not throw; a missing or unreadable file shows only in its status.
  // A picture that loads keeps its file locked until it is destroyed.
  if (picture->GetLastStatus() != Gdiplus::Ok || picture->GetWidth() == 0) return nullptr;
  return picture;
}

}  // namespace quorvel::controls
