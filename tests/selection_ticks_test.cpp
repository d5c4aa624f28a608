/*
 * Presses the controls of a selection window that holds five items and checks what the window then
 * shows and remembers. Presses go through OnViewButton, OnListClick or OnBnClickedBtnOption, which
 * change ticks, group flags and the list mode; the tests then read back titles, ticked rows, the
 * selected count, button pictures and the log. Ticks outlive a change of view, while TickedItems
 * sees just the rows on show, so it can differ from the selected count. Items have to be added
 * before FirstFill, which ticks the offered ones.
 */
#include <gtest/gtest.h>

#include "selection/selection_rules.h"
#include "support/selection_window.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::Offer;

// Gives each test drivers 1 to 3 and applications 4 and 5, already listed and ticked. GoogleTest
// builds a new fixture per test, so ticks changed in one do not reach the next.
class SelectionTicksTest : public testing::SelectionWindowTest {
 protected:
  SelectionTicksTest() {
    AddThreeDriversAndTwoApplications();
    FirstFill();
  }
  // The pictures of SELECTALL, the drivers tick and the applications tick.
  std::vector<std::wstring> TickPictures() const {
    // The order select all, drivers, applications is the one in kAllOn and the expected lists
    // below; changing it here means changing it there.
    return {Picture(kIdcSelectAll), Picture(kIdcDriverTick), Picture(kIdcApplicationTick)};
  }
  // Imitates a user's click in two steps: the row's own check mark changes first, then the click
  // handler carries it over to the item. The item needs a row in the current view.
  void ClickRowOf(int itemNo, bool checked) {
    const CItem* item = window_.m_items.FindByNumber(itemNo);
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its later
    // checks. The null test comes first because the row number is read through the pointer.
    ASSERT_TRUE(item != nullptr && window_.m_listctrl.IsValidRow(item->m_nListRow));
    window_.m_listctrl.rows[item->m_nListRow].checked = checked;
    OnListClick(window_);
  }
};

// Pictures with "click" in their name stand for a tick that is on, those with "normal" for one
// that is off.
const std::vector<std::wstring> kAllOn = {L"D:\\Lib\\Image\\select_all_click.bmp",
                                          L"D:\\Lib\\Image\\check_box_click.bmp",
                                          L"D:\\Lib\\Image\\check_box_click.bmp"};

TEST_F(SelectionTicksTest, AtStartEveryOfferedRowIsTickedAndInstallIsEnabled) {
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Chipset", L"Audio", L"Network", L"Player", L"Power Manager"}));
  EXPECT_EQ(TickedItems(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Text(kIdcSelectedCount), L"5");
  EXPECT_EQ(Text(kIdcSelectedWord), L"items");
  // 8680 / 1024 is 8.4766, so the second decimal is cut off; rounding would give 8.48.
  EXPECT_EQ(Text(kIdcSizeNumber), L"8.47");  // 8,680 KB
  EXPECT_EQ(Text(kIdcSizeUnit), L"MB");
  EXPECT_TRUE(window_.m_controls.Get(kIdcInstall).enabled);
  EXPECT_EQ(TickPictures(), kAllOn);
  // The first fill clears its own flag, so later fills are not taken for the first one.
  EXPECT_FALSE(window_.m_bIsFirstFill);
  EXPECT_TRUE(window_.m_bSelectAll && window_.m_bAllDriver && window_.m_bAllApplication);
}

// A group tick is on only while its whole group is ticked, and select all needs both groups.
// Without item 2 the drivers and select all go off, while the applications keep their picture.
TEST_F(SelectionTicksTest, UntickingOneDriverTurnsTheDriversAndSelectAllPicturesOff) {
  ClickRowOf(2, false);
  EXPECT_FALSE(window_.m_items.FindByNumber(2)->m_bChecked);
  EXPECT_EQ(Text(kIdcSelectedCount), L"4");
  EXPECT_EQ(Text(kIdcSelectedWord), L"items");
  EXPECT_EQ(TickPictures(), (std::vector<std::wstring>{L"D:\\Lib\\Image\\select_all_normal.bmp",
                                                       L"D:\\Lib\\Image\\check_box_normal.bmp",
                                                       L"D:\\Lib\\Image\\check_box_click.bmp"}));
  // Ticking the one missing driver completes the group again, so both pictures return without a
  // press on either of them.
  ClickRowOf(2, true);
  EXPECT_EQ(TickPictures(), kAllOn);
  EXPECT_EQ(Text(kIdcSelectedCount), L"5");
}

TEST_F(SelectionTicksTest, SelectAllPressedTwiceUnticksEverythingThenTicksItAgain) {
  // The number of log lines before the press lets the check below look at what the press itself
  // wrote.
  const size_t before = MainLogLines().size();
  OnViewButton(window_, kIdcSelectAll);
  EXPECT_TRUE(TickedItems().empty());
  EXPECT_EQ(Text(kIdcSelectedCount), L"0");
  EXPECT_EQ(Text(kIdcSelectedWord), L"item");  // fewer than two
  EXPECT_TRUE(window_.m_controls.Get(kIdcInstall).enabled);  // the INSTALL button refuses an empty choice itself
  EXPECT_EQ(TickPictures(), (std::vector<std::wstring>{L"D:\\Lib\\Image\\select_all_normal.bmp",
                                                       L"D:\\Lib\\Image\\check_box_normal.bmp",
                                                       L"D:\\Lib\\Image\\check_box_normal.bmp"}));
  const auto lines = LogLinesFrom(before);
  // Stops the test when fewer than two lines were written; otherwise size() - 2 would wrap around
  // as an unsigned number and index far outside the vector.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], L"");
  EXPECT_EQ(lines.back(), L"[OnBnClicked] SelectAll done!");

  OnViewButton(window_, kIdcSelectAll);
  EXPECT_EQ(TickedItems(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Text(kIdcSelectedCount), L"5");
  EXPECT_EQ(TickPictures(), kAllOn);
}

// The drivers tick does two things at once: it flips the ticks of the whole group and switches the
// list to that group, in a list mode of its own.
TEST_F(SelectionTicksTest, DriversTickWhileOnUnticksTheDriversAndTheDriverViewKeepsThat) {
  OnViewButton(window_, kIdcDriverTick);
  EXPECT_EQ(window_.sListMode, L"AllDriver");
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Chipset", L"Audio", L"Network"}));
  EXPECT_TRUE(TickedItems().empty());
  EXPECT_FALSE(window_.m_bAllDriver);
  EXPECT_FALSE(window_.m_bSelectAll);
  EXPECT_EQ(TickPictures(), (std::vector<std::wstring>{L"D:\\Lib\\Image\\select_all_normal.bmp",
                                                       L"D:\\Lib\\Image\\check_box_normal.bmp",
                                                       L"D:\\Lib\\Image\\check_box_click.bmp"}));
  // The count covers items outside the view too: no row on show is ticked, yet applications 4 and
  // 5 are still chosen.
  EXPECT_EQ(Text(kIdcSelectedCount), L"2");
  EXPECT_EQ(MainLogLines().back(), L"[OnBnClicked] All driver done!");

  // This button changes only the view. Its mode "Driver" lists the same group as "AllDriver" but
  // leaves the ticks alone.
  OnViewButton(window_, kIdcDriver);
  EXPECT_EQ(window_.sListMode, L"Driver");
  EXPECT_TRUE(TickedItems().empty());
  EXPECT_EQ(MainLogLines().back(), L"[OnBnClicked] Driver done!");

  // Pressed again, the tick turns the drivers back on.
  OnViewButton(window_, kIdcDriverTick);
  EXPECT_EQ(TickedItems(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(window_.m_bSelectAll);  // both groups are on again
}

TEST_F(SelectionTicksTest, TicksGivenInOneViewStayWhenOthersAreShown) {
  ClickRowOf(5, false);  // Power Manager, in the Utility catalog
  OnViewButton(window_, kIdcCatalogFirst + 1);  // CATALOG_2: key Item3, "Utility"
  EXPECT_EQ(window_.sListMode, L"Item3");
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Power Manager"}));
  EXPECT_TRUE(TickedItems().empty());
  EXPECT_EQ(MainLogLines().back(), L"[OnBnClicked] Item3 done!");
  // A copy of the state at this moment; a later press does not change it, which is why the picture
  // is read afresh after the next catalog is chosen.
  const ControlState chosen = window_.m_controls.Get(kIdcCatalogFirst + 1);
  EXPECT_EQ(chosen.pictureNormal, L"D:\\Lib\\Image\\System_tool_press.bmp");
  // The chosen catalog uses its pressed picture for hovering as well, so the mouse does not alter
  // its look.
  EXPECT_EQ(chosen.pictureHover, L"D:\\Lib\\Image\\System_tool_press.bmp");
  const ControlState other = window_.m_controls.Get(kIdcCatalogFirst);
  EXPECT_EQ(other.pictureNormal, L"D:\\Lib\\Image\\Mult_normal.bmp");
  EXPECT_EQ(other.pictureHover, L"D:\\Lib\\Image\\Mult_hover.bmp");
  EXPECT_EQ(other.picturePressed, L"D:\\Lib\\Image\\Mult_press.bmp");
  EXPECT_EQ(chosen.look.colour, (Rgb{54, 146, 217}));  // the chosen catalog's caption in the accent
  EXPECT_EQ(other.look.colour, (Rgb{55, 55, 55}));
  EXPECT_TRUE(chosen.look.hasColour && other.look.hasColour);

  OnViewButton(window_, kIdcCatalogFirst);  // CATALOG_1: key Item2, "Multimedia"
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Player"}));
  EXPECT_EQ(TickedItems(), (std::vector<int>{4}));
  // Choosing another catalog has to give the previous one its normal picture back, or two would
  // look chosen.
  EXPECT_EQ(Picture(kIdcCatalogFirst + 1), L"D:\\Lib\\Image\\System_tool_normal.bmp");

  OnViewButton(window_, kIdcApplication);
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Player", L"Power Manager"}));
  EXPECT_EQ(TickedItems(), (std::vector<int>{4}));
  EXPECT_EQ(MainLogLines().back(), L"[OnBnClicked] Application done!");
  OnViewButton(window_, kIdcDriver);
  EXPECT_EQ(TickedItems(), (std::vector<int>{1, 2, 3}));
  // Three drivers and the player make 4, although the list shows only the drivers.
  EXPECT_EQ(Text(kIdcSelectedCount), L"4");
}

// The arrow is a toggle. Hiding the catalogs also moves the list to the applications, so that no
// catalog without a visible button stays selected; a second press brings the buttons back.
TEST_F(SelectionTicksTest, ArrowHidesTheCatalogButtonsAndShowsTheApplications) {
  OnBnClickedBtnOption(window_);
  EXPECT_FALSE(window_.m_bIsCatalogShown);
  for (int id = kIdcCatalogFirst; id <= kIdcCatalogLast; ++id) EXPECT_FALSE(window_.m_controls.Get(id).visible) << id;
  EXPECT_EQ(Picture(kIdcOption), L"D:\\Lib\\Image\\arrow-2.bmp");
  EXPECT_EQ(window_.sListMode, L"Application");
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Player", L"Power Manager"}));
  EXPECT_EQ(MainLogLines().back(), L"[OnBnClicked] Application done!");
  OnBnClickedBtnOption(window_);
  EXPECT_TRUE(window_.m_controls.Get(kIdcCatalogLast).visible);
  EXPECT_EQ(Picture(kIdcOption), L"D:\\Lib\\Image\\arrow-1.bmp");
}

// Which group ticks end up disabled, by what the machine has to offer.
TEST_F(SelectionTicksTest, GroupTicksAreDisabledForGoodWhenTheirGroupHasNothing) {
  // A group counts as having something only if one of its items is offered; an installed item does
  // not help. One disabled group is enough to give select all its disabled picture.
  const struct {
    const char* name;
    std::vector<std::pair<std::wstring, Offer>> items;  // catalog and offer of items 1, 2, ...
    bool driversDisabled, applicationsDisabled;
    const wchar_t* selectAll;
  } cases[] = {
      {"both groups offered", {{L"Driver", Offer::kOffered}, {L"Utility", Offer::kOffered}}, false, false,
       L"select_all_click.bmp"},
      {"no driver in the catalog", {{L"Utility", Offer::kOffered}}, true, false, L"select_all_disable.bmp"},
      {"no application in the catalog", {{L"Driver", Offer::kOffered}}, false, true, L"select_all_disable.bmp"},
      {"the application installed already", {{L"Driver", Offer::kOffered}, {L"Utility", Offer::kInstalled}}, false,
       true, L"select_all_disable.bmp"},
      {"everything installed", {{L"Driver", Offer::kInstalled}, {L"Utility", Offer::kInstalled}}, true, true,
       L"select_all_disable.bmp"},
  };
  for (const auto& c : cases) {
    // One window serves all cases, so what the last case left must go. The disabled flags matter
    // most: they survive later presses, as the end of the loop checks, and would carry over into
    // the next case.
    window_.m_items.Clear();
    window_.m_bIsFirstFill = true;
    window_.m_bSelectAll = window_.m_bAllDriver = window_.m_bAllApplication = false;
    window_.m_bAllDriverDisabled = window_.m_bAllApplicationDisabled = window_.m_bIsAllInstalled = false;
    int number = 1;
    // Numbers follow the position in the table, starting at 1, and the items must be in place
    // before the fill that judges the groups.
    for (const auto& [catalog, offer] : c.items) Add(number++, catalog, L"Item", offer);
    FirstFill();
    EXPECT_EQ(window_.m_bAllDriverDisabled, c.driversDisabled) << c.name;
    EXPECT_EQ(window_.m_bAllApplicationDisabled, c.applicationsDisabled) << c.name;
    EXPECT_EQ(Picture(kIdcSelectAll), Skin(c.selectAll)) << c.name;
    // Strings are compared exactly, so the capitals in DISABLE count, unlike in
    // select_all_disable.bmp.
    EXPECT_EQ(Picture(kIdcDriverTick), Skin(c.driversDisabled ? L"check_box_DISABLE.bmp" : L"check_box_click.bmp"))
        << c.name;
    // A disabled tick stays so whatever is pressed afterwards.
    OnViewButton(window_, kIdcSelectAll);
    OnViewButton(window_, kIdcSelectAll);
    EXPECT_EQ(window_.m_bAllDriverDisabled, c.driversDisabled) << c.name;
    EXPECT_EQ(window_.m_bAllApplicationDisabled, c.applicationsDisabled) << c.name;
  }
}

}  // namespace
}  // namespace quorvel
