// Our controls' drawing routines on memory device contexts: what the window
// shows, read back pixel by pixel. No window and no display are needed.
#include <gtest/gtest.h>

#include "canvas.h"
#include "scratch_folder.h"
#include "session/list_model.h"
#include "shell/controls/cx_button.h"
#include "shell/controls/cx_static.h"
#include "shell/controls/item_list.h"
#include "shell/controls/text_progress.h"
#include "shell/list_face.h"

namespace quorvel::wine_tests {
namespace {

using controls::CXButton;
using controls::CXStatic;
using controls::ItemList;

constexpr Rgb kPaper{255, 0, 255};  // what lies under a control: never one of its colours
constexpr Rgb kRed{200, 0, 0};
constexpr Rgb kGreen{0, 160, 0};
constexpr Rgb kBlue{0, 0, 190};
constexpr Rgb kWhite{255, 255, 255};

// Bold and colour are always switched on here; tests that need a look without a font or colour
// take this one and clear that field. The default alignment numbers, 0 and 0, mean left and top.
TextLook ArialLook(int pixels, Rgb colour, int alignH = 0, int alignV = 0) {
  TextLook look;
  look.fontFamily = L"Arial";
  look.fontPixels = pixels;
  look.bold = true;
  look.hasColour = true;
  look.colour = colour;
  look.alignH = alignH;
  look.alignV = alignV;
  return look;
}

// GoogleTest builds a new fixture object for each test, so pictures written by one test are not
// left in the folder object of the next.
class ControlsDrawingTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
  // Writes a one-colour picture and returns its full path, ready for a control's setter. Names
  // must differ within a test, since writing the same name again replaces the earlier file.
  std::wstring Picture(const wchar_t* name, int width, int height, Rgb colour) {
    const std::wstring path = folder / name;
    WriteSolidBitmap(path, width, height, colour);
    return path;
  }
};

// Each picture has its own colour, so the colour found on the canvas tells which path PicturePath
// chose. The pressed picture is expected outside check mode; in check mode both values of pressed
// give the normal one. The green hover picture is expected in none of the four cases.
TEST_F(ControlsDrawingTest, AButtonShowsThePictureOfItsStateAtNaturalSize) {
  CXButton button;
  button.SetPictures({Picture(L"normal.bmp", 30, 12, kRed), Picture(L"hover.bmp", 30, 12, kGreen),
                      Picture(L"click.bmp", 30, 12, kBlue)});
  const struct {
    bool checkMode;
    bool pressed;
    Rgb shown;
  } cases[] = {{false, false, kRed}, {false, true, kBlue}, {true, true, kRed}, {true, false, kRed}};
  for (const auto& c : cases) {
    button.SetCheckMode(c.checkMode);
    Canvas canvas(50, 20, kPaper);
    CXButton::DrawFace(canvas.Dc(), button.PicturePath(c.pressed), L"", {});
    // The counted areas cover the whole 50 x 20 canvas: 30 x 12 = 360 pixels of picture, then a 20
    // x 20 strip on the right and a 30 x 8 strip below, 640 pixels of paper, which together make
    // 1000.
    EXPECT_EQ(canvas.Count(c.shown, 0, 0, 30, 12), 30 * 12) << "check mode " << c.checkMode << " pressed " << c.pressed;
    // Nothing beyond the picture's own size.
    EXPECT_EQ(canvas.Count(kPaper, 30, 0, 50, 20) + canvas.Count(kPaper, 0, 12, 30, 20), 20 * 20 + 30 * 8);
  }
}

TEST_F(ControlsDrawingTest, AButtonWithoutAPictureDrawsNeitherPictureNorCaption) {
  CXButton button;
  button.SetPictures({L"", L"", L""});
  EXPECT_EQ(button.PicturePath(false), L"");
  // Covers both ways to have no picture: an empty path and a path to a file that was never
  // written. The caption and its look are complete, so the missing picture alone must keep the
  // caption away.
  for (const std::wstring& missing : {std::wstring(), folder / L"missing.bmp"}) {
    Canvas canvas(60, 20, kPaper);
    CXButton::DrawFace(canvas.Dc(), missing, L"INSTALL", ArialLook(12, kBlue, 1));
    EXPECT_EQ(canvas.Count(kPaper, 0, 0, 60, 20), 60 * 20);
  }
}

// The empty entry is the second, the hover picture. A normal picture is present, yet the unpressed
// path is expected to be empty, so the choice outside check mode depends on the hover entry as
// well.
TEST_F(ControlsDrawingTest, AButtonOutsideCheckModeWithoutAHoverPictureShowsNothingUnlessPressed) {
  CXButton button;
  button.SetPictures({Picture(L"normal.bmp", 10, 10, kRed), L"", Picture(L"click.bmp", 10, 10, kBlue)});
  EXPECT_EQ(button.PicturePath(false), L"");
  EXPECT_EQ(button.PicturePath(true), folder / L"click.bmp");
}

// The white picture covers the whole canvas, so whatever is not white belongs to the caption.
// Counting pixels that differ from white also takes in blended glyph edges, which are not exactly
// blue.
TEST_F(ControlsDrawingTest, AButtonsCaptionIsDrawnOverItsPictureAlignedAsAsked) {
  const std::wstring picture = Picture(L"wide.bmp", 160, 24, kWhite);
  Canvas left(160, 24, kPaper);
  Canvas centred(160, 24, kPaper);
  Canvas two(160, 24, kPaper);
  CXButton::DrawFace(left.Dc(), picture, L"OK", ArialLook(14, kBlue, 0));
  CXButton::DrawFace(centred.Dc(), picture, L"OK", ArialLook(14, kBlue, 1));
  CXButton::DrawFace(two.Dc(), picture, L"OK", ArialLook(14, kBlue, 2));
  // Must come before the column checks: with no caption FirstColumnNot returns -1, which would
  // pass the test for less than 20.
  ASSERT_GT(left.CountOther(kWhite, 0, 0, 160, 24), 0) << "no caption drawn";
  EXPECT_LT(left.FirstColumnNot(kWhite), 20);
  // The middle of the canvas is column 80, so the caption has to stay within about 20 pixels of it
  // on either side.
  EXPECT_GT(centred.FirstColumnNot(kWhite), 60);
  EXPECT_LT(centred.LastColumnNot(kWhite), 100);
  EXPECT_TRUE(two.SamePixels(left)) << "caption alignment 2 is left";
}

// At its natural size the 4 x 4 picture would cover just 16 of the 2400 pixels, so a full count
// shows that it was spread over the rectangle given to Paint.
TEST_F(ControlsDrawingTest, ALabelStretchesItsPictureOverItsWholeArea) {
  CXStatic label;
  label.SetBackgroundPicture(Picture(L"bg2.bmp", 4, 4, kGreen));
  ASSERT_TRUE(label.HasBackgroundPicture());
  Canvas canvas(80, 30, kPaper);
  label.Paint(canvas.Dc(), RECT{0, 0, 80, 30});
  EXPECT_EQ(canvas.Count(kGreen, 0, 0, 80, 30), 80 * 30);
}

TEST_F(ControlsDrawingTest, ALabelWithoutAPictureDrawsOnlyItsText) {
  CXStatic label;
  label.SetBackgroundPicture(folder / L"missing.bmp");
  EXPECT_FALSE(label.HasBackgroundPicture());
  label.SetLook(ArialLook(14, kBlue));
  label.SetText(L"Morvant");
  Canvas canvas(200, 30, kPaper);
  label.Paint(canvas.Dc(), RECT{0, 0, 200, 30});
  // Text covers a small part of the 6000 pixels, so the paper count must lie above 3000 and below
  // 6000. A filled background would push it under the lower bound, and missing text would leave it
  // at the upper one.
  const int paper = canvas.Count(kPaper, 0, 0, 200, 30);
  EXPECT_GT(paper, 200 * 30 / 2) << "the label filled its background";
  EXPECT_LT(paper, 200 * 30) << "no text drawn";
}

// For a label, horizontal alignment 2 means right, whereas for a button's caption it means left;
// the two must not be merged into one rule.
TEST_F(ControlsDrawingTest, ALabelAlignsItsTextAndTreatsAnyOtherNumberAsLeftAndTop) {
  // The canvas is returned through a pointer because Canvas cannot be copied, and each call needs
  // its own to compare later.
  const auto draw = [](int alignH, int alignV) {
    auto canvas = std::make_unique<Canvas>(200, 40, kPaper);
    CXStatic label;
    label.SetLook(ArialLook(14, kBlue, alignH, alignV));
    label.SetText(L"Size");
    label.Paint(canvas->Dc(), RECT{0, 0, 200, 40});
    return canvas;
  };
  const auto left = draw(0, 0);
  const auto right = draw(2, 0);
  const auto centred = draw(1, 1);
  const auto three = draw(3, 3);
  // A blank canvas gives -1, which would satisfy the following check for less than 10, so this
  // assertion stops the test first.
  ASSERT_GE(left->FirstColumnNot(kPaper), 0) << "no text drawn";
  EXPECT_LT(left->FirstColumnNot(kPaper), 10);
  EXPECT_GT(right->FirstColumnNot(kPaper), 140);
  EXPECT_GT(centred->FirstColumnNot(kPaper), 60);
  EXPECT_TRUE(three->SamePixels(*left)) << "alignment 3 is left and top";
  EXPECT_FALSE(centred->SamePixels(*left));
}

// Each look lacks exactly one of the two, so either gap alone must suppress the text.
TEST_F(ControlsDrawingTest, ALabelWithoutFontOrColourDrawsNoText) {
  TextLook noColour = ArialLook(14, kBlue);
  noColour.hasColour = false;
  TextLook noFont = ArialLook(14, kBlue);
  noFont.fontFamily.clear();
  for (const TextLook& look : {noColour, noFont}) {
    CXStatic label;
    label.SetLook(look);
    label.SetText(L"Size");
    Canvas canvas(100, 30, kPaper);
    label.Paint(canvas.Dc(), RECT{0, 0, 100, 30});
    EXPECT_EQ(canvas.Count(kPaper, 0, 0, 100, 30), 100 * 30);
  }
}

// Checks that text still appears for a family that cannot be found; which font takes its place is
// left open.
TEST_F(ControlsDrawingTest, ALabelFallsBackToASansSerifFontForAnUnknownFamily) {
  TextLook look = ArialLook(14, kBlue);
  look.fontFamily = L"No Such Family 42";
  CXStatic label;
  label.SetLook(look);
  label.SetText(L"Size");
  Canvas canvas(100, 30, kPaper);
  label.Paint(canvas.Dc(), RECT{0, 0, 100, 30});
  EXPECT_LT(canvas.Count(kPaper, 0, 0, 100, 30), 100 * 30);
}

// Rows as the list fills them: even rows mid grey on light grey, odd rows dark
// grey on the bluish background; the empty status cell's text in its background.
constexpr Rgb kEvenText{116, 116, 116};
constexpr Rgb kEvenBack{242, 242, 242};
constexpr Rgb kOddText{65, 65, 65};
constexpr Rgb kOddBack{231, 239, 243};

// Parity 0 gives the even row's colours, and other values the odd row's. All cells are first set
// empty with the same colours, then title and version are filled in, so the status cell stays
// empty until a test sets it. The progress fields are not touched.
ListRow Row(int parity, const wchar_t* title, bool checked, bool enabled) {
  ListRow row;
  const Rgb text = parity == 0 ? kEvenText : kOddText;
  const Rgb back = parity == 0 ? kEvenBack : kOddBack;
  for (ListCell& cell : row.cells) cell = {L"", text, back};
  row.cells[0].text = title;
  row.cells[1].text = L"6.0.1";
  row.checked = checked;
  row.enabled = enabled;
  return row;
}

// Holds the column widths and font that the row tests share. The font is a GDI handle owned by the
// fixture, so it is released in the destructor, after the test body has finished drawing.
class ListDrawingTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 24;
  const ListColumnWidths widths = ComputeListColumns(kWidth, 22);
  HFONT font = CreateFontW(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Arial");
  ~ListDrawingTest() override { DeleteObject(font); }

  // The canvas starts as paper, so parts that DrawRow leaves alone can be told from cells it
  // filled.
  std::unique_ptr<Canvas> Draw(const ListRow& row) {
    auto canvas = std::make_unique<Canvas>(kWidth, kHeight, kPaper);
    ItemList::DrawRow(canvas->Dc(), {0, 0, kWidth, kHeight}, widths, row, font);
    return canvas;
  }
  // Splits the same row rectangle with the same widths that Draw passes on, so checks follow the
  // layout instead of fixed coordinates. The column must be from 0 to kListColumns - 1.
  PixelRect Cell(int column) const {
    PixelRect cells[kListColumns];
    SplitRowIntoCells({0, 0, kWidth, kHeight}, widths, cells);
    return cells[column];
  }
};

TEST_F(ListDrawingTest, RowsAreDrawnInTheirCellColours) {
  const struct {
    int parity;
    Rgb text;
    Rgb back;
  } cases[] = {{0, kEvenText, kEvenBack}, {1, kOddText, kOddBack}};
  for (const auto& c : cases) {
    const auto canvas = Draw(Row(c.parity, L"Realtek HD Audio Driver", false, true));
    const PixelRect version = Cell(1);
    const PixelRect status = Cell(2);
    // The cells are filled with the background, the texts in the text colour.
    EXPECT_EQ(canvas->Count(c.back, status.left, 0, status.right, kHeight), status.Width() * kHeight)
        << "the empty status cell shows only its background";
    // Smoothed glyph edges are blends of text and background, so the exact number of pixels in the
    // text colour is not predictable; finding some is enough.
    EXPECT_GT(canvas->Count(c.text, version.left, 0, version.right, kHeight), 0) << "no version text";
    EXPECT_GT(canvas->Count(c.text, Cell(0).left + 20, 0, Cell(0).right, kHeight), 0) << "no title";
    EXPECT_EQ(canvas->Pixel(version.left + 2, 1), c.back);
    // The margin right of the status column is the list's own.
    EXPECT_EQ(canvas->Pixel(kWidth - 1, kHeight / 2), kPaper);
  }
}

// Ticked and enabled are varied independently, so a disabled row must keep its tick and change
// colours only. The corner pixel samples the border, and the one two pixels further in samples the
// fill.
TEST_F(ListDrawingTest, ATickedRowShowsATickAndADisabledRowsBoxIsGreyed) {
  const PixelRect box = CheckBoxRect({0, 0, kWidth, kHeight});
  const CheckBoxColours enabled = CheckBoxColoursFor(true);
  const CheckBoxColours disabled = CheckBoxColoursFor(false);
  const struct {
    bool checked;
    bool rowEnabled;
    Rgb fill;
    Rgb tick;
  } cases[] = {{false, true, enabled.fill, enabled.tick},
               {true, true, enabled.fill, enabled.tick},
               {true, false, disabled.fill, disabled.tick},
               {false, false, disabled.fill, disabled.tick}};
  for (const auto& c : cases) {
    const auto canvas = Draw(Row(0, L"Item", c.checked, c.rowEnabled));
    EXPECT_EQ(canvas->Pixel(box.left, box.top), c.rowEnabled ? enabled.border : disabled.border);
    EXPECT_EQ(canvas->Pixel(box.left + 2, box.top + 2), c.fill) << c.checked << c.rowEnabled;
    // The area is one pixel smaller on each side so that the border cannot be counted as part of
    // the tick.
    const int ticks = canvas->Count(c.tick, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    if (c.checked) {
      EXPECT_GT(ticks, 5) << "no tick in a ticked box";
    } else {
      EXPECT_EQ(ticks, 0) << "a tick in an unticked box";
    }
  }
}

TEST_F(ListDrawingTest, TheStatusCellShowsTheProgressBarWithItsText) {
  ListRow row = Row(1, L"Item", true, true);
  // As the list fills an offered row: its empty status cell's text is drawn in
  // the background colour, which must not hide the bar's text.
  row.cells[2] = {L"", kOddBack, kOddBack};
  row.progressShown = true;
  row.progressPercent = 50;
  row.progressText = L"INSTALLING";
  const auto canvas = Draw(row);
  const PixelRect frame = ProgressFrameRect(Cell(2));
  const PixelRect fill = ProgressFillRect(frame, 50);
  // At 50 percent the left end is bar and the right end still trough. As the right edge is
  // exclusive, right - 3 lies two columns inside the last one, just as left + 2 lies two inside
  // the first, clear of the border.
  EXPECT_EQ(canvas->Pixel(frame.left + 2, frame.top + 2), kProgressBarColour);
  EXPECT_EQ(canvas->Pixel(frame.right - 3, frame.top + 2), kProgressTroughColour);
  EXPECT_EQ(canvas->Pixel(frame.left, frame.top), kProgressBorderColour);
  EXPECT_GT(canvas->Count(kProgressTextColour, frame.left, frame.top, frame.right, frame.bottom), 10)
      << "no text in the bar";
  EXPECT_GT(fill.right, frame.left);
  // Outside the bar the cell keeps its background.
  EXPECT_EQ(canvas->Pixel(Cell(2).left, 0), kOddBack);
}

// Row leaves the progress fields at their defaults, so this test relies on a new ListRow having
// its bar switched off.
TEST_F(ListDrawingTest, WithoutItsProgressBarTheStatusCellShowsItsText) {
  ListRow row = Row(0, L"Item", true, true);
  row.cells[2].text = L"DONE";
  const auto canvas = Draw(row);
  const PixelRect status = Cell(2);
  EXPECT_EQ(canvas->Count(kProgressBarColour, status.left, 0, status.right, kHeight), 0);
  EXPECT_GT(canvas->Count(kEvenText, status.left, 0, status.right, kHeight), 10);
}

// The text must lie in the top 30 rows; below them a pixel of whatever other colour counts as a
// failure.
TEST_F(ListDrawingTest, AnEmptyListShowsItsTextInOneLineAtTheTop) {
  Canvas canvas(300, 120, kPaper);
  ItemList::DrawEmptyText(canvas.Dc(), {0, 0, 300, 120}, L"No items to install.", font);
  EXPECT_GT(canvas.Count(kEmptyTextColour, 0, 0, 300, 30), 10);
  EXPECT_EQ(canvas.CountOther(kPaper, 0, 30, 300, 120), 0);
}

// The canvas is not a multiple of the 8 x 8 tile: 50 is six tiles and 2 pixels, 30 is three tiles
// and 6 pixels. A full count therefore needs the cut-off tiles at the right and bottom edges too.
TEST_F(ListDrawingTest, TheBackgroundPictureIsTiled) {
  ScratchFolder folder;
  const std::wstring path = folder / L"list_BG.bmp";
  WriteSolidBitmap(path, 8, 8, kGreen);
  // With zero sizes and no default-size flag, the picture loads at its own size. The handle
  // belongs to the test, which deletes it once the tiles are drawn.
  HBITMAP tile = static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(tile, nullptr);
  Canvas canvas(50, 30, kPaper);
  ItemList::TileBackground(canvas.Dc(), RECT{0, 0, 50, 30}, tile);
  DeleteObject(tile);
  EXPECT_EQ(canvas.Count(kGreen, 0, 0, 50, 30), 50 * 30);
}

// Position 1 in the range 0 to 4 is a quarter, so 25 of the 100 columns are bar and 75 trough. The
// two counts add up to the whole area, leaving no room for a border.
TEST(TextProgressBarTest, TheBarFillsItsShareOfTheRangeInItsColour) {
  const Rgb bar{116, 211, 255};
  Canvas canvas(100, 10, kPaper);
  controls::TextProgressBar::Draw(canvas.Dc(), {0, 0, 100, 10}, 0, 4, 1, bar, false);
  EXPECT_EQ(canvas.Count(bar, 0, 0, 25, 10), 25 * 10);
  EXPECT_EQ(canvas.Count(kProgressTroughColour, 25, 0, 100, 10), 75 * 10);
}

TEST(TextProgressBarTest, ThePercentageTextIsDrawnOnlyWhenAskedFor) {
  const Rgb bar{116, 211, 255};
  Canvas without(100, 16, kPaper);
  Canvas with(100, 16, kPaper);
  controls::TextProgressBar::Draw(without.Dc(), {0, 0, 100, 16}, 0, 2, 1, bar, false);
  controls::TextProgressBar::Draw(with.Dc(), {0, 0, 100, 16}, 0, 2, 1, bar, true);
  // Position 1 of 2 fills 50 columns. Without text, bar and trough account for all 1600 pixels, so
  // a difference in the other canvas comes from the text flag, the one argument that changed.
  EXPECT_EQ(without.Count(bar, 0, 0, 50, 16) + without.Count(kProgressTroughColour, 50, 0, 100, 16), 100 * 16);
  EXPECT_FALSE(with.SamePixels(without));
}

}  // namespace
}  // namespace quorvel::wine_tests
