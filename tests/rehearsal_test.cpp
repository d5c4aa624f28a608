/*
 * Checks how the rehearsal turns what a start leaves behind into report data. ClassifyRow judges a
 * list row by its status text and marks, or by the worker's decisions when they are passed in, and
 * ReadWorkerDecisions takes those decisions from log lines. The row tests need only a window
 * object that holds the texts. The final-state tests write registry values and files straight into
 * a simulated machine and read them back through ReadFinalState and the Pending functions.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "session/main_window_state.h"
#include "simulation/rehearsal.h"
#include "simulation/rehearsal_registry.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using sim::RowOutcome;
using testing::SimTest;

// One list row reduced to what ClassifyRow looks at without decisions: the status cell, the
// worker's finished mark and the progress display.
struct RowCase {
  const wchar_t* status;
  bool processed;
  bool progressShown;
  RowOutcome expected;
};

TEST(RehearsalRowTest, ARowsOutcomeFollowsWhatItShows) {
  // The display numbers only serve to construct the window. What matters for the outcome is the
  // four texts set next, since a status cell is compared with them.
  MainWindowState window(ChooseDisplayVariant(96, 96, 1366, 768));
  window.m_sTextInstalling = L"INSTALLING";
  window.m_sTextDone = L"DONE";
  window.m_sTextFailed = L"FAILED";
  window.m_sTextReboot = L"Restart the computer now";
  // The progress display wins over everything else. Without it, DONE counts only with the worker's
  // mark, while INSTALLING counts without it. "Installed" equals none of the four texts and still
  // gives its own outcome.
  const RowCase cases[] = {
      {L"", false, false, RowOutcome::Offered},
      {L"Installed", false, false, RowOutcome::Installed},
      {L"INSTALLING", false, true, RowOutcome::Installing},
      // A ticked row the worker started but never finished keeps its text.
      {L"INSTALLING", false, false, RowOutcome::Installing},
      {L"DONE", true, false, RowOutcome::Done},
      {L"FAILED", true, false, RowOutcome::Failed},
      {L"Restart the computer now", true, false, RowOutcome::Reboot},
      // The progress display is drawn over whatever the cell says.
      {L"DONE", true, true, RowOutcome::Installing},
      // Only the worker's mark makes a status an outcome.
      {L"DONE", false, false, RowOutcome::Offered},
  };
  for (const auto& c : cases) {
    ListRow row;
    row.cells[kStatusColumn].text = c.status;
    row.processed = c.processed;
    row.progressShown = c.progressShown;
    // The streamed values name the failing case, as all cases share this one line.
    EXPECT_EQ(sim::ClassifyRow(row, window), c.expected)
        << ToUtf8(c.status) << " processed " << c.processed << " progress " << c.progressShown;
  }
}

TEST(RehearsalRowTest, AFinishedRowsOutcomeIsWhatTheWorkerDecidedWhateverItShows) {
  // A language section missing: every text is empty.
  MainWindowState window(ChooseDisplayVariant(96, 96, 1366, 768));
  // Maps an item number to whether its version check passed and how the worker ended it. A passed
  // check alone gives Done, kFailed gives Failed, and kRestart gives Reboot even though the check
  // passed.
  const std::map<int, sim::WorkerDecision> decisions = {
      {1, {true, sim::WorkerEnd::kNone}}, {2, {false, sim::WorkerEnd::kFailed}}, {3, {true, sim::WorkerEnd::kRestart}}};
  // Item 4 has no entry in the map: a finished row the worker recorded nothing about counts as
  // Done.
  const std::pair<int, RowOutcome> cases[] = {
      {1, RowOutcome::Done}, {2, RowOutcome::Failed}, {3, RowOutcome::Reboot}, {4, RowOutcome::Done}};
  for (const auto& [number, expected] : cases) {
    ListRow row;
    row.itemNo = number;
    row.processed = true;
    EXPECT_EQ(sim::ClassifyRow(row, window, &decisions), expected) << number;
    // Without the decisions, equal texts tell nothing.
    EXPECT_EQ(sim::ClassifyRow(row, window), RowOutcome::Unknown) << number;
  }
}

TEST(RehearsalRowTest, TheWorkersDecisionsAreReadFromItsLogLines) {
  const std::wstring log =
      L"01/02 08:05:38\t[FirstThreadProc] Item_2 - sSlientInstallCmd: [x]\r\n"
      L"01/02 08:05:38\tChk driver version match, proceed next action!\r\n"
      L"01/02 08:05:38\t[FirstThreadProc] RBTAFTINST = 1 - prepare reboot !! \r\n";
  // Holds four items. The first two lines name none, Item_14 fails its version check, Item_9 has
  // no command to run, and Item_5 asks for a restart although nothing ran.
  const std::wstring resumed =
      L"01/02 08:05:38\t[FirstThreadProc] g_bContInst && g_dwContFlag = 3, goto ExecPost\r\n"
      L"01/02 08:05:38\t[FirstThreadProc] Restart = 1 - prepare reboot !! \r\n"
      L"01/02 08:06:39\t[FirstThreadProc] Item_14 - sSlientInstallCmd: [y]\r\n"
      L"01/02 08:07:40\t!!! [Item_14] - Chk driver version mismatch, reinstall again !!! [count: 5]\r\n"
      L"01/02 08:11:42\tVersion mis-match, directly skip to next one !!!\r\n"
      L"01/02 08:11:42\t[FirstThreadProc] Item_9 - sSlientInstallCmd: [z]\r\n"
      L"01/02 08:11:42\t[FirstThreadProc] Install cmd not have or not exist! \r\n"
      L"01/02 08:11:42\t[FirstThreadProc] Item_5 - RBTAFTINST = 1 but !bRunCmd, do nothing !! \r\n";
  // The second argument is the item that lines belong to until the log names one. Here the first
  // line names Item_2 itself, so both sources agree.
  auto first = sim::ReadWorkerDecisions(log, 2);
  EXPECT_EQ(first[2].verified, std::optional<bool>(true));
  EXPECT_EQ(first[2].end, sim::WorkerEnd::kRestart);
  // A resumed start goes on with its first item before naming it.
  auto second = sim::ReadWorkerDecisions(resumed, 7);
  // No version check is logged for item 7, and that must stay distinct from a failed check, so the
  // optional is empty.
  EXPECT_EQ(second[7].verified, std::nullopt);
  EXPECT_EQ(second[7].end, sim::WorkerEnd::kRestart);
  // The mismatch line sets verified to false, and the skip line after it turns the end into
  // kFailed.
  EXPECT_EQ(second[14].verified, std::optional<bool>(false));
  EXPECT_EQ(second[14].end, sim::WorkerEnd::kFailed);
  EXPECT_EQ(second[9].end, sim::WorkerEnd::kFailed);
  // The item's restart setting is 1, but its command never ran, so the log line asks for nothing
  // and no restart may be reported.
  EXPECT_EQ(second[5].end, sim::WorkerEnd::kNone);
}

TEST(RehearsalRowTest, EveryOutcomeHasItsReportWord) {
  const std::pair<RowOutcome, const wchar_t*> words[] = {
      {RowOutcome::Offered, L"offered"}, {RowOutcome::Installed, L"installed"}, {RowOutcome::Installing, L"installing"},
      {RowOutcome::Done, L"done"},       {RowOutcome::Failed, L"failed"},       {RowOutcome::Reboot, L"reboot"},
      {RowOutcome::Unknown, L"unknown"},
  };
  // Compares the characters; EXPECT_EQ on two wide pointers would compare addresses.
  for (const auto& [outcome, word] : words) EXPECT_STREQ(sim::RowOutcomeWord(outcome), word);
  EXPECT_STREQ(sim::RunEndWord(sim::RunEnd::RestartLimit), L"restart-limit");
  EXPECT_STREQ(sim::RunEndWord(sim::RunEnd::NotResumed), L"not-resumed");
}

class RehearsalFinalStateTest : public SimTest {
 protected:
  std::string Dword(uint32_t value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
  }
};

TEST_F(RehearsalFinalStateTest, AnUntouchedMachineIsBackToNormal) {
  // UAC switched on is the only value set, so every other field has to report absence.
  machine_->registry.SetDword(RegRoot::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                              L"EnableLUA", 1);
  const sim::RehearsalFinal final = sim::ReadFinalState(*machine_);
  EXPECT_FALSE(final.omnirunKey);
  EXPECT_EQ(final.enableLUA, 1u);
  EXPECT_FALSE(final.savedEnableLUA.has_value());
  EXPECT_FALSE(final.runValue);
  EXPECT_FALSE(final.pickupRunValue);
  EXPECT_FALSE(final.stubFile);
  EXPECT_FALSE(final.showDesktopFile);
  EXPECT_TRUE(final.snapshots.empty());
}

TEST_F(RehearsalFinalStateTest, WhatAPendingRestartLeavesIsAllReported) {
  // As the 32-bit program writes them on 64-bit Windows.
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Omnirun", L"InstallWaitingList",
                               std::wstring(L"12@15@3") + L'\0');
  machine_->registry.SetDword(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Omnirun", L"RebootFlag", 3);
  machine_->registry.SetDword(RegRoot::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                              L"EnableLUA", 0);
  // The saved UAC value lies outside Wow6432Node, unlike the resume key, so the two are found in
  // different registry views.
  machine_->registry.SetDword(RegRoot::LocalMachine, L"SOFTWARE\\Morvant\\InstallationWizard", L"EnableLUA", 1);
  machine_->registry.SetString(RegRoot::CurrentUser, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                               L"VuDidIvi", L"\"C:\\Windows\\Temp\\VuDidIvi\\VuDidIvi.exe\"");
  machine_->registry.SetString(RegRoot::LocalMachine,
                               L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", L"Omnirun",
                               L"C:\\Windows\\Temp\\Omnirun\\Pickup.exe");
  WriteFile(L"C:\\Windows\\Temp\\VuDidIvi\\VuDidIvi.exe", "MZ");
  WriteFile(L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\MvDesktop.scf", "[Shell]");
  machine_->screen.SaveDesktopJpeg(L"C:\\Windows\\MvCD_Item_14.jpg", 100);
  // Saving the same picture again must not list it twice; one path is expected below.
  machine_->screen.SaveDesktopJpeg(L"C:\\Windows\\MvCD_Item_14.jpg", 100);

  EXPECT_EQ(sim::PendingWaitingList(*machine_), L"12@15@3");
  EXPECT_EQ(sim::PendingRebootFlag(*machine_), 3u);
  const sim::RehearsalFinal final = sim::ReadFinalState(*machine_);
  EXPECT_TRUE(final.omnirunKey);
  EXPECT_EQ(final.enableLUA, 0u);
  EXPECT_EQ(final.savedEnableLUA, 1u);
  EXPECT_TRUE(final.runValue);
  EXPECT_TRUE(final.pickupRunValue);
  EXPECT_TRUE(final.stubFile);
  EXPECT_TRUE(final.showDesktopFile);
  EXPECT_EQ(final.snapshots, std::vector<std::wstring>{L"C:\\Windows\\MvCD_Item_14.jpg"});
}

TEST_F(RehearsalFinalStateTest, AResumeKeyOfTheOtherViewIsNotTheProgramsOwn) {
  // The key is written without Wow6432Node. The program is 32-bit, so on 64-bit Windows its own
  // key is the redirected one, and this one must not be taken for a pending installation.
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Omnirun", L"InstallWaitingList", L"4");
  EXPECT_FALSE(sim::ResumeKeyExists(*machine_));
  EXPECT_FALSE(sim::PendingWaitingList(*machine_).has_value());
}

}  // namespace
}  // namespace quorvel
