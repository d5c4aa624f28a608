#include "shell/splash_look.h"

#include "session/interface_texts.h"

namespace quorvel {

// Spanish and Portuguese names are longer; the splash is narrow.
int SplashFontPixels(const std::wstring& tag, bool large) {
  if (tag == L"SPA") return large ? 18 : 14;
  if (tag == L"POR") return large ? 20 : 18;
  return 20;
}

SplashLook ComputeSplashLook(const DisplayVariant& variant, const std::wstring& mediaRoot, const ScreenInfo& screen) {
  const bool large = variant.windowWidth > 734;
  SplashLook look;
  look.picture = mediaRoot + L"\\" + variant.imageFolder + L"luanch_page.bmp";
  look.width = large ? 350 : 297;
  look.height = large ? 341 : 289;
  look.left = (screen.width - look.width) / 2;
  look.top = (screen.height - look.height) / 2;
  look.text = ReadInterfaceText(mediaRoot, L"APNAME");
  const std::wstring tag = InterfaceLanguageTag();
  look.look.fontFamily = InterfaceFontFamily(tag);
  look.look.fontPixels = SplashFontPixels(tag, large);
  look.look.bold = true;
  look.look.hasColour = true;
  look.look.colour = {89, 89, 89};
  look.look.alignH = 1;
  look.look.alignV = 0;
  return look;
}

}  // namespace quorvel
