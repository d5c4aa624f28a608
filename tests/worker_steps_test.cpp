#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_settings.h"
#include "platform/platform.h"
#include "platform/sim/sim_registry.h"
#include "session/window_messages.h"
#include "support/worker_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::kDone;
using testing::kFailed;
using testing::kInstalling;
using testing::WorkerTest;

using Lines = std::vector<std::wstring>;

class WorkerStepsTest : public WorkerTest {};

// A window whose list and controls hold what the worker set only while a call
// runs in the window's thread; between calls they are swapped for empty ones,
// as a list another thread must not read or write.
class WindowThreadView final : public View {
 public:
  WindowThreadView(View& inner, MainWindowState& window) : inner_(inner), window_(window) { Swap(); }
  ~WindowThreadView() override { Swap(); }
  int ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t type) override {
    return inner_.ShowMessageBox(text, caption, type);
  }
  void PostQuitMessage(int exitCode) override { inner_.PostQuitMessage(exitCode); }
  void PostInternal(uint32_t wParam) override { inner_.PostInternal(wParam); }
  void SetTimer(uint32_t timerId, uint32_t milliseconds) override { inner_.SetTimer(timerId, milliseconds); }
  void KillTimer(uint32_t timerId) override { inner_.KillTimer(timerId); }
  void SendToWindow(const std::function<void()>& call) override {
    ++calls;
    Swap();
    call();
    Swap();
  }
  int calls = 0;

 private:
  void Swap() {
    std::swap(window_.m_listctrl, aside_.m_listctrl);
    std::swap(window_.m_controls, aside_.m_controls);
  }
  struct Aside {
    ListModel m_listctrl;
    WindowControls m_controls;
  };
  View& inner_;
  MainWindowState& window_;
  Aside aside_;
};

TEST_F(WorkerStepsTest, TouchesTheListAndTheProgressBarOnlyThroughTheWindowsThread) {
  AddRow(Application(5, L"\\Apps\\One\\Setup.exe"));
  AddRowWithoutItem(9);
  PutApplicationInstaller(L"\\Apps\\One\\Setup.exe", 5);
  Platform platform = machine_->platform();
  {
    WindowThreadView view(machine_->view, window_);
    platform.view = &view;
    ScopedPlatform scope(platform);

    RunWorker();

    EXPECT_GT(view.calls, 0);
  }

  EXPECT_EQ(RunsOf(L"\\Apps\\One\\Setup.exe").size(), 1u);
  EXPECT_EQ(Status(0), kDone);
  EXPECT_TRUE(Row(0).processed);
  EXPECT_FALSE(Row(1).progressShown);
  EXPECT_EQ(window_.m_controls.progress.position, 1);
  EXPECT_EQ(Posted(), std::vector<uint32_t>{WM_INSTALLATION_COMPLETE});
}

TEST_F(WorkerStepsTest, InstallsEveryTickedRowInOrderAndReportsCompletion) {
  AddRow(Application(5, L"\\Apps\\One\\Setup.exe%%-s"));
  AddRow(Application(6, L"\\Apps\\Two\\Setup.exe%%-s"), /*ticked=*/false);
  AddRow(Application(7, L"\\Apps\\Three\\Install.exe"));
  window_.m_listctrl.rows[1].cells[2].text = L"New";
  PutApplicationInstaller(L"\\Apps\\One\\Setup.exe", 5);
  PutApplicationInstaller(L"\\Apps\\Two\\Setup.exe", 6);
  PutApplicationInstaller(L"\\Apps\\Three\\Install.exe", 7);

  EXPECT_EQ(RunWorker(), 0u);

  EXPECT_EQ(RunsOf(L"\\Apps\\One\\Setup.exe"), Lines{L"\"D:\\Apps\\One\\Setup.exe\" -s"});
  EXPECT_TRUE(RunsOf(L"\\Apps\\Two\\Setup.exe").empty());
  EXPECT_EQ(RunsOf(L"\\Apps\\Three\\Install.exe"), Lines{L"\"D:\\Apps\\Three\\Install.exe\""});
  EXPECT_EQ(Status(0), kDone);
  EXPECT_EQ(Status(1), L"New");
  EXPECT_EQ(Status(2), kDone);
  EXPECT_TRUE(Row(0).processed);
  EXPECT_FALSE(Row(1).processed);
  EXPECT_TRUE(Row(2).processed);
  EXPECT_FALSE(Row(0).progressShown);
  EXPECT_FALSE(Row(2).progressShown);
  EXPECT_EQ(window_.m_controls.progress.position, 2);
  EXPECT_TRUE(machine_->view.Timers().empty());
  EXPECT_EQ(Posted(), std::vector<uint32_t>{WM_INSTALLATION_COMPLETE});
  EXPECT_EQ(MainLogLines().back(), L"[FirstThreadProc] Post WM_INSTALLATION_COMPLETE!");
}

TEST_F(WorkerStepsTest, LogsEachStepOfAnItemInOrder) {
  AddRow(Application(5, L"\\Apps\\One\\Setup.exe%%-s"));
  PutApplicationInstaller(L"\\Apps\\One\\Setup.exe", 5);

  RunWorker();

  EXPECT_EQ(WorkerLines(), (Lines{
                               L"[FirstThreadProc] Item_5 - RBTAFTPRE is ",
                               L"[FirstThreadProc] Item_5 - sSilentUninstallCmd: [\"D:\"], tszPath: [D:], tszParam: []",
                               L"[FirstThreadProc] Item_5 - RBTAFTUNINST is ",
                               L"[FirstThreadProc] Item_5 - sSlientInstallCmd: [\"D:\\Apps\\One\\Setup.exe\" -s], "
                               L"tszPath: [D:\\Apps\\One\\Setup.exe], tszParam: [-s]",
                               L"Chk software version match, proceed next action!",
                               L"[FirstThreadProc] Item_5 - RBTAFTINST is ",
                               L"[FirstThreadProc] Post WM_INSTALLATION_COMPLETE!",
                           }));
  EXPECT_TRUE(Traced(L"[Quorvel][Notify]FirstThreadProc -> [FirstThreadProc] Item_5 - RBTAFTPRE is \r\n"));
}

TEST_F(WorkerStepsTest, ShowsTheRunningRowAsInstallingWithTheProgressTimerWhileItsInstallerRuns) {
  AddRow(Application(5, L"\\Apps\\One\\Setup.exe"));
  AddRow(Application(6, L"\\Apps\\Two\\Setup.exe"));
  PutApplicationInstaller(L"\\Apps\\One\\Setup.exe", 5);
  struct Seen {
    bool progressShown = false;
    std::wstring progressText;
    int progressPercent = -1;
    int currentRow = -1;
    int counter = -1;
    std::map<uint32_t, uint32_t> timers;
    int overall = -1;
    int rowInSight = -1;
  } seen;
  window_.m_nProgressCounter = 42;
  PutProgram(L"\\Apps\\Two\\Setup.exe", [&](const std::wstring&) {
    MarkApplicationInstalled(6);
    seen = {Row(1).progressShown, Row(1).progressText, Row(1).progressPercent, window_.m_nCurrentRow,
            window_.m_nProgressCounter, machine_->view.Timers(), window_.m_controls.progress.position,
            window_.m_listctrl.rowInSight};
  });

  RunWorker();

  EXPECT_TRUE(seen.progressShown);
  EXPECT_EQ(seen.progressText, kInstalling);
  EXPECT_EQ(seen.progressPercent, 0);
  EXPECT_EQ(seen.currentRow, 1);
  EXPECT_EQ(seen.counter, 0);
  EXPECT_EQ(seen.timers, (std::map<uint32_t, uint32_t>{{TIMER_PROGRES_BAR, 500}}));
  EXPECT_EQ(seen.overall, 1);  // the first row is already counted as done
  EXPECT_EQ(seen.rowInSight, 1);  // scrolled into sight, however the list was scrolled
  EXPECT_TRUE(machine_->view.Timers().empty());
}

// An offered row's empty status cell is drawn in its background colour; the
// end status must not inherit that colour and stay unseen.
TEST_F(WorkerStepsTest, DoneAndFailedAreDrawnInColoursOfTheirOwnThatDifferFromTheRowsBackground) {
  AddRow(Application(5, L"\\Apps\\One\\Setup.exe"));
  AddRow(Application(6, L"\\Apps\\Missing\\Setup.exe"));
  PutApplicationInstaller(L"\\Apps\\One\\Setup.exe", 5);
  for (ListRow& row : window_.m_listctrl.rows) {
    row.cells[kStatusColumn].textColour = row.cells[kStatusColumn].backColour;
  }

  RunWorker();

  ASSERT_EQ(Status(0), kDone);
  ASSERT_EQ(Status(1), kFailed);
  const ListCell& done = Row(0).cells[kStatusColumn];
  const ListCell& failed = Row(1).cells[kStatusColumn];
  EXPECT_EQ(done.textColour, EndStatusColour(RowOutcome::kDone));
  EXPECT_EQ(failed.textColour, EndStatusColour(RowOutcome::kFailed));
  EXPECT_NE(done.textColour, done.backColour);
  EXPECT_NE(failed.textColour, failed.backColour);
  EXPECT_NE(done.textColour, failed.textColour);
}

TEST_F(WorkerStepsTest, AnEmptyListOnlyReportsCompletion) {
  RunWorker();

  EXPECT_EQ(Posted(), std::vector<uint32_t>{WM_INSTALLATION_COMPLETE});
  EXPECT_EQ(WorkerLines(), Lines{L"[FirstThreadProc] Post WM_INSTALLATION_COMPLETE!"});
  EXPECT_TRUE(machine_->processes.Runs().empty());
}

TEST_F(WorkerStepsTest, WithTheErrorMessageSwitchTheCompletionIsAlsoShownInABox) {
  window_.m_bShowErrorMessage = true;
  RunWorker();
  EXPECT_EQ(machine_->view.BoxTexts(), Lines{L"Post WM_INSTALLATION_COMPLETE"});

  window_.m_bShowErrorMessage = false;
  RunWorker();
  EXPECT_EQ(machine_->view.BoxTexts().size(), 1u);
}

TEST_F(WorkerStepsTest, AnItemThatNeverVerifiesIsInstalledFiveTimesPhotographedAndFailed) {
  CItem& item = AddRow(Application(7, L"\\Apps\\Bad\\Setup.exe%%/q"));
  item.m_bIsRestart = true;
  AddRow(Application(8, L"\\Apps\\Good\\Setup.exe"));
  WriteCatalog(L"[Item_7]\r\nRBTAFTINST=1\r\nPostCheck=\\Check\\Post.exe\r\n");
  PutApplicationInstaller(L"\\Apps\\Bad\\Setup.exe", 7, /*succeedFromRun=*/0);
  PutApplicationInstaller(L"\\Apps\\Good\\Setup.exe", 8);
  PutProgram(L"\\Check\\Post.exe");

  RunWorker();

  EXPECT_EQ(RunsOf(L"\\Apps\\Bad\\Setup.exe").size(), 5u);
  EXPECT_EQ(LoggedStartingWith(L"!!! [Item_7]"),
            (Lines{L"!!! [Item_7] - Chk software version mismatch, reinstall again !!! [count: 1]",
                   L"!!! [Item_7] - Chk software version mismatch, reinstall again !!! [count: 2]",
                   L"!!! [Item_7] - Chk software version mismatch, reinstall again !!! [count: 3]",
                   L"!!! [Item_7] - Chk software version mismatch, reinstall again !!! [count: 4]",
                   L"!!! [Item_7] - Chk software version mismatch, reinstall again !!! [count: 5]"}));
  EXPECT_TRUE(Logged(L"Version mis-match, directly skip to next one !!!"));
  ASSERT_EQ(machine_->screen.Captures().size(), 1u);
  EXPECT_EQ(machine_->screen.Captures()[0].path, L"C:\\Windows\\MvCD_Item_7.jpg");
  EXPECT_EQ(machine_->screen.Captures()[0].quality, 50u);
  EXPECT_TRUE(FileExists(L"C:\\Windows\\MvCD_Item_7.jpg"));
  EXPECT_EQ(Status(0), kFailed);
  EXPECT_TRUE(Row(0).processed);
  // The restart and post-check steps are skipped, and so is the item's restart.
  EXPECT_TRUE(LoggedStartingWith(L"[FirstThreadProc] Item_7 - RBTAFTINST").empty());
  EXPECT_TRUE(RunsOf(L"\\Check\\Post.exe").empty());
  EXPECT_EQ(Status(1), kDone);
  EXPECT_EQ(window_.m_controls.progress.position, 1);
  EXPECT_EQ(Posted(), std::vector<uint32_t>{WM_INSTALLATION_COMPLETE});
}

TEST_F(WorkerStepsTest, AnItemThatVerifiesOnTheThirdAttemptIsDoneWithoutAPicture) {
  AddRow(Application(7, L"\\Apps\\Slow\\Setup.exe"));
  PutApplicationInstaller(L"\\Apps\\Slow\\Setup.exe", 7, /*succeedFromRun=*/3);

  RunWorker();

  EXPECT_EQ(RunsOf(L"\\Apps\\Slow\\Setup.exe").size(), 3u);
  EXPECT_EQ(LoggedStartingWith(L"!!! [Item_7]").size(), 2u);
  EXPECT_TRUE(machine_->screen.Captures().empty());
  EXPECT_EQ(Status(0), kDone);
}

struct MissingInstallCase {
  const char* name;
  const wchar_t* installCmd;
  bool programOnMedium;
};

class MissingInstallCommand : public WorkerTest, public ::testing::WithParamInterface<MissingInstallCase> {};

TEST_P(MissingInstallCommand, ShowsFailedAndKeepsItAfterTheStepsThatStillRun) {
  const MissingInstallCase& c = GetParam();
  CItem& item = AddRow(Application(9, c.installCmd));
  item.m_bIsRescan = true;
  WriteCatalog(L"[Item_9]\r\nRBTAFTINST=1\r\nPostCheck=\\Check\\Post.exe\r\n");
  if (c.programOnMedium) PutApplicationInstaller(L"\\Apps\\Gone\\Setup.exe", 9);
  std::wstring statusDuringPostCheck;
  PutProgram(L"\\Check\\Post.exe", [&](const std::wstring&) { statusDuringPostCheck = Status(0); });

  RunWorker();

  EXPECT_TRUE(Logged(L"[FirstThreadProc] Install cmd not have or not exist! "));
  EXPECT_TRUE(Logged(L"[FirstThreadProc] RBTAFTINST = 1 but !bRunCmd, do nothing !! "));
  EXPECT_EQ(statusDuringPostCheck, kFailed);
  EXPECT_EQ(Status(0), kFailed);
  EXPECT_TRUE(Row(0).processed);
  EXPECT_TRUE(window_.m_bIsRescan);
  EXPECT_TRUE(machine_->screen.Captures().empty());
  EXPECT_EQ(Posted(), std::vector<uint32_t>{WM_INSTALLATION_COMPLETE});
}

const MissingInstallCase kMissingInstallCases[] = {
    {"NoCommand", L"", false},
    {"BlankCommand", L"   ", false},
    {"ProgramNotOnTheMedium", L"\\Apps\\Gone\\Setup.exe%%-s", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, MissingInstallCommand, ::testing::ValuesIn(kMissingInstallCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorkerStepsTest, AWaitTimeIsLoggedAndSleptAfterEachInstallerRun) {
  CItem& item = AddRow(Application(5, L"\\Apps\\One\\Setup.exe"));
  item.m_dwWaitTime = 90000;
  PutApplicationInstaller(L"\\Apps\\One\\Setup.exe", 5, /*succeedFromRun=*/2);
  const uint32_t before = machine_->clock.TickCount();

  RunWorker();

  EXPECT_EQ(LoggedStartingWith(L"[FirstThreadProc] Sleep wait time!").size(), 2u);
  EXPECT_GE(machine_->clock.TickCount() - before, 2u * (90000u + 500u));
}

TEST_F(WorkerStepsTest, TheCatalogVersionIsWrittenUnderAnExistingUninstallKeyOfAnApplication) {
  const std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{A1B2}";
  CItem& app = AddRow(Application(5, L"\\Apps\\One\\Setup.exe"));
  app.m_sGUID = L"{A1B2}";
  CItem& optional = AddRow(Application(6, L"\\Apps\\Two\\Setup.exe", L"3.1"));
  optional.m_nType = kTypeOptionalApplication;
  optional.m_sGUID = L"{NOKEY}";
  PutProgram(L"\\Apps\\One\\Setup.exe", [&](const std::wstring&) {
    MarkApplicationInstalled(5);
    machine_->registry.CreatePath(RegRoot::LocalMachine, key);
  });
  PutProgram(L"\\Apps\\Two\\Setup.exe", [&](const std::wstring&) { MarkApplicationInstalled(6, L"3.1"); });

  RunWorker();

  const auto value = machine_->registry.GetValue(RegRoot::LocalMachine, key, kInstalledVersionValueName);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->type, kRegExpandSz);
  EXPECT_EQ(value->data, ToUtf16LE(L"2.0") + std::string(2, '\0'));
  EXPECT_FALSE(machine_->registry.KeyExists(
      RegRoot::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{NOKEY}"));
  EXPECT_EQ(Status(1), kDone);
}

TEST_F(WorkerStepsTest, ADriverGetsNoVersionValueUnderItsGuid) {
  const std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{D1}";
  machine_->registry.CreatePath(RegRoot::LocalMachine, key);
  auto driver = Application(5, L"\\Drv\\Setup.exe");
  driver->m_nType = kTypeDriver;
  driver->m_sGUID = L"{D1}";
  AddRow(std::move(driver));
  PutProgram(L"\\Drv\\Setup.exe");

  RunWorker();

  EXPECT_FALSE(machine_->registry.GetValue(RegRoot::LocalMachine, key, kInstalledVersionValueName).has_value());
}

struct UninstallCase {
  const char* name;
  const wchar_t* uninstallCmd;
  bool uninstallerOnMedium;
  const wchar_t* conditionsLine;  // nullptr: no such line
  const wchar_t* starterLine;     // what the starter is given; nullptr: the uninstaller is not started
};

class UninstallStep : public WorkerTest, public ::testing::WithParamInterface<UninstallCase> {};

TEST_P(UninstallStep, RunsTheUninstallerOnlyWhereItCanBeFound) {
  const UninstallCase& c = GetParam();
  CItem& item = AddRow(Application(4, L"\\Apps\\One\\Setup.exe"));
  item.m_sSlientUninstallCmd = c.uninstallCmd;
  item.m_bIsInstalledOnMachine = true;
  PutApplicationInstaller(L"\\Apps\\One\\Setup.exe", 4);
  if (c.uninstallerOnMedium) PutProgram(L"\\Apps\\One\\Remove.exe");

  RunWorker();

  if (c.conditionsLine != nullptr) {
    EXPECT_TRUE(Logged(c.conditionsLine)) << ::testing::PrintToString(WorkerLines());
  } else {
    EXPECT_TRUE(LoggedStartingWith(L"[FirstThreadProc] Had UninstCmd").empty());
  }
  const auto starts = RunsOf(L"\\I386\\MvStart.exe");
  ASSERT_FALSE(starts.empty());
  if (c.starterLine != nullptr) {
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], c.starterLine);
  } else {
    EXPECT_EQ(starts.size(), 1u);  // the installer only
  }
  EXPECT_EQ(Status(0), kDone);
}

const UninstallCase kUninstallCases[] = {
    {"OnTheMedium", L"\\Apps\\One\\Remove.exe%%/u", true,
     L"[FirstThreadProc] Had UninstCmd, check conditions! GetIsInstalledOnMachine: 1, fUninstIfInCD: 1, "
     L"FileExistence: 1",
     L" \"D:\\I386\\MvShell.exe\" \"D:\\Apps\\One\\Remove.exe\" /u"},
    {"MissingFromTheMedium", L"\\Apps\\One\\Remove.exe%%/u", false,
     L"[FirstThreadProc] Had UninstCmd, check conditions! GetIsInstalledOnMachine: 1, fUninstIfInCD: 1, "
     L"FileExistence: 0",
     nullptr},
    {"ThroughMsiExecInAnyCase", L"MsiExec.exe%%/X{1234} /qn", false,
     L"[FirstThreadProc] Had UninstCmd, check conditions! GetIsInstalledOnMachine: 1, fUninstIfInCD: 0, "
     L"FileExistence: 0",
     L" \"D:\\I386\\MvShell.exe\" \"MsiExec.exe\" /X{1234} /qn"},
    {"OnDriveCWithoutExistenceCheck", L"C:\\Program Files\\One\\Uninst.exe%%/S", false,
     L"[FirstThreadProc] Had UninstCmd, check conditions! GetIsInstalledOnMachine: 1, fUninstIfInCD: 0, "
     L"FileExistence: 0",
     L" \"D:\\I386\\MvShell.exe\" \"C:\\Program Files\\One\\Uninst.exe\" /S"},
    {"NoCommand", L"", false, nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, UninstallStep, ::testing::ValuesIn(kUninstallCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorkerStepsTest, PreAndPostCheckProgramsRunFromTheMediumWithoutParameters) {
  AddRow(Application(3, L"\\Apps\\One\\Setup.exe"));
  WriteCatalog(L"[Item_3]\r\nPreCheck=\\Check\\Pre.exe\r\nPostCheck=\\Check\\Post.exe\r\n");
  PutApplicationInstaller(L"\\Apps\\One\\Setup.exe", 3);
  PutProgram(L"\\Check\\Pre.exe");
  PutProgram(L"\\Check\\Post.exe");

  RunWorker();

  EXPECT_EQ(RunsOf(L"\\Check\\Pre.exe"), Lines{L"\"D:\\Check\\Pre.exe\""});
  EXPECT_EQ(RunsOf(L"\\Check\\Post.exe"), Lines{L"\"D:\\Check\\Post.exe\""});
  const Lines lines = WorkerLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], L"[FirstThreadProc] Item_3 - PreCheck is \\Check\\Pre.exe");
  EXPECT_EQ(lines[lines.size() - 2], L"[FirstThreadProc] Item_3 - PostCheck is \\Check\\Post.exe");
  // The pre-check runs before the installer and the post-check after it.
  const auto runs = machine_->processes.Runs();
  std::vector<std::wstring> order;
  for (const auto& run : runs) {
    if (EqualsNoCase(run.program.substr(0, 3), L"D:\\") && run.program.find(L"I386") == std::wstring::npos) {
      order.push_back(run.program);
    }
  }
  EXPECT_EQ(order, (Lines{L"D:\\Check\\Pre.exe", L"D:\\Apps\\One\\Setup.exe", L"D:\\Check\\Post.exe"}));
}

TEST_F(WorkerStepsTest, MissingCheckProgramsAreLoggedAndSkipped) {
  AddRow(Application(3, L"\\Apps\\One\\Setup.exe"));
  WriteCatalog(L"[Item_3]\r\nPreCheck=\\Check\\Pre.exe\r\nPostCheck=\\Check\\Post.exe\r\n");
  PutApplicationInstaller(L"\\Apps\\One\\Setup.exe", 3);

  RunWorker();

  EXPECT_TRUE(Logged(L"[FirstThreadProc] PreCheck file (D:\\Check\\Pre.exe) not exist!"));
  EXPECT_TRUE(Logged(L"[FirstThreadProc] PostCheck file (D:\\Check\\Post.exe) not exist!"));
  EXPECT_TRUE(Traced(L"[Quorvel][Notify]FirstThreadProc -> [FirstThreadProc] PostCheck file (D:\\Check\\Post.exe) "
                     L"not exist!\r\n"));
  EXPECT_EQ(Status(0), kDone);
}

TEST_F(WorkerStepsTest, TheInstallerRunsInItsOwnFolderOnTheMedium) {
  AddRow(Application(3, L"\\Apps\\One\\Setup.exe%%-s"));
  std::wstring folderDuringInstall;
  PutProgram(L"\\Apps\\One\\Setup.exe", [&](const std::wstring&) {
    MarkApplicationInstalled(3);
    folderDuringInstall = machine_->files.CurrentFolder();
  });

  RunWorker();

  EXPECT_TRUE(EqualsNoCase(folderDuringInstall, L"D:\\Apps\\One")) << ToUtf8(folderDuringInstall);
}

TEST_F(WorkerStepsTest, ARowTickedWithoutAnItemStopsItsProgressAndSaysSo) {
  AddRowWithoutItem(11);
  AddRow(Application(5, L"\\Apps\\One\\Setup.exe"));
  AddRowWithoutItem(12);
  window_.m_listctrl.rows[2].cells[2].text = L"New";
  PutApplicationInstaller(L"\\Apps\\One\\Setup.exe", 5);

  RunWorker();

  EXPECT_EQ(LoggedStartingWith(L"[FirstThreadProc] Row "),
            (Lines{L"[FirstThreadProc] Row 0 is ticked but has no item in the waiting list, skip it!",
                   L"[FirstThreadProc] Row 2 is ticked but has no item in the waiting list, skip it!"}));
  EXPECT_FALSE(Row(0).progressShown);
  EXPECT_FALSE(Row(2).progressShown);
  EXPECT_FALSE(Row(2).processed);
  EXPECT_EQ(Status(2), L"New");
  EXPECT_EQ(Status(1), kDone);
  // Even on the last row, the progress timer does not keep running.
  EXPECT_TRUE(machine_->view.Timers().empty());
  EXPECT_EQ(Posted(), std::vector<uint32_t>{WM_INSTALLATION_COMPLETE});
}

}  // namespace
}  // namespace quorvel
