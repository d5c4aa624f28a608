#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/log.h"
#include "session/policy_switches.h"
#include "session/window_messages.h"
#include "session/control_ids.h"
#include "shell/window_commands.h"
#include "shell/window_events.h"
#include "support/resume_fixture.h"

namespace quorvel {
namespace {

using testing::ResumeTest;

const std::wstring kDeviceKey = L"Software\\Policies\\Microsoft\\Windows\\DeviceInstall\\Settings";

class WindowEventsTest : public ResumeTest {
 protected:
  // An installation is running: UAC is off and the flag is set.
  void StartInstalling() {
    SetUAC(false);
    window().m_bIsInstalling = true;
    NewLogLines();
  }
  std::vector<std::wstring> TracesSince(size_t before) {
    const auto traces = Traces();
    return {traces.begin() + static_cast<std::ptrdiff_t>(before), traces.end()};
  }
};

TEST_F(WindowEventsTest, TheRebootQuestionEndsWithOneQuestionMark) {
  const struct {
    std::wstring text;
    std::wstring shown;
  } cases[] = {
      {L"Restart now", L"Restart now?"},
      {L"Restart now?", L"Restart now?"},
      {L"Jetzt neu starten? Ja oder nein", L"Jetzt neu starten? Ja oder nein"},
      {L"今すぐ再起動しますか\xFF1F", L"今すぐ再起動しますか\xFF1F"},
      {L"", L"?"},
  };
  for (const auto& c : cases) {
    window().m_sTextReboot = c.text;
    machine_->view.QueueAnswer(kIdNo);
    AskForReboot(window());
  }
  const auto boxes = machine_->view.Boxes();
  ASSERT_EQ(boxes.size(), std::size(cases));
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].text, cases[i].shown);
    EXPECT_EQ(boxes[i].type, kMbYesNo | kMbIconInformation);
    EXPECT_EQ(boxes[i].caption, L"Morvant Installation Wizard");
  }
}

TEST_F(WindowEventsTest, RebootAnsweredYesRestoresUacAndRestarts) {
  StartInstalling();
  machine_->view.QueueAnswer(kIdYes);
  OnInternalMessage(window(), WM_INSTALLATION_COMPLETE);
  EXPECT_EQ(EnableLua(), 1u);
  EXPECT_FALSE(SavedEnableLua().has_value());
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 1);
  EXPECT_FALSE(machine_->view.QuitCode().has_value());
  EXPECT_TRUE(window().m_bIsInstalling);
  EXPECT_EQ(NewLogLines(), std::vector<std::wstring>{L"[Reboot] SetUAC on done!"});
}

TEST_F(WindowEventsTest, RebootAnsweredNoRestoresUacAndQuitsWithoutRestarting) {
  StartInstalling();
  machine_->view.QueueAnswer(kIdNo);
  OnInternalMessage(window(), WM_INSTALLATION_COMPLETE);
  EXPECT_EQ(EnableLua(), 1u);
  EXPECT_FALSE(SavedEnableLua().has_value());
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 0);
  EXPECT_EQ(machine_->view.QuitCode(), 0);
  EXPECT_FALSE(window().m_bIsInstalling);
  EXPECT_EQ(NewLogLines(), std::vector<std::wstring>{L"[MyPostQuitMessage] SetUAC on done!"});
}

// The installation is over once the list is rebuilt: Cancel then closes the
// window without asking whether to stop an installation.
TEST_F(WindowEventsTest, ARescanRebuildsTheListInsteadOfAskingToRestartAndEndsTheInstallation) {
  StartInstalling();
  window().m_bIsRescan = true;
  OnInternalMessage(window(), WM_INSTALLATION_COMPLETE);
  EXPECT_TRUE(machine_->view.Boxes().empty());
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 0);
  EXPECT_FALSE(machine_->view.QuitCode().has_value());
  EXPECT_FALSE(window().m_bIsInstalling);

  OnBnClickedBtnCancel(window());
  EXPECT_TRUE(machine_->view.Boxes().empty());
  EXPECT_EQ(machine_->view.QuitCode(), 0);
}

TEST_F(WindowEventsTest, CompletionRestoresTheNewHardwarePopUpsOnlyOnXpBeforeServicePackThree) {
  const struct {
    bool xp;
    uint16_t servicePack;
    bool setByUs;
    uint32_t after;
  } cases[] = {
      {true, 2, true, 0},   // switched on by this program: undone
      {true, 2, false, 1},  // someone else's setting stays
      {true, 3, true, 1},   // Service Pack 3 never had it switched
      {false, 0, true, 1},  // Windows 7
  };
  for (const auto& c : cases) {
    if (c.xp) {
      UseWindowsXp(c.servicePack);
    } else {
      UseWindows7();
    }
    NewStart();
    const std::wstring deviceKey = machine_->registry.PhysicalPath(RegRoot::LocalMachine, kDeviceKey, 0);
    machine_->registry.RemovePath(RegRoot::LocalMachine, deviceKey);
    SetRegDWORDValue(1);
    if (!c.setByUs) machine_->registry.RemoveValue(RegRoot::LocalMachine, deviceKey, L"OmnirunSet");
    machine_->view.QueueAnswer(kIdNo);
    FinishInstallation(window());
    uint32_t value = 7;
    EXPECT_TRUE(GetRegDWORDValue(value));
    EXPECT_EQ(value, c.after) << c.xp << " " << c.servicePack << " " << c.setByUs;
  }
}

TEST_F(WindowEventsTest, TheRestartMessageRestartsOrEndsTheInstallation) {
  window().sRestartInstallList = L"4@2";
  OnInternalMessage(window(), WM_RESTART_AND_CONTINUE);
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 1);
  EXPECT_TRUE(machine_->view.Boxes().empty());

  NewStart();
  machine_->view.QueueAnswer(kIdNo);
  OnInternalMessage(window(), WM_RESTART_AND_CONTINUE);
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 1);
  EXPECT_EQ(machine_->view.BoxTexts(), std::vector<std::wstring>{L"Restart the computer now?"});
  EXPECT_EQ(machine_->view.QuitCode(), 0);
}

TEST_F(WindowEventsTest, AnUnknownInternalMessageIsReportedAndOtherwiseIgnored) {
  for (uint32_t wParam : {0u, 1027u, 1030u, 0xFFFFFFFFu}) OnInternalMessage(window(), wParam);
  const auto boxes = machine_->view.Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.text, L"#03 Unknown UM_INTERNAL--wParam in UM_INTERNAL in TelvoricDlg");
    EXPECT_EQ(box.type, kMbOk);
  }
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 0);
  EXPECT_FALSE(machine_->view.QuitCode().has_value());
  EXPECT_TRUE(NewLogLines().empty());
}

TEST_F(WindowEventsTest, CancelOrCloseWhileIdleQuitsWithoutAQuestion) {
  const struct {
    void (*handler)(MainWindowState&);
    std::wstring line;
  } cases[] = {
      {OnBnClickedBtnCancel, L"[OnBnClickedBtnCancel] OnBnClicked done!"},
      {OnBnClickedBtnClose, L"[OnBnClickedBtnClose] OnBnClicked done!"},
  };
  for (const auto& c : cases) {
    NewStart();
    c.handler(window());
    EXPECT_TRUE(machine_->view.Boxes().empty());
    EXPECT_EQ(machine_->view.QuitCode(), 0);
    const std::vector<std::wstring> expected = {L"", c.line, L"[MyPostQuitMessage] SetUAC on done!"};
    EXPECT_EQ(NewLogLines(), expected);
  }
}

TEST_F(WindowEventsTest, CancelDuringAnInstallationAsksAndNoLetsItGoOn) {
  StartInstalling();
  machine_->view.QueueAnswer(kIdNo);
  OnBnClickedBtnCancel(window());
  EXPECT_EQ(machine_->view.BoxTexts(), std::vector<std::wstring>{L"Stop the installation?"});
  EXPECT_EQ(machine_->view.Boxes()[0].type, kMbYesNo | kMbIconInformation);
  EXPECT_TRUE(window().m_bIsInstalling);
  EXPECT_FALSE(machine_->view.QuitCode().has_value());
  EXPECT_EQ(EnableLua(), 0u);

  // Minimised and restored, the question still comes; Yes ends the run.
  OnBnClickedBtnMinimize(window());
  EXPECT_TRUE(window().m_bIsMinimized);
  EXPECT_TRUE(machine_->view.Minimized());
  machine_->view.QueueAnswer(kIdYes);
  OnBnClickedBtnClose(window());
  EXPECT_EQ(machine_->view.Boxes().size(), 2u);
  EXPECT_FALSE(window().m_bIsInstalling);
  EXPECT_EQ(machine_->view.QuitCode(), 0);
  EXPECT_EQ(EnableLua(), 1u);
  EXPECT_FALSE(SavedEnableLua().has_value());
  const std::vector<std::wstring> expected = {L"", L"[OnBnClickedBtnCancel] OnBnClicked done!", L"",
                                              L"[OnBnClickedBtnClose] OnBnClicked done!",
                                              L"[MyPostQuitMessage] SetUAC on done!"};
  EXPECT_EQ(NewLogLines(), expected);
}

TEST_F(WindowEventsTest, TheTimerCountsToNinetyNineThenZeroIntoTheCurrentRow) {
  AddRow(1, true);
  AddRow(2, true);
  window().m_nCurrentRow = 1;
  window().m_nProgressCounter = 97;
  std::vector<int> seen;
  for (int tick = 0; tick < 4; ++tick) {
    OnTimer(window(), TIMER_PROGRES_BAR);
    seen.push_back(window().m_listctrl.rows[1].progressPercent);
  }
  EXPECT_EQ(seen, (std::vector<int>{98, 99, 0, 1}));
  EXPECT_EQ(window().m_listctrl.rows[0].progressPercent, 0);
  const auto lines = NewLogLines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], L"");
  EXPECT_EQ(lines[1], L"[OnTimer] TIMER_PROGRES_BAR");

  // From a fresh start the counter begins at 1.
  window().m_nProgressCounter = 0;
  OnTimer(window(), TIMER_PROGRES_BAR);
  EXPECT_EQ(window().m_listctrl.rows[1].progressPercent, 1);
}

TEST_F(WindowEventsTest, TheTimerDrawsNothingWithoutAValidRowOrItsStatusColumn) {
  AddRow(1, true);
  const struct {
    int row;
    int columns;
  } cases[] = {{-1, 3}, {1, 3}, {0, 2}, {0, 0}};
  for (const auto& c : cases) {
    window().m_nCurrentRow = c.row;
    window().m_listctrl.columnCount = c.columns;
    window().m_nProgressCounter = 40;
    OnTimer(window(), TIMER_PROGRES_BAR);
    EXPECT_EQ(window().m_nProgressCounter, 41);
    EXPECT_EQ(window().m_listctrl.rows[0].progressPercent, 0) << c.row << " " << c.columns;
  }
  // Another timer is not the progress timer.
  NewLogLines();
  OnTimer(window(), 2);
  EXPECT_EQ(window().m_nProgressCounter, 41);
  EXPECT_TRUE(NewLogLines().empty());
}

TEST_F(WindowEventsTest, PowerNotificationsAreTracedLoggedAndGranted) {
  const struct {
    uint32_t wParam;
    std::wstring name;
  } cases[] = {
      {0, L"PBT_APMQUERYSUSPEND"},       {2, L"PBT_APMQUERYSUSPENDFAILED"}, {4, L"PBT_APMSUSPEND"},
      {6, L"PBT_APMRESUMECRITICAL"},     {7, L"PBT_APMRESUMESUSPEND"},      {9, L"PBT_APMBATTERYLOW"},
      {10, L"PBT_APMPOWERSTATUSCHANGE"}, {11, L"PBT_APMOEMEVENT"},          {18, L"PBT_APMRESUMEAUTOMATIC"},
  };
  for (const auto& c : cases) {
    const size_t before = Traces().size();
    EXPECT_TRUE(OnPowerBroadcast(window(), c.wParam));
    EXPECT_EQ(
        TracesSince(before),
        std::vector<std::wstring>{L"[Quorvel][Notify]WM_POWERBROADCAST @ WndProc -> wParam == " + c.name + L"\r\n"});
    EXPECT_EQ(NewLogLines(), std::vector<std::wstring>{L"Receive WM_POWERBROADCAST (" + c.name + L") !! Check!!"});
  }
}

TEST_F(WindowEventsTest, AnUnknownPowerNotificationIsTracedWithItsValueAsErrorCode) {
  for (uint32_t wParam : {5u, 1u, 32787u}) {
    const size_t before = Traces().size();
    EXPECT_TRUE(OnPowerBroadcast(window(), wParam));
    const auto traces = TracesSince(before);
    ASSERT_EQ(traces.size(), 1u);
    const std::wstring prefix =
        L"[Quorvel]WndProc -> WM_POWERBROADCAST, unknown wParam value is error: " + std::to_wstring(wParam) + L" (0x";
    EXPECT_EQ(traces[0].substr(0, prefix.size()), prefix);
    EXPECT_EQ(NewLogLines(), std::vector<std::wstring>{L"Receive WM_POWERBROADCAST (Unknown wParam) !! Check!!"});
  }
}

TEST_F(WindowEventsTest, ClearingBeforeExitRunsTheDriverToolAndFreesTheRecords) {
  WriteFile(L"D:\\I386\\MvInsDrv.exe", "MZ");
  AddRow(3, false);
  window().m_pCatalogList = std::make_unique<CCatalog>(L"Tools");
  ClearBe4Exit(window());
  const auto runs = machine_->processes.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].program, L"D:\\I386\\MvInsDrv.exe");
  EXPECT_EQ(runs[0].commandLine, L" /delete");
  EXPECT_TRUE(window().m_items.Empty());
  EXPECT_EQ(window().m_pCatalogList, nullptr);
  const std::vector<std::wstring> expected = {L"[ClearBe4Exit] Driver remove done!",
                                              L"[ClearBe4Exit] Delete all items done!"};
  EXPECT_EQ(NewLogLines(), expected);
}

TEST_F(WindowEventsTest, ClearingBeforeExitStopsEarlyWhenTheToolIsMissingOrFails) {
  AddRow(3, false);
  ClearBe4Exit(window());
  EXPECT_FALSE(window().m_items.Empty());
  EXPECT_EQ(NewLogLines(), std::vector<std::wstring>{L"[ClearBe4Exit] D:\\I386\\MvInsDrv.exe not exist!"});
  EXPECT_EQ(Traces().back(), L"[Quorvel][Notify]ClearBe4Exit -> [ClearBe4Exit] D:\\I386\\MvInsDrv.exe not exist!\r\n");

  WriteFile(L"D:\\I386\\MvInsDrv.exe", "MZ");
  sim::SimProgram broken;
  broken.startError = 193;  // not a valid program
  machine_->processes.SetProgram(L"D:\\I386\\MvInsDrv.exe", broken);
  ClearBe4Exit(window());
  EXPECT_FALSE(window().m_items.Empty());
  EXPECT_EQ(NewLogLines(), std::vector<std::wstring>{L"[ClearBe4Exit] CreateNormalProcess failed!"});
  EXPECT_EQ(Traces().back(),
            L"[Quorvel][Notify]CreateNormalProcess failed @ ClearBe4Exit -> D:\\I386\\MvInsDrv.exe\r\n");
}

TEST_F(WindowEventsTest, ClearingBeforeExitWithoutTheProgramPathStillFreesTheRecords) {
  machine_->system.moduleFileName = L"";
  AddRow(3, false);
  ClearBe4Exit(window());
  EXPECT_TRUE(window().m_items.Empty());
  const std::vector<std::wstring> expected = {L"[ClearBe4Exit] GetModuleFileName failed!",
                                              L"[ClearBe4Exit] Driver remove done!",
                                              L"[ClearBe4Exit] Delete all items done!"};
  EXPECT_EQ(NewLogLines(), expected);
  EXPECT_TRUE(machine_->processes.Runs().empty());
}

TEST_F(WindowEventsTest, TheEndOfARunRepeatsTheStartBannerAndLeavesABlankLine) {
  WriteFile(L"D:\\I386\\MvInsDrv.exe", "MZ");
  window().m_sStartBanner = FormatStartBanner(2012, 3, 7, 9, 5, 3);
  EndOfRun(window());
  const std::vector<std::wstring> expected = {
      L"[ClearBe4Exit] Driver remove done!", L"[ClearBe4Exit] Delete all items done!",
      L"=======================Quorvel(2012/03/07 09:05:03)=======================", L""};
  EXPECT_EQ(NewLogLines(), expected);
}

TEST_F(WindowEventsTest, EscapeDuringAnInstallationEndsTheRunWithUacBackOn) {
  StartInstalling();
  OnDialogCancel(window());
  EXPECT_EQ(EnableLua(), 1u);
  EXPECT_FALSE(SavedEnableLua().has_value());
  EXPECT_TRUE(machine_->view.Boxes().empty());
  EXPECT_FALSE(window().m_bIsInstalling);
  EXPECT_EQ(NewLogLines().back(), L"[MyPostQuitMessage] SetUAC on done!");
}

TEST_F(WindowEventsTest, TheWindowsDestructionIsOnRecordInBothLogs) {
  const size_t before = Traces().size();
  OnWindowDestroyed();
  EXPECT_EQ(TracesSince(before), std::vector<std::wstring>{L"[Quorvel][Notify]WndProc -> WM_DESTROY\r\n"});
  EXPECT_EQ(NewLogLines(), std::vector<std::wstring>{L"Receive WM_DESTROY !!"});
}

TEST_F(WindowEventsTest, ButtonsStartTheirReactionsAndOtherIdentifiersNothing) {
  EXPECT_TRUE(OnWindowCommand(window(), kIdcMinimize));
  EXPECT_TRUE(window().m_bIsMinimized);
  EXPECT_TRUE(OnWindowCommand(window(), kIdcCancel));
  EXPECT_EQ(machine_->view.QuitCode(), 0);
  for (const int id : {0, 1, 2, kIdcList, kIdcProgress, kIdcApName, 1015}) {
    EXPECT_FALSE(OnWindowCommand(window(), id)) << id;
  }
}

TEST_F(WindowEventsTest, TheDragBandIsTheTopThirtyOrFortyPixels) {
  const struct {
    int dpi;
    int width;
    int height;
    int band;
  } cases[] = {{96, 1280, 800, 30}, {120, 1280, 800, 30}, {96, 1366, 768, 40}, {144, 1024, 768, 40}};
  for (const auto& c : cases) {
    const MainWindowState state(ChooseDisplayVariant(c.dpi, c.dpi, c.width, c.height));
    EXPECT_TRUE(IsInDragBand(state, c.band)) << c.dpi;
    EXPECT_FALSE(IsInDragBand(state, c.band + 1)) << c.dpi;
  }
}

}  // namespace
}  // namespace quorvel
