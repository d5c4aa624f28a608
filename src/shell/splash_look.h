// What the please-wait splash shows: its picture, where it stands, and the
// application's name in the interface language.
#pragma once

#include <string>

#include "platform/system_info.h"
#include "session/display_variant.h"
#include "session/window_controls.h"

namespace quorvel {

struct SplashLook {
  std::wstring picture;  // luanch_page.bmp of the variant's image folder
  int width = 0;         // the picture's size is the splash's size
  int height = 0;
  int left = 0;          // centred on the primary screen
  int top = 0;
  std::wstring text;     // APNAME of the user's section of Language.ini
  TextLook look;
};

// The size in pixels of the splash's text for the interface language.
int SplashFontPixels(const std::wstring& tag, bool largeLayout);

// mediaRoot: the program's folder without a trailing backslash.
SplashLook ComputeSplashLook(const DisplayVariant& variant, const std::wstring& mediaRoot, const ScreenInfo& screen);

}  // namespace quorvel
