#include <gtest/gtest.h>

#include "platform/platform.h"
#include "selection/list_population.h"
#include "selection/selection_rules.h"
#include "support/selection_window.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::Offer;

class ListPopulationTest : public testing::SelectionWindowTest {
 protected:
  // An item with the four flags the row decision reads.
  CItem& AddWithFlags(int itemNo, const std::wstring& title, bool device, bool os, bool language, bool newer) {
    CItem& item = Add(itemNo, L"Utility", title, Offer::kOffered);
    item.m_bIsDeviceExist = device;
    item.m_bIsOSVersionAppropriate = os;
    item.m_bIsLanguageIDAppropriate = language;
    item.m_bIsIniNewer = newer;
    return item;
  }
  std::vector<std::wstring> Statuses() const {
    std::vector<std::wstring> statuses;
    for (const ListRow& row : window_.m_listctrl.rows) statuses.push_back(row.cells[kStatusColumn].text);
    return statuses;
  }
};

TEST_F(ListPopulationTest, InitListCtrlSetsThreeColumnsAndTheEmptyListText) {
  InitListCtrl(window_);
  EXPECT_EQ(window_.m_listctrl.columnCount, 3);
  EXPECT_EQ(window_.m_listctrl.emptyText, L"Nothing to install");
  EXPECT_EQ(machine_->view.Calls(), (std::vector<std::wstring>{L"InitListCtrl(5)"}));
}

TEST_F(ListPopulationTest, RowsFollowTheFlagsAndAdvancedModeAddsTheInstalledOnes) {
  const struct {
    const wchar_t* title;
    bool device, os, language, newer;
    const wchar_t* normalStatus;    // nullptr: no row
    const wchar_t* advancedStatus;  // nullptr: no row
  } cases[] = {
      {L"offered", true, true, true, true, L"", L""},
      {L"current", true, true, true, false, nullptr, L"Installed"},
      {L"no device", false, true, true, true, nullptr, nullptr},
      {L"wrong OS", true, false, true, true, nullptr, nullptr},
      {L"wrong language", true, true, false, true, nullptr, nullptr},
      {L"current, wrong language", true, true, false, false, nullptr, nullptr},
  };
  int number = 1;
  for (const auto& c : cases) AddWithFlags(number++, c.title, c.device, c.os, c.language, c.newer);
  for (const bool advanced : {false, true}) {
    window_.m_bIsInAdvanceMode = advanced;
    PutCtrlListItemIntoList(window_, L"SelectAll", L"SelectAll");
    std::vector<std::wstring> titles, statuses;
    for (const auto& c : cases) {
      const wchar_t* status = advanced ? c.advancedStatus : c.normalStatus;
      if (status == nullptr) continue;
      titles.push_back(c.title);
      statuses.push_back(status);
    }
    EXPECT_EQ(Titles(), titles) << advanced;
    EXPECT_EQ(Statuses(), statuses) << advanced;
    for (const CItem* item = window_.m_items.Head(); item != nullptr; item = item->GetNext()) {
      const int row = item->m_nListRow;
      if (row < 0) continue;
      EXPECT_EQ(window_.m_listctrl.rows[row].itemNo, item->m_nItemNo);
      EXPECT_EQ(window_.m_listctrl.rows[row].enabled, item->m_bIsIniNewer) << ToUtf8(item->m_sTitle.str());
    }
  }
}

TEST_F(ListPopulationTest, RowsAlternateTheirColoursAndAnOfferedRowHidesItsEmptyStatus) {
  for (int n = 1; n <= 4; ++n) Add(n, L"Driver", L"Driver " + std::to_wstring(n), Offer::kOffered);
  window_.m_bIsInAdvanceMode = true;
  Add(5, L"Driver", L"Current", Offer::kInstalled);
  PutCtrlListItemIntoList(window_, L"SelectAll", L"SelectAll");
  ASSERT_EQ(window_.m_listctrl.RowCount(), 5);
  const Rgb evenText{116, 116, 116}, evenBack{242, 242, 242}, oddText{65, 65, 65}, oddBack{231, 239, 243};
  for (int row = 0; row < 5; ++row) {
    const ListRow& r = window_.m_listctrl.rows[row];
    const Rgb text = row % 2 == 0 ? evenText : oddText;
    const Rgb back = row % 2 == 0 ? evenBack : oddBack;
    EXPECT_EQ(r.cells[0].textColour, text) << row;
    EXPECT_EQ(r.cells[1].textColour, text) << row;
    for (const ListCell& cell : r.cells) EXPECT_EQ(cell.backColour, back) << row;
    EXPECT_EQ(r.cells[kStatusColumn].textColour, row < 4 ? back : text) << row;
    EXPECT_EQ(r.cells[1].text, L"1.0." + std::to_wstring(row + 1));
  }
}

TEST_F(ListPopulationTest, ViewsListTheirCatalogsAndAnItemOfNoCatalogNowhere) {
  Add(1, L"Utility", L"Power Manager", Offer::kOffered);
  Add(2, L"Driver", L"Chipset", Offer::kOffered);
  Add(3, L"", L"Of no catalog", Offer::kOffered);
  Add(4, L"Games", L"Of an unknown catalog", Offer::kOffered);
  Add(5, L"Multimedia", L"Player", Offer::kOffered);
  Add(6, L"utility", L"Catalog spelt otherwise", Offer::kOffered);
  const struct {
    const wchar_t* mode;
    const wchar_t* subMode;
    std::vector<std::wstring> titles;
  } cases[] = {
      // Catalog by catalog in the software catalog file's order, items in catalog order within each.
      {L"SelectAll", L"SelectAll", {L"Chipset", L"Player", L"Power Manager"}},
      {L"Install", L"Install", {L"Chipset", L"Player", L"Power Manager"}},
      {L"Driver", L"Driver", {L"Chipset"}},
      {L"Application", L"Application", {L"Player", L"Power Manager"}},
      {L"Catalog", L"Item2", {L"Player"}},
      {L"Catalog", L"Item3", {L"Power Manager"}},
      {L"Catalog", L"Item4", {}},  // no such software catalog: nothing, and nothing installed either
      {L"Other", L"Other", {}},
  };
  for (const auto& c : cases) {
    PutCtrlListItemIntoList(window_, c.mode, c.subMode);
    EXPECT_EQ(Titles(), c.titles) << ToUtf8(c.mode) << " " << ToUtf8(c.subMode);
    EXPECT_EQ(window_.m_items.FindByNumber(3)->m_nListRow, -1);
    EXPECT_EQ(window_.m_items.FindByNumber(4)->m_nListRow, -1);
  }
}

TEST_F(ListPopulationTest, EachCandidateIsLoggedWithItsFlags) {
  Add(7, L"Driver", L"Chipset", Offer::kOffered);
  Add(8, L"Utility", L"Power Manager", Offer::kUnsuitable);
  const size_t before = MainLogLines().size();
  PutCtrlListItemIntoList(window_, L"Driver", L"Driver");
  EXPECT_EQ(LogLinesFrom(before),
            (std::vector<std::wstring>{
                L"",
                L"[PutCtrlListItemIntoList] PutCtrlListItemIntoList function",
                L"[GetContinueInstallList] Error : Failed to open SOFTWARE\\Omnirun!",
                L"[PutCtrlListItemIntoList] sListMode : Driver, ",
                L"[PutCtrlListItemIntoList] Item Name : Chipset, Device Exist status : True, Appropriate OS_Version "
                L"status : True, Appropriate Language_ID status : True, Ini Newer Version status : True, "
                L"bIsInWaitingList : 0, ",
            }));
}

TEST_F(ListPopulationTest, ShowItemStatusShowsEachCandidatesFlagsInABox) {
  Add(1, L"Driver", L"Chipset", Offer::kUnsuitable);
  window_.m_bShowItemStatus = true;
  window_.m_bIsInAdvanceMode = true;
  PutCtrlListItemIntoList(window_, L"SelectAll", L"SelectAll");
  ASSERT_EQ(machine_->view.Boxes().size(), 1u);
  EXPECT_EQ(machine_->view.Boxes()[0].text,
            L"Item Name : Chipset, Device Exist status : True, Appropriate OS_Version status : False, "
            L"Appropriate Language_ID status : True, Ini Newer Version status : True, ");
  EXPECT_EQ(machine_->view.Boxes()[0].type, kMbOk);
}

TEST_F(ListPopulationTest, AnEmptyStartShowsTheSuitableItemsAsInstalledAndRemembersIt) {
  Add(1, L"Driver", L"Chipset", Offer::kInstalled);
  Add(2, L"Utility", L"Power Manager", Offer::kInstalled).m_bChecked = true;
  Add(3, L"Utility", L"Power Tips", Offer::kUnsuitable).m_bIsIniNewer = false;
  FirstFill();
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Chipset", L"Power Manager"}));
  EXPECT_EQ(Statuses(), (std::vector<std::wstring>{L"Installed", L"Installed"}));
  EXPECT_TRUE(TickedItems().empty());
  EXPECT_FALSE(window_.m_items.FindByNumber(2)->m_bChecked);
  for (const ListRow& row : window_.m_listctrl.rows) EXPECT_FALSE(row.enabled);
  EXPECT_TRUE(window_.m_bIsAllInstalled);
  EXPECT_FALSE(window_.m_bIsInAdvanceMode);
  EXPECT_FALSE(window_.m_controls.Get(kIdcInstall).enabled);
  EXPECT_EQ(Picture(kIdcSelectAll), Skin(L"select_all_disable.bmp"));
  EXPECT_TRUE(LogHas(L"[PutCtrlListItemIntoList] m_listctrl.GetItemCount() == 0) && m_bIsInAdvanceMode == false"));
}

TEST_F(ListPopulationTest, AnEmptyDriverViewFallsBackWithoutCallingEverythingInstalled) {
  Add(1, L"Driver", L"Chipset", Offer::kInstalled);
  Add(2, L"Utility", L"Power Manager", Offer::kOffered);
  FirstFill();
  OnViewButton(window_, kIdcDriver);
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Chipset"}));
  EXPECT_EQ(Statuses(), (std::vector<std::wstring>{L"Installed"}));
  EXPECT_FALSE(window_.m_bIsAllInstalled);
  EXPECT_FALSE(window_.m_bIsInAdvanceMode);
}

// A waiting list left by an installation before a restart, in the registry.
void WriteWaitingList(const std::wstring& list, uint32_t rebootFlag) {
  RegHandle key = 0;
  ASSERT_EQ(Sys().registry->CreateKey(RegRoot::LocalMachine, L"SOFTWARE\\Omnirun", kKeyAllAccess, &key), 0u);
  const std::wstring text = list + L'\0';
  Sys().registry->SetValue(key, L"InstallWaitingList", kRegSz, ToUtf16LE(text));
  const std::string flag(reinterpret_cast<const char*>(&rebootFlag), sizeof rebootFlag);
  Sys().registry->SetValue(key, L"RebootFlag", kRegDword, flag);
  Sys().registry->CloseKey(key);
}

TEST_F(ListPopulationTest, AWaitingListTicksExactlyItsItemsAndStartsTheInstallationByItself) {
  Add(1, L"Driver", L"Chipset", Offer::kOffered);
  Add(2, L"Driver", L"Audio", Offer::kOffered);
  Add(3, L"Driver", L"Network", Offer::kInstalled);  // installed meanwhile, still waiting
  Add(4, L"Utility", L"Power Manager", Offer::kOffered);
  Add(5, L"Utility", L"Power Tips", Offer::kOffered);
  Add(6, L"Utility", L"Unsuitable", Offer::kUnsuitable);
  WriteWaitingList(L"3@5", 2);
  FirstFill();

  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Chipset", L"Audio", L"Network", L"Power Manager", L"Power Tips"}));
  EXPECT_EQ(TickedItems(), (std::vector<int>{3, 5}));
  EXPECT_TRUE(window_.m_items.FindByNumber(3)->m_bIsIniNewer);
  EXPECT_FALSE(window_.m_items.FindByNumber(1)->m_bChecked);
  // INSTALL was pressed without a question.
  EXPECT_TRUE(machine_->view.Boxes().empty());
  EXPECT_EQ(machine_->threads.Started(), 1);
  EXPECT_NE(window_.m_hWorkerThread, 0u);
  EXPECT_TRUE(window_.m_bIsInstalling);
  EXPECT_EQ(window_.m_controls.progress.upper, 2);
  const auto lines = MainLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"[PutCtrlListItemIntoList] sWaitingInstallList: 3@5"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"[PutCtrlListItemIntoList] sListMode : SelectAll, 3@5"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      L"[PutCtrlListItemIntoList] Item Name : Network, Device Exist status : True, Appropriate "
                      L"OS_Version status : True, Appropriate Language_ID status : True, Ini Newer Version status : "
                      L"False, bIsInWaitingList : 1, "),
            lines.end());
}

class MoreCheckIfRunTest : public testing::SelectionWindowTest {
 protected:
  MoreCheckIfRunTest() {
    WriteFile(L"D:\\Lib\\Omnirun.ini", "[Item_3]\r\nMoreCheckIfRun=\\I386\\Check.exe\r\n");
    Add(1, L"Driver", L"Chipset", Offer::kOffered);
    Add(3, L"Driver", L"Card Reader", Offer::kOffered);
  }
  bool TraceHas(const std::wstring& subject) {
    const std::wstring line = L"[Quorvel][Notify]PutCtrlListItemIntoList -> " + subject + L"\r\n";
    const auto traces = Traces();
    return std::find(traces.begin(), traces.end(), line) != traces.end();
  }
};

TEST_F(MoreCheckIfRunTest, TheExitCodeOfTheCheckProgramDecidesWhetherTheItemIsListed) {
  const struct {
    const char* name;
    bool present;
    uint32_t exitCode;
    uint32_t startError;
    bool listed;
    std::vector<std::wstring> lines;  // after "... MoreCheckIfRun is \I386\Check.exe."
    const wchar_t* trace;
  } cases[] = {
      {"exit 1", true, 1, 0, true, {L"[PutCtrlListItemIntoList] Item_3 - MoreCheckIfRun result is 1."}, nullptr},
      {"exit 0", true, 0, 0, false, {L"[PutCtrlListItemIntoList] Item_3 - MoreCheckIfRun result is 0."},
       L"MoreCheckIfRun not pass! Not show!"},
      {"missing",
       false,
       0,
       0,
       true,
       {L"[PutCtrlListItemIntoList] MoreCheckIfRun file (D:\\I386\\Check.exe) not exist! Do nothing!"},
       nullptr},
      {"cannot start", true, 0, 193, true, {}, L"CreateNormalProcess (MoreCheckIfRun) failed"},
  };
  for (const auto& c : cases) {
    machine_->files.Delete(L"D:\\I386\\Check.exe");
    if (c.present) WriteFile(L"D:\\I386\\Check.exe", "MZ");
    sim::SimProgram program;
    program.exitCode = c.exitCode;
    program.startError = c.startError;
    machine_->processes.SetProgram(L"D:\\I386\\Check.exe", program);
    window_.m_items.FindByNumber(3)->m_bIsDeviceExist = true;
    const size_t before = MainLogLines().size();
    PutCtrlListItemIntoList(window_, L"Driver", L"Driver");

    EXPECT_EQ(Titles().size(), c.listed ? 2u : 1u) << c.name;
    EXPECT_EQ(window_.m_items.FindByNumber(3)->m_bIsDeviceExist, c.listed) << c.name;
    std::vector<std::wstring> checkLines;
    for (const auto& line : LogLinesFrom(before)) {
      if (line.find(L"MoreCheckIfRun") != std::wstring::npos) checkLines.push_back(line);
    }
    std::vector<std::wstring> expected = {L"[PutCtrlListItemIntoList] Item_3 - MoreCheckIfRun is \\I386\\Check.exe."};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(checkLines, expected) << c.name;
    if (c.trace != nullptr) {
      EXPECT_TRUE(TraceHas(c.trace)) << c.name;
    }
  }
}

TEST_F(MoreCheckIfRunTest, AnItemRefusedByItsCheckProgramStaysHiddenInEveryView) {
  WriteFile(L"D:\\I386\\Check.exe", "MZ");
  sim::SimProgram refuses;
  refuses.exitCode = 0;
  machine_->processes.SetProgram(L"D:\\I386\\Check.exe", refuses);
  FirstFill();
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Chipset"}));
  sim::SimProgram accepts;
  accepts.exitCode = 1;
  machine_->processes.SetProgram(L"D:\\I386\\Check.exe", accepts);
  OnViewButton(window_, kIdcDriver);
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"Chipset"}));
  // The program runs again on every fill, hidden or not.
  size_t runs = 0;
  for (const auto& run : machine_->processes.Runs()) runs += EqualsNoCase(run.program, L"D:\\I386\\Check.exe");
  EXPECT_EQ(runs, 2u);
}

}  // namespace
}  // namespace quorvel
