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

struct RowCase {
  const wchar_t* status;
  bool processed;
  bool progressShown;
  RowOutcome expected;
};

TEST(RehearsalRowTest, ARowsOutcomeFollowsWhatItShows) {
  MainWindowState window(ChooseDisplayVariant(96, 96, 1366, 768));
  window.m_sTextInstalling = L"INSTALLING";
  window.m_sTextDone = L"DONE";
  window.m_sTextFailed = L"FAILED";
  window.m_sTextReboot = L"Restart the computer now";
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
    EXPECT_EQ(sim::ClassifyRow(row, window), c.expected)
        << ToUtf8(c.status) << " processed " << c.processed << " progress " << c.progressShown;
  }
}

TEST(RehearsalRowTest, EveryOutcomeHasItsReportWord) {
  const std::pair<RowOutcome, const wchar_t*> words[] = {
      {RowOutcome::Offered, L"offered"}, {RowOutcome::Installed, L"installed"}, {RowOutcome::Installing, L"installing"},
      {RowOutcome::Done, L"done"},       {RowOutcome::Failed, L"failed"},       {RowOutcome::Reboot, L"reboot"},
  };
  for (const auto& [outcome, word] : words) EXPECT_STREQ(sim::RowOutcomeWord(outcome), word);
  EXPECT_STREQ(sim::RunEndWord(sim::RunEnd::RestartLimit), L"restart-limit");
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
  machine_->registry.SetDword(RegRoot::LocalMachine, L"SOFTWARE\\Morvant\\InstallationWizard", L"EnableLUA", 1);
  machine_->registry.SetString(RegRoot::CurrentUser, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                               L"VuDidIvi", L"\"C:\\Windows\\Temp\\VuDidIvi\\VuDidIvi.exe\"");
  machine_->registry.SetString(RegRoot::LocalMachine,
                               L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", L"Omnirun",
                               L"C:\\Windows\\Temp\\Omnirun\\Pickup.exe");
  WriteFile(L"C:\\Windows\\Temp\\VuDidIvi\\VuDidIvi.exe", "MZ");
  WriteFile(L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\MvDesktop.scf", "[Shell]");
  machine_->screen.SaveDesktopJpeg(L"C:\\Windows\\MvCD_Item_14.jpg", 100);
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
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Omnirun", L"InstallWaitingList", L"4");
  EXPECT_FALSE(sim::ResumeKeyExists(*machine_));
  EXPECT_FALSE(sim::PendingWaitingList(*machine_).has_value());
}

}  // namespace
}  // namespace quorvel
