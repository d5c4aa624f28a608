// The skin pictures that skin-painter paints from tools/skin/skin.design: every
// file of both folders with its size, in the form Windows loads, and enough
// contrast under every text the window draws straight onto them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "bmp_file.h"
#include "design.h"
#include "session/dialog_layout.h"
#include "session/display_variant.h"

namespace quorvel::skin {
namespace {

namespace fs = std::filesystem;

const DisplayVariant& Variant(int number) {
  static const int kPick[5][4] = {
      {144, 144, 1366, 768}, {120, 120, 1366, 768}, {120, 120, 1280, 800}, {96, 96, 1366, 768}, {96, 96, 1280, 800}};
  const int* pick = kPick[number - 1];
  return ChooseDisplayVariant(pick[0], pick[1], pick[2], pick[3]);
}

class SkinPicturesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    medium_ = new fs::path(fs::temp_directory_path() / ("quorvel-skin-" + std::to_string(::getpid())));
    std::string error;
    const auto design = LoadDesign(fs::path(__FILE__).parent_path().parent_path() / "tools/skin/skin.design", error);
    ASSERT_TRUE(design) << error;
    ASSERT_TRUE(WriteSkin(*design, *medium_, error)) << error;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(*medium_, ec);
    delete medium_;
  }
  // Each picture read once for all the tests.
  static const Canvas& Picture(const std::string& folder, const std::string& file) {
    const std::string key = folder + "/" + file;
    auto found = pictures_.find(key);
    if (found == pictures_.end()) {
      auto picture = ReadBmp(*medium_ / folder / file);
      EXPECT_TRUE(picture) << key;
      found = pictures_.emplace(key, picture ? *picture : Canvas(1, 1, {})).first;
    }
    return found->second;
  }
  static fs::path* medium_;
  static std::map<std::string, Canvas> pictures_;
};
fs::path* SkinPicturesTest::medium_ = nullptr;
std::map<std::string, Canvas> SkinPicturesTest::pictures_;

// 0 for the window, 1 for the splash, else the control whose size it has.
constexpr int kWindow = 0;
constexpr int kSplash = 1;
const struct {
  const char* file;
  int size;
} kPictures[] = {
    {"BG.bmp", kWindow},
    {"BG2.bmp", 1020},
    {"BG3.bmp", 1024},
    {"list_BG.bmp", 1025},
    {"luanch_page.bmp", kSplash},
    {"button_normal.bmp", 1000},
    {"button_hover.bmp", 1000},
    {"button_click.bmp", 1000},
    {"button_disable.bmp", 1000},
    {"cancel_normal.bmp", 1002},
    {"cancel_click.bmp", 1002},
    {"mini_normal.bmp", 1030},
    {"mini_click.bmp", 1030},
    {"select_all_normal.bmp", 1003},
    {"select_all_click.bmp", 1003},
    {"select_all_disable.bmp", 1003},
    {"dirver_normal.bmp", 1004},
    {"AP_normal.bmp", 1005},
    {"check_box_normal.bmp", 1006},
    {"check_box_click.bmp", 1006},
    {"check_box_DISABLE.bmp", 1006},
    {"arrow-1.bmp", 1008},
    {"arrow-2.bmp", 1008},
    {"Mult_normal.bmp", 1009},
    {"Mult_hover.bmp", 1009},
    {"Mult_press.bmp", 1009},
    {"System_tool_normal.bmp", 1010},
    {"System_tool_hover.bmp", 1010},
    {"System_tool_press.bmp", 1010},
    {"net_normal.bmp", 1011},
    {"net_hover.bmp", 1011},
    {"net_press.bmp", 1011},
    {"Backup_normal.bmp", 1012},
    {"Backup_hover.bmp", 1012},
    {"Backup_press.bmp", 1012},
    {"safety_normal.bmp", 1013},
    {"safety_hover.bmp", 1013},
    {"safety_press.bmp", 1013},
    {"Word_normal.bmp", 1014},
    {"Word_hover.bmp", 1014},
    {"Word_press.bmp", 1014},
};

const struct {
  const char* folder;
  std::vector<int> variants;  // the display variants that read the folder
  int windowWidth, windowHeight, splashWidth, splashHeight;
} kFolders[] = {{"Lib/Image", {3, 5}, 734, 584, 297, 289}, {"Lib/HighImage", {1, 2, 4}, 970, 769, 350, 341}};

// A control's picture is as wide and as high as the control is at least in
// every variant that reads the folder: it fits the control in each (none is
// cut, and what it leaves uncovered shows the skin beneath).
TEST_F(SkinPicturesTest, EveryPictureOfBothFoldersHasTheSizeOfWhatShowsIt) {
  for (const auto& folder : kFolders) {
    for (const auto& picture : kPictures) {
      const Canvas& canvas = Picture(folder.folder, picture.file);
      int width = folder.windowWidth, height = folder.windowHeight;
      if (picture.size == kSplash) {
        width = folder.splashWidth;
        height = folder.splashHeight;
      } else if (picture.size != kWindow) {
        width = height = 100000;
        for (const int variant : folder.variants) {
          const DialogRect control = ControlPixels(Variant(variant), picture.size);
          width = std::min(width, control.width);
          height = std::min(height, control.height);
        }
      }
      EXPECT_EQ(canvas.Width(), width) << folder.folder << "/" << picture.file;
      EXPECT_EQ(canvas.Height(), height) << folder.folder << "/" << picture.file;
    }
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(*medium_ / folder.folder)) ++files;
    EXPECT_EQ(files, std::size(kPictures)) << "a picture the window never loads in " << folder.folder;
  }
}

TEST_F(SkinPicturesTest, PicturesAreUncompressedBottomUp24BitBitmapsWithThePlainHeader) {
  for (const auto& folder : kFolders) {
    for (const auto& picture : kPictures) {
      std::ifstream file(*medium_ / folder.folder / picture.file, std::ios::binary);
      const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      ASSERT_GE(bytes.size(), 54u) << picture.file;
      auto u32 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
      const size_t row = (static_cast<size_t>(u32(18)) * 3 + 3) / 4 * 4;
      EXPECT_EQ(bytes[0], 'B');
      EXPECT_EQ(bytes[1], 'M');
      EXPECT_EQ(static_cast<size_t>(u32(2)), bytes.size()) << picture.file;
      EXPECT_EQ(u32(10), 54) << picture.file;
      EXPECT_EQ(u32(14), 40) << "BITMAPINFOHEADER " << picture.file;
      EXPECT_GT(u32(22), 0) << "positive height: bottom-up " << picture.file;
      EXPECT_EQ(bytes[28], 24) << picture.file;
      EXPECT_EQ(u32(30), 0) << "BI_RGB " << picture.file;
      EXPECT_EQ(bytes.size(), 54 + row * u32(22)) << picture.file;
    }
  }
}

// Relative luminance and contrast ratio of two colours, as WCAG defines them.
double Luminance(const Colour& c) {
  auto linear = [](double v) {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}
double Contrast(const Colour& a, const Colour& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The lowest contrast between `text` and any pixel of the rectangle.
double WorstContrast(const Canvas& canvas, DialogRect r, const Colour& text) {
  double worst = 100;
  for (int y = std::max(0, r.y); y < std::min(canvas.Height(), r.y + r.height); ++y) {
    for (int x = std::max(0, r.x); x < std::min(canvas.Width(), r.x + r.width); ++x) {
      worst = std::min(worst, Contrast(canvas.At(x, y), text));
    }
  }
  return worst;
}

// Normal text needs 4.5:1; the bold application name is large text (3:1), and
// so is the count's brand blue, which reaches only 3.35:1 even on white.
const struct {
  int id;
  const char* picture;  // the label's own picture, stretched over it, or BG.bmp under it
  Colour text;
  double needed;
} kLabels[] = {
    {1016, "BG.bmp", {71, 71, 71}, 3.0},     {1017, "BG.bmp", {71, 71, 71}, 4.5},
    {1018, "BG.bmp", {98, 98, 98}, 4.5},     {1028, "BG.bmp", {255, 255, 255}, 4.5},
    {1027, "BG.bmp", {255, 255, 255}, 4.5},  {1026, "BG.bmp", {255, 255, 255}, 4.5},
    {1019, "BG.bmp", {209, 209, 209}, 4.5},  {1020, "BG2.bmp", {255, 255, 255}, 4.5},
    {1021, "BG2.bmp", {255, 255, 255}, 4.5}, {1022, "BG.bmp", {77, 77, 77}, 4.5},
    {1023, "BG3.bmp", {54, 146, 217}, 3.0},  {1024, "BG3.bmp", {77, 77, 77}, 4.5},
};

TEST_F(SkinPicturesTest, EveryTextHasTheContrastItNeedsInEveryLayout) {
  // The 120 and 144 dots-per-inch variants place their controls a few pixels
  // off the pictures' own layout: the bands must hold them too.
  for (int number = 1; number <= 5; ++number) {
    const DisplayVariant& variant = Variant(number);
    const std::string folder = std::wstring(variant.imageFolder) == L"Lib\\Image\\" ? "Lib/Image" : "Lib/HighImage";
    for (const auto& label : kLabels) {
      const Canvas& canvas = Picture(folder, label.picture);
      const DialogRect where = std::string(label.picture) == "BG.bmp"
                                   ? ControlPixels(variant, label.id)
                                   : DialogRect{0, 0, canvas.Width(), canvas.Height()};
      EXPECT_GE(WorstContrast(canvas, where, label.text), label.needed)
          << "label " << label.id << " on " << label.picture << " in variant " << number;
    }
    const Canvas& splash = Picture(folder, "luanch_page.bmp");
    const DialogRect name = ToPixels(SplashDialogLayout(variant).controls[0].units, BaseUnitsFor(variant));
    EXPECT_GE(WorstContrast(splash, name, {89, 89, 89}), 4.5) << "the splash's name in variant " << number;
  }
}

TEST(SkinBitmapTest, RowsArePaddedToFourBytesAndStoredBottomUp) {
  Canvas canvas(3, 2, {});
  canvas.Set(0, 0, {255, 0, 0});  // top left: red
  canvas.Set(2, 1, {0, 0, 255});  // bottom right: blue
  const fs::path file = fs::temp_directory_path() / ("quorvel-bmp-" + std::to_string(::getpid()) + ".bmp");
  ASSERT_TRUE(WriteBmp(file, canvas));
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 54u + 2 * 12);  // 3 pixels of 3 bytes, padded to 12
  EXPECT_EQ(bytes[54 + 6], 255) << "the bottom row comes first, blue (B G R) at its end";
  EXPECT_EQ(bytes[54 + 12 + 2], 255) << "the top row second, red first";
  const auto back = ReadBmp(file);
  fs::remove(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->At(0, 0).red, 255);
  EXPECT_EQ(back->At(2, 1).blue, 255);
  EXPECT_EQ(back->At(1, 0).red, 0);
}

TEST(SkinDesignTest, AFaultyDesignIsRefusedWithTheLineThatIsWrong) {
  const std::string layout = "layout small variant=5 window=734x584 splash=297x289 folder=Lib/Image scale=1\n";
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"colour page #12345\n", "line 1: colour NAME #RRGGBB"},
      {"    box colour=page\n", "line 1: a drawing step outside a recipe or picture"},
      {"layout small variant=9 window=734x584 splash=1x1 folder=x scale=1\n", "line 1: a layout needs"},
      {"picture BG.bmp size=window use=nothing\n", "line 1: no recipe 'nothing' above"},
      {"paint BG.bmp\n", "line 1: 'paint' is not colour, layout, recipe or picture"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseDesign(c.text, error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
  // Steps are checked when painted: an unknown colour, glyph or control.
  const struct {
    const char* step;
    const char* error;
  } steps[] = {
      {"    box colour=nowhere", "unknown colour"},
      {"    glyph name=star", "no glyph 'star'"},
      {"    box area=@4711", "no control 4711"},
      {"    box left=@1016.middle", "cannot read left=@1016.middle"},
  };
  for (const auto& s : steps) {
    std::string error;
    const auto design = ParseDesign(layout + "picture BG.bmp size=window\n" + s.step + "\n", error);
    ASSERT_TRUE(design) << error;
    EXPECT_FALSE(PaintPicture(*design, design->layouts[0], design->pictures[0], error)) << s.step;
    EXPECT_NE(error.find(s.error), std::string::npos) << s.step << " gave: " << error;
  }
}

}  // namespace
}  // namespace quorvel::skin
