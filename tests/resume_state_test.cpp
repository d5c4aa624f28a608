#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resume/resume_state.h"
#include "session/process_globals.h"
#include "simulation/faulty_ports.h"
#include "session/window_messages.h"
#include "support/resume_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::kResumeKey32;
using testing::kResumeKeyNative;
using testing::ResumeTest;

class ResumeStateTest : public ResumeTest {
 protected:
  std::optional<std::wstring> KeyText(const std::wstring& name) {
    return Text(RegRoot::LocalMachine, kResumeKey32, name);
  }
  std::optional<uint32_t> KeyDword(const std::wstring& name) {
    return Dword(RegRoot::LocalMachine, kResumeKey32, name);
  }
  bool KeyExists() { return machine_->registry.KeyExists(RegRoot::LocalMachine, kResumeKey32); }
};

TEST_F(ResumeStateTest, TickedRowsFromTheStartRowBecomeTheRestartListInListOrder) {
  const struct {
    std::vector<std::pair<int, bool>> rows;  // item number, ticked
    int startRow;
    std::wstring list;
  } cases[] = {
      {{{7, true}, {12, true}, {15, true}, {3, true}}, 1, L"12@15@3"},
      {{{12, true}, {9, false}, {15, true}, {4, false}, {3, true}}, 0, L"12@15@3"},
      {{{12, true}, {15, true}, {3, true}}, 2, L"3"},
      {{{12, true}, {15, false}}, 1, L""},
      {{{12, true}}, 1, L""},
      {{{2147483647, true}, {1, true}}, -1, L"2147483647@1"},
  };
  for (const auto& c : cases) {
    NewStart();
    for (const auto& [itemNo, ticked] : c.rows) AddRow(itemNo, ticked);
    PreprareForRebootInstall(c.startRow, window());
    EXPECT_EQ(window().sRestartInstallList, c.list);
    EXPECT_EQ(machine_->view.TakePostedInternal(), WM_RESTART_AND_CONTINUE);
    EXPECT_FALSE(machine_->view.HasPostedInternal());
  }
}

TEST_F(ResumeStateTest, AnEmptyRestartListIsTracedAndStillPostsTheRestartMessage) {
  AddRow(12, false);
  PreprareForRebootInstall(0, window());
  EXPECT_EQ(window().sRestartInstallList, L"");
  EXPECT_EQ(Traces(), std::vector<std::wstring>{
                          L"[Quorvel][Notify]PreprareForRebootInstall -> sRestartInstallList is empty\r\n"});
  EXPECT_EQ(machine_->view.TakePostedInternal(), WM_RESTART_AND_CONTINUE);
}

TEST_F(ResumeStateTest, ATickedRowWithoutAnItemAddsNothingToTheList) {
  AddRow(12, true);
  window().m_listctrl.InsertRow(1, Rgb{}, Rgb{});
  window().m_listctrl.rows[1].checked = true;
  AddRow(3, true);
  PreprareForRebootInstall(0, window());
  EXPECT_EQ(window().sRestartInstallList, L"12@3");
}

TEST_F(ResumeStateTest, TheKeyIsWrittenInTheThirtyTwoBitViewWithItsTypesAndLogLines) {
  window().sRestartInstallList = L"12@15@3";
  g_dwRebootFlag = 2;
  NewLogLines();
  WriteResumeKey(window());

  EXPECT_EQ(KeyText(L"InstallWaitingList"), L"12@15@3");
  EXPECT_EQ(KeyDword(L"RebootFlag"), 2u);
  EXPECT_EQ(KeyText(L"FullPathName"), L"D:\\Quorvel.exe");
  EXPECT_FALSE(machine_->registry.KeyExists(RegRoot::LocalMachine, kResumeKeyNative));
  const std::vector<std::wstring> expected = {
      L"[RestartAndContinueLater] InstallWaitingList: 12@15@3",
      L"[RestartAndContinueLater] FullPathName: D:\\Quorvel.exe",
  };
  EXPECT_EQ(NewLogLines(), expected);
}

TEST_F(ResumeStateTest, AKeyThatCannotBeCreatedIsLoggedAndNothingIsWritten) {
  machine_->registry.CreatePath(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node");
  machine_->registry.SetReadOnly(RegRoot::LocalMachine, kResumeKey32);
  window().sRestartInstallList = L"5";
  NewLogLines();
  WriteResumeKey(window());
  EXPECT_FALSE(KeyText(L"InstallWaitingList").has_value());
  EXPECT_FALSE(KeyText(L"FullPathName").has_value());
  EXPECT_EQ(NewLogLines(), std::vector<std::wstring>{L"[RestartAndContinueLater] Error, Open key failed, Software"});
}

// The key with a list stays until the installation ends, so that a power
// loss before then still finds it; the run that read it resumes only once.
TEST_F(ResumeStateTest, ReadingBackSetsTheResumeFlagsAndKeepsAListUntilTheInstallationEnds) {
  const struct {
    std::wstring list;
    uint32_t flag;
    bool resume;
  } cases[] = {
      {L"12@15@3", 3, true},
      {L"7", 0, true},
      {L"   ", 2, false},  // only blanks: no resume
      {L"", 1, false},
  };
  for (const auto& c : cases) {
    window().sRestartInstallList = c.list;
    g_dwRebootFlag = c.flag;
    WriteResumeKey(window());

    NewStart();
    EXPECT_EQ(GetContinueInstallList(window()), c.list);
    EXPECT_EQ(window().m_bIsResume, c.resume) << ToUtf8(c.list);
    EXPECT_EQ(g_bContInst, c.resume);
    EXPECT_EQ(g_dwContFlag, c.flag);
    EXPECT_EQ(KeyExists(), c.resume) << ToUtf8(c.list);

    // A later list fill of the same run finds nothing to resume.
    g_bContInst = false;
    EXPECT_EQ(GetContinueInstallList(window()), L"");
    EXPECT_FALSE(g_bContInst);

    // Power lost before the end: the next start resumes the same list again.
    if (c.resume) {
      NewStart();
      EXPECT_EQ(GetContinueInstallList(window()), c.list);
      EXPECT_TRUE(g_bContInst);
      EXPECT_EQ(g_dwContFlag, c.flag);
    }

    // The installation ended: the next start is a normal one.
    DeleteResumeKey();
    NewStart();
    EXPECT_EQ(GetContinueInstallList(window()), L"");
    EXPECT_FALSE(window().m_bIsResume);
    EXPECT_FALSE(g_bContInst);
    EXPECT_EQ(g_dwContFlag, 0u);
  }
}

// The key of the restart before is still there when the next restart writes
// its own. Wherever the power goes off between the writes, a step is never
// left with a list it was not recorded for: the old list with the new step
// sent the old first item past its installer, and the new list with the old
// step the new one. What each cut leaves is read back as the next start does.
TEST_F(ResumeStateTest, APowerLossWhileTheKeyIsRewrittenNeverPairsAListWithAnotherListsStep) {
  struct Found {
    std::optional<std::wstring> list;
    std::optional<uint32_t> flag;
    bool operator==(const Found&) const = default;
  };
  const Found oldPair{L"17@15@16", 3u};
  const Found newPair{L"15@16", 1u};
  const Found oldListAlone{L"17@15@16", std::nullopt};
  const Found newListAlone{L"15@16", std::nullopt};
  std::vector<Found> seen;
  for (uint64_t cut = 0;; ++cut) {
    NewStart();
    machine_->registry.RemovePath(RegRoot::LocalMachine, kResumeKey32);
    window().sRestartInstallList = oldPair.list.value();
    g_dwRebootFlag = oldPair.flag.value();
    WriteResumeKey(window());
    window().sRestartInstallList = newPair.list.value();
    g_dwRebootFlag = newPair.flag.value();
    sim::PowerCut plan(cut);
    {
      sim::FaultyPlatform faulty(*machine_, plan);
      ScopedPlatform scope(faulty.platform());
      WriteResumeKey(window());
    }
    const Found found{KeyText(L"InstallWaitingList"), KeyDword(L"RebootFlag")};
    EXPECT_TRUE(found == oldPair || found == newPair || found == oldListAlone || found == newListAlone)
        << "cut after " << cut << " changes: " << ToUtf8(found.list.value_or(L"(none)")) << " with step "
        << (found.flag ? std::to_string(*found.flag) : "(none)");
    if (seen.empty() || !(seen.back() == found)) seen.push_back(found);

    // The next start: a list without its step starts its first item afresh.
    NewStart();
    GetContinueInstallList(window());
    EXPECT_EQ(g_dwContFlag, found.flag.value_or(0u)) << "cut after " << cut << " changes";
    if (!plan.Cut()) break;
  }
  // Every stage of the rewrite was met by some cut.
  EXPECT_EQ(seen, (std::vector<Found>{oldPair, oldListAlone, newListAlone, newPair}));
}

// The step is recorded for the list's first item; the number read with it is
// that item's, by the same rule that ticks the listed items.
TEST_F(ResumeStateTest, TheRecordedStepBelongsToTheItemThatHeadsTheList) {
  const struct {
    std::wstring list;
    int head;
  } cases[] = {
      {L"17@8@6", 17}, {L"8", 8}, {L" 12 @3", 12}, {L"@@5@7", 5}, {L"x@5", -1}, {L"007@5", -1}, {L"99999999999", -1},
  };
  for (const auto& c : cases) {
    window().sRestartInstallList = c.list;
    g_dwRebootFlag = 3;
    WriteResumeKey(window());
    NewStart();
    EXPECT_EQ(GetContinueInstallList(window()), c.list);
    EXPECT_TRUE(g_bContInst);
    EXPECT_EQ(g_nContItemNo, c.head) << ToUtf8(c.list);
  }
}

TEST_F(ResumeStateTest, ARestartListOfThreeHundredCharactersIsReadBackWhole) {
  AddRow(10000, true);
  for (int n = 1001; n <= 1059; ++n) AddRow(n, true);
  PreprareForRebootInstall(0, window());
  const std::wstring list = window().sRestartInstallList;
  ASSERT_EQ(list.size(), 300u);
  EXPECT_EQ(list.substr(0, 16), L"10000@1001@1002@");
  EXPECT_EQ(list.substr(list.size() - 4), L"1059");
  WriteResumeKey(window());

  NewStart();
  EXPECT_EQ(GetContinueInstallList(window()), list);
  EXPECT_TRUE(g_bContInst);
  EXPECT_TRUE(KeyExists());
}

TEST_F(ResumeStateTest, WriterAndReaderAgreeOnTheLongestList) {
  // The longest list is written and read back whole.
  window().sRestartInstallList = std::wstring(kMaxRestartListChars, L'7');
  WriteResumeKey(window());
  NewStart();
  EXPECT_EQ(GetContinueInstallList(window()).size(), kMaxRestartListChars);

  // One character more is refused by the writer, so no reader ever meets a
  // list it cannot hold.
  NewStart();
  window().sRestartInstallList = std::wstring(kMaxRestartListChars + 1, L'7');
  NewLogLines();
  WriteResumeKey(window());
  EXPECT_FALSE(KeyText(L"InstallWaitingList").has_value());
  EXPECT_EQ(KeyText(L"FullPathName"), L"D:\\Quorvel.exe");
  const auto lines = NewLogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], L"[RestartAndContinueLater] Error, InstallWaitingList longer than 524287 characters");
  EXPECT_EQ(lines[2], L"[RestartAndContinueLater] Error, Set key failed, Software, InstallWaitingList");
}

TEST_F(ResumeStateTest, AMissingKeyIsLoggedAndShownOnlyWithTheErrorSwitch) {
  for (const bool showErrors : {false, true}) {
    NewStart();
    window().m_bShowErrorMessage = showErrors;
    NewLogLines();
    EXPECT_EQ(GetContinueInstallList(window()), L"");
    EXPECT_EQ(NewLogLines(),
              std::vector<std::wstring>{L"[GetContinueInstallList] Error : Failed to open SOFTWARE\\Omnirun!"});
  }
  EXPECT_EQ(machine_->view.BoxTexts(), std::vector<std::wstring>{L"Error : Failed to open SOFTWARE\\Omnirun"});
}

TEST_F(ResumeStateTest, AKeyWithoutAListStaysAndTheRunStartsNormally) {
  machine_->registry.SetDword(RegRoot::LocalMachine, kResumeKey32, L"RebootFlag", 2);
  window().m_bShowErrorMessage = true;
  NewLogLines();
  EXPECT_EQ(GetContinueInstallList(window()), L"");
  EXPECT_EQ(NewLogLines(),
            std::vector<std::wstring>{L"[GetContinueInstallList] Error : Failed to get ContinueInstallList!"});
  EXPECT_EQ(machine_->view.BoxTexts(), std::vector<std::wstring>{L"Error : Failed to get ContinueInstallList"});
  EXPECT_TRUE(KeyExists());
  EXPECT_FALSE(g_bContInst);
  EXPECT_EQ(g_dwContFlag, 0u);
}

TEST_F(ResumeStateTest, AListBeyondTheReadersBufferIsNotReadAndTheKeyStays) {
  machine_->registry.SetString(RegRoot::LocalMachine, kResumeKey32, L"InstallWaitingList",
                               std::wstring(kMaxRestartListChars + 1, L'1'));
  EXPECT_EQ(GetContinueInstallList(window()), L"");
  EXPECT_TRUE(KeyExists());
  EXPECT_FALSE(g_bContInst);
}

TEST_F(ResumeStateTest, AMissingRebootFlagIsLoggedAndTheFirstItemStartsFromItsBeginning) {
  machine_->registry.SetString(RegRoot::LocalMachine, kResumeKey32, L"InstallWaitingList", L"4@9");
  NewLogLines();
  EXPECT_EQ(GetContinueInstallList(window()), L"4@9");
  EXPECT_EQ(NewLogLines(), std::vector<std::wstring>{L"[GetContinueInstallList] Error : Failed to get RebootFlag!"});
  EXPECT_TRUE(g_bContInst);
  EXPECT_EQ(g_dwContFlag, 0u);
}

}  // namespace
}  // namespace quorvel
