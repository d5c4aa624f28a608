#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "session/process_globals.h"
#include "shell/process_reset.h"
#include "session/window_messages.h"
#include "support/worker_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::kDone;
using testing::kReboot;
using testing::WorkerTest;

using Lines = std::vector<std::wstring>;

constexpr uint32_t kUntouchedFlag = 77;

// Every row's item has a pre-check, an uninstaller, an installer and a
// post-check on the medium; the catalog says where to restart.
class WorkerRestartTest : public WorkerTest {
 protected:
  CItem& AddFullItem(int itemNo) {
    const std::wstring folder = L"\\Item" + std::to_wstring(itemNo);
    CItem& item = AddRow(Application(itemNo, folder + L"\\Setup.exe%%-s"));
    item.m_sSlientUninstallCmd = folder + L"\\Remove.exe%%-u";
    PutApplicationInstaller(folder + L"\\Setup.exe", itemNo);
    PutProgram(folder + L"\\Remove.exe");
    PutProgram(folder + L"\\Pre.exe");
    PutProgram(folder + L"\\Post.exe");
    return item;
  }
  // Which of the item's four programs ran, as "pre", "uninst", "inst", "post".
  Lines StepsRun(int itemNo) {
    const std::wstring folder = L"\\Item" + std::to_wstring(itemNo);
    Lines steps;
    for (const auto& run : machine_->processes.Runs()) {
      const std::wstring name = run.program.substr(run.program.find_last_of(L'\\') + 1);
      if (run.program.find(folder + L"\\") == std::wstring::npos) continue;
      if (name == L"Pre.exe") steps.push_back(L"pre");
      if (name == L"Remove.exe") steps.push_back(L"uninst");
      if (name == L"Setup.exe") steps.push_back(L"inst");
      if (name == L"Post.exe") steps.push_back(L"post");
    }
    return steps;
  }
  static std::wstring ChecksOf(int itemNo) {
    const std::wstring folder = L"\\Item" + std::to_wstring(itemNo);
    return L"PreCheck=" + folder + L"\\Pre.exe\r\nPostCheck=" + folder + L"\\Post.exe\r\n";
  }
  bool PostedComplete() {
    const auto posted = Posted();
    return std::find(posted.begin(), posted.end(), WM_INSTALLATION_COMPLETE) != posted.end();
  }
};

struct RestartCase {
  const char* name;
  const wchar_t* itemSection;  // catalog lines of Item_21 besides its checks
  bool withPreCheck;
  bool withUninstall;
  bool restartAfterItem;       // the item's Restart flag
  bool lastRow;                // the item is the last row
  uint32_t rebootFlag;         // kUntouchedFlag: no restart
  const wchar_t* restartLine;  // the step's line, or the "do nothing" line
  Lines stepsRun;
};

class RestartPoint : public WorkerRestartTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartPoint, StopsTheRunWhereTheCatalogAsksAndShowsReboot) {
  const RestartCase& c = GetParam();
  if (!c.lastRow) AddFullItem(20);
  CItem& item = AddFullItem(21);
  item.m_bIsRestart = c.restartAfterItem;
  if (!c.withUninstall) item.m_sSlientUninstallCmd.clear();
  AddFullItem(22);
  if (c.lastRow) window_.m_listctrl.rows[1].checked = false;  // item 22 is not to be installed
  std::wstring checks = ChecksOf(21);
  if (!c.withPreCheck) checks = L"PostCheck=\\Item21\\Post.exe\r\n";
  WriteCatalog(L"[Item_20]\r\n[Item_21]\r\n" + checks + c.itemSection + L"[Item_22]\r\n");
  g_dwRebootFlag = kUntouchedFlag;

  EXPECT_EQ(RunWorker(), 0u);

  const int row = c.lastRow ? 0 : 1;
  EXPECT_TRUE(Logged(c.restartLine)) << ::testing::PrintToString(WorkerLines());
  EXPECT_EQ(StepsRun(21), c.stepsRun);
  EXPECT_EQ(g_dwRebootFlag, c.rebootFlag);
  EXPECT_TRUE(Row(row).processed);
  EXPECT_FALSE(Row(row).progressShown);
  EXPECT_TRUE(machine_->view.Timers().empty());
  if (c.rebootFlag == kUntouchedFlag) {
    EXPECT_EQ(Status(row), kDone);
    EXPECT_TRUE(PostedComplete());
    if (!c.lastRow) {
      EXPECT_EQ(Status(2), kDone);
    }
  } else {
    EXPECT_EQ(Status(row), kReboot);
    EXPECT_EQ(Row(row).cells[kStatusColumn].textColour, EndStatusColour(RowOutcome::kReboot));
    EXPECT_FALSE(PostedComplete());
    // Nothing after the restart point has run.
    EXPECT_TRUE(StepsRun(22).empty());
    if (!c.lastRow) {
      EXPECT_FALSE(Row(2).processed);
    }
  }
}

const RestartCase kRestartCases[] = {
    {"AfterThePreCheck", L"RBTAFTPRE=1\r\n", true, true, false, false, 1,
     L"[FirstThreadProc] RBTAFTPRE = 1 - prepare reboot !! ", {L"pre"}},
    {"NotAfterAPreCheckThatIsNotThere", L"RBTAFTPRE=1\r\n", false, true, false, false, kUntouchedFlag,
     L"[FirstThreadProc] RBTAFTPRE = 1 but !bRunCmd, do nothing !! ", {L"uninst", L"inst", L"post"}},
    {"AfterTheUninstall", L"RBTAFTUNINST=1\r\n", true, true, false, false, 2,
     L"[FirstThreadProc] RBTAFTUNINST = 1 - prepare reboot !! ", {L"pre", L"uninst"}},
    {"NotAfterAnUninstallThatDidNotRun", L"RBTAFTUNINST=1\r\n", true, false, false, false, kUntouchedFlag,
     L"[FirstThreadProc] RBTAFTUNINST = 1 but !bRunCmd, do nothing !! ", {L"pre", L"inst", L"post"}},
    {"AfterTheInstall", L"RBTAFTINST=1\r\n", true, true, false, false, 3,
     L"[FirstThreadProc] RBTAFTINST = 1 - prepare reboot !! ", {L"pre", L"uninst", L"inst"}},
    {"OnlyTheValueOneCounts", L"RBTAFTPRE=2\r\nRBTAFTUNINST=yes\r\nRBTAFTINST=0\r\n", true, true, false, false,
     kUntouchedFlag, L"[FirstThreadProc] Item_21 - RBTAFTUNINST is yes", {L"pre", L"uninst", L"inst", L"post"}},
    {"AfterTheItemOnAMiddleRow", L"", true, true, true, false, 0,
     L"[FirstThreadProc] Restart = 1 - prepare reboot !! ", {L"pre", L"uninst", L"inst", L"post"}},
    {"AfterTheItemOnTheLastRow", L"", true, true, true, true, 0,
     L"[FirstThreadProc] Restart = 1 - prepare reboot !! ", {L"pre", L"uninst", L"inst", L"post"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RestartPoint, ::testing::ValuesIn(kRestartCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorkerRestartTest, TheRestartLineFollowsTheRebootStatusAndEndsTheWorkersLog) {
  AddFullItem(21);
  WriteCatalog(L"[Item_21]\r\n" + ChecksOf(21) + L"RBTAFTUNINST=1\r\n");

  RunWorker();

  const Lines lines = WorkerLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), L"[FirstThreadProc] RBTAFTUNINST = 1 - prepare reboot !! ");
  EXPECT_EQ(lines[lines.size() - 2], L"[FirstThreadProc] Item_21 - RBTAFTUNINST is 1");
}

struct ResumeCase {
  const char* name;
  uint32_t contFlag;
  const wchar_t* restartPoint;  // the catalog key of the item's restart that recorded the step
  const wchar_t* dispatchLine;  // nullptr: none
  Lines firstItemSteps;
  bool contInstAfter;
};

class ResumeDispatch : public WorkerRestartTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeDispatch, TheFirstItemOfAResumedRunGoesOnAtTheRecordedStep) {
  const ResumeCase& c = GetParam();
  AddFullItem(31);
  AddFullItem(32);
  WriteCatalog(L"[Item_31]\r\n" + ChecksOf(31) + c.restartPoint + L"[Item_32]\r\n" + ChecksOf(32));
  g_bContInst = true;
  g_dwContFlag = c.contFlag;
  g_nContItemNo = 31;

  RunWorker();

  EXPECT_EQ(StepsRun(31), c.firstItemSteps);
  // The resume is used up by the first item: the second runs every step.
  EXPECT_EQ(StepsRun(32), (Lines{L"pre", L"uninst", L"inst", L"post"}));
  EXPECT_EQ(g_bContInst, c.contInstAfter);
  EXPECT_EQ(g_dwContFlag, 0u);
  const Lines dispatch = LoggedStartingWith(L"[FirstThreadProc] g_bContInst");
  const Lines unknown = LoggedStartingWith(L"[FirstThreadProc] Item_31 - unknown");
  Lines logged = dispatch;
  logged.insert(logged.end(), unknown.begin(), unknown.end());
  EXPECT_EQ(logged, c.dispatchLine ? Lines{c.dispatchLine} : Lines{});
  EXPECT_EQ(Status(0), kDone);
  EXPECT_EQ(Status(1), kDone);
  EXPECT_EQ(Posted(), std::vector<uint32_t>{WM_INSTALLATION_COMPLETE});
}

const ResumeCase kResumeCases[] = {
    {"AtTheUninstall", 1, L"RBTAFTPRE=1\r\n", L"[FirstThreadProc] g_bContInst && g_dwContFlag = 1, goto ExecUninst",
     {L"uninst", L"inst", L"post"}, false},
    {"AtTheInstall", 2, L"RBTAFTUNINST=1\r\n", L"[FirstThreadProc] g_bContInst && g_dwContFlag = 2, goto ExecInst",
     {L"inst", L"post"}, false},
    {"AtThePostCheck", 3, L"RBTAFTINST=1\r\n", L"[FirstThreadProc] g_bContInst && g_dwContFlag = 3, goto ExecPost",
     {L"post"}, false},
    {"AtTheBeginningForAnUnknownStep", 7, L"", L"[FirstThreadProc] Item_31 - unknown g_dwContFlag [7] ",
     {L"pre", L"uninst", L"inst", L"post"}, false},
    {"AtTheBeginningAfterARestartBetweenItems", 0, L"", nullptr, {L"pre", L"uninst", L"inst", L"post"}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ResumeDispatch, ::testing::ValuesIn(kResumeCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorkerRestartTest, AResumeAfterTheInstallStillRestartsAfterTheItemWhenItAsks) {
  CItem& item = AddFullItem(31);
  item.m_bIsRestart = true;
  AddFullItem(32);
  WriteCatalog(L"[Item_31]\r\n" + ChecksOf(31) + L"RBTAFTINST=1\r\n[Item_32]\r\n");
  g_bContInst = true;
  g_dwContFlag = 3;
  g_nContItemNo = 31;

  RunWorker();

  // The install's restart point is not met again; the item's own restart is.
  EXPECT_EQ(StepsRun(31), Lines{L"post"});
  EXPECT_TRUE(LoggedStartingWith(L"[FirstThreadProc] Item_31 - RBTAFTINST").empty());
  EXPECT_TRUE(Logged(L"[FirstThreadProc] Restart = 1 - prepare reboot !! "));
  EXPECT_EQ(g_dwRebootFlag, 0u);
  EXPECT_EQ(Status(0), kReboot);
  EXPECT_TRUE(StepsRun(32).empty());
}

// Two program starts on one machine: the first stops after item 40's
// uninstall; the second, given the reboot flag back as the resume step and the
// remaining items ticked, goes on with item 40's install.
TEST_F(WorkerRestartTest, AnItemInterruptedAfterItsUninstallIsInstalledByTheNextStart) {
  const auto fillList = [this] {
    window_.m_listctrl.DeleteAllRows();
    window_.m_items.Clear();
    AddFullItem(40);
    AddFullItem(41);
  };
  fillList();
  WriteCatalog(L"[Item_40]\r\n" + ChecksOf(40) + L"RBTAFTUNINST=1\r\n[Item_41]\r\n" + ChecksOf(41));

  RunWorker();

  ASSERT_EQ(g_dwRebootFlag, 2u);
  EXPECT_EQ(StepsRun(40), (Lines{L"pre", L"uninst"}));
  EXPECT_TRUE(StepsRun(41).empty());
  EXPECT_FALSE(PostedComplete());

  // The next start of the program, after the restart.
  const uint32_t resumeStep = g_dwRebootFlag;
  ResetProcessGlobals();
  g_bContInst = true;
  g_dwContFlag = resumeStep;
  g_nContItemNo = 40;
  fillList();

  RunWorker();

  EXPECT_EQ(StepsRun(40), (Lines{L"pre", L"uninst", L"inst", L"post"}));
  EXPECT_EQ(StepsRun(41), (Lines{L"pre", L"uninst", L"inst", L"post"}));
  EXPECT_EQ(LoggedStartingWith(L"[FirstThreadProc] RBTAFTUNINST = 1"),
            Lines{L"[FirstThreadProc] RBTAFTUNINST = 1 - prepare reboot !! "});
  EXPECT_TRUE(Logged(L"[FirstThreadProc] g_bContInst && g_dwContFlag = 2, goto ExecInst"));
  EXPECT_EQ(Status(0), kDone);
  EXPECT_EQ(Status(1), kDone);
  EXPECT_EQ(window_.m_controls.progress.position, 2);
  EXPECT_TRUE(PostedComplete());
}

TEST_F(WorkerRestartTest, AResumeOnlyGoesToTheFirstTickedRowWithAnItem) {
  AddFullItem(30);
  window_.m_listctrl.rows[0].checked = false;
  AddFullItem(31);
  WriteCatalog(L"[Item_30]\r\n" + ChecksOf(30) + L"[Item_31]\r\n" + ChecksOf(31) + L"RBTAFTUNINST=1\r\n");
  g_bContInst = true;
  g_dwContFlag = 2;
  g_nContItemNo = 31;

  RunWorker();

  EXPECT_TRUE(StepsRun(30).empty());
  EXPECT_EQ(StepsRun(31), (Lines{L"inst", L"post"}));
}

// The recorded step belongs to the item that headed the waiting list when it
// was written. Any other item, or that item when it is not the first one
// processed, runs from its pre-check: otherwise its installer would never run
// and its row would still read DONE.
struct HeadCase {
  const char* name;
  int recordedFor;  // the item number heading the waiting list read
  bool firstRowTicked;
  bool restartPointSet;  // item 31's catalog has RBTAFTINST=1
  Lines steps31;
  Lines steps32;
  const wchar_t* line;  // the dispatch's log line
};

class RecordedStepOwner : public WorkerRestartTest, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(RecordedStepOwner, OnlyTheItemThatHeadsTheListAndIsProcessedFirstGoesOnAtTheStep) {
  const HeadCase& c = GetParam();
  AddFullItem(31);
  window_.m_listctrl.rows[0].checked = c.firstRowTicked;
  AddFullItem(32);
  WriteCatalog(L"[Item_31]\r\n" + ChecksOf(31) + (c.restartPointSet ? L"RBTAFTINST=1\r\n" : L"") +
               L"[Item_32]\r\n" + ChecksOf(32));
  g_bContInst = true;
  g_dwContFlag = 3;
  g_nContItemNo = c.recordedFor;

  RunWorker();

  EXPECT_EQ(StepsRun(31), c.steps31);
  EXPECT_EQ(StepsRun(32), c.steps32);
  EXPECT_FALSE(g_bContInst);
  EXPECT_EQ(g_dwContFlag, 0u);
  EXPECT_TRUE(Logged(c.line)) << ToUtf8(c.line);
  EXPECT_EQ(Status(1), kDone);
}

const Lines kAllSteps = {L"pre", L"uninst", L"inst", L"post"};
const HeadCase kHeadCases[] = {
    {"TheHeadItemProcessedFirst", 31, true, true, {L"post"}, kAllSteps,
     L"[FirstThreadProc] g_bContInst && g_dwContFlag = 3, goto ExecPost"},
    {"AnotherItemWhenTheHeadIsNotListed", 17, true, false, kAllSteps, kAllSteps,
     L"[FirstThreadProc] Item_31 - g_dwContFlag [3] was recorded for Item_17, start at PreCheck"},
    {"TheHeadItemWhenAnotherIsProcessedBeforeIt", 32, true, false, kAllSteps, kAllSteps,
     L"[FirstThreadProc] Item_31 - g_dwContFlag [3] was recorded for Item_32, start at PreCheck"},
    {"AnItemAfterAnUntickedHead", 31, false, true, {}, kAllSteps,
     L"[FirstThreadProc] Item_32 - g_dwContFlag [3] was recorded for Item_31, start at PreCheck"},
    {"AnyItemWhenTheListHadNoNumberFirst", -1, true, false, kAllSteps, kAllSteps,
     L"[FirstThreadProc] Item_31 - g_dwContFlag [3] was recorded for no item, start at PreCheck"},
    // A key of an older writer: the old list with the next restart's step.
    {"TheHeadItemWhenItsCatalogNeverAsksForThatRestart", 31, true, false, kAllSteps, kAllSteps,
     L"[FirstThreadProc] Item_31 - g_dwContFlag [3] but RBTAFTINST is not 1, start at PreCheck"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RecordedStepOwner, ::testing::ValuesIn(kHeadCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvel
