#include <gtest/gtest.h>

#include <thread>

#include "log/log.h"
#include "simulation/faulty_ports.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;
using testing::U16;

const std::wstring kMainLog = L"C:\\Windows\\MvCDProc.log";
const std::wstring kDebugLog = L"C:\\Windows\\MvDebug.log";
const std::string kMark = "\xFF\xFE";
const std::wstring kBanner =
    L"03/07 09:05:03\t=======================Quorvel(2012/03/07 09:05:03)=======================\r\n";

class LogTest : public SimTest {};

TEST_F(LogTest, FirstRunCreatesTheMainLogWithMarkBlankLineAndBanner) {
  const std::wstring banner = StartLog(L"CQuorvelDlg");
  EXPECT_EQ(banner, L"=======================Quorvel(2012/03/07 09:05:03)=======================\r\n");
  EXPECT_EQ(ReadFile(kMainLog), kMark + U16(L"\r\n" + kBanner));
}

TEST_F(LogTest, LaterRunsAppendToTheSameFile) {
  StartLog(L"CQuorvelDlg");
  machine_->clock.Set(LocalTime{2013, 12, 31, 23, 0, 9, 0});
  ResetLogFacility();
  StartLog(L"CQuorvelDlg");
  EXPECT_EQ(ReadFile(kMainLog),
            kMark + U16(L"\r\n" + kBanner + L"\r\n" +
                        L"12/31 23:00:09\t=======================Quorvel(2013/12/31 23:00:09)=======================\r\n"));
}

TEST_F(LogTest, AnEmptyExistingLogReceivesTheMarkBeforeItsFirstLine) {
  WriteFile(kMainLog, "");
  InitLogPaths();
  ASSERT_TRUE(WriteLogLine(kMainLog, L"[X] y\r\n"));
  EXPECT_EQ(ReadFile(kMainLog), kMark + U16(L"03/07 09:05:03\t[X] y\r\n"));
}

TEST_F(LogTest, AnEmptyOrMissingLogGetsTheMarkBeforeTheBlankLineOfAStart) {
  WriteFile(kMainLog, "");
  StartLog(L"CQuorvelDlg");
  EXPECT_EQ(ReadFile(kMainLog), kMark + U16(L"\r\n" + kBanner));

  machine_->files.Delete(kMainLog);
  InitLogPaths();
  ASSERT_TRUE(AppendLogText(L"piece\r\n"));
  ASSERT_TRUE(WriteLogLine(kMainLog, L"[X] y\r\n"));
  EXPECT_EQ(ReadFile(kMainLog), kMark + U16(L"piece\r\n03/07 09:05:03\t[X] y\r\n"));
}

TEST_F(LogTest, ALogWithoutTheMarkGetsNoTimedLinesButAppendedPieces) {
  WriteFile(kMainLog, "plain");
  InitLogPaths();
  EXPECT_FALSE(WriteLogLine(kMainLog, L"[X] y\r\n"));
  EXPECT_TRUE(AppendLogText(L"\r\n"));
  EXPECT_EQ(ReadFile(kMainLog), "plain" + U16(L"\r\n"));
}

// Fails the first call of one operation on one path, once.
class FailOnce final : public sim::FaultPlan {
 public:
  FailOnce(const wchar_t* operation, std::wstring subject) : operation_(operation), subject_(std::move(subject)) {}
  bool Fails(const sim::PortCall& call) override {
    if (failed_ || std::wstring(call.operation) != operation_ || call.subject != subject_) return false;
    failed_ = true;
    return true;
  }

 private:
  std::wstring operation_;
  std::wstring subject_;
  bool failed_ = false;
};

// A log whose head could not be read once is not taken for a missing one: a
// second mark in the middle would show as a stray character in every reader.
TEST_F(LogTest, APieceAfterAFailedReadOfTheHeadGetsNoSecondMark) {
  StartLog(L"CQuorvelDlg");
  FailOnce plan(L"ReadHead", kMainLog);
  sim::FaultyPlatform faulty(*machine_, plan);
  ScopedPlatform scope(faulty.platform());
  EXPECT_TRUE(AppendLogText(L"piece\r\n"));
  EXPECT_EQ(ReadFile(kMainLog), kMark + U16(L"\r\n" + kBanner + L"piece\r\n"));
  EXPECT_EQ(RefusedMainLogWrites(), 0u);
}

// A write refused because the log could not be checked is counted, and the
// next one is written again.
TEST_F(LogTest, ALineRefusedByAFailedCheckIsCountedAndTheNextOneWritten) {
  StartLog(L"CQuorvelDlg");
  FailOnce plan(L"Exists", kMainLog);
  sim::FaultyPlatform faulty(*machine_, plan);
  ScopedPlatform scope(faulty.platform());
  EXPECT_FALSE(WriteLogLine(kMainLog, L"[X] lost\r\n"));
  EXPECT_TRUE(WriteLogLine(kMainLog, L"[X] kept\r\n"));
  EXPECT_EQ(ReadFile(kMainLog), kMark + U16(L"\r\n" + kBanner + L"03/07 09:05:03\t[X] kept\r\n"));
  EXPECT_EQ(RefusedMainLogWrites(), 1u);
}

TEST_F(LogTest, WithoutSwitchNothingReachesTheDebugChannels) {
  StartLog(L"CQuorvelDlg");
  LogEvent(L"FirstThreadProc", L"[FirstThreadProc] Sleep wait time!");
  DebugTrace(5, L"subject", L"Source", false);
  EXPECT_FALSE(IsDebugLogOn());
  EXPECT_FALSE(FileExists(kDebugLog));
  EXPECT_TRUE(machine_->debug.Lines().empty());
  EXPECT_EQ(ReadFile(kMainLog), kMark + U16(L"\r\n" + kBanner + L"03/07 09:05:03\t[FirstThreadProc] Sleep wait time!\r\n"));
}

TEST_F(LogTest, SwitchFileBesideTheProgramTurnsTheDebugLogOn) {
  WriteFile(L"D:\\MvLog.ini", "");
  StartLog(L"CQuorvelHighDlg");
  LogEvent(L"FirstThreadProc", L"[FirstThreadProc] Sleep wait time!");
  EXPECT_TRUE(IsDebugLogOn());
  const std::wstring created =
      L"[Quorvel][Notify][CQuorvelHighDlg] QueryFileExistence failed, create file!\r\n -> C:\\Windows\\MvCDProc.log\r\n";
  const std::wstring event = L"[Quorvel][Notify]FirstThreadProc -> [FirstThreadProc] Sleep wait time!\r\n";
  EXPECT_EQ(ReadFile(kDebugLog), kMark + U16(L"03/07 09:05:03\t" + created + L"03/07 09:05:03\t" + event));
  EXPECT_EQ(machine_->debug.Lines(), (std::vector<std::wstring>{created, event}));
}

TEST_F(LogTest, AnExistingDebugLogKeepsTracingWithoutTheSwitchFile) {
  WriteFile(kDebugLog, "");
  StartLog(L"CQuorvelDlg");
  EXPECT_TRUE(IsDebugLogOn());
  EXPECT_EQ(ReadFile(kDebugLog).substr(0, 2), kMark);
}

TEST_F(LogTest, ErrorTraceForCodeZeroReportsTheThreadsLastError) {
  WriteFile(kDebugLog, "");
  InitLogPaths();
  ASSERT_TRUE(InitDebugLog());
  machine_->errors.SetLastError(183);
  DebugTrace(0, L"CreateMutex", L"InitInstance", false);
  DebugTrace(2, L"D:\\x.exe", L"CreateNormalProcess", false);
  EXPECT_EQ(machine_->debug.Lines(),
            (std::vector<std::wstring>{
                L"[Quorvel]InitInstance -> CreateMutex error: 183 (0x000000B7) - Cannot create a file when that file "
                L"already exists.\r\n",
                L"[Quorvel]CreateNormalProcess -> D:\\x.exe error: 2 (0x00000002) - The system cannot find the file "
                L"specified.\r\n"}));
}

// A start whose check for the log fails (the log is there) must not empty it.
TEST_F(LogTest, AFailedCheckForTheLogAtAStartKeepsTheLinesOfEarlierRuns) {
  for (const std::wstring& log : {kMainLog, kDebugLog}) {
    SCOPED_TRACE(ToUtf8(log));
    WriteFile(kDebugLog, kMark + U16(L"earlier trace\r\n"));
    WriteFile(kMainLog, kMark + U16(L"earlier line\r\n"));
    ResetLogFacility();
    FailOnce plan(L"Exists", log);
    sim::FaultyPlatform faulty(*machine_, plan);
    ScopedPlatform scope(faulty.platform());
    StartLog(L"CQuorvelDlg");
    EXPECT_TRUE(ReadFile(kMainLog).starts_with(kMark + U16(L"earlier line\r\n")));
    EXPECT_TRUE(ReadFile(kDebugLog).starts_with(kMark + U16(L"earlier trace\r\n")));
  }
}

TEST_F(LogTest, MainLogThatCannotBeCreatedStillTakesAppendedPieces) {
  std::filesystem::remove_all(root_ / "C" / "Windows");
  std::filesystem::create_directories(root_ / "C" / "Windows" / "MvCDProc.log");  // a folder in the way
  StartLog(L"CQuorvelDlg");
  EXPECT_FALSE(WriteLogLine(kMainLog, L"x\r\n"));
  EXPECT_FALSE(AppendLogText(L"x"));
}

TEST_F(LogTest, LongTextsAreCutAndKeepTheirLineEnd) {
  InitLogPaths();
  const std::wstring body(2000, L'a');
  EXPECT_FALSE(WriteLogLine(kMainLog, body + L"\r\n"));  // a timed line never creates the file
  CreateEmptyFile(kMainLog);
  ASSERT_TRUE(WriteLogLine(kMainLog, body + L"\r\n"));
  ASSERT_TRUE(AppendLogText(body));
  const std::wstring expected = L"03/07 09:05:03\t" + std::wstring(1021, L'a') + L"\r\n" + std::wstring(1023, L'a');
  EXPECT_EQ(ReadFile(kMainLog), kMark + U16(expected));
}

TEST_F(LogTest, TwoThreadsNeverMixWithinALine) {
  StartLog(L"CQuorvelDlg");
  constexpr int kLines = 300;
  auto writer = [](wchar_t letter) {
    const std::wstring text = L"[" + std::wstring(1, letter) + L"] " + std::wstring(200, letter);
    for (int i = 0; i < kLines; ++i) {
      WriteLogLine(MainLogPath(), text + L"\r\n");
      AppendLogText(L"[" + std::wstring(1, letter) + L"] piece\r\n");
    }
  };
  std::thread a(writer, L'a');
  std::thread b(writer, L'b');
  a.join();
  b.join();

  const std::wstring text = FromUtf16LE(ReadFile(kMainLog).substr(2));
  size_t lines = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(L"\r\n", start);
    ASSERT_NE(end, std::wstring::npos);
    const std::wstring line = text.substr(start, end - start);
    start = end + 2;
    if (line.empty() || line.find(L"Quorvel(") != std::wstring::npos) continue;
    const size_t open = line.find(L'[');
    ASSERT_NE(open, std::wstring::npos) << "line without a source";
    const wchar_t letter = line[open + 1];
    const std::wstring rest = line.substr(open + 4);
    EXPECT_TRUE(rest == L"piece" || rest == std::wstring(200, letter)) << "mixed line";
    ++lines;
  }
  EXPECT_EQ(lines, 4u * kLines);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST_F(LogTest, ErrorTraceForACodeWithoutSystemTextStillEndsItsLine) {
  WriteFile(kDebugLog, "");
  InitLogPaths();
  ASSERT_TRUE(InitDebugLog());
  DebugTrace(0x80041003u, L"pLoc->ConnectServer", L"GetDMIModelName", false);
  EXPECT_EQ(machine_->debug.Lines(),
            (std::vector<std::wstring>{L"[Quorvel]GetDMIModelName -> pLoc->ConnectServer error: 2147749891 (0x80041003) - \r\n"}));
}

// Collects what the log would have written.
class CollectingDiversion : public LogDiversion {
 public:
  void Written(const std::wstring& path, std::string_view bytes) override {
    writes.emplace_back(path, std::string(bytes));
  }
  std::vector<std::pair<std::wstring, std::string>> writes;
};

TEST_F(LogTest, DivertedWritesReachTheDiversionInsteadOfTheFileUntilItIsRemoved) {
  StartLog(L"CQuorvelDlg");
  const std::string before = ReadFile(kMainLog);
  CollectingDiversion diversion;
  DivertLogWrites(&diversion);
  EXPECT_TRUE(WriteLogLine(kMainLog, L"[X] y\r\n"));
  EXPECT_TRUE(AppendLogText(L", piece\r\n"));
  DivertLogWrites(nullptr);
  EXPECT_EQ(ReadFile(kMainLog), before);
  using Write = std::pair<std::wstring, std::string>;
  EXPECT_EQ(diversion.writes, (std::vector<Write>{{kMainLog, U16(L"03/07 09:05:03\t[X] y\r\n")},
                                                  {kMainLog, U16(L", piece\r\n")}}));

  ASSERT_TRUE(WriteLogLine(kMainLog, L"[X] z\r\n"));
  EXPECT_EQ(ReadFile(kMainLog), before + U16(L"03/07 09:05:03\t[X] z\r\n"));
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// Writes a line of its own from within the first write it is given, before
// it keeps that write's bytes.
class NestingDiversion : public LogDiversion {
 public:
  void Written(const std::wstring& path, std::string_view bytes) override {
    if (!nested_) {
      nested_ = true;
      WriteLogLine(path, L"inner line, longer than the outer one\r\n");
    }
    writes.emplace_back(bytes);
  }
  std::vector<std::string> writes;

 private:
  bool nested_ = false;
};

// The thread's lines are made in one buffer; a line written while another is
// under way must leave the other's bytes as they were.
TEST_F(LogTest, ALineWrittenWhileAnotherIsUnderWayLeavesItsBytesAlone) {
  InitLogPaths();
  NestingDiversion diversion;
  DivertLogWrites(&diversion);
  WriteLogLine(kMainLog, L"outer\r\n");
  WriteLogLine(kMainLog, L"next\r\n");
  DivertLogWrites(nullptr);
  EXPECT_EQ(diversion.writes, (std::vector<std::string>{U16(L"03/07 09:05:03\tinner line, longer than the outer one\r\n"),
                                                        U16(L"03/07 09:05:03\touter\r\n"),
                                                        U16(L"03/07 09:05:03\tnext\r\n")}));
}

}  // namespace
}  // namespace quorvel
