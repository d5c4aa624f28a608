// The built medium's interface texts against the places the window draws them
// in every layout, measured with the fonts the window draws them with: a
// status that does not fit its cell is cut, a caption that does not fit its
// picture wraps onto a second line. The fonts the system substitutes depend on
// the session's locale, so each language is measured in a session of its own
// locale (the tests run once per locale, QUORVEL_INTERFACE_TAG naming the
// language the locale must choose); without it, in the session's language.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "selection/list_population.h"
#include "session/control_ids.h"
#include "session/dialog_layout.h"
#include "session/display_variant.h"
#include "session/interface_texts.h"
#include "shell/controls/gdiplus_session.h"
#include "shell/controls/item_list.h"
#include "shell/controls/look_text.h"
#include "shell/interface_look.h"
#include "shell/list_face.h"
#include "shell/splash_look.h"

namespace quorvel::wine_tests {
namespace {

std::wstring BuiltMedium() {
  std::wstring path = L"Z:";
  for (const char* c = QUORVEL_BUILT_MEDIUM; *c != '\0'; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
  return path;
}

std::wstring LanguageFile() { return BuiltMedium() + L"\\Lib\\Language.ini"; }

// The interface language of this session, as the window chooses it.
std::vector<std::wstring> Languages() {
  return {LanguageTagFor(static_cast<uint16_t>(::GetUserDefaultUILanguage()))};
}

std::wstring Text(const std::wstring& tag, const wchar_t* key) {
  wchar_t value[1024] = {};
  ::GetPrivateProfileStringW(tag.c_str(), key, L"", value, 1024, LanguageFile().c_str());
  return value;
}

// The five layouts, each on a screen that chooses it.
std::vector<const DisplayVariant*> Variants() {
  const struct {
    int dpi, width, height;
  } screens[] = {{96, 1366, 768}, {96, 1280, 800}, {120, 1366, 768}, {120, 1280, 800}, {144, 1366, 768}};
  std::vector<const DisplayVariant*> variants;
  for (const auto& s : screens) variants.push_back(&ChooseDisplayVariant(s.dpi, s.dpi, s.width, s.height));
  return variants;
}

std::string What(const std::wstring& tag, const wchar_t* key, const DisplayVariant& variant) {
  const std::wstring text = Text(tag, key);
  std::string utf8(static_cast<size_t>(
                       ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)),
                   '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  return std::string(tag.begin(), tag.end()) + " " + std::string(key, key + wcslen(key)) + " \"" + utf8.c_str() +
         "\" in layout " + std::to_string(variant.number);
}

// The width GDI draws the text in with the list's words' font.
int ListTextWidth(const std::wstring& text, const DisplayVariant& variant) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  HFONT font = controls::ItemList::MakeTextFont(ListFontHeight(variant));
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::DeleteObject(font);
  ::DeleteDC(dc);
  return size.cx;
}

// Whether GDI+ lays the text out on one line, whole, within the width; how
// it laid it out in *layout.
bool FitsOnOneLine(const std::wstring& text, const TextLook& look, bool bold, float width, std::string* layout) {
  const auto font = controls::MakeLookFont(look, bold);
  if (!font) return false;
  HDC dc = ::CreateCompatibleDC(nullptr);
  bool fits = false;
  {
    Gdiplus::Graphics graphics(dc);
    Gdiplus::StringFormat format;
    Gdiplus::RectF needed;
    INT fitted = 0;
    INT lines = 0;
    graphics.MeasureString(text.c_str(), static_cast<INT>(text.size()), font.get(),
                           Gdiplus::RectF(0, 0, width, 1000), &format, &needed, &fitted, &lines);
    fits = fitted == static_cast<INT>(text.size()) && lines == 1;
    *layout = std::to_string(lines) + " line(s), " + std::to_string(fitted) + " of " + std::to_string(text.size()) +
              " characters in " + std::to_string(static_cast<int>(width)) + " pixels, " +
              std::to_string(needed.Width) + " needed";
  }
  ::DeleteDC(dc);
  return fits;
}

class InterfaceTextsFitTest : public ::testing::Test {
 protected:
  controls::GdiplusSession gdiplus;
};

TEST_F(InterfaceTextsFitTest, TheSessionsLocaleChoosesTheLanguageMeasuredAndTheMediumHasIt) {
  const char* expected = std::getenv("QUORVEL_INTERFACE_TAG");
  const std::wstring tag = Languages().front();
  if (expected != nullptr) {
    EXPECT_EQ(std::string(tag.begin(), tag.end()), expected);
  }
  EXPECT_FALSE(Text(tag, L"INSTALLING").empty()) << "no texts for " << std::string(tag.begin(), tag.end());
}

TEST_F(InterfaceTextsFitTest, EveryStatusFitsTheStatusCellInEveryLayout) {
  const std::vector<std::wstring> languages = Languages();
  for (const DisplayVariant* variant : Variants()) {
    const int status = ComputeListColumns(ControlPixels(*variant, kIdcList).width, ListStatusMargin(*variant)).status;
    // The in-cell progress bar's frame, where INSTALLING is drawn: the narrower.
    const int room = ProgressFrameRect({0, 0, status, 40}).Width();
    for (const std::wstring& tag : languages) {
      for (const wchar_t* key : {L"INSTALLING", L"DONE", L"FAILED"}) {
        EXPECT_LE(ListTextWidth(Text(tag, key), *variant), room) << What(tag, key, *variant) << ", in pixels";
      }
    }
  }
}

TEST_F(InterfaceTextsFitTest, TheEmptyListsTextFitsTheListInEveryLayout) {
  for (const DisplayVariant* variant : Variants()) {
    // The list's client area: its thin border and a scroll bar's width less.
    const int room = ControlPixels(*variant, kIdcList).width - 2 - ::GetSystemMetrics(SM_CXVSCROLL);
    for (const std::wstring& tag : Languages()) {
      EXPECT_LE(ListTextWidth(Text(tag, L"NOITEMS"), *variant), room) << What(tag, L"NOITEMS", *variant);
    }
  }
}

TEST_F(InterfaceTextsFitTest, InstallAndCancelFitTheirPicturesOnOneLineInEveryLayout) {
  for (const DisplayVariant* variant : Variants()) {
    const bool large = variant->windowWidth > 734;
    const auto picture =
        controls::LoadPicture(BuiltMedium() + L"\\" + variant->imageFolder + L"button_normal.bmp");
    ASSERT_TRUE(picture) << "layout " << variant->number;
    for (const std::wstring& tag : Languages()) {
      TextLook look;
      look.fontFamily = InterfaceFontFamily(tag);
      look.fontPixels = ActionCaptionPixels(tag, large);
      look.bold = true;
      for (const auto& [id, key] : {std::pair{kIdcInstall, L"INSTALL"}, std::pair{kIdcCancel, L"CANCEL"}}) {
        // The caption is drawn within the picture, which the button clips.
        const int width = std::min(static_cast<int>(picture->GetWidth()), ControlPixels(*variant, id).width);
        std::string layout;
        EXPECT_TRUE(FitsOnOneLine(Text(tag, key), look, true, static_cast<float>(width), &layout))
            << What(tag, key, *variant) << ": " << layout;
      }
    }
  }
}

TEST_F(InterfaceTextsFitTest, TheSplashTitleFitsOnOneLineInEveryLayout) {
  for (const DisplayVariant* variant : Variants()) {
    const bool large = variant->windowWidth > 734;
    const DialogRect label = ToPixels(SplashDialogLayout(*variant).controls[0].units, BaseUnitsFor(*variant));
    for (const std::wstring& tag : Languages()) {
      TextLook look;
      look.fontFamily = InterfaceFontFamily(tag);
      look.fontPixels = SplashFontPixels(tag, large);
      look.bold = true;
      std::string layout;
      EXPECT_TRUE(FitsOnOneLine(Text(tag, L"APNAME"), look, true, static_cast<float>(label.width), &layout))
          << What(tag, L"APNAME", *variant) << ": " << layout;
    }
  }
}

}  // namespace
}  // namespace quorvel::wine_tests
