#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resume/logon_hooks.h"
#include "resume/restart.h"
#include "resume/resume_state.h"
#include "session/policy_switches.h"
#include "session/process_globals.h"
#include "session/window_messages.h"
#include "shell/window_events.h"
#include "stub/port_resume_machine.h"
#include "stub/resume_start.h"
#include "support/resume_fixture.h"

namespace quorvel {
namespace {

using testing::kMachineRunKey;
using testing::kPickupBytes;
using testing::kPickupIniBytes;
using testing::kResumeKey32;
using testing::kResumeKeyNative;
using testing::kShowDesktopFile;
using testing::kStubBytes;
using testing::kStubFile;
using testing::ResumeTest;

const std::wstring kResumeFolder = L"C:\\Windows\\Temp\\Omnirun";
const std::wstring kPickupCopy = kResumeFolder + L"\\Pickup.exe";

class RestartTest : public ResumeTest {
 protected:
  // What the worker leaves behind when it prepares a restart at the row of
  // the first item (the Install button switched UAC off before it ran).
  void InstallUntilRestart(const std::vector<int>& items, uint32_t rebootFlag) {
    for (int itemNo : items) AddRow(itemNo, true);
    SetUAC(false);
    g_dwRebootFlag = rebootFlag;
    PreprareForRebootInstall(0, window());
    NewLogLines();
    const auto posted = machine_->view.TakePostedInternal();
    ASSERT_TRUE(posted.has_value());
    OnInternalMessage(window(), *posted);
  }

  // The logon after the restart on Vista and later: the stub runs from the Run value.
  int LogonRunsTheStub() {
    WriteFile(L"D:\\Quorvel.exe", "MZ");  // the medium is in its drive
    stub::PortResumeMachine stubMachine;
    stub::StubLog log(stubMachine, stub::kStubLogPath);
    return stub::RunResume(stubMachine, log, stub::ResumeOptions{});
  }

  std::optional<std::wstring> KeyText(const std::wstring& path, const std::wstring& name) {
    return Text(RegRoot::LocalMachine, path, name);
  }
  std::optional<std::wstring> PickupRunValue() { return Text(RegRoot::LocalMachine, kMachineRunKey, L"Omnirun"); }
};

TEST_F(RestartTest, OnWindowsSevenTheStubBringsTheInstallationBackAfterTheRestart) {
  InstallUntilRestart({12, 15, 3}, 3);

  // Before the restart: hooks, key, UAC still off, restart asked for.
  EXPECT_EQ(KeyText(kResumeKey32, L"InstallWaitingList"), L"12@15@3");
  EXPECT_EQ(Dword(RegRoot::LocalMachine, kResumeKey32, L"RebootFlag"), 3u);
  EXPECT_EQ(KeyText(kResumeKey32, L"FullPathName"), L"D:\\Quorvel.exe");
  EXPECT_EQ(StubRunValue(), testing::kStubRunCommand);
  EXPECT_FALSE(PickupRunValue().has_value());
  EXPECT_EQ(ReadFile(kStubFile), kStubBytes);
  EXPECT_EQ(ReadFile(kShowDesktopFile).size(), 79u);
  EXPECT_EQ(ReadFile(kResumeFolder + L"\\Pickup.exe"), kPickupBytes);
  EXPECT_EQ(ReadFile(kResumeFolder + L"\\Pickup.ini"), kPickupIniBytes);
  EXPECT_EQ(EnableLua(), 0u);
  EXPECT_EQ(SavedEnableLua(), 1u);
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 1);
  EXPECT_TRUE(machine_->view.Boxes().empty());
  EXPECT_FALSE(machine_->view.QuitCode().has_value());
  const std::vector<std::wstring> expected = {
      L"[RestartAndContinueLater] pickup path [C:\\Windows\\Temp\\Omnirun\\Pickup.exe]",
      L"[RestartAndContinueLater] Use task scheduler!",
      L"[CreateShowDesktop] File does not exist",
      L"[CreateShowDesktop] Create MvDesktop.scf",
      L"",
      L"[SetRun] Create MvDesktop.scf!",
      L"",
      L"[SetRun] Extract VuDidIvi.exe!",
      L"[SetRun] bIsRun == 1",
      L"[SetRun] Application path is C:\\Windows\\Temp\\VuDidIvi\\VuDidIvi.exe",
      L"",
      L"[SetRun] SetRun done!",
      L"[RestartAndContinueLater] InstallWaitingList: 12@15@3",
      L"[RestartAndContinueLater] FullPathName: D:\\Quorvel.exe",
  };
  EXPECT_EQ(NewLogLines(), expected);

  // The logon: the stub finds the program's path and starts it.
  EXPECT_EQ(LogonRunsTheStub(), 0);
  const auto runs = machine_->processes.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].program, L"D:\\Quorvel.exe");

  // The new start reads the key back and resumes at the post-check.
  NewStart();
  EXPECT_EQ(GetContinueInstallList(window()), L"12@15@3");
  EXPECT_TRUE(window().m_bIsResume);
  EXPECT_TRUE(g_bContInst);
  EXPECT_EQ(g_dwContFlag, 3u);
  // The key stays until the resumed installation ends, for a power loss before then.
  EXPECT_TRUE(machine_->registry.KeyExists(RegRoot::LocalMachine, kResumeKey32));
  // Starting the resumed installation takes the hooks away; UAC stays off.
  SetRun(0);
  EXPECT_FALSE(StubRunValue().has_value());
  EXPECT_FALSE(FileExists(kStubFile));
  EXPECT_FALSE(FileExists(kShowDesktopFile));
  EXPECT_EQ(EnableLua(), 0u);

  // The installation ends; a later logon finds no key: the stub starts nothing.
  DeleteResumeKey();
  EXPECT_FALSE(machine_->registry.KeyExists(RegRoot::LocalMachine, kResumeKey32));
  EXPECT_EQ(LogonRunsTheStub(), 1);
  EXPECT_EQ(machine_->processes.Runs().size(), 1u);
}

TEST_F(RestartTest, TwoRestartsInARowKeepTheFirstSavedUacAndEndWithEverythingBackToNormal) {
  InstallUntilRestart({12, 15, 3}, 3);
  EXPECT_EQ(KeyText(kResumeKey32, L"InstallWaitingList"), L"12@15@3");

  // Second start: resumed; item 15 finishes and asks for a restart of its own.
  NewStart();
  EXPECT_EQ(GetContinueInstallList(window()), L"12@15@3");
  EXPECT_EQ(g_dwContFlag, 3u);
  SetRun(0);
  for (int itemNo : {12, 15, 3}) AddRow(itemNo, true);
  g_dwRebootFlag = 0;
  PreprareForRebootInstall(2, window());
  OnInternalMessage(window(), *machine_->view.TakePostedInternal());
  EXPECT_EQ(KeyText(kResumeKey32, L"InstallWaitingList"), L"3");
  EXPECT_EQ(Dword(RegRoot::LocalMachine, kResumeKey32, L"RebootFlag"), 0u);
  EXPECT_EQ(StubRunValue(), testing::kStubRunCommand);
  EXPECT_EQ(ReadFile(kStubFile), kStubBytes);
  EXPECT_EQ(ReadFile(kShowDesktopFile).size(), 79u);
  EXPECT_EQ(EnableLua(), 0u);
  EXPECT_EQ(SavedEnableLua(), 1u);
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 2);

  // Third start: the last item is installed and the user declines the restart.
  NewStart();
  EXPECT_EQ(GetContinueInstallList(window()), L"3");
  EXPECT_TRUE(g_bContInst);
  EXPECT_EQ(g_dwContFlag, 0u);
  SetRun(0);
  window().m_bIsInstalling = true;
  machine_->view.QueueAnswer(kIdNo);
  OnInternalMessage(window(), WM_INSTALLATION_COMPLETE);
  EXPECT_EQ(machine_->view.QuitCode(), 0);
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 2);

  // Back to normal: no key, no hooks, UAC as it was.
  EXPECT_FALSE(machine_->registry.KeyExists(RegRoot::LocalMachine, kResumeKey32));
  EXPECT_FALSE(StubRunValue().has_value());
  EXPECT_FALSE(FileExists(kStubFile));
  EXPECT_FALSE(FileExists(kShowDesktopFile));
  EXPECT_EQ(EnableLua(), 1u);
  EXPECT_FALSE(SavedEnableLua().has_value());
  NewStart();
  EXPECT_EQ(GetContinueInstallList(window()), L"");
  EXPECT_FALSE(window().m_bIsResume);
}

TEST_F(RestartTest, TheLayoutsOtherThanThePlainOneCheckTheShowDesktopFileAgain) {
  const struct {
    int dpi, width, height;
    const wchar_t* className;
    int fileExistsLines;
  } cases[] = {
      {96, 1024, 768, L"CQuorvelDlg", 0},          {120, 1024, 768, L"CQuorvelDPIDlg", 1},
      {96, 1366, 768, L"CQuorvelHighDlg", 1},      {120, 1366, 768, L"CQuorvelHighDPIDlg", 1},
      {144, 1366, 768, L"CQuorvelHighBigDPIDlg", 1},
  };
  for (const auto& c : cases) {
    NewStart(c.dpi, c.width, c.height);
    ASSERT_STREQ(window().variant->className, c.className);
    SetRun(0);
    window().sRestartInstallList = L"4";
    NewLogLines();
    EXPECT_TRUE(RestartAndContinueLater(window()));
    const auto lines = NewLogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), L"[CreateShowDesktop] File exists"), c.fileExistsLines)
        << c.dpi << " " << c.width;
    EXPECT_EQ(ReadFile(kShowDesktopFile).size(), 79u);
  }
}

TEST_F(RestartTest, OnWindowsXpTheMachineRunKeyStartsTheCopyOfPickup) {
  UseWindowsXp(2);
  InstallUntilRestart({12, 15, 3}, 0);

  // In quotes: the folder may have blanks in its path.
  EXPECT_EQ(PickupRunValue(), L"\"" + kPickupCopy + L"\"");
  EXPECT_EQ(ReadFile(kPickupCopy), kPickupBytes);
  EXPECT_TRUE(machine_->files.IsProtectedFolder(kResumeFolder));
  EXPECT_FALSE(machine_->files.OrdinaryUserCanChange(kPickupCopy));
  EXPECT_FALSE(StubRunValue().has_value());
  EXPECT_FALSE(FileExists(kStubFile));
  EXPECT_FALSE(FileExists(kShowDesktopFile));
  // One registry view on 32-bit Windows.
  EXPECT_EQ(KeyText(kResumeKeyNative, L"InstallWaitingList"), L"12@15@3");
  EXPECT_EQ(Dword(RegRoot::LocalMachine, kResumeKeyNative, L"RebootFlag"), 0u);
  EXPECT_EQ(KeyText(kResumeKeyNative, L"FullPathName"), L"D:\\Quorvel.exe");
  EXPECT_EQ(EnableLua(), 0u);
  EXPECT_EQ(SavedEnableLua(), 1u);
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 1);
  const std::vector<std::wstring> expected = {
      L"[RestartAndContinueLater] pickup path [C:\\Windows\\Temp\\Omnirun\\Pickup.exe]",
      L"[RestartAndContinueLater] Use run key!",
      L"[RestartAndContinueLater] InstallWaitingList: 12@15@3",
      L"[RestartAndContinueLater] FullPathName: D:\\Quorvel.exe",
  };
  EXPECT_EQ(NewLogLines(), expected);

  NewStart();
  EXPECT_EQ(GetContinueInstallList(window()), L"12@15@3");
  EXPECT_TRUE(g_bContInst);
  EXPECT_EQ(g_dwContFlag, 0u);
  EXPECT_TRUE(machine_->registry.KeyExists(RegRoot::LocalMachine, kResumeKeyNative));
}

TEST_F(RestartTest, MissingCopiesAndARunKeyThatCannotBeOpenedAreLoggedAndTheRestartGoesOn) {
  UseWindowsXp(3);
  machine_->files.Delete(L"D:\\Lib\\Pickup.ini");
  machine_->files.Delete(L"D:\\Lib\\Pickup.exe");
  machine_->registry.SetReadOnly(RegRoot::LocalMachine, kMachineRunKey);
  InstallUntilRestart({8}, 2);

  EXPECT_FALSE(PickupRunValue().has_value());
  EXPECT_EQ(KeyText(kResumeKeyNative, L"InstallWaitingList"), L"8");
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 1);
  const std::vector<std::wstring> expected = {
      L"[RestartAndContinueLater] file not exist [D:\\Lib\\Pickup.ini]",
      L"[RestartAndContinueLater] file not exist [D:\\Lib\\Pickup.exe]",
      L"[RestartAndContinueLater] pickup path [C:\\Windows\\Temp\\Omnirun\\Pickup.exe]",
      L"[RestartAndContinueLater] Use run key!",
      L"[RestartAndContinueLater] RegOpenKeyEx (Run) failed!!",
      L"[RestartAndContinueLater] Error, no logon hook: the installation does not continue by itself after the "
      L"restart",
      L"[RestartAndContinueLater] InstallWaitingList: 8",
      L"[RestartAndContinueLater] FullPathName: D:\\Quorvel.exe",
  };
  EXPECT_EQ(NewLogLines(), expected);
  // The medium has no text of its own for it here.
  EXPECT_EQ(machine_->view.BoxTexts(),
            std::vector<std::wstring>{L"The installation cannot continue by itself after the restart. When Windows "
                                      L"has started again, start this program again to finish it."});
}

TEST_F(RestartTest, OnUnknownWindowsNoHookIsPlacedButTheKeyIsWrittenAndTheMachineRestarts) {
  UseUnknownWindows();
  InstallUntilRestart({5, 6}, 1);
  EXPECT_FALSE(StubRunValue().has_value());
  EXPECT_FALSE(PickupRunValue().has_value());
  EXPECT_FALSE(FileExists(kStubFile));
  EXPECT_EQ(KeyText(kResumeKey32, L"InstallWaitingList"), L"5@6");
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 1);
  const auto lines = NewLogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], L"!![RestartAndContinueLater] WinVer == Unknown, do nothing!!");
}

TEST_F(RestartTest, AResumeFolderThatCannotBeMadeIsLoggedAndShownWithTheErrorSwitch) {
  // Someone else's program keeps a file open in a folder of the name.
  WriteFile(kResumeFolder + L"\\held.txt", "x");
  machine_->files.HoldOpen(kResumeFolder + L"\\held.txt");
  window().m_bShowErrorMessage = true;
  window().sRestartInstallList = L"1";
  NewLogLines();
  EXPECT_TRUE(RestartAndContinueLater(window()));
  const auto lines = NewLogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], L"[RestartAndContinueLater] could not remove [C:\\Windows\\Temp\\Omnirun], Err: 32");
  EXPECT_FALSE(FileExists(kPickupCopy));
  // Windows 7 brings the program back with the stub all the same.
  EXPECT_EQ(machine_->view.BoxTexts(), std::vector<std::wstring>{L"Could not create temp dir"});
  EXPECT_EQ(StubRunValue(), testing::kStubRunCommand);
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 1);

  // A folder left by an earlier restart is no error.
  machine_->files.LetGo(kResumeFolder + L"\\held.txt");
  EXPECT_TRUE(RestartAndContinueLater(window()));
  EXPECT_TRUE(RestartAndContinueLater(window()));
  for (const auto& line : NewLogLines()) EXPECT_EQ(line.find(L"could not create"), std::wstring::npos);
  EXPECT_EQ(machine_->view.BoxTexts().size(), 1u);
}

TEST_F(RestartTest, AnEmptyListRestartsNothingAndEndsAsACompleteInstallation) {
  machine_->view.QueueAnswer(kIdNo);
  InstallUntilRestart({}, 0);
  EXPECT_EQ(Traces().front(), L"[Quorvel][Notify]PreprareForRebootInstall -> sRestartInstallList is empty\r\n");
  EXPECT_FALSE(machine_->registry.KeyExists(RegRoot::LocalMachine, kResumeKey32));
  EXPECT_FALSE(StubRunValue().has_value());
  EXPECT_FALSE(FileExists(kResumeFolder + L"\\Pickup.exe"));
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 0);
  // The completion path asks the restart question instead.
  EXPECT_EQ(machine_->view.BoxTexts(), std::vector<std::wstring>{L"Restart the computer now?"});
  EXPECT_EQ(machine_->view.QuitCode(), 0);
  EXPECT_EQ(EnableLua(), 1u);
  EXPECT_FALSE(SavedEnableLua().has_value());
  EXPECT_FALSE(RestartAndContinueLater(window()));
}

TEST_F(RestartTest, EveryRefusedStepOfTheRestartIsTraced) {
  const struct {
    RestartAttempt answer;
    std::vector<std::wstring> traces;
  } cases[] = {
      {{0, 0, true, 0}, {}},
      {{0, 1300, true, 0}, {L"[Quorvel]RebootSystem -> AdjustTokenPrivileges error: 1300 (0x00000514) - "}},
      {{5, 6, false, 5},
       {L"[Quorvel]RebootSystem -> OpenProcessToken error: 5 (0x00000005) - Access is denied.\r\n",
        L"[Quorvel]RebootSystem -> AdjustTokenPrivileges error: 6 (0x00000006) - The handle is invalid.\r\n",
        L"[Quorvel][Notify]RebootSystem -> ExitWindowsEx - EWX_REBOOT | EWX_FORCE failed\r\n"}},
  };
  for (const auto& c : cases) {
    const size_t before = Traces().size();
    machine_->shutdown.SetAnswer(c.answer);
    RebootSystem();
    const auto traces = Traces();
    ASSERT_EQ(traces.size() - before, c.traces.size());
    for (size_t i = 0; i < c.traces.size(); ++i) {
      EXPECT_EQ(traces[before + i].substr(0, c.traces[i].size()), c.traces[i]);
    }
  }
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 3);
}

}  // namespace
}  // namespace quorvel
