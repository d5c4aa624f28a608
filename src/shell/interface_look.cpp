/*
 * Fills the window state's controls with words, looks and pictures, without touching a real
 * window. ApplyInterfaceTexts settles the language tag, the font family and the small or large
 * layout once, then works through the labels, the two action buttons, the catalog buttons and the
 * view buttons. ApplySkinPictures places the window and chooses picture files, partly from the
 * tick flags as they stand at the call. Both need window.variant to be set, because the layout and
 * the window size come from it.
 */
#include "shell/interface_look.h"

#include "ini/profile.h"
#include "selection/skin_picture.h"
#include "session/control_ids.h"
#include "session/interface_texts.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kViewCaption{55, 55, 55};

// These numbers go unchanged into the look's alignH and alignV, so they must agree with what the
// drawing code reads there.
enum Align { kLeft = 0, kCentre = 1, kRight = 2 };
enum VAlign { kTop = 0, kMiddle = 1 };

// One label's control id, its key in Language.ini and its look. Of the two sizes,
// ApplyInterfaceTexts uses largePixels in the large layout and smallPixels otherwise.
struct LabelRow {
  int id;
  const wchar_t* key;  // nullptr: the fixed text "MB"
  int smallPixels;
  int largePixels;
  bool bold;
  Rgb colour;
  int alignH;
  int alignV;
};

constexpr LabelRow kLabels[] = {
    {kIdcApName, L"APNAME", 20, 26, true, {71, 71, 71}, kLeft, kTop},
    {kIdcTitle, L"TITLE", 13, 17, true, {71, 71, 71}, kLeft, kTop},
    {kIdcDescription, L"DESCRIPTION", 12, 14, false, {98, 98, 98}, kLeft, kTop},
    {kIdcVersionHeading, L"VERSION", 13, 18, true, kWhite, kCentre, kMiddle},
    {kIdcStatusHeading, L"STATUS", 13, 18, true, kWhite, kCentre, kMiddle},
    {kIdcNameHeading, L"NAME", 13, 18, true, kWhite, kCentre, kMiddle},
    {kIdcSizeLabel, L"SIZE1", 12, 15, true, {209, 209, 209}, kRight, kMiddle},
    {kIdcSizeNumber, L"SIZE2", 12, 15, true, kWhite, kCentre, kMiddle},
    {kIdcSizeUnit, nullptr, 12, 15, true, kWhite, kLeft, kMiddle},
    {kIdcSelectedLabel, L"SELECT1", 12, 15, false, {77, 77, 77}, kRight, kMiddle},
    {kIdcSelectedCount, L"SELECT2", 14, 17, false, {54, 146, 217}, kCentre, kMiddle},
    {kIdcSelectedWord, L"SELECT3", 12, 15, false, {77, 77, 77}, kLeft, kMiddle},
};

// A window exactly 734 wide still counts as small; the large sizes start at 735.
bool IsLargeLayout(const MainWindowState& window) { return window.variant->windowWidth > 734; }

TextLook MakeLook(const std::wstring& family, int pixels, bool bold, const Rgb* colour, int alignH, int alignV) {
  TextLook look;
  look.fontFamily = family;
  look.fontPixels = pixels;
  look.bold = bold;
  // A null colour leaves hasColour at its default. The catalog buttons use this while they have no
  // colour yet.
  if (colour != nullptr) {
    look.hasColour = true;
    look.colour = *colour;
  }
  look.alignH = alignH;
  look.alignV = alignV;
  return look;
}

// Japanese, Russian and German words for INSTALL and CANCEL are long.
bool HasLongActionWords(const std::wstring& tag) { return tag == L"JPN" || tag == L"RUS" || tag == L"GER"; }

// The number of blanks applies to each line of the caption, so both lines of a two-line caption
// start at the same indent.
struct CaptionShape {
  bool twoLines;
  int blanks;
};

// The tests run in order and the first match wins: "CHT" gets one line for every n, and the other
// special cases concern only buttons 1 and 4. "JPN" button 1 is the one case where the layout also
// decides the line count: one line after 13 blanks when large, two lines after 11 when small.
CaptionShape CatalogCaptionShape(const std::wstring& tag, int n, bool large) {
  if (tag == L"CHT") return {false, large ? 15 : 13};
  if (n == 1 && tag == L"JPN") return large ? CaptionShape{false, 13} : CaptionShape{true, 11};
  if (n == 1 && tag == L"RUS") return {true, large ? 14 : 11};
  if (n == 4 && tag == L"GER") return {true, large ? 14 : 12};
  if (n == 4 && (tag == L"RUS" || tag == L"SPA" || tag == L"POR")) return {true, large ? 14 : 11};
  return {false, large ? 13 : 11};
}

}  // namespace

// The long-worded languages get smaller captions: "GER" gives 15 or 12 pixels, "ENG" 20 or 14.
int ActionCaptionPixels(const std::wstring& tag, bool large) {
  return HasLongActionWords(tag) ? (large ? 15 : 12) : (large ? 20 : 14);
}

// With "RUS", n = 1 and the small layout, "Audio/Video" becomes 11 blanks and "Audio", a line
// break, then 11 blanks and "Video". In a one-line shape the value keeps its "/".
std::wstring CatalogCaption(const std::wstring& tag, int n, const std::wstring& value, bool largeLayout) {
  const CaptionShape shape = CatalogCaptionShape(tag, n, largeLayout);
  const std::wstring blanks(static_cast<size_t>(shape.blanks), L' ');
  if (!shape.twoLines) return blanks + value;
  // Empty parts (a leading, doubled or trailing "/") are skipped; a value
  // without "/" leaves the second line only its blanks.
  std::vector<std::wstring> parts;
  size_t start = 0;
  // `start` may equal the size after a trailing "/"; find then returns npos and the loop ends.
  // "/A//B/" yields just "A" and "B".
  while (start <= value.size()) {
    const size_t slash = value.find(L'/', start);
    const size_t end = slash == std::wstring::npos ? value.size() : slash;
    if (end > start) parts.push_back(value.substr(start, end - start));
    if (slash == std::wstring::npos) break;
    start = slash + 1;
  }
  const std::wstring first = parts.empty() ? std::wstring() : parts[0];
  // Parts after the second are left out: "A/B/C" shows "A" and "B".
  const std::wstring second = parts.size() < 2 ? std::wstring() : parts[1];
  return blanks + first + L"\n" + blanks + second;
}

void ApplyInterfaceTexts(MainWindowState& window) {
  const std::wstring path = LanguageIniPath(window.m_szMediaRoot);
  // The tag has to be stored before anything else is read: it names the ini section and chooses
  // the font family.
  window.m_sLanguageTag = InterfaceLanguageTag();
  const std::wstring& tag = window.m_sLanguageTag;
  const std::wstring family = InterfaceFontFamily(tag);
  const bool large = IsLargeLayout(window);
  const auto read = [&](const wchar_t* key) {
    return ReadProfileString(path, tag, key, L"", kInterfaceTextBufferChars);
  };

  for (const LabelRow& row : kLabels) {
    ControlState& label = window.m_controls[row.id];
    // The unit label has no key, so its "MB" is the same in every language.
    label.text = row.key == nullptr ? std::wstring(L"MB") : read(row.key);
    label.look = MakeLook(family, large ? row.largePixels : row.smallPixels, row.bold, &row.colour, row.alignH,
                          row.alignV);
  }

  const int actionPixels = ActionCaptionPixels(tag, large);
  for (const auto& [id, key] : {std::pair{kIdcInstall, L"INSTALL"}, std::pair{kIdcCancel, L"CANCEL"}}) {
    ControlState& button = window.m_controls[id];
    button.look = MakeLook(family, actionPixels, true, &kWhite, kCentre, kMiddle);
    button.text = read(key);
  }

  // The catalog buttons' caption colours follow the chosen catalog; the
  // list's refresh gives them before they are first drawn.
  for (int n = 1; n <= 6; ++n) {
    // Buttons 1 to 6 are reached by adding to kIdcCatalogFirst, so their six ids must stay
    // consecutive.
    ControlState& button = window.m_controls[kIdcCatalogFirst + n - 1];
    // MakeLook builds a whole new look, which would lose the colour already given to the button.
    // It is copied out and handed on, so a repeated call keeps it; a button without a colour stays
    // without one.
    const Rgb* keep = button.look.hasColour ? &button.look.colour : nullptr;
    const Rgb colour = keep != nullptr ? *keep : Rgb{};
    button.look = MakeLook(family, large ? 15 : 12, true, keep != nullptr ? &colour : nullptr, kLeft, kMiddle);
    button.text = CatalogCaption(tag, n, read(FormatW(L"CATALOG_%d", n).c_str()), large);
  }

  // The leading blanks shift the left-aligned caption to the right. DRIVER and APPLICATION get two
  // in the large layout and one in the small, while SELECTALL has seven in both.
  const std::wstring viewBlank(large ? 2 : 1, L' ');
  const struct {
    int id;
    const wchar_t* key;
    int smallPixels;
    int largePixels;
    std::wstring blanks;
  } viewButtons[] = {
      {kIdcSelectAll, L"SELECTALL", 14, 18, std::wstring(7, L' ')},
      {kIdcDriver, L"DRIVER", 14, 17, viewBlank},
      {kIdcApplication, L"APPLICATION", 14, 17, viewBlank},
  };
  for (const auto& row : viewButtons) {
    ControlState& button = window.m_controls[row.id];
    button.look = MakeLook(family, large ? row.largePixels : row.smallPixels, true, &kViewCaption, kLeft, kMiddle);
    button.text = row.blanks + read(row.key);
  }
}

void ApplySkinPictures(MainWindowState& window, const ScreenInfo& screen) {
  SkinLook& skin = window.m_skin;
  skin.picture = SkinPicture(window, L"BG.bmp");
  skin.width = window.variant->windowWidth;
  skin.height = window.variant->windowHeight;
  // Centres the window: a screen 1920 wide and a window 734 wide give left = 593. A window larger
  // than the screen gets a negative position and sticks out about equally on both sides.
  skin.left = (screen.width - skin.width) / 2;
  skin.top = (screen.height - skin.height) / 2;

  for (const int id : {kIdcSizeNumber, kIdcSizeUnit}) {
    window.m_controls[id].backgroundPicture = SkinPicture(window, L"BG2.bmp");
  }
  for (const int id : {kIdcSelectedCount, kIdcSelectedWord}) {
    window.m_controls[id].backgroundPicture = SkinPicture(window, L"BG3.bmp");
  }

  const auto pictures = [&](int id, const wchar_t* normal, const wchar_t* hover, const wchar_t* pressed) {
    ControlState& button = window.m_controls[id];
    button.pictureNormal = SkinPicture(window, normal);
    button.pictureHover = SkinPicture(window, hover);
    button.picturePressed = SkinPicture(window, pressed);
  };
  pictures(kIdcInstall, L"button_normal.bmp", L"button_hover.bmp", L"button_click.bmp");
  pictures(kIdcCancel, L"button_normal.bmp", L"button_hover.bmp", L"button_click.bmp");
  // The close and minimize buttons use one picture for both hover and pressed, so pressing them
  // changes nothing beyond the hover look.
  pictures(kIdcClose, L"cancel_normal.bmp", L"cancel_click.bmp", L"cancel_click.bmp");
  pictures(kIdcMinimize, L"mini_normal.bmp", L"mini_click.bmp", L"mini_click.bmp");
  SetAllPictures(window, kIdcDriver, SkinPicture(window, L"dirver_normal.bmp"));
  SetAllPictures(window, kIdcApplication, SkinPicture(window, L"AP_normal.bmp"));

  // Check-mode buttons show a change of state by a new normal picture.
  const auto checkButton = [&](int id, const wchar_t* normal) {
    ControlState& button = window.m_controls[id];
    button.checkMode = true;
    button.pictureNormal = SkinPicture(window, normal);
  };
  // The flags are read only at this moment. Code that changes one later must also set a new normal
  // picture, or the button keeps showing the old state.
  checkButton(kIdcSelectAll, window.m_bSelectAll ? L"select_all_click.bmp" : L"select_all_normal.bmp");
  checkButton(kIdcDriverTick, window.m_bAllDriver ? L"check_box_click.bmp" : L"check_box_normal.bmp");
  checkButton(kIdcApplicationTick, window.m_bAllApplication ? L"check_box_click.bmp" : L"check_box_normal.bmp");
  checkButton(kIdcOption, window.m_bIsCatalogShown ? L"arrow-1.bmp" : L"arrow-2.bmp");

  window.m_controls.progress.visible = false;
}

}  // namespace quorvel
