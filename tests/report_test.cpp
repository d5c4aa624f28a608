// The support engineer's report on small hand-made logs: what real machines
// leave (cut, without a mark, another language, only a debug log, lines the
// report does not know) gives a partial report that says what is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_builder.h"
#include "report/report_writers.h"
#include "text/wide_text.h"

namespace quorvel::report {
namespace {

// Builds the bytes of a log as UTF-16LE with CRLF line ends. Passing false for mark leaves out the
// FF FE byte-order mark, and false for lastLineEnd leaves the last line open, as in a log that was
// cut off.
std::string Utf16(const std::vector<std::wstring>& lines, bool mark = true, bool lastLineEnd = true) {
  std::wstring text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || lastLineEnd) text += L"\r\n";
  }
  return (mark ? std::string("\xFF\xFE") : std::string()) + ToUtf16LE(text);
}

// Uses the same text for both name fields. The tests pass real log names because the report treats
// a main log, a shell log and a snapshot differently.
InputFile File(const wchar_t* name, std::string bytes) { return {name, name, std::move(bytes)}; }

// One start that installs Item_3 (verified at the first attempt), then Item_14
// (five failed attempts), and completes; the restart question is answered No.
std::vector<std::wstring> CompleteRun(const std::wstring& date, const std::wstring& year) {
  // Log lines carry only month and day. The year appears in the banner alone, which is why it is a
  // separate parameter.
  const std::wstring d = date + L" ";
  // Several tests depend on positions and times in this list. The empty string is index 0, the
  // model line is index 3 and Item_14's first install line is index 21. The run lasts from
  // 09:00:00 to 09:01:30, 90 seconds, and the closing banner repeats the start time rather than
  // the time of its own line.
  return {
      L"",
      d + L"09:00:00\t=======================Quorvel(" + year + L"/" + date + L" 09:00:00)=======================",
      d + L"09:00:00\t[GetOSPlatformInfo] OS Version = \"WNT_6.1_PROFESSIONAL\"",
      d + L"09:00:00\t[GetDMIModelName] Model = \"M-540\"",
      d + L"09:00:00\tOS Display Version = \"WIN7\"",
      d + L"09:00:00\t[OnInitDialog] IsMorvantMachineAndOSVersion done!",
      d + L"09:00:00\t[VerifyAllDevicesExistStatus] Item Name : Gigabit Ethernet Driver (DRIVER)",
      d + L"09:00:00\t[VerifyAllDevicesExistStatus] HWID: PCI\\VEN_10EC&DEV_8168, Exist: 1",
      d + L"09:00:00\t[VerifyAllDevicesExistStatus] Item Name : Bluetooth Driver (DRIVER)",
      d + L"09:00:00\t[VerifyAllDevicesExistStatus] HWID: USB\\VID_0A5C&PID_21E6, Exist: 1",
      d + L"09:00:00\t[PutCtrlListItemIntoList] PutCtrlListItemIntoList function",
      d + L"09:00:00\t[PutCtrlListItemIntoList] Item Name : Gigabit Ethernet Driver, Device Exist status : True, "
          L"Appropriate OS_Version status : True, Appropriate Language_ID status : True, Ini Newer Version status : "
          L"True, bIsInWaitingList : 0, ",
      d + L"09:00:00\t[PutCtrlListItemIntoList] Item Name : Bluetooth Driver, Device Exist status : True, "
          L"Appropriate OS_Version status : True, Appropriate Language_ID status : True, Ini Newer Version status : "
          L"True, bIsInWaitingList : 0, ",
      d + L"09:00:05\t[OnBnClickedBtnInstall] SetUAC off done!",
      d + L"09:00:05\t[FirstThreadProc] Item_3 - RBTAFTPRE is ",
      d + L"09:00:05\t[FirstThreadProc] Item_3 - sSlientInstallCmd: [\"D:\\I386\\LAN\\Setup.exe\" /s], tszPath: "
          L"[D:\\I386\\LAN\\Setup.exe], tszParam: [/s]",
      d + L"09:00:45\tWaitForSingleObject succeed, PID: 0x00001050, it takes 40000 ms (D:\\I386\\MvStar64.exe "
          L"\"D:\\I386\\MvShell.exe\" \"D:\\I386\\LAN\\Setup.exe\" /s)",
      d + L"09:00:46\t[VerifyDriverVersion] HWID: PCI\\VEN_10EC&DEV_8168, Version: 7.55, Date: 12-14-2011",
      d + L"09:00:46\t[VerifyDriverVersion] found matched HWID: PCI\\VEN_10EC&DEV_8168&REV_06, its version: 7.55, "
          L"its date: 12-14-2011",
      d + L"09:00:46\tChk driver version match, proceed next action!",
      d + L"09:00:46\t[FirstThreadProc] Item_3 - RBTAFTINST is ",
      d + L"09:00:46\t[FirstThreadProc] Item_14 - sSlientInstallCmd: [\"D:\\I386\\BT\\Setup.exe\" -s], tszPath: "
          L"[D:\\I386\\BT\\Setup.exe], tszParam: [-s]",
      d + L"09:01:06\tWaitForSingleObject succeed, PID: 0x00001054, it takes 20000 ms (D:\\I386\\MvStar64.exe "
          L"\"D:\\I386\\MvShell.exe\" \"D:\\I386\\BT\\Setup.exe\" -s)",
      d + L"09:01:06\t[VerifyDriverVersion] HWID: USB\\VID_0A5C&PID_21E6, Version: 12.0, Date: 3-28-2012",
      d + L"09:01:06\t!!! [Item_14] - Chk driver version mismatch, reinstall again !!! [count: 1]",
      d + L"09:01:06\t[FirstThreadProc] Item_14 - sSlientInstallCmd: [\"D:\\I386\\BT\\Setup.exe\" -s], tszPath: "
          L"[D:\\I386\\BT\\Setup.exe], tszParam: [-s]",
      d + L"09:01:26\tWaitForSingleObject succeed, PID: 0x00001058, it takes 20000 ms (D:\\I386\\MvStar64.exe "
          L"\"D:\\I386\\MvShell.exe\" \"D:\\I386\\BT\\Setup.exe\" -s)",
      d + L"09:01:26\t!!! [Item_14] - Chk driver version mismatch, reinstall again !!! [count: 2]",
      d + L"09:01:26\tVersion mis-match, directly skip to next one !!!",
      d + L"09:01:26\t[FirstThreadProc] Post WM_INSTALLATION_COMPLETE!",
      d + L"09:01:30\t[MyPostQuitMessage] SetUAC on done!",
      d + L"09:01:30\t[ClearBe4Exit] Delete all items done!",
      d + L"09:01:30\t=======================Quorvel(" + year + L"/" + date + L" 09:00:00)=======================",
  };
}

// Returns a pointer into the given start, valid only as long as its report lives, or null when the
// item is not there. Callers that expect the item should check for null before using it.
const ItemRecord* FindItem(const StartRecord& start, int number) {
  for (const ItemRecord& item : start.items) {
    if (item.number == number) return &item;
  }
  return nullptr;
}

// Reads one complete log and follows it through every level of the report: the start, its items,
// their steps, and the installation that sums them up.
TEST(ReportTest, ACompleteRunGivesEachItemsVerdictStepsAndTheEnd) {
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(CompleteRun(L"03/07", L"2012")))});
  ASSERT_EQ(report.starts.size(), 1u);  // the closing banner is not a start
  const StartRecord& start = report.starts[0];
  EXPECT_EQ(start.banner.Text(), L"2012/03/07 09:00:00");
  EXPECT_EQ(start.model, L"M-540");
  EXPECT_EQ(start.os, L"WNT_6.1_PROFESSIONAL");
  EXPECT_EQ(start.gate, L"passed");
  EXPECT_EQ(start.startedBy, L"by hand");
  EXPECT_EQ(start.offered.size(), 2u);
  // The answer is not logged as such. It follows from the way the program ended: a
  // [MyPostQuitMessage] line gives No here, while a [Reboot] line gives Yes in the Windows XP
  // test.
  EXPECT_EQ(start.finalQuestion, L"restart now? answered No");

  const ItemRecord* lan = FindItem(start, 3);
  ASSERT_NE(lan, nullptr);
  EXPECT_EQ(lan->verdict, L"DONE");
  // The install lines give only a number. The title comes from the device check, where the same
  // hardware ID, PCI\VEN_10EC&DEV_8168, stands under the item's name.
  EXPECT_EQ(lan->title, L"Gigabit Ethernet Driver");
  ASSERT_EQ(lan->steps.size(), 1u);
  // The duration is the figure from the "it takes 40000 ms" line, and the start time below is that
  // of the install line, completed with the banner's year.
  EXPECT_EQ(lan->steps[0].durationMs, 40000);
  EXPECT_EQ(lan->steps[0].started.Text(), L"2012/03/07 09:00:05");
  EXPECT_EQ(lan->steps[0].verification, L"match");
  EXPECT_NE(lan->steps[0].finding.find(L"found 7.55"), std::wstring::npos) << lan->steps[0].finding;

  const ItemRecord* bt = FindItem(start, 14);
  ASSERT_NE(bt, nullptr);
  EXPECT_EQ(bt->verdict, L"FAILED");
  EXPECT_EQ(bt->title, L"Bluetooth Driver");
  // Two install lines for Item_14 make two attempts. Both stay under one item, so the installation
  // below counts one failure, not two.
  EXPECT_EQ(bt->attempts, 2);

  ASSERT_EQ(report.installations.size(), 1u);
  EXPECT_EQ(report.installations[0].installed, 1u);
  EXPECT_EQ(report.installations[0].failed, 1u);
  EXPECT_EQ(report.installations[0].restarts, 0u);
  // Runs from the opening banner at 09:00:00 to the last line at 09:01:30.
  EXPECT_EQ(report.installations[0].totalSeconds, 90);
  EXPECT_EQ(report.unknownCount, 0u);
  // rfind with position 0 can match only at the very start, so this checks that the text begins
  // with "restored".
  EXPECT_EQ(report.uacLeft.rfind(L"restored", 0), 0u);
}

TEST(ReportTest, TheShellsAndStartersLogsGiveEachAttemptItsOwnExitCode) {
  // Item_14's command line appears twice, word for word the same, so the command alone cannot tell
  // the attempts apart. The first attempt has to get 1603 and the second 3010.
  const std::vector<std::wstring> shell = {
      L"[2012/03/07 09:00:05]\t[MvShell]\tCommand line: \"D:\\I386\\MvShell.exe\" \"D:\\I386\\LAN\\Setup.exe\" /s",
      L"[2012/03/07 09:00:45]\t[MvShell]\tEnded, exit code : 0",
      L"[2012/03/07 09:00:46]\t[MvShell]\tCommand line: \"D:\\I386\\MvShell.exe\" \"D:\\I386\\BT\\Setup.exe\" -s",
      L"[2012/03/07 09:00:46]\t[MvShell]\tRun: \"D:\\I386\\BT\\Setup.exe\" -s in D:\\I386\\BT",
      L"[2012/03/07 09:01:06]\t[MvShell]\tEnded, exit code : 1603",
      L"[2012/03/07 09:01:06]\t[MvShell]\tCommand line: \"D:\\I386\\MvShell.exe\" \"D:\\I386\\BT\\Setup.exe\" -s",
      L"[2012/03/07 09:01:26]\t[MvShell]\tEnded, exit code : 3010",
  };
  // The starter's log covers only the LAN install, so Item_14's exit codes can come from nowhere
  // but the shell's log.
  const std::vector<std::wstring> starter = {
      L"[2012/03/07 09:00:05]\t[MvStar64]\tCommand line:  \"D:\\I386\\MvShell.exe\" \"D:\\I386\\LAN\\Setup.exe\" /s",
      L"[2012/03/07 09:00:45]\t[MvStar64]\tEnded, exit code : 0",
  };
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(CompleteRun(L"03/07", L"2012"))),
                                     File(L"MvShell.log", Utf16(shell)), File(L"MvStar64.log", Utf16(starter))});
  const ItemRecord* bt = FindItem(report.starts.at(0), 14);
  ASSERT_NE(bt, nullptr);
  ASSERT_EQ(bt->steps.size(), 2u);
  EXPECT_TRUE(bt->steps[0].shellExitKnown);
  // Each wrapper's exit code has its own known flag beside it; without the flag, an exit code of 0
  // would look the same as no code at all.
  EXPECT_EQ(bt->steps[0].shellExitCode, 1603);
  EXPECT_EQ(bt->steps[1].shellExitCode, 3010);
  const ItemRecord* lan = FindItem(report.starts.at(0), 3);
  EXPECT_TRUE(lan->steps[0].starterExitKnown);
  EXPECT_EQ(ExitText(lan->steps[0]), L"exit 0");
  // The shell's log was supplied, so no entry about missing input may name it.
  for (const std::wstring& missing : report.missing) EXPECT_EQ(missing.find(L"MvShell.log"), std::wstring::npos);
}

TEST(ReportTest, WithoutTheShellsLogTheExitCodeSaysWhyItIsUnknown) {
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(CompleteRun(L"03/07", L"2012")))});
  // The main log alone tells when an installer ended and how long it took, but not its exit code.
  // at() throws on an empty list instead of reading past it.
  const StepRecord& step = FindItem(report.starts.at(0), 3)->steps.at(0);
  EXPECT_FALSE(step.shellExitKnown);
  // The note has to give the reason, so that a reader does not take an unknown exit code for a
  // success.
  EXPECT_NE(step.exitNote.find(L"missing"), std::wstring::npos);
  EXPECT_NE(WriteTextReport(report).find("MvShell.log and MvStart.log / MvStar64.log are missing"), std::string::npos);
}

TEST(ReportTest, ALogCutByAPowerCutDuringAnInstallEndsInAnUnfinishedItem) {
  std::vector<std::wstring> lines = CompleteRun(L"03/07", L"2012");
  // Keeps indexes 0 to 21, so the log ends with the install command of Item_14 and has no line
  // about its result.
  lines.resize(22);  // up to Item_14's first install line
  std::string bytes = Utf16(lines, true, false);
  // Eleven bytes are five whole UTF-16 characters, the closing " [-s]", and one byte of the colon
  // before them. The reader must cope with an odd number of bytes.
  bytes.resize(bytes.size() - 11);  // half of that line, and half a character
  const Report report = BuildReport({File(L"MvCDProc.log", bytes)});
  ASSERT_EQ(report.starts.size(), 1u);
  const StartRecord& start = report.starts[0];
  EXPECT_EQ(start.end, L"log stops");
  EXPECT_NE(start.endText.find(L"lost power"), std::wstring::npos);
  // Item_3 was finished before the cut, so its verdict must not suffer from what happened to the
  // next item.
  EXPECT_EQ(FindItem(start, 3)->verdict, L"DONE");
  const ItemRecord* cut = FindItem(start, 14);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->verdict, L"UNFINISHED");
  bool saysCut = false;
  // Searches all entries because other notes, such as the absent shell log, may stand before this
  // one.
  for (const std::wstring& missing : report.missing) saysCut = saysCut || missing.find(L"middle of a line") != std::wstring::npos;
  EXPECT_TRUE(saysCut);
  EXPECT_EQ(report.installations.at(0).installed, 1u);
}

TEST(ReportTest, ALogWithoutItsMarkIsReadAndTheReportSaysLinesMayBeMissing) {
  // Passing false leaves out the byte-order mark, so the reader has to recognise UTF-16 from the
  // content itself.
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(CompleteRun(L"03/07", L"2012"), false))});
  ASSERT_EQ(report.starts.size(), 1u);
  EXPECT_EQ(FindItem(report.starts[0], 14)->verdict, L"FAILED");
  ASSERT_FALSE(report.missing.empty());
  // The note about the mark is expected first, ahead of the notes on absent logs.
  EXPECT_NE(report.missing[0].find(L"byte-order mark"), std::wstring::npos);
}

TEST(ReportTest, ALineCutAtTheProgramsLimitIsCountedAndTheRestStillRead) {
  std::vector<std::wstring> lines = CompleteRun(L"03/07", L"2012");
  // The line is 1060 characters long: 15 for the time and tab, 39 for the text up to the quote,
  // and 1006 letters. Its closing quote is missing, as it would be after a cut.
  lines.insert(lines.begin() + 5, L"03/07 09:00:00\t[CheckModelName] Model in Driver_CD = \"" + std::wstring(1006, L'M'));
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(lines))});
  EXPECT_EQ(report.files.at(0).longLines, 1u);
  // Item_14's failure lies after the long line, so finding it shows that reading went on.
  EXPECT_EQ(report.installations.at(0).failed, 1u);
}

TEST(ReportTest, UnknownLinesAreKeptAndCountedNeverFatal) {
  std::vector<std::wstring> lines = CompleteRun(L"03/07", L"2012");
  lines.insert(lines.begin() + 4, L"03/07 09:00:00\tsomething a later version writes");
  // The second insertion goes in after the first and further down, so the first line keeps its
  // place. This one has no date at all, which tests a different kind of unknown line.
  lines.insert(lines.begin() + 9, L"\x0001\x0002 garbage \xFFFD");
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(lines))});
  EXPECT_EQ(report.unknownCount, 2u);
  ASSERT_EQ(report.unknown.size(), 2u);
  EXPECT_EQ(report.unknown[0].lineNumber, 5u);
  EXPECT_EQ(report.unknown[0].text, L"03/07 09:00:00\tsomething a later version writes");
  EXPECT_EQ(report.installations.at(0).installed, 1u);
}

TEST(ReportTest, ThreeRunsAppendedOverMonthsAreThreeInstallationsWithTheirOwnYears) {
  // The months run 11, 03, 06, so month and day alone would put the runs out of order. Only each
  // banner's year makes the sequence clear.
  std::vector<std::wstring> lines = CompleteRun(L"11/20", L"2011");
  for (const auto& more : {CompleteRun(L"03/07", L"2012"), CompleteRun(L"06/01", L"2012")}) {
    lines.insert(lines.end(), more.begin(), more.end());
  }
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(lines))});
  ASSERT_EQ(report.starts.size(), 3u);
  // None of the runs ended in a pending restart, so each start is an installation of its own; a
  // resumed start would join the one before it.
  ASSERT_EQ(report.installations.size(), 3u);
  EXPECT_EQ(report.starts[0].banner.Text(), L"2011/11/20 09:00:00");
  // The last line of a run is its closing banner. It is dated by the time in front of it,
  // 09:01:30, not by the start time it repeats.
  EXPECT_EQ(report.starts[2].lastLine.Text(), L"2012/06/01 09:01:30");
  for (const Installation& inst : report.installations) {
    EXPECT_EQ(inst.installed, 1u);
    EXPECT_EQ(inst.failed, 1u);
    EXPECT_EQ(inst.totalSeconds, 90);
  }
}

TEST(ReportTest, ARunOverTheNewYearTakesTheNextYearForItsLines) {
  const std::vector<std::wstring> lines = {
      L"12/31 23:59:50\t=======================Quorvel(2011/12/31 23:59:50)=======================",
      L"12/31 23:59:55\t[FirstThreadProc] Item_3 - sSlientInstallCmd: [\"D:\\a.exe\"], tszPath: [D:\\a.exe], "
      L"tszParam: []",
      L"01/01 00:00:10\tWaitForSingleObject succeed, PID: 0x00000001, it takes 15000 ms (D:\\I386\\MvStart.exe "
      L"\"D:\\I386\\MvShell.exe\" \"D:\\a.exe\")",
  };
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(lines))});
  const StepRecord& step = report.starts.at(0).items.at(0).steps.at(0);
  // The banner says 2011, but the month falls from 12 to 01 between two lines, so this line
  // belongs to 2012.
  EXPECT_EQ(step.ended.Text(), L"2012/01/01 00:00:10");
  // From 23:59:50 to 00:00:10 are 20 seconds. With the banner's year kept for the last line, the
  // result would be almost a year in the wrong direction.
  EXPECT_EQ(report.installations.at(0).totalSeconds, 20);
}

TEST(ReportTest, ARestartAndTheStubsLogonRunMakeTheNextStartResumed) {
  // Two starts of one installation. The first ends by writing the list 17@8, the second reads the
  // same list back, and that shared list ties them together.
  const std::vector<std::wstring> main = {
      L"03/07 09:00:00\t=======================Quorvel(2012/03/07 09:00:00)=======================",
      L"03/07 09:00:05\t[OnBnClickedBtnInstall] SetUAC off done!",
      L"03/07 09:00:05\t[FirstThreadProc] Item_17 - RBTAFTPRE is ",
      L"03/07 09:00:05\t[FirstThreadProc] Item_17 - sSlientInstallCmd: [\"D:\\f.exe\" /s], tszPath: [D:\\f.exe], "
      L"tszParam: [/s]",
      L"03/07 09:00:40\tWaitForSingleObject succeed, PID: 0x0000101C, it takes 35000 ms (D:\\I386\\MvStar64.exe "
      L"\"D:\\I386\\MvShell.exe\" \"D:\\f.exe\" /s)",
      L"03/07 09:00:40\tChk driver version match, proceed next action!",
      L"03/07 09:00:40\t[FirstThreadProc] Item_17 - RBTAFTINST is 1",
      L"03/07 09:00:40\t[FirstThreadProc] RBTAFTINST = 1 - prepare reboot !! ",
      L"03/07 09:00:40\t[RestartAndContinueLater] Use task scheduler!",
      L"03/07 09:00:40\t[RestartAndContinueLater] InstallWaitingList: 17@8",
      L"",
      L"03/07 09:02:10\t=======================Quorvel(2012/03/07 09:02:10)=======================",
      L"03/07 09:02:10\t[PutCtrlListItemIntoList] sWaitingInstallList: 17@8",
      L"03/07 09:02:11\t[FirstThreadProc] g_bContInst && g_dwContFlag = 3, goto ExecPost",
      L"03/07 09:02:11\t[FirstThreadProc] Item_8 - RBTAFTPRE is ",
  };
  // The stub's log shows it running at 09:02:05, five seconds before the second banner, and that
  // lets the report say who started the program.
  const std::vector<std::wstring> stub = {
      L"[2012/03/07 09:02:05]\t[VuDidIvi]\tRead Registry",
      L"[2012/03/07 09:02:05]\t[VuDidIvi]\tD:\\Quorvel.exe",
      L"[2012/03/07 09:02:05]\t[CreateNormalProcess]\tNot wait, just return!",
      L"[2012/03/07 09:02:05]\t[VuDidIvi]\tReturn : 0",
  };
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(main)), File(L"VuDidIvi.log", Utf16(stub))});
  ASSERT_EQ(report.starts.size(), 2u);
  const StartRecord& first = report.starts[0];
  EXPECT_TRUE(first.restart);
  EXPECT_EQ(first.restartList, L"17@8");
  EXPECT_EQ(first.restartAfter, L"Item_17 after the install");
  // The hook follows from the line in the main log: "Use task scheduler!" leads to the stub, while
  // "Use run key!" leads to Pickup.exe in the Windows XP test.
  EXPECT_EQ(first.resumeHook, L"resume stub VuDidIvi.exe");
  // Measured from the restart at 09:00:40 to the next banner at 09:02:10.
  EXPECT_EQ(first.comeBackSeconds, 90);
  // The same item has a verdict in each start: RESTART here and DONE in the second, once the work
  // after the restart is over.
  EXPECT_EQ(first.items.at(0).verdict, L"RESTART");
  const StartRecord& second = report.starts[1];
  EXPECT_TRUE(second.resumed);
  EXPECT_EQ(second.contFlag, 3);
  EXPECT_EQ(second.startedBy, L"resumed by the stub VuDidIvi.exe at logon");
  // The log names the resumed item nowhere; the list read back does.
  EXPECT_EQ(second.items.at(0).number, 17);
  EXPECT_EQ(second.items.at(0).verdict, L"DONE");
  EXPECT_EQ(second.items.at(0).resumedAt, L"post-check");
  // The log stops inside Item_8: the machine lost power or the program crashed.
  EXPECT_EQ(second.items.at(1).verdict, L"UNFINISHED");
  EXPECT_EQ(second.end, L"log stops");
  // Two starts but one installation, because the second one resumes the first.
  EXPECT_EQ(report.installations.size(), 1u);
  EXPECT_EQ(report.installations[0].restarts, 1u);
  // The first start switched UAC off and no later line switches it on again, so the machine is
  // reported as left in that state.
  EXPECT_NE(report.uacLeft.find(L"left switched off"), std::wstring::npos);
}

TEST(ReportTest, ADebugLogWithoutAMainLogStillGivesTheItemsAndSaysWhatIsMissing) {
  // Each debug line wraps the text of the main log in a prefix and the name of the function that
  // wrote it. The report has to strip these to recognise the same events.
  const std::vector<std::wstring> debug = {
      // The class's trace has a line end in its source: the subject follows on a line of its own.
      L"03/07 09:00:00\t[Quorvel][Notify][CQuorvelHighDlg] QueryFileExistence failed, create file!",
      L" -> C:\\Windows\\MvCDProc.log",
      L"03/07 09:00:05\t[Quorvel][Notify]FirstThreadProc -> [FirstThreadProc] Item_3 - sSlientInstallCmd: "
      L"[\"D:\\a.exe\"], tszPath: [D:\\a.exe], tszParam: []",
      L"03/07 09:00:45\t[Quorvel][Notify]CreateStartsProcess -> WaitForSingleObject succeed, PID: 0x00000001, it "
      L"takes 40000 ms (D:\\I386\\MvStart.exe \"D:\\I386\\MvShell.exe\" \"D:\\a.exe\")",
      L"03/07 09:00:46\t[Quorvel]VerifyDriverVersion -> x error: 2 (0x00000002) - The system cannot find the file.",
      L"03/07 09:00:46\t[Quorvel][Notify]FirstThreadProc -> !!! [Item_3] - Chk driver version mismatch, reinstall "
      L"again !!! [count: 1]",
  };
  const Report report = BuildReport({File(L"MvDebug.log", Utf16(debug))});
  // Without a banner there is no line that opens a start, so the report makes one for the lines it
  // finds and marks it with bannerSeen false.
  ASSERT_EQ(report.starts.size(), 1u);
  const StartRecord& start = report.starts[0];
  EXPECT_FALSE(start.bannerSeen);
  EXPECT_EQ(start.variant, L"CQuorvelHighDlg");
  ASSERT_EQ(start.items.size(), 1u);
  EXPECT_EQ(start.items[0].steps.at(0).durationMs, 40000);
  EXPECT_EQ(start.items[0].steps.at(0).verification, L"mismatch");
  // One mismatch is logged, but nothing shows a further attempt or the skip to the next item, so
  // neither DONE nor FAILED would be justified.
  EXPECT_EQ(start.items[0].verdict, L"UNFINISHED");
  ASSERT_FALSE(report.missing.empty());
  EXPECT_NE(report.missing[0].find(L"MvCDProc.log (the main log) is missing"), std::wstring::npos);
  // The continuation line and the system error line must be recognised too, although neither adds
  // anything to an item.
  EXPECT_EQ(report.unknownCount, 0u);
}

TEST(ReportTest, BesideAMainLogTheDebugLogGivesTheVariantAndTheLanguage) {
  const std::vector<std::wstring> debug = {
      L"03/07 09:00:00\t[Quorvel][Notify][CQuorvelDPIDlg] QueryFileExistence failed, create file!",
      L" -> C:\\Windows\\MvCDProc.log",
      L"03/07 09:00:05\t[Quorvel][Notify]FirstThreadProc - GetSystemDefaultUILanguage -> 0x0407",
  };
  // The variant and the language are found only in the debug log, while the main log supplies the
  // start they are attached to.
  const Report report = BuildReport(
      {File(L"MvCDProc.log", Utf16(CompleteRun(L"03/07", L"2012"))), File(L"MvDebug.log", Utf16(debug))});
  // The debug log describes the same run as the main log and must not add a second start.
  ASSERT_EQ(report.starts.size(), 1u);
  EXPECT_EQ(report.starts[0].variant, L"CQuorvelDPIDlg");
  EXPECT_EQ(report.starts[0].language, L"0x0407");
}

TEST(ReportTest, TheWindowsXpPreparationRestartsBeforeAnyItemAndTheCompletionUndoesIt) {
  // The first start restarts before it touches any item, and its list 1@4 is still complete when
  // the second start reads it back.
  const std::vector<std::wstring> lines = {
      L"03/07 09:00:00\t=======================Quorvel(2012/03/07 09:00:00)=======================",
      L"03/07 09:00:00\t[GetOSPlatformInfo] OS Version = \"WNT_5.1_XP\"",
      L"03/07 09:00:05\t[OnBnClickedBtnInstall] SetUAC off done!",
      L"03/07 09:00:06\t[FirstThreadProc] !bInstHotFix !! ",
      L"03/07 09:00:06\t[FirstThreadProc] bInstHotFix || bSetReg - prepare reboot !! ",
      L"03/07 09:00:06\t[RestartAndContinueLater] Use run key!",
      L"03/07 09:00:06\t[RestartAndContinueLater] InstallWaitingList: 1@4",
      L"",
      L"03/07 09:01:00\t=======================Quorvel(2012/03/07 09:01:00)=======================",
      L"03/07 09:01:00\t[PutCtrlListItemIntoList] sWaitingInstallList: 1@4",
      L"03/07 09:01:01\t[FirstThreadProc] !bSetReg !! ",
      L"03/07 09:01:01\t[FirstThreadProc] Post WM_INSTALLATION_COMPLETE!",
      L"03/07 09:01:02\t[Reboot] SetUAC on done!",
  };
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(lines))});
  ASSERT_EQ(report.starts.size(), 2u);
  // No item caused this restart, so the reason below has to name the preparation instead of an
  // item number.
  EXPECT_TRUE(report.starts[0].items.empty());
  EXPECT_TRUE(report.starts[0].restart);
  EXPECT_EQ(report.starts[0].restartAfter, L"the Windows XP preparation");
  EXPECT_NE(report.starts[0].preparation.find(L"new-hardware pop-ups switched off"), std::wstring::npos);
  EXPECT_EQ(report.starts[0].resumeHook, L"run key for Pickup.exe");
  EXPECT_EQ(report.starts[1].finalQuestion, L"restart now? answered Yes");
  // A restart the user accepts after completion is not a break in the installation, so it sets no
  // flag here and the total below stays at 1.
  EXPECT_FALSE(report.starts[1].restart);
  EXPECT_EQ(report.installations.at(0).restarts, 1u);
  // The report combines both starts here: the first switched the pop-ups off, and the second ran
  // through to its completion.
  EXPECT_EQ(report.newHardwareLeft, L"switched back on by the completed installation");
  // No Pickup.log: how the second start came is not known, and the report says so.
  EXPECT_NE(report.starts[1].startedBy.find(L"Pickup.log shows no start"), std::wstring::npos);
}

TEST(ReportTest, AnItemNoLineNamesTakesItsTitleFromTheRowsWhenAllWereTicked) {
  // The shared end of both offer lines. All conditions are true, so both rows count as offered.
  const std::wstring row = L", Device Exist status : True, Appropriate OS_Version status : True, Appropriate "
                           L"Language_ID status : True, Ini Newer Version status : True, bIsInWaitingList : 0, ";
  // No device check links a title to a number here. Two rows were offered and two items were
  // installed, so titles can be assigned by order: the second row goes to Item_16, although 16 is
  // no row position.
  const std::vector<std::wstring> lines = {
      L"03/07 09:00:00\t=======================Quorvel(2012/03/07 09:00:00)=======================",
      L"03/07 09:00:00\t[PutCtrlListItemIntoList] PutCtrlListItemIntoList function",
      L"03/07 09:00:00\t[PutCtrlListItemIntoList] Item Name : Chipset Driver" + row,
      L"03/07 09:00:00\t[PutCtrlListItemIntoList] Item Name : Update for Windows XP (KB123)" + row,
      L"03/07 09:00:05\t[OnBnClickedBtnInstall] SetUAC off done!",
      L"03/07 09:00:05\t[FirstThreadProc] Item_1 - sSlientInstallCmd: [\"D:\\c.exe\"], tszPath: [D:\\c.exe], tszParam: []",
      L"03/07 09:00:06\tChk driver version match, proceed next action!",
      L"03/07 09:00:06\t[FirstThreadProc] Item_16 - sSlientInstallCmd: [\"D:\\u.exe\"], tszPath: [D:\\u.exe], tszParam: []",
      L"03/07 09:00:07\tChk hotfix version match, proceed next action!",
      L"03/07 09:00:07\t[FirstThreadProc] Post WM_INSTALLATION_COMPLETE!",
  };
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(lines))});
  const StartRecord& start = report.starts.at(0);
  ASSERT_EQ(start.items.size(), 2u);
  EXPECT_EQ(start.items[0].title, L"Chipset Driver");
  EXPECT_EQ(start.items[1].title, L"Update for Windows XP (KB123)");
  // The type comes from the line "Chk hotfix version match", which differs from the one written
  // for drivers.
  EXPECT_EQ(start.items[1].type, L"hotfix");
  EXPECT_EQ(start.items[1].verdict, L"DONE");
}

TEST(ReportTest, AMachineRefusedAtTheGateQuitsWithTheReasonShown) {
  // The refusal text contains a line break, so "64 bit" stands on a line without a time and
  // belongs to the message before it. The message is in German, so the report has to recognise the
  // English words in front of it.
  const std::vector<std::wstring> lines = {
      L"03/07 09:00:00\t=======================Quorvel(2012/03/07 09:00:00)=======================",
      L"03/07 09:00:00\t[GetDMIModelName] Model = \"X-100\"",
      L"03/07 09:00:00\tOS Display Version = \"WIN7\"",
      L"03/07 09:00:00\tWrong OS or System, Dieses Programm ist f\x00FCr dieses System nicht geeignet.",
      L"64 bit",
      L"03/07 09:00:02\t[MyPostQuitMessage] SetUAC on done!",
  };
  const Report report = BuildReport({File(L"MvCDProc.log", Utf16(lines))});
  ASSERT_EQ(report.starts.size(), 1u);
  // Checks only the beginning: the reason must be the text as the user saw it, in its own
  // language.
  EXPECT_EQ(report.starts[0].gate.rfind(L"refused: Dieses Programm", 0), 0u) << report.starts[0].gate;
  EXPECT_EQ(report.starts[0].end, L"quit");
  EXPECT_NE(report.starts[0].endText.find(L"model and OS check"), std::wstring::npos);
}

TEST(ReportTest, RandomBytesGiveAReportThatSaysNothingWasFound) {
  std::string bytes;
  // A fixed formula instead of a random generator, so a failure can be repeated. The remainders
  // lie between 0 and 250, so the bytes FF and FE never occur and no byte-order mark can appear by
  // chance.
  for (int i = 0; i < 4000; ++i) bytes += static_cast<char>((i * 7919) % 251);
  const Report report =
      BuildReport({File(L"MvCDProc.log", bytes), File(L"MvShell.log", bytes), File(L"VuDidIvi.log", "\xFF\xFE\x41")});
  // Whether such bytes produce a start is left open; what matters is that no item is invented from
  // them. The stub's log, a mark followed by half a character, must do no harm either.
  EXPECT_TRUE(report.starts.empty() || report.starts[0].items.empty());
  EXPECT_GT(report.unknownCount, 0u);
  // All three writers have to cope with a report that has next to nothing in it.
  EXPECT_FALSE(WriteTextReport(report).empty());
  EXPECT_FALSE(WriteJsonReport(report).empty());
  EXPECT_FALSE(WriteHtmlReport(report).empty());
}

TEST(ReportTest, TheHtmlEscapesTheLogsTextsAndEmbedsTheSnapshot) {
  std::vector<std::wstring> lines = CompleteRun(L"03/07", L"2012");
  // Index 3 is the model line, whose value the report copies into its page.
  lines[3] = L"03/07 09:00:00\t[GetDMIModelName] Model = \"<script>alert(1)</script>\"";
  const Report report = BuildReport(
      {File(L"MvCDProc.log", Utf16(lines)), File(L"MvCD_Item_14.jpg", std::string("\xFF\xD8\xFF\xE0JFIF", 8))});
  // The picture is tied to its item by the number in the file name.
  EXPECT_EQ(FindItem(report.starts.at(0), 14)->snapshot, L"MvCD_Item_14.jpg");
  const std::string html = WriteHtmlReport(report);
  // Searches the whole page, so the writer may not use a plain script tag of its own either.
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
  // The eight bytes of the picture make twelve base64 characters: FF D8 FF gives /9j/, E0 and "JF"
  // give 4EpG, and the last two bytes, "IF", give SUY with one padding sign.
  EXPECT_NE(html.find("src=\"data:image/jpeg;base64,/9j/4EpGSUY=\""), std::string::npos);
}

}  // namespace
}  // namespace quorvel::report
