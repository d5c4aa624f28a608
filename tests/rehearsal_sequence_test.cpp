/*
 * Drives a simulated machine through a three-item installation that needs two restarts, and checks
 * what each start leaves for the next. The fixture writes the catalog, the texts, the installer
 * files and the registry imports, then loads the machine profile. One test steps by hand, taking
 * turns between Start and LogOn; the others hand the loop to RunRehearsal and read its report.
 * What carries over between starts lives in the simulated machine, so the order of starts and
 * logons is part of the test. Each test stops at once when the profile did not load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "simulation/logon.h"
#include "simulation/machine_profile.h"
#include "simulation/rehearsal.h"
#include "simulation/rehearsal_registry.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using sim::RehearsalRun;
using sim::RowOutcome;
using sim::RunEnd;
using testing::SimTest;

// A driver that needs a restart after its install, an application that needs
// one after it is done, and one more application.
constexpr char kCatalog[] =
    "[OS_Language_Tag]\r\n0409=ENG\r\nWNT_6.1_PROFESSIONAL=WIN7\r\n"
    "[Driver_CD]\r\nModel=M-540\r\nSystem_Type=64BIT\r\nOS_VERSION=WIN7\r\n"
    "[Items]\r\nItem_Quantity=3\r\n"
    "[Item_1]\r\nType=DRIVER\r\nCatalog=Driver\r\nTitle_ENG=Audio Driver\r\nDisplayVersion=6.0.1.6562\r\n"
    "Slient_Install_Cmd=\\I386\\Audio\\Setup.exe%%/s\r\nRBTAFTINST=1\r\nHW_ID_Quantity=1\r\n"
    "HW_ID_1=HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269\r\nVersion_1=6.0.1.6562\r\nDate_1=2-1-2012\r\n"
    "[Item_2]\r\nType=RECOMMENDED_APPLICATION\r\nCatalog=Utility\r\nTitle_ENG=Power Manager\r\n"
    "DisplayVersion=2.1.0\r\nSlient_Install_Cmd=\\I386\\Power\\Setup.exe%%/S\r\nRestart=1\r\nVersion=2.1.0\r\n"
    "Version_Path=SOFTWARE\\Morvant\\PowerManager\r\n"
    "[Item_3]\r\nType=RECOMMENDED_APPLICATION\r\nCatalog=Utility\r\nTitle_ENG=Power Tips\r\n"
    "DisplayVersion=1.0\r\nSlient_Install_Cmd=\\I386\\Tips\\Setup.exe%%/S\r\nVersion=1.0\r\n"
    "Version_Path=SOFTWARE\\Morvant\\PowerTips\r\n";

// The tests compare message boxes literally with "Install now?" and "Restart now?", so a changed
// text here needs the same change there. The REBOOT value itself carries no question mark.
constexpr wchar_t kTexts[] =
    L"[ENG]\r\nINSTALLING=INSTALLING\r\nDONE=DONE\r\nFAILED=FAILED\r\nINSTALLNOW=Install now?\r\n"
    L"REBOOT=Restart now\r\nCHOOSEONE=Choose one.\r\nCANCELINSTALL=Stop?\r\n";

// An M-540 with Windows 7 64-bit, UAC on, the user's Run key, an older audio
// driver, and installers that do their job.
constexpr char kProfile[] =
    "[Board]\r\nProduct=M-540\r\n"
    "[Devices]\r\nDevice1=HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269&SUBSYS_102804A2|"
    "{4d36e96c-e325-11ce-bfc1-08002be10318}\\0004|6.0.1.6300|5-20-2011|Realtek\r\n"
    "[Registry]\r\nImport1=uac.reg\r\n"
    "[Program:\\I386\\Audio\\Setup.exe]\r\nDriver=HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269|6.0.1.6562|2-1-2012|Realtek\r\n"
    "[Program:\\I386\\Power\\Setup.exe]\r\nReg=power.reg\r\n"
    "[Program:\\I386\\Tips\\Setup.exe]\r\nReg=tips.reg\r\n";

constexpr char kRegHeader[] = "Windows Registry Editor Version 5.00\r\n\r\n";

// gtest builds a new fixture object for each test, so options_ and unknown_ start from their
// defaults and a test may change options_ before its first start without affecting the others.
class RehearsalSequenceTest : public SimTest {
 protected:
  RehearsalSequenceTest() {
    WriteFile(L"D:\\Lib\\Omnirun.ini", kCatalog);
    WriteFile(L"D:\\Lib\\SoftwareCatalog.ini", "[SoftwareCatalog]\r\nItem1=Driver\r\nItem2=Utility\r\n");
    WriteUtf16File(L"D:\\Lib\\Language.ini", kTexts);
    // Two bytes of content are enough: what the three Setup.exe files do when they run is
    // described by the [Program:...] sections of the profile.
    for (const wchar_t* program : {L"D:\\I386\\MvInsDrv.exe", L"D:\\I386\\MvStar64.exe", L"D:\\I386\\MvShell.exe",
                                   L"D:\\I386\\Audio\\Setup.exe", L"D:\\I386\\Power\\Setup.exe",
                                   L"D:\\I386\\Tips\\Setup.exe"}) {
      WriteFile(program, "MZ");
    }
    machine_->system.moduleFileName = L"D:\\Quorvel.exe";
    machine_->resources.Set(L"EXE", 133, "MZ resume stub");
    // The profile names its .reg files without a folder, so they are written beside machine.ini.
    const auto folder = root_ / "profile";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "machine.ini", std::ios::binary) << kProfile;
    // UAC starts at 1, the value the tests expect back at the end. The Run key line has no values
    // under it; it only creates the key.
    std::ofstream(folder / "uac.reg", std::ios::binary)
        << kRegHeader << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System]\r\n"
        << "\"EnableLUA\"=dword:00000001\r\n"
        << "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n";
    // The catalog's Version_Path is SOFTWARE\Morvant\PowerManager. Its last part is the value name
    // here, and the key lies under Wow6432Node, the 32-bit view of 64-bit Windows. The data must
    // equal the catalog's Version, 2.1.0, for the item to count as installed.
    std::ofstream(folder / "power.reg", std::ios::binary)
        << kRegHeader << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Morvant]\r\n\"PowerManager\"=\"2.1.0\"\r\n";
    std::ofstream(folder / "tips.reg", std::ios::binary)
        << kRegHeader << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Morvant]\r\n\"PowerTips\"=\"1.0\"\r\n";
    std::wstring error;
    loaded_ = sim::LoadMachineProfile(folder / "machine.ini", *machine_, &error);
    // A gtest ASSERT cannot be used in a constructor, so a failed load is only recorded here and
    // kept in loaded_, which the tests assert before doing anything else.
    EXPECT_TRUE(loaded_) << ToUtf8(error);
    // This hook drops the logon's report; LogOn below keeps it to learn whether the program was
    // started again.
    options_.logon = [](sim::SimMachine& machine) { sim::RunLogon(machine); };
  }

  // Every call works on the same machine_, so a start finds the registry and files the one before
  // it left. Pass true for click on the first start, which a user begins, and false on resumed
  // ones, which go on by themselves.
  RehearsalRun Start(bool click) {
    return sim::StartProgramOnce(*machine_, options_, {L"D:\\Quorvel.exe"}, click, &unknown_);
  }

  // The logon after a restart; true when it started the program again.
  bool LogOn() {
    const sim::LogonReport report = sim::RunLogon(*machine_);
    return !report.installerStarts.empty();
  }

  std::optional<uint32_t> EnableLua() {
    return sim::ReadFinalState(*machine_).enableLUA;
  }

  size_t MainLogCount(const std::wstring& line) {
    const std::string bytes = ReadFile(L"C:\\Windows\\MvCDProc.log");
    // Skips the two bytes of the byte-order mark. The min keeps an empty log from making substr
    // throw, and the count is then 0.
    const std::wstring text = FromUtf16LE(std::string_view(bytes).substr(std::min<size_t>(2, bytes.size())));
    size_t count = 0;
    // Each search resumes one character after the last hit. The callers put the line end into the
    // searched text, so a longer line that only begins the same way does not count.
    for (size_t at = text.find(line); at != std::wstring::npos; at = text.find(line, at + 1)) ++count;
    return count;
  }

  static RowOutcome OutcomeOf(const RehearsalRun& run, int item) {
    for (const auto& row : run.rows) {
      if (row.number == item) return row.outcome;
    }
    // A missing row fails the test here. The Offered that follows only satisfies the return type,
    // and since the callers expect Reboot or Done, their own check fails as well.
    ADD_FAILURE() << "no row for item " << item;
    return RowOutcome::Offered;
  }

  // The machine waits for the resumed installation: the resume key, the
  // stub in the user's Run key, the stub and show-desktop files, UAC off.
  void ExpectRestartPending(const std::wstring& list, uint32_t flag) {
    const sim::RehearsalFinal state = sim::ReadFinalState(*machine_);
    EXPECT_TRUE(state.omnirunKey);
    EXPECT_EQ(sim::PendingWaitingList(*machine_), list);
    EXPECT_EQ(sim::PendingRebootFlag(*machine_), flag);
    EXPECT_TRUE(state.runValue);
    EXPECT_TRUE(state.stubFile);
    EXPECT_TRUE(state.showDesktopFile);
    // UAC is off while a restart is pending, and the user's own setting is kept aside. With this
    // profile that means 0 in force and 1 saved; the last start must put the 1 back and remove the
    // saved copy.
    EXPECT_EQ(state.enableLUA, 0u);
    EXPECT_EQ(state.savedEnableLUA, 1u);
  }

  bool loaded_ = false;
  sim::RehearsalOptions options_;
  std::vector<int> unknown_;
};

// Follows the waiting list by hand through all three starts: 1@2@3 with flag 3, then 3 with flag
// 0, then no list at all. The second and third starts are reached only through a logon, as on a
// real machine.
TEST_F(RehearsalSequenceTest, AnInstallationRestartsAfterTheDriverAndTheApplicationAndEndsWithTheQuestion) {
  ASSERT_TRUE(loaded_);
  const RehearsalRun first = Start(true);
  EXPECT_FALSE(first.resumed);
  EXPECT_EQ(first.gate, L"pass");
  EXPECT_EQ(first.end, RunEnd::Restart);
  ASSERT_FALSE(first.messageBoxes.empty());
  EXPECT_EQ(first.messageBoxes.front().text, L"Install now?");
  EXPECT_EQ(first.messageBoxes.front().answer, L"yes");
  EXPECT_EQ(OutcomeOf(first, 1), RowOutcome::Reboot);
  // Item 1 stays in the list because its restart comes between its install and its completion, so
  // the next start still has to finish it.
  ExpectRestartPending(L"1@2@3", 3);
  EXPECT_EQ(MainLogCount(L"[RestartAndContinueLater] Use task scheduler!\r\n"), 1u);
  // Asserted, not expected: if the logon did not start the program, the checks on the next start
  // would describe a situation that cannot occur.
  ASSERT_TRUE(LogOn());

  const RehearsalRun second = Start(false);
  EXPECT_TRUE(second.resumed);
  EXPECT_EQ(second.waitingList, L"1@2@3");
  EXPECT_EQ(second.contFlag, 3u);
  EXPECT_TRUE(second.messageBoxes.empty());  // a resumed installation asks nothing
  EXPECT_EQ(second.end, RunEnd::Restart);
  // Item 1 goes from Reboot to Done in this start without a second install; the next test proves
  // that by counting the starts of its Setup.exe.
  EXPECT_EQ(OutcomeOf(second, 1), RowOutcome::Done);
  EXPECT_EQ(OutcomeOf(second, 2), RowOutcome::Reboot);
  // Item 2 asks for its restart after it is done, so unlike item 1 it has left the list, and the
  // flag is 0.
  ExpectRestartPending(L"3", 0);
  ASSERT_TRUE(LogOn());

  const RehearsalRun third = Start(false);
  EXPECT_TRUE(third.resumed);
  EXPECT_EQ(third.waitingList, L"3");
  EXPECT_EQ(third.contFlag, 0u);
  EXPECT_EQ(third.end, RunEnd::Quit);
  EXPECT_EQ(OutcomeOf(third, 3), RowOutcome::Done);
  // back() on an empty vector is undefined, so the test has to stop here when no box was shown.
  ASSERT_FALSE(third.messageBoxes.empty());
  EXPECT_EQ(third.messageBoxes.back().text, L"Restart now?");
  EXPECT_EQ(third.messageBoxes.back().answer, L"no");

  const sim::RehearsalFinal final = sim::ReadFinalState(*machine_);
  // Everything ExpectRestartPending found must be gone again, or the next logon would resume an
  // installation that is already complete.
  EXPECT_FALSE(final.omnirunKey);
  EXPECT_FALSE(final.runValue);
  EXPECT_FALSE(final.stubFile);
  EXPECT_FALSE(final.showDesktopFile);
  EXPECT_EQ(final.enableLUA, 1u);
  EXPECT_FALSE(final.savedEnableLUA.has_value());
  // Three starts in one main log, and only the last one closed its window.
  EXPECT_EQ(MainLogCount(L"[OnInitDialog] InitVariables done!\r\n"), 3u);
  EXPECT_EQ(MainLogCount(L"[ClearBe4Exit] Delete all items done!\r\n"), 1u);
}

TEST_F(RehearsalSequenceTest, TheWholeRehearsalFollowsTheRestartsToTheEnd) {
  ASSERT_TRUE(loaded_);
  const sim::RehearsalReport report = sim::RunRehearsal(*machine_, options_);
  // Asserted because the lines below index the runs directly.
  ASSERT_EQ(report.runs.size(), 3u);
  EXPECT_EQ(report.runs[0].restartList, L"1@2@3");
  EXPECT_EQ(report.runs[0].rebootFlag, 3u);
  EXPECT_EQ(report.runs[1].restartList, L"3");
  EXPECT_EQ(report.runs[2].end, RunEnd::Quit);
  // No value at all, which differs from an empty list: the last run left nothing to resume.
  EXPECT_FALSE(report.runs[2].restartList.has_value());
  // Each installer ran once, in its start; the stub ran at each logon.
  const auto startsOf = [&](const std::wstring& suffix) {
    // Collects, for each matching program, the index of the run it was started in. Programs
    // started by a logon belong to no run and have an empty index.
    std::vector<std::optional<int>> runs;
    for (const auto& program : report.programs) {
      if (ToUpper(program.path).ends_with(ToUpper(suffix))) runs.push_back(program.run);
    }
    return runs;
  };
  EXPECT_EQ(startsOf(L"\\Audio\\Setup.exe"), std::vector<std::optional<int>>{0});
  EXPECT_EQ(startsOf(L"\\Power\\Setup.exe"), std::vector<std::optional<int>>{1});
  EXPECT_EQ(startsOf(L"\\Tips\\Setup.exe"), std::vector<std::optional<int>>{2});
  // Two restarts mean two logons, hence two entries without a run. The outer parentheses are
  // needed because the preprocessor would split the macro's arguments at the comma inside the
  // braces.
  EXPECT_EQ(startsOf(L"\\VuDidIvi.exe"), (std::vector<std::optional<int>>{std::nullopt, std::nullopt}));
  EXPECT_FALSE(report.final.omnirunKey);
  EXPECT_EQ(report.final.enableLUA, 1u);
}

TEST_F(RehearsalSequenceTest, TheRestartLimitEndsTheRehearsalWithTheResumeKeyInPlace) {
  ASSERT_TRUE(loaded_);
  // The first run already ends in a restart, so a limit of 1 is reached there and no second run
  // takes place.
  options_.maxRestarts = 1;
  const sim::RehearsalReport report = sim::RunRehearsal(*machine_, options_);
  ASSERT_EQ(report.runs.size(), 1u);
  EXPECT_EQ(report.runs[0].end, RunEnd::RestartLimit);
  EXPECT_EQ(report.runs[0].restartList, L"1@2@3");
  // Stopping at the limit must not tidy up: the machine stays as it would be just before the logon
  // that resumes the work.
  EXPECT_TRUE(report.final.omnirunKey);
  EXPECT_TRUE(report.final.runValue);
}

TEST_F(RehearsalSequenceTest, AnsweringNoToTheInstallQuestionInstallsNothing) {
  ASSERT_TRUE(loaded_);
  options_.answerInstall = false;
  const sim::RehearsalReport report = sim::RunRehearsal(*machine_, options_);
  ASSERT_EQ(report.runs.size(), 1u);
  EXPECT_EQ(report.runs[0].end, RunEnd::Quit);
  ASSERT_EQ(report.runs[0].messageBoxes.size(), 1u);
  EXPECT_EQ(report.runs[0].messageBoxes[0].text, L"Install now?");
  EXPECT_EQ(report.runs[0].messageBoxes[0].answer, L"no");
  for (const auto& row : report.runs[0].rows) EXPECT_EQ(row.outcome, RowOutcome::Offered) << row.number;
  // Comparing in upper case catches all three installers, whatever the case of the recorded paths.
  EXPECT_TRUE(std::none_of(report.programs.begin(), report.programs.end(),
                           [](const sim::RehearsalProgram& p) { return ToUpper(p.path).ends_with(L"SETUP.EXE"); }));
  // After a refusal UAC has its first value, and no saved copy is left behind.
  EXPECT_EQ(report.final.enableLUA, 1u);
  EXPECT_FALSE(report.final.savedEnableLUA.has_value());
}

TEST_F(RehearsalSequenceTest, TickingOneItemInstallsOnlyThatOneAndNamesUnknownNumbers) {
  ASSERT_TRUE(loaded_);
  // Item 3 exists in the catalog and 99 does not. The unknown number is reported and the rest of
  // the selection still runs.
  options_.tick = std::set<int>{3, 99};
  const sim::RehearsalReport report = sim::RunRehearsal(*machine_, options_);
  ASSERT_EQ(report.runs.size(), 1u);
  EXPECT_EQ(report.unknownItems, std::vector<int>{99});
  const auto& rows = report.runs[0].rows;
  for (const auto& row : rows) {
    EXPECT_EQ(row.checked, row.number == 3) << row.number;
    EXPECT_EQ(row.outcome, row.number == 3 ? RowOutcome::Done : RowOutcome::Offered) << row.number;
  }
  // Item 3 asks for no restart of its own, so one run is enough, yet the closing question still
  // appears.
  EXPECT_EQ(report.runs[0].end, RunEnd::Quit);
  ASSERT_FALSE(report.runs[0].messageBoxes.empty());
  EXPECT_EQ(report.runs[0].messageBoxes.back().text, L"Restart now?");
}

}  // namespace
}  // namespace quorvel
