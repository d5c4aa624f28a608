/*
 * Checks how texts, fonts, pictures and positions are worked out from the display variant, the
 * Windows interface language and the media folder. Language.ini is written into the simulated
 * machine, the functions under test read it, and the results are read back from the window's
 * controls or from the returned splash look. The language and the file have to be in place before
 * those functions run. Caption layout is tested alone first and then through the buttons that use
 * it.
 */
#include <gtest/gtest.h>

#include "session/control_ids.h"
#include "session/display_variant.h"
#include "shell/interface_look.h"
#include "shell/splash_look.h"
#include "support/sim_fixture.h"

namespace quorvel {
namespace {

using testing::SimTest;

// Tables below store the address of what these two return, so the variant must outlive the call.
// The arguments put 96, 96 before the screen size, while the machine's screen value has the size
// first.
const DisplayVariant& SmallVariant() { return ChooseDisplayVariant(96, 96, 1280, 800); }
const DisplayVariant& LargeVariant() { return ChooseDisplayVariant(96, 96, 1366, 768); }

// Where a caption is split, the slash becomes a line break and each line gets its own leading
// blanks; otherwise the slash stays in the text. The choice depends on all three inputs: JPN
// splits catalog 1 in the small layout but not in the large one, and GER splits catalog 4 but not
// catalog 1.
TEST(CatalogCaptionTest, BlanksAndLinesFollowTheLanguageTheCatalogAndTheLayout) {
  const struct {
    const wchar_t* tag;
    int n;
    bool large;
    std::wstring expected;
  } cases[] = {
      {L"ENG", 1, false, std::wstring(11, L' ') + L"A/B"},
      {L"ENG", 4, true, std::wstring(13, L' ') + L"A/B"},
      {L"CHT", 4, false, std::wstring(13, L' ') + L"A/B"},
      {L"CHT", 1, true, std::wstring(15, L' ') + L"A/B"},
      {L"JPN", 1, false, std::wstring(11, L' ') + L"A\n" + std::wstring(11, L' ') + L"B"},
      {L"JPN", 1, true, std::wstring(13, L' ') + L"A/B"},
      {L"JPN", 4, false, std::wstring(11, L' ') + L"A/B"},
      {L"RUS", 1, true, std::wstring(14, L' ') + L"A\n" + std::wstring(14, L' ') + L"B"},
      {L"RUS", 4, false, std::wstring(11, L' ') + L"A\n" + std::wstring(11, L' ') + L"B"},
      {L"GER", 4, false, std::wstring(12, L' ') + L"A\n" + std::wstring(12, L' ') + L"B"},
      {L"GER", 1, false, std::wstring(11, L' ') + L"A/B"},
      {L"SPA", 4, true, std::wstring(14, L' ') + L"A\n" + std::wstring(14, L' ') + L"B"},
      {L"POR", 4, false, std::wstring(11, L' ') + L"A\n" + std::wstring(11, L' ') + L"B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CatalogCaption(c.tag, c.n, L"A/B", c.large), c.expected) << c.tag << " " << c.n << " " << c.large;
  }
}

// In "//A//B/" only A and B count. At most two parts are used, so C is dropped, and a single part
// still gets a second line made of blanks alone.
TEST(CatalogCaptionTest, EmptyPartsAreSkippedAndAMissingSecondPartLeavesOnlyBlanks) {
  const std::wstring b(11, L' ');
  EXPECT_EQ(CatalogCaption(L"RUS", 4, L"//A//B/", false), b + L"A\n" + b + L"B");
  EXPECT_EQ(CatalogCaption(L"RUS", 4, L"Archive", false), b + L"Archive\n" + b);
  EXPECT_EQ(CatalogCaption(L"RUS", 4, L"A/B/C", false), b + L"A\n" + b + L"B");
}

class InterfaceLookTest : public SimTest {
 protected:
  // Builds a new window and applies texts and pictures to it, so a test may call this repeatedly
  // and nothing from the last window remains. The simulated machine stays, so a screen size set
  // before the call is the one used.
  void Start(const DisplayVariant& variant, uint16_t language) {
    window_ = std::make_unique<MainWindowState>(variant);
    // Has to match the drive of the Language.ini written below, since the texts are looked up
    // under this folder.
    window_->m_szMediaRoot = L"D:";
    machine_->system.uiLanguage = language;
    // The sections are uneven: GER and CHT lack most keys, so tests in those languages can expect
    // texts only for the keys given here.
    WriteUtf16File(L"D:\\Lib\\Language.ini",
                   L"[ENG]\r\nAPNAME=Quorvel\r\nINSTALL=INSTALL\r\nSELECTALL=Select all\r\nDRIVER=Drivers\r\n"
                   L"SIZE2=0\r\nCATALOG_4=Backup/Restore\r\n"
                   L"[GER]\r\nINSTALL=Installieren\r\nCATALOG_4=Sicherung/Wiederherstellung\r\n"
                   L"[CHT]\r\nINSTALL=\u5b89\u88dd\r\n");
    ApplyInterfaceTexts(*window_);
    ApplySkinPictures(*window_, machine_->system.screen);
  }
  // Returns a copy, so a state fetched before another Start stays usable after the window is
  // replaced.
  ControlState Control(int id) const { return window_->m_controls.Get(id); }

  // Empty until Start has run; Control must not be called before that.
  std::unique_ptr<MainWindowState> window_;
};

TEST_F(InterfaceLookTest, LabelsTakeTheirTextsFontsColoursAndAlignments) {
  Start(SmallVariant(), 1033);
  const ControlState name = Control(kIdcApName);
  EXPECT_EQ(name.text, L"Quorvel");
  EXPECT_EQ(name.look.fontFamily, L"Arial");
  EXPECT_EQ(name.look.fontPixels, 20);
  EXPECT_TRUE(name.look.bold);
  EXPECT_EQ(name.look.colour, (Rgb{71, 71, 71}));
  EXPECT_EQ(Control(kIdcSizeUnit).text, L"MB");  // fixed, not read
  EXPECT_EQ(Control(kIdcSizeLabel).look.alignH, 2);
  EXPECT_EQ(Control(kIdcNameHeading).look.alignV, 1);
  EXPECT_FALSE(Control(kIdcDescription).look.bold);
  EXPECT_EQ(Control(kIdcTitle).text, L"");  // a missing key shows nothing

  // The larger variant changes the font sizes, here from 20 to 26 for the name.
  Start(LargeVariant(), 1033);
  EXPECT_EQ(Control(kIdcApName).look.fontPixels, 26);
  EXPECT_EQ(Control(kIdcSelectedCount).look.fontPixels, 17);
}

// The blanks shift the caption to the right inside the button. Their number varies with the
// variant for the driver button, one or two, but stays at seven for select all.
TEST_F(InterfaceLookTest, ButtonCaptionsCarryTheirLeadingBlanks) {
  Start(SmallVariant(), 1033);
  EXPECT_EQ(Control(kIdcInstall).text, L"INSTALL");
  EXPECT_EQ(Control(kIdcSelectAll).text, L"       Select all");
  EXPECT_EQ(Control(kIdcDriver).text, L" Drivers");
  // Catalog n is the button at kIdcCatalogFirst + n - 1, so this is number 4. English keeps it on
  // one line, slash included.
  EXPECT_EQ(Control(kIdcCatalogFirst + 3).text, std::wstring(11, L' ') + L"Backup/Restore");
  Start(LargeVariant(), 1033);
  EXPECT_EQ(Control(kIdcDriver).text, L"  Drivers");
  EXPECT_EQ(Control(kIdcSelectAll).text, L"       Select all");
}

// German gets smaller letters on the install button than English, 12 instead of 14 and 15 instead
// of 20. Traditional Chinese (1028) keeps the size but changes the font family. Japanese (1041)
// has no section in the file, so its row can check only font and size.
TEST_F(InterfaceLookTest, LanguageChoosesFontFamilySizesAndCaptionLines) {
  const struct {
    uint16_t language;
    const DisplayVariant* variant;
    const wchar_t* family;
    int installPixels;
  } cases[] = {
      {1033, &SmallVariant(), L"Arial", 14},
      {1033, &LargeVariant(), L"Arial", 20},
      {1031, &SmallVariant(), L"Arial", 12},
      {1031, &LargeVariant(), L"Arial", 15},
      {1041, &SmallVariant(), L"Arial", 12},
      {1028, &SmallVariant(), L"\u5FAE\u8EDF\u6B63\u9ED1\u9AD4", 14},
  };
  for (const auto& c : cases) {
    Start(*c.variant, c.language);
    EXPECT_EQ(Control(kIdcInstall).look.fontFamily, c.family) << c.language;
    EXPECT_EQ(Control(kIdcApName).look.fontFamily, c.family) << c.language;
    EXPECT_EQ(Control(kIdcInstall).look.fontPixels, c.installPixels) << c.language;
  }
  // The loop has left another language in the window, so German is started again. Its catalog 4 is
  // split at the slash with 12 blanks before each line, as in the caption table.
  Start(SmallVariant(), 1031);
  EXPECT_EQ(Control(kIdcInstall).text, L"Installieren");
  EXPECT_EQ(Control(kIdcCatalogFirst + 3).text,
            std::wstring(12, L' ') + L"Sicherung\n" + std::wstring(12, L' ') + L"Wiederherstellung");
}

TEST_F(InterfaceLookTest, SkinIsCentredAndButtonsGetTheirPictures) {
  // Must come before Start, which hands this screen to ApplySkinPictures for centring.
  machine_->system.screen = {1366, 768, 96, 96};
  Start(LargeVariant(), 1033);
  EXPECT_EQ(window_->m_skin.picture, L"D:\\Lib\\HighImage\\BG.bmp");
  EXPECT_EQ(window_->m_skin.width, 970);
  // (1366 - 970) / 2 = 198.
  EXPECT_EQ(window_->m_skin.left, 198);
  EXPECT_EQ(window_->m_skin.top, 0);  // a pixel row lies below the screen

  machine_->system.screen = {1280, 800, 96, 96};
  Start(SmallVariant(), 1033);
  EXPECT_EQ(window_->m_skin.left, 273);
  EXPECT_EQ(window_->m_skin.top, 108);
  EXPECT_EQ(Control(kIdcClose).pictureNormal, L"D:\\Lib\\Image\\cancel_normal.bmp");
  EXPECT_EQ(Control(kIdcClose).pictureHover, L"D:\\Lib\\Image\\cancel_click.bmp");
  EXPECT_EQ(Control(kIdcInstall).picturePressed, L"D:\\Lib\\Image\\button_click.bmp");
  EXPECT_EQ(Control(kIdcSizeNumber).backgroundPicture, L"D:\\Lib\\Image\\BG2.bmp");
  EXPECT_EQ(Control(kIdcSelectedWord).backgroundPicture, L"D:\\Lib\\Image\\BG3.bmp");
  // The option button is a toggle with arrow-1 as its unticked picture, whereas install reacts to
  // being pressed.
  EXPECT_TRUE(Control(kIdcOption).checkMode);
  EXPECT_EQ(Control(kIdcOption).pictureNormal, L"D:\\Lib\\Image\\arrow-1.bmp");
  EXPECT_FALSE(Control(kIdcInstall).checkMode);
  EXPECT_FALSE(window_->m_controls.progress.visible);
}

// The splash is computed without a window, so Start is not used and the test writes its own file.
// English has no section in it, yet still gets its size of 20.
TEST_F(InterfaceLookTest, SplashIsCentredWithTheNameInTheLanguagesSize) {
  WriteUtf16File(L"D:\\Lib\\Language.ini", L"[SPA]\r\nAPNAME=Instalador\r\n[POR]\r\nAPNAME=Instalador\r\n");
  const struct {
    uint16_t language;
    const DisplayVariant* variant;
    int pixels;
  } cases[] = {
      {3082, &SmallVariant(), 14}, {3082, &LargeVariant(), 18}, {2070, &SmallVariant(), 18},
      {2070, &LargeVariant(), 20}, {1033, &SmallVariant(), 20},
  };
  for (const auto& c : cases) {
    machine_->system.uiLanguage = c.language;
    const SplashLook look = ComputeSplashLook(*c.variant, L"D:", {1366, 768, 120, 120});
    EXPECT_EQ(look.look.fontPixels, c.pixels) << c.language;
  }
  // The loop ended with English, so Spanish is set again before the name is read.
  machine_->system.uiLanguage = 3082;
  const SplashLook look = ComputeSplashLook(ChooseDisplayVariant(120, 120, 1366, 768), L"D:", {1366, 768, 120, 120});
  EXPECT_EQ(look.text, L"Instalador");
  EXPECT_EQ(look.picture, L"D:\\Lib\\HighImage\\luanch_page.bmp");
  EXPECT_EQ(look.width, 350);
  // (1366 - 350) / 2 = 508.
  EXPECT_EQ(look.left, 508);
  EXPECT_EQ(look.top, 213);
}

}  // namespace
}  // namespace quorvel
