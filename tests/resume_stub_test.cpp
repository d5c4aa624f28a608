#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stub/port_resume_machine.h"
#include "stub/resume_start.h"
#include "stub/retry_logging.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using stub::AttemptLogging;
using testing::SimTest;

const std::wstring kLog = L"C:\\Windows\\VuDidIvi.log";
const std::wstring kProgram = L"D:\\Quorvel.exe";
const std::wstring kKey64 = L"SOFTWARE\\Omnirun";
const std::wstring kKey32 = L"SOFTWARE\\Wow6432Node\\Omnirun";

// The stub's machine with a program that cannot be started for its first
// failures attempts (the medium is not inserted yet), then can.
class LateProgramMachine : public stub::PortResumeMachine {
 public:
  LateProgramMachine(sim::SimMachine& machine, uint64_t failures) : machine_(machine), failures_(failures) {
    sim::SimProgram missing;
    missing.startError = 2;  // the file is not found
    machine_.processes.SetProgram(kProgram, failures_ == 0 ? sim::SimProgram{} : missing);
  }
  void Sleep(uint32_t milliseconds) override {
    PortResumeMachine::Sleep(milliseconds);
    if (++sleeps_ == failures_) machine_.processes.SetProgram(kProgram, {});
  }

 private:
  sim::SimMachine& machine_;
  uint64_t failures_;
  uint64_t sleeps_ = 0;
};

class ResumeStubTest : public SimTest {
 protected:
  int RunStub(uint64_t failures = 0) {
    LateProgramMachine machine(*machine_, failures);
    stub::StubLog log(machine, kLog);
    return stub::RunResume(machine, log, stub::ResumeOptions{});
  }

  // The log's lines without their time prefixes; checks the mark and the
  // prefix's shape on the way.
  std::vector<std::wstring> LogBodies() {
    const std::string bytes = ReadFile(kLog);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::wstring text = FromUtf16LE(bytes.substr(2));
    std::vector<std::wstring> bodies;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
      const std::wstring line = text.substr(start, end - start);
      EXPECT_TRUE(line.size() >= 22 && line[0] == L'[' && line[5] == L'/' && line[20] == L']' && line[21] == L'\t')
          << ToUtf8(line);
      bodies.push_back(line.substr(std::min<size_t>(22, line.size())));
    }
    EXPECT_EQ(start, text.size()) << "the log ends in the middle of a line";
    return bodies;
  }

  size_t CountLines(const std::wstring& body) {
    const auto bodies = LogBodies();
    return static_cast<size_t>(std::count(bodies.begin(), bodies.end(), body));
  }
};

TEST_F(ResumeStubTest, ReadsTheSixtyFourBitViewFirstAndStartsTheProgramWithoutWaiting) {
  machine_->registry.SetString(RegRoot::LocalMachine, kKey64, L"FullPathName", kProgram);

  EXPECT_EQ(RunStub(), 0);

  const std::vector<std::wstring> expected = {
      L"[VuDidIvi]\tRead Registry",
      L"[ReadRegistryWCHAR]\tRegOpenKeyEx return:  : 0",
      L"[ReadRegistryWCHAR]\tRegQueryValueEx (buffer) return : 0",
      L"[ReadRegistryWCHAR]\tRegQueryValueEx return : 0",
      L"[ReadRegistryWCHAR]\tReturn : 0",
      L"[VuDidIvi]\tD:\\Quorvel.exe",
      L"[VuDidIvi]\tCreate Normal Process",
      L"[CreateNormalProcess]\tNot wait, just return!",
      L"[VuDidIvi]\tReturn : 0",
  };
  EXPECT_EQ(LogBodies(), expected);
  const std::wstring firstLine = L"[2012/03/07 09:05:03]\t[VuDidIvi]\tRead Registry\r\n";
  EXPECT_EQ(FromUtf16LE(ReadFile(kLog).substr(2, firstLine.size() * 2)), firstLine);
  const auto runs = machine_->processes.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].program, kProgram);
  EXPECT_EQ(runs[0].commandLine, L"");
  EXPECT_EQ(runs[0].creationFlags, kCreateNoWindow);
  EXPECT_EQ(machine_->processes.OpenHandles(), 0u);
}

TEST_F(ResumeStubTest, FindsTheKeyOfTheThirtyTwoBitProgramInTheSecondRead) {
  machine_->registry.SetString(RegRoot::LocalMachine, kKey32, L"FullPathName", kProgram);

  EXPECT_EQ(RunStub(), 0);

  const std::vector<std::wstring> expected = {
      L"[VuDidIvi]\tRead Registry",
      L"[ReadRegistryWCHAR]\tRegOpenKeyEx return:  : 2",
      L"[ReadRegistryWCHAR]\tReturn : 1",
      L"[ReadRegistryWCHAR]\tRegOpenKeyEx return:  : 0",
      L"[ReadRegistryWCHAR]\tRegQueryValueEx (buffer) return : 0",
      L"[ReadRegistryWCHAR]\tRegQueryValueEx return : 0",
      L"[ReadRegistryWCHAR]\tReturn : 0",
      L"[VuDidIvi]\tCreate Normal Process",
      L"[CreateNormalProcess]\tNot wait, just return!",
      L"[VuDidIvi]\tReturn : 0",
  };
  EXPECT_EQ(LogBodies(), expected);
  ASSERT_EQ(machine_->processes.Runs().size(), 1u);
}

TEST_F(ResumeStubTest, EndsWithOneWhenTheKeyIsGoneFromBothViews) {
  EXPECT_EQ(RunStub(), 1);

  const std::vector<std::wstring> expected = {
      L"[VuDidIvi]\tRead Registry",
      L"[ReadRegistryWCHAR]\tRegOpenKeyEx return:  : 2",
      L"[ReadRegistryWCHAR]\tReturn : 1",
      L"[ReadRegistryWCHAR]\tRegOpenKeyEx return:  : 2",
      L"[ReadRegistryWCHAR]\tReturn : 1",
      L"[VuDidIvi]\tReturn : 1",
  };
  EXPECT_EQ(LogBodies(), expected);
  EXPECT_TRUE(machine_->processes.Runs().empty());
}

// The installation the stub was placed for has ended when no view holds the
// key: its Run value would start it at every logon, for nothing. A value
// that names another program, or a key still there, is left alone.
TEST_F(ResumeStubTest, RemovesItsOwnRunValueOnceNoResumeKeyIsLeft) {
  const std::wstring stubPath = L"C:\\Windows\\Temp\\VuDidIvi.exe";
  const std::wstring runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  struct Case {
    const char* name;
    std::wstring runValue;
    const wchar_t* keyValue;  // FullPathName in the 32-bit view; nullptr: no key
    int exitCode;
    bool kept;
  } cases[] = {
      {"its own path", stubPath, nullptr, 1, false},
      {"its own path quoted, in another case", L" \"c:\\windows\\temp\\VUDIDIVI.EXE\" ", nullptr, 1, false},
      {"its own path with a doubled separator", L"C:\\Windows\\Temp\\\\VuDidIvi.exe", nullptr, 1, false},
      {"another program", L"C:\\Tools\\VuDidIvi.exe", nullptr, 1, true},
      {"a key without a path", stubPath, L"", 1, true},
      {"a key to resume", stubPath, L"D:\\Quorvel.exe", 0, true},
  };
  for (const Case& c : cases) {
    machine_->registry.RemovePath(RegRoot::LocalMachine, kKey32);
    machine_->registry.SetString(RegRoot::CurrentUser, runKey, L"VuDidIvi", c.runValue);
    if (c.keyValue != nullptr) machine_->registry.SetString(RegRoot::LocalMachine, kKey32, L"FullPathName", c.keyValue);
    machine_->processes.SetProgram(kProgram, {});
    stub::PortResumeMachine machine(nullptr, stubPath);
    stub::StubLog log(machine, kLog);
    EXPECT_EQ(stub::RunStub(machine, log, stub::ResumeOptions{}), c.exitCode) << c.name;
    EXPECT_EQ(machine_->registry.GetString(RegRoot::CurrentUser, runKey, L"VuDidIvi").has_value(), c.kept) << c.name;
  }
  const auto bodies = LogBodies();
  EXPECT_EQ(std::count(bodies.begin(), bodies.end(),
                       L"[VuDidIvi]\tNothing left to resume; removed the Run value VuDidIvi, result : 0"),
            3);
  EXPECT_EQ(std::count(bodies.begin(), bodies.end(),
                       L"[VuDidIvi]\tNothing left to resume; the Run value VuDidIvi does not name this program, kept"),
            1);
}

TEST_F(ResumeStubTest, StartsNothingFromAValueThatIsNoPathWithinTheBuffer) {
  struct Case {
    const char* name;
    uint32_t type;
    std::wstring text;
    bool started;
  };
  const std::wstring longest = L"D:\\" + std::wstring(252, L'x') + L".exe";  // 259 characters
  const Case cases[] = {
      {"longest path", kRegSz, longest, true},
      {"one character too long", kRegSz, longest + L"x", false},
      {"empty", kRegSz, L"", false},
      {"expandable text", kRegExpandSz, kProgram, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine_->processes.SetProgram(c.text.empty() ? kProgram : c.text, {});
    machine_->registry.SetRaw(RegRoot::LocalMachine, kKey32, L"FullPathName", c.type,
                              ToUtf16LE(c.text + std::wstring(1, L'\0')));
    const size_t runsBefore = machine_->processes.Runs().size();

    EXPECT_EQ(RunStub(), c.started ? 0 : 1);
    EXPECT_EQ(machine_->processes.Runs().size() - runsBefore, c.started ? 1u : 0u);
  }
}

TEST_F(ResumeStubTest, ALongTextWithoutTerminatorIsNotReadBeyondTheBuffer) {
  // 260 characters and no null: the bytes fit the buffer, the text does not.
  machine_->registry.SetRaw(RegRoot::LocalMachine, kKey32, L"FullPathName", kRegSz,
                            ToUtf16LE(L"D:\\" + std::wstring(253, L'y') + L".exe"));
  EXPECT_EQ(RunStub(), 1);
  EXPECT_EQ(CountLines(L"[ReadRegistryWCHAR]\tFullPathName is empty or longer than the path buffer, characters : 260"),
            1u);
}

TEST(RetryLoggingTest, WritesTheFirstAttemptsThenOnlyEachDoublingFromTen) {
  const std::pair<uint64_t, AttemptLogging> cases[] = {
      {1, AttemptLogging::kFull},         {5, AttemptLogging::kFull},        {6, AttemptLogging::kSilent},
      {9, AttemptLogging::kSilent},       {10, AttemptLogging::kSummary},    {15, AttemptLogging::kSilent},
      {20, AttemptLogging::kSummary},     {30, AttemptLogging::kSilent},     {40, AttemptLogging::kSummary},
      {100, AttemptLogging::kSilent},     {160, AttemptLogging::kSummary},   {40960, AttemptLogging::kSummary},
      {43200, AttemptLogging::kSilent},   {0, AttemptLogging::kSilent},
  };
  for (const auto& [attempt, logging] : cases) {
    EXPECT_EQ(stub::LoggingForAttempt(attempt), logging) << "attempt " << attempt;
  }
}

TEST_F(ResumeStubTest, KeepsTryingEveryTwoSecondsWhileTheLogGrowsOnlyAtScheduledAttempts) {
  struct Case {
    uint64_t failures;
    size_t createLines;   // "Create Normal Process", the successful start included
    size_t errorLines;    // error codes: one per full attempt and per summary
    size_t summaries;
  };
  // 43,200 failures: a day of retries every 2 s.
  const Case cases[] = {{0, 1, 0, 0}, {3, 4, 3, 0}, {9, 6, 5, 0}, {10, 6, 6, 1}, {43200, 6, 18, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failures);
    machine_->files.Delete(kLog);
    machine_->registry.SetString(RegRoot::LocalMachine, kKey32, L"FullPathName", kProgram);
    const uint64_t sleptBefore = machine_->clock.TotalSleptMilliseconds();

    EXPECT_EQ(RunStub(c.failures), 0);

    EXPECT_EQ(machine_->clock.TotalSleptMilliseconds() - sleptBefore, c.failures * 2000);
    EXPECT_EQ(CountLines(L"[VuDidIvi]\tCreate Normal Process"), c.createLines);
    const auto bodies = LogBodies();
    EXPECT_EQ(static_cast<size_t>(std::count_if(bodies.begin(), bodies.end(), [](const std::wstring& b) {
                return StartsWith(b, L"[CreateNormalProcess]\tCreateProcess error : ");
              })),
              c.errorLines);
    EXPECT_EQ(static_cast<size_t>(std::count_if(bodies.begin(), bodies.end(), [](const std::wstring& b) {
                return StartsWith(b, L"[VuDidIvi]\tCreate Normal Process failed, attempts : ");
              })),
              c.summaries);
    EXPECT_LT(bodies.size(), 60u);
    if (c.failures > 0) {
      EXPECT_EQ(bodies[bodies.size() - 2], FormatW(L"[VuDidIvi]\tStarted at attempt : %d", int(c.failures + 1)));
    }
  }
}

TEST_F(ResumeStubTest, ALogFileWithoutTheMarkReceivesNoLines) {
  WriteFile(kLog, "plain text");
  EXPECT_EQ(RunStub(), 1);
  EXPECT_EQ(ReadFile(kLog), "plain text");
}

TEST_F(ResumeStubTest, CreatesTheLogAndItsFolderAndCutsOverlongLines) {
  stub::PortResumeMachine machine;
  stub::StubLog log(machine, L"C:\\Logs\\Stub\\Own.log");
  log.Text(L"Source", std::wstring(2000, L'z'));
  log.Number(L"Number", -5);

  const std::string bytes = ReadFile(L"C:\\Logs\\Stub\\Own.log");
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  const std::wstring text = FromUtf16LE(bytes.substr(2));
  const size_t firstEnd = text.find(L"\r\n");
  EXPECT_EQ(firstEnd + 2, stub::kMaxStubLogLineChars);
  EXPECT_EQ(text.substr(firstEnd + 2), L"[2012/03/07 09:05:03]\tNumber : -5\r\n");
}

}  // namespace
}  // namespace quorvel
