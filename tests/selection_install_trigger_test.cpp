#include <gtest/gtest.h>

#include "platform/platform.h"
#include "selection/install_trigger.h"
#include "selection/selection_rules.h"
#include "session/process_globals.h"
#include "shell/window_events.h"
#include "support/selection_window.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::Offer;

// Every control that could change the list while an installation runs.
const int kFrozen[] = {kIdcInstall, kIdcSelectAll, kIdcDriver, kIdcApplication, kIdcDriverTick,
                       kIdcApplicationTick, kIdcOption, 1009, 1010, 1011, 1012, 1013, 1014};

class InstallTriggerTest : public testing::SelectionWindowTest {
 protected:
  InstallTriggerTest() {
    AddThreeDriversAndTwoApplications();
    Add(6, L"Utility", L"Current", Offer::kInstalled);
    FirstFill();
  }
  std::vector<bool> RowsEnabled() const {
    std::vector<bool> enabled;
    for (const ListRow& row : window_.m_listctrl.rows) enabled.push_back(row.enabled);
    return enabled;
  }
  void ExpectControlsEnabled(bool enabled) const {
    for (const int id : kFrozen) EXPECT_EQ(window_.m_controls.Get(id).enabled, enabled) << id;
  }
  void Untick(std::initializer_list<int> items) {
    for (const int n : items) {
      CItem* item = window_.m_items.FindByNumber(n);
      window_.m_listctrl.rows[item->m_nListRow].checked = false;
    }
    OnListClick(window_);
  }
};

TEST_F(InstallTriggerTest, NothingTickedAsksToChooseAndLeavesTheListUsable) {
  OnViewButton(window_, kIdcSelectAll);  // unticks everything
  const size_t before = MainLogLines().size();
  OnBnClickedBtnInstall(window_);
  ASSERT_EQ(machine_->view.Boxes().size(), 1u);
  EXPECT_EQ(machine_->view.Boxes()[0].text, L"Choose at least one item.");
  EXPECT_EQ(machine_->view.Boxes()[0].type, kMbOk);
  EXPECT_EQ(machine_->threads.Started(), 0);
  EXPECT_FALSE(window_.m_bIsInstalling);
  EXPECT_EQ(window_.sListMode, L"Install");
  // The "Install" view lists only what is offered; the rows can be ticked again.
  EXPECT_EQ(RowsEnabled(), std::vector<bool>(5, true));
  ExpectControlsEnabled(true);
  EXPECT_FALSE(window_.m_controls.progress.visible);
  const auto lines = LogLinesFrom(before);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), L"[OnBnClickedBtnInstall] SetUAC off done!");
  EXPECT_EQ(lines[lines.size() - 2], L"");
  EXPECT_EQ(lines.back(), L"[OnBnClicked] OnBnClicked done!");
}

TEST_F(InstallTriggerTest, AnsweringNoStartsNothingAndKeepsTheTicks) {
  Untick({2, 4});
  machine_->view.QueueAnswer(kIdNo);
  OnBnClickedBtnInstall(window_);
  ASSERT_EQ(machine_->view.Boxes().size(), 1u);
  EXPECT_EQ(machine_->view.Boxes()[0].text, L"Install the chosen items now?");
  EXPECT_EQ(machine_->view.Boxes()[0].type, kMbYesNo | kMbIconWarning);
  EXPECT_EQ(machine_->threads.Started(), 0);
  EXPECT_EQ(window_.m_hWorkerThread, 0u);
  EXPECT_FALSE(window_.m_bIsInstalling);
  EXPECT_EQ(TickedItems(), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(RowsEnabled(), std::vector<bool>(5, true));
  EXPECT_EQ(window_.m_controls.progress.upper, 3);
  EXPECT_EQ(window_.m_controls.progress.position, 0);
  EXPECT_FALSE(window_.m_controls.progress.visible);
  ExpectControlsEnabled(true);
}

TEST_F(InstallTriggerTest, AnsweringYesFreezesTheWindowAndStartsTheWorker) {
  Untick({3});
  window_.m_hWorkerThread = 0x99;  // a worker of an earlier installation
  machine_->view.QueueAnswer(kIdYes);
  OnBnClickedBtnInstall(window_);
  EXPECT_EQ(machine_->threads.Started(), 1);
  EXPECT_TRUE(machine_->threads.HasPending());
  EXPECT_NE(window_.m_hWorkerThread, 0u);
  EXPECT_NE(window_.m_hWorkerThread, 0x99u);
  EXPECT_EQ(machine_->threads.Terminated(), (std::vector<ThreadHandle>{0x99}));
  EXPECT_TRUE(window_.m_bIsInstalling);
  EXPECT_EQ(RowsEnabled(), std::vector<bool>(5, false));
  ExpectControlsEnabled(false);
  const ControlState install = window_.m_controls.Get(kIdcInstall);
  EXPECT_EQ(install.pictureNormal, Skin(L"button_disable.bmp"));
  EXPECT_EQ(install.pictureHover, Skin(L"button_disable.bmp"));
  EXPECT_EQ(install.picturePressed, Skin(L"button_disable.bmp"));
  EXPECT_TRUE(window_.m_controls.progress.visible);
  EXPECT_EQ(window_.m_controls.progress.upper, 4);
}

// After a rescan the installation is over and the list is rebuilt: the window
// is usable as before it, not left with INSTALL's disabled picture, every view
// button disabled and a full progress bar.
TEST_F(InstallTriggerTest, AnInstallationThatEndsWithTheWindowOpenGivesTheWindowBack) {
  const ControlState installBefore = window_.m_controls.Get(kIdcInstall);
  machine_->view.QueueAnswer(kIdYes);
  OnBnClickedBtnInstall(window_);
  ASSERT_TRUE(window_.m_bIsInstalling);
  ExpectControlsEnabled(false);
  window_.m_controls.progress.position = window_.m_controls.progress.upper;

  ReturnToIdle(window_);
  // The rebuilt records start unticked.
  for (CItem* item = window_.m_items.Head(); item != nullptr; item = item->m_pNext.get()) item->m_bChecked = false;
  WhatCanShowOnListCtrl(window_, L"Install", L"Install");

  EXPECT_FALSE(window_.m_bIsInstalling);
  ExpectControlsEnabled(true);
  const ControlState install = window_.m_controls.Get(kIdcInstall);
  EXPECT_EQ(install.pictureNormal, installBefore.pictureNormal);
  EXPECT_EQ(install.pictureHover, installBefore.pictureHover);
  EXPECT_EQ(install.picturePressed, installBefore.picturePressed);
  EXPECT_FALSE(window_.m_controls.progress.visible);
  EXPECT_EQ(RowsEnabled(), std::vector<bool>(5, true));
  EXPECT_EQ(window_.sListMode, L"SelectAll");

  // INSTALL takes a choice again.
  EXPECT_TRUE(window_.m_controls.Get(kIdcInstall).enabled);
  window_.m_listctrl.rows[0].checked = true;
  OnListClick(window_);
  EXPECT_EQ(TickedItems(), std::vector<int>{window_.m_listctrl.rows[0].itemNo});
  EXPECT_TRUE(window_.m_controls.Get(kIdcInstall).enabled);
}

TEST_F(InstallTriggerTest, InstallFromACatalogViewInstallsTheTicksOfEveryCatalog) {
  OnViewButton(window_, kIdcCatalogFirst);  // Multimedia: only the player is shown
  ASSERT_EQ(Titles(), (std::vector<std::wstring>{L"Player"}));
  OnBnClickedBtnInstall(window_);  // the simulated user answers Yes
  EXPECT_EQ(window_.sListMode, L"Install");
  EXPECT_EQ(TickedItems(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(window_.m_controls.progress.upper, 5);
  EXPECT_EQ(machine_->threads.Started(), 1);
  // The catalog button no longer shows itself chosen.
  EXPECT_EQ(Picture(kIdcCatalogFirst), Skin(L"Mult_normal.bmp"));
}

TEST_F(InstallTriggerTest, AWorkerThatCannotStartGivesTheWindowBackAndSaysSo) {
  Untick({5});
  const ControlState installBefore = window_.m_controls.Get(kIdcInstall);
  machine_->threads.FailStarts(8);
  const size_t before = MainLogLines().size();
  OnBnClickedBtnInstall(window_);
  EXPECT_EQ(machine_->threads.Started(), 0);
  EXPECT_EQ(window_.m_hWorkerThread, 0u);
  EXPECT_FALSE(window_.m_bIsInstalling);
  EXPECT_EQ(RowsEnabled(), std::vector<bool>(5, true));
  EXPECT_EQ(TickedItems(), (std::vector<int>{1, 2, 3, 4}));
  ExpectControlsEnabled(true);
  EXPECT_EQ(window_.m_controls.Get(kIdcInstall).pictureNormal, installBefore.pictureNormal);
  EXPECT_FALSE(window_.m_controls.progress.visible);
  const auto boxes = machine_->view.BoxTexts();
  ASSERT_EQ(boxes.size(), 2u);  // the question, then what went wrong
  EXPECT_NE(boxes[1].find(L"could not be started"), std::wstring::npos);
  const auto lines = LogLinesFrom(before);
  EXPECT_EQ(lines.back(), L"[OnBnClickedBtnInstall] Error : Failed to start FirstThreadProc! (ErrCode: 0x00000008)");

  // Once threads start again, INSTALL works as before.
  machine_->threads.FailStarts(0);
  OnBnClickedBtnInstall(window_);
  EXPECT_EQ(machine_->threads.Started(), 1);
  EXPECT_TRUE(window_.m_bIsInstalling);
}

class ResumedInstallTest : public testing::SelectionWindowTest {
 protected:
  static constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  static constexpr wchar_t kStub[] = L"C:\\Windows\\Temp\\VuDidIvi\\VuDidIvi.exe";
  static constexpr wchar_t kShowDesktop[] =
      L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\MvDesktop.scf";

  // What the machine holds after a restart in the middle of an installation.
  ResumedInstallTest() {
    RegHandle key = 0;
    Sys().registry->CreateKey(RegRoot::LocalMachine, L"SOFTWARE\\Omnirun", kKeyAllAccess, &key);
    Sys().registry->SetValue(key, L"InstallWaitingList", kRegSz, ToUtf16LE(std::wstring(L"2@4") + L'\0'));
    Sys().registry->CloseKey(key);
    Sys().registry->CreateKey(RegRoot::CurrentUser, kRunKey, kKeyAllAccess | kKeyWow64_64Key, &key);
    Sys().registry->SetValue(key, L"VuDidIvi", kRegSz, ToUtf16LE(std::wstring(kStub) + L'\0'));
    Sys().registry->CloseKey(key);
    WriteFile(kStub, "MZ");
    WriteFile(kShowDesktop, "[Shell]\r\n");
    AddThreeDriversAndTwoApplications();
  }
  bool ResumeKeyExists() {
    RegHandle key = 0;
    if (Sys().registry->OpenKey(RegRoot::LocalMachine, L"SOFTWARE\\Omnirun", kKeyRead, &key) != 0) return false;
    Sys().registry->CloseKey(key);
    return true;
  }
  bool RunValueExists() {
    RegHandle key = 0;
    if (Sys().registry->OpenKey(RegRoot::CurrentUser, kRunKey, kKeyRead | kKeyWow64_64Key, &key) != 0) return false;
    uint32_t type = 0;
    std::string data;
    const bool exists = Sys().registry->QueryValue(key, L"VuDidIvi", 1024, &type, &data) == 0;
    Sys().registry->CloseKey(key);
    return exists;
  }
};

TEST_F(ResumedInstallTest, AResumedStartAsksNothingKeepsTheHooksAndStartsTheWorker) {
  ASSERT_TRUE(RunValueExists());
  FirstFill();
  EXPECT_TRUE(machine_->view.Boxes().empty());
  EXPECT_EQ(TickedItems(), (std::vector<int>{2, 4}));
  EXPECT_EQ(machine_->threads.Started(), 1);
  EXPECT_NE(window_.m_hWorkerThread, 0u);
  EXPECT_TRUE(window_.m_bIsInstalling);
  EXPECT_EQ(window_.sListMode, L"SelectAll");  // the list keeps the view it was filled in
  EXPECT_EQ(window_.m_controls.progress.upper, 2);
  EXPECT_TRUE(window_.m_controls.progress.visible);
  EXPECT_EQ(Text(kIdcSelectedCount), L"2");
  // The logon hooks and the key stay until the installation ends, so that a
  // power loss during it still brings the program back; UAC was not touched.
  EXPECT_TRUE(RunValueExists());
  EXPECT_TRUE(FileExists(kStub));
  EXPECT_TRUE(FileExists(kShowDesktop));
  EXPECT_TRUE(ResumeKeyExists());
  EXPECT_FALSE(LogHas(L"[OnBnClickedBtnInstall] SetUAC off done!"));
  EXPECT_TRUE(LogHas(L"[OnBnClicked] OnBnClicked done!"));
}

// A resumed start whose list names nothing the list shows (a device gone,
// an item that says no now, a catalog without those items) has nothing to
// install: kept, the key would start the program for it at every logon, and
// its step would wait for whatever the user installs next.
TEST_F(ResumedInstallTest, AResumedStartWithNothingToInstallEndsTheResume) {
  for (const wchar_t* list : {L"17", L"17@99", L"x"}) {
    RegHandle key = 0;
    Sys().registry->CreateKey(RegRoot::LocalMachine, L"SOFTWARE\\Omnirun", kKeyAllAccess, &key);
    Sys().registry->SetValue(key, L"InstallWaitingList", kRegSz, ToUtf16LE(std::wstring(list) + L'\0'));
    Sys().registry->SetValue(key, L"RebootFlag", kRegDword, std::string("\3\0\0\0", 4));
    Sys().registry->CloseKey(key);
    window_.m_bResumeKeyRead = false;
    const size_t boxesBefore = machine_->view.BoxTexts().size();
    FirstFill();
    EXPECT_EQ(machine_->threads.Started(), 0) << ToUtf8(list);
    const auto boxes = machine_->view.BoxTexts();
    ASSERT_EQ(boxes.size(), boxesBefore + 1);
    EXPECT_EQ(boxes.back(), L"Choose at least one item.");
    EXPECT_FALSE(ResumeKeyExists()) << ToUtf8(list);
    EXPECT_FALSE(RunValueExists());
    EXPECT_FALSE(FileExists(kStub));
    EXPECT_FALSE(g_bContInst);
    EXPECT_EQ(g_dwContFlag, 0u);
    EXPECT_FALSE(window_.m_bIsInstalling);
  }
}

// Cancel or Close answered Yes during the resumed installation ends it: the
// key and the hooks go. Answered No, the installation and its key go on.
TEST_F(ResumedInstallTest, CancellingTheResumedInstallationEndsTheResume) {
  FirstFill();
  ASSERT_TRUE(window_.m_bIsInstalling);
  machine_->view.QueueAnswer(kIdNo);
  OnBnClickedBtnCancel(window_);
  EXPECT_TRUE(ResumeKeyExists());
  EXPECT_TRUE(RunValueExists());
  machine_->view.QueueAnswer(kIdYes);
  OnBnClickedBtnClose(window_);
  EXPECT_FALSE(ResumeKeyExists());
  EXPECT_FALSE(RunValueExists());
  EXPECT_FALSE(FileExists(kStub));
  EXPECT_FALSE(FileExists(kShowDesktop));
}

TEST_F(ResumedInstallTest, AfterTheResumedStartTheListNoLongerStartsInstallationsByItself) {
  FirstFill();
  ASSERT_EQ(machine_->threads.Started(), 1);
  // The installation ended and the list is shown again in another view.
  window_.m_bIsInstalling = false;
  OnViewButton(window_, kIdcDriver);
  EXPECT_EQ(machine_->threads.Started(), 1);
  EXPECT_TRUE(machine_->view.Boxes().empty());
  EXPECT_EQ(TickedItems(), (std::vector<int>{2}));
}

}  // namespace
}  // namespace quorvel
