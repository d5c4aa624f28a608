/*
 * Checks the rules behind the look of buttons, labels, the list and the window background, with
 * plain values in and out and no window needed. Most tests run a table of inputs through one
 * function and print the input when a case fails. The list tests build on each other: a row is
 * split into cells, the check box is placed in the row, and a click is judged against that box.
 * Rectangles are given as left, top, right, bottom, with the right and bottom edges outside the
 * area.
 */
#include <gtest/gtest.h>

#include "shell/button_face.h"
#include "shell/list_face.h"
#include "shell/skin_painting.h"
#include "shell/text_alignment.h"

namespace quorvel {
namespace {

// Check mode is decided first and looks at the tick alone. Otherwise pressed wins over hovering,
// and a button at rest or under the mouse without a hover picture gets None, not Normal.
TEST(ButtonFaceTest, ChoosesThePictureForEveryState) {
  using P = ButtonPicture;
  const struct {
    ButtonMoment moment;
    P expected;
  } cases[] = {
      // checkMode, ticked, pressed, hovering, hasHoverPicture
      {{false, false, false, false, true}, P::Normal},
      {{false, false, false, true, true}, P::Hover},
      {{false, false, true, true, true}, P::Pressed},
      {{false, false, true, false, false}, P::Pressed},
      {{false, false, false, false, false}, P::None},
      {{false, false, false, true, false}, P::None},
      {{true, false, true, true, true}, P::Normal},  // check mode ignores pressed and hover
      {{true, false, false, false, false}, P::Normal},
      {{true, true, false, false, false}, P::Pressed},
      {{false, true, false, false, true}, P::Normal},  // ticked means nothing outside check mode
  };
  for (const auto& c : cases) {
    const ButtonMoment& m = c.moment;
    EXPECT_EQ(ChooseButtonPicture(m), c.expected)
        << "check " << m.checkMode << " ticked " << m.ticked << " pressed " << m.pressed << " hover "
        << m.hovering << " has hover " << m.hasHoverPicture;
  }
}

TEST(TextAlignmentTest, LabelsTakeZeroOneTwoAndTreatEveryOtherNumberAsNear) {
  const struct {
    int value;
    TextAlign expected;
  } cases[] = {{0, TextAlign::Near}, {1, TextAlign::Centre}, {2, TextAlign::Far},
               {3, TextAlign::Near}, {-1, TextAlign::Near}, {100, TextAlign::Near}};
  for (const auto& c : cases) EXPECT_EQ(LabelAlignment(c.value), c.expected) << c.value;
}

// Captions differ from labels at 2: a label goes to the far side, a caption stays near.
TEST(TextAlignmentTest, CaptionsAreCentredOnlyForOne) {
  EXPECT_EQ(CaptionAlignment(1), TextAlign::Centre);
  for (const int value : {0, 2, 3, -1}) EXPECT_EQ(CaptionAlignment(value), TextAlign::Near) << value;
}

TEST(ListFaceTest, ColumnsTakeFiftyFiveAndTwentyTwoPercentAndTheRestLessTheMargin) {
  const struct {
    int width, margin;
    ListColumnWidths expected;
  } cases[] = {
      {430, 26, {236, 94, 74}},
      {1000, 22, {550, 220, 208}},
      {413, 21, {227, 90, 75}},
      {10, 30, {5, 2, 0}},  // a margin wider than what is left leaves no status column
      {0, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const ListColumnWidths w = ComputeListColumns(c.width, c.margin);
    EXPECT_EQ(w.name, c.expected.name) << c.width;
    EXPECT_EQ(w.version, c.expected.version) << c.width;
    EXPECT_EQ(w.status, c.expected.status) << c.width;
  }
}

// Each cell begins where the one before ends. The last is not stretched: it ends at 190 though the
// row reaches 500.
TEST(ListFaceTest, CellsFollowEachOtherAcrossTheRow) {
  PixelRect cells[kListColumns];
  SplitRowIntoCells({10, 20, 500, 40}, {100, 50, 30}, cells);
  EXPECT_EQ(cells[0], (PixelRect{10, 20, 110, 40}));
  EXPECT_EQ(cells[1], (PixelRect{110, 20, 160, 40}));
  EXPECT_EQ(cells[2], (PixelRect{160, 20, 190, 40}));
}

// The values fit two fifths of the font size, cut to a whole number (48 gives 19), with a floor of
// 12. The floor never makes the text larger than the font itself, so 10 stays 10.
TEST(ListFaceTest, TheRowsWordsAreSmallerThanTheRowsTheListFontMakes) {
  EXPECT_EQ(ListTextPixels(35), 14);
  EXPECT_EQ(ListTextPixels(48), 19);
  EXPECT_EQ(ListTextPixels(16), 12);
  EXPECT_EQ(ListTextPixels(10), 10);
}

// In a row 20 high the box is 13 wide and starts (20 - 13) / 2 = 3 below the top. A row 10 high
// shrinks it to 6, with 2 pixels above and below. The name begins 4 pixels after the box, 17 + 4 =
// 21.
TEST(ListFaceTest, TheCheckBoxIsASquareCentredInTheRowAndTheNameStartsRightOfIt) {
  EXPECT_EQ(CheckBoxRect({0, 0, 200, 20}), (PixelRect{4, 3, 17, 16}));
  EXPECT_EQ(CheckBoxRect({0, 100, 200, 110}), (PixelRect{4, 102, 10, 108}));
  EXPECT_EQ(NameTextRect({0, 0, 200, 20}).left, 21);
  EXPECT_EQ(NameTextRect({0, 0, 10, 20}).left, 10);  // never beyond the cell
}

// Row 0 is enabled and row 1 disabled; both start unticked.
ListModel TwoRows() {
  ListModel list;
  list.InsertRow(0, {}, {});
  list.InsertRow(1, {}, {});
  list.rows[1].enabled = false;
  return list;
}

// The box here covers x 4 to 16 and y 3 to 15, so (16, 15) is its last pixel and still counts as a
// hit.
TEST(ListFaceTest, AClickOnTheCheckBoxOfAnEnabledRowFlipsItsTick) {
  ListModel list = TwoRows();
  const PixelRect row{0, 0, 300, 20};
  EXPECT_TRUE(ClickRowCheckBox(list, 0, row, 5, 10));
  EXPECT_TRUE(list.rows[0].checked);
  EXPECT_TRUE(ClickRowCheckBox(list, 0, row, 16, 15));
  EXPECT_FALSE(list.rows[0].checked);
}

// The point (5, 30) lies inside this row's box, so the refusal comes from the disabled row and not
// from a miss. The tick is set directly because SetRowCheck would refuse that too.
TEST(ListFaceTest, ADisabledRowsTickNeverChanges) {
  ListModel list = TwoRows();
  list.rows[1].checked = true;
  EXPECT_FALSE(ClickRowCheckBox(list, 1, {0, 20, 300, 40}, 5, 30));
  EXPECT_FALSE(SetRowCheck(list, 1, false));
  EXPECT_TRUE(list.rows[1].checked);
}

// The misses lie right at the edges: x 17 and x 3 are one pixel off the box, y 2 is one above it.
// Rows -1 and 2 do not exist and must be turned away before the list is indexed.
TEST(ListFaceTest, AClickBesideTheCheckBoxOrOnNoRowChangesNothing) {
  ListModel list = TwoRows();
  const PixelRect row{0, 0, 300, 20};
  const struct {
    int row, x, y;
  } cases[] = {{0, 100, 10}, {0, 17, 10}, {0, 3, 10}, {0, 10, 2}, {-1, 5, 10}, {2, 5, 10}};
  for (const auto& c : cases) {
    EXPECT_FALSE(ClickRowCheckBox(list, c.row, row, c.x, c.y)) << c.row << " " << c.x << "," << c.y;
  }
  EXPECT_FALSE(list.rows[0].checked);
}

// True means the tick really changed. Setting the value a row already has, or naming a row that
// does not exist, gives false.
TEST(ListFaceTest, SettingATickFromTheListsItemStateReportsOnlyAChange) {
  ListModel list = TwoRows();
  EXPECT_FALSE(SetRowCheck(list, 0, false));
  EXPECT_TRUE(SetRowCheck(list, 0, true));
  EXPECT_FALSE(SetRowCheck(list, 5, true));
}

// The frame sits 2 pixels inside the cell and is 96 wide. 99 percent is 95.04, cut to 95, so the
// fill ends at 102 + 95 = 197 and only 100 percent closes it. Percentages outside 0 to 100 are
// clamped.
TEST(ListFaceTest, TheInCellProgressFillsItsPercentageOfTheFrame) {
  const PixelRect frame = ProgressFrameRect({100, 0, 200, 20});
  EXPECT_EQ(frame, (PixelRect{102, 2, 198, 18}));
  const struct {
    int percent, right;
  } cases[] = {{0, 102}, {50, 150}, {99, 197}, {100, 198}, {150, 198}, {-5, 102}};
  for (const auto& c : cases) EXPECT_EQ(ProgressFillRect(frame, c.percent).right, c.right) << c.percent;
}

// With 100 pixels inside, position 1 of 0..4 ends at 1 + 25 = 26, and 4 of 2..6 is halfway, at 51.
// An empty range such as 5..5 gives no fill instead of a division by zero.
TEST(ListFaceTest, TheOverallProgressFillsItsShareOfTheRange) {
  const PixelRect inner{1, 1, 101, 9};
  const struct {
    int lower, upper, position, right;
  } cases[] = {{0, 4, 0, 1}, {0, 4, 1, 26}, {0, 4, 4, 101}, {0, 4, 9, 101}, {0, 0, 0, 1}, {5, 5, 5, 1}, {2, 6, 4, 51}};
  for (const auto& c : cases) {
    EXPECT_EQ(OverallProgressFill(inner, c.lower, c.upper, c.position).right, c.right)
        << c.lower << ".." << c.upper << " at " << c.position;
  }
}

TEST(ListFaceTest, TheEmptyTextTakesOneLineAtTheTop) {
  EXPECT_EQ(EmptyTextRect({0, 0, 300, 200}, 24), (PixelRect{0, 0, 300, 24}));
  EXPECT_EQ(EmptyTextRect({0, 0, 300, 10}, 24), (PixelRect{0, 0, 300, 10}));
}

// The flag is passed by reference: the call returns its old value and clears it, so asking is what
// uses it up.
TEST(SkinPaintingTest, OnlyTheFirstEraseCopiesTheSkin) {
  bool firstErase = true;
  EXPECT_TRUE(TakeFirstErase(firstErase));
  EXPECT_FALSE(firstErase);
  EXPECT_FALSE(TakeFirstErase(firstErase));
  EXPECT_FALSE(TakeFirstErase(firstErase));
}

// The two flags add up, so a restored window that is also installing redraws twice. An iconic
// window draws its icon and ignores both.
TEST(SkinPaintingTest, PaintingRedrawsTheSkinOnceForEachOfTheTwoFlags) {
  const struct {
    bool iconic, wasMinimized, installing;
    bool icon;
    int redraws;
  } cases[] = {
      {false, false, false, false, 0}, {false, true, false, false, 1}, {false, false, true, false, 1},
      {false, true, true, false, 2},   {true, true, true, true, 0},    {true, false, false, true, 0},
  };
  for (const auto& c : cases) {
    const PaintPlan plan = PlanPaint(c.iconic, c.wasMinimized, c.installing);
    EXPECT_EQ(plan.drawIcon, c.icon) << c.iconic << c.wasMinimized << c.installing;
    EXPECT_EQ(plan.skinRedraws, c.redraws) << c.iconic << c.wasMinimized << c.installing;
  }
}

}  // namespace
}  // namespace quorvel
