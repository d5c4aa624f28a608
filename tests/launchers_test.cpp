#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "launch/launchers.h"
#include "log/log.h"
#include "probe/os_info.h"
#include "support/fixed_wait_processes.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::FixedWaitProcesses;
using testing::SimTest;

// Names parameterised cases after their name field.
struct CaseName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
    return param.param.name;
  }
};

const std::wstring kMainLog = L"C:\\Windows\\MvCDProc.log";
const std::wstring kChecker = L"D:\\I386\\Check.exe";
const std::wstring kSetup = L"D:\\Setup\\Setup.exe";
const std::wstring kMvStart = L"D:\\I386\\MvStart.exe";
const std::wstring kMvStar64 = L"D:\\I386\\MvStar64.exe";
const std::wstring kMvShell = L"D:\\I386\\MvShell.exe";
constexpr uint32_t kTenMinutes = 600000;

// Logs on (main and debug), no program run yet, the launchers' globals as a
// new process has them.
class LauncherTest : public SimTest {
 protected:
  LauncherTest() {
    WriteFile(L"D:\\MvLog.ini", "");
    InitLogPaths();
    InitDebugLog();
    WriteFile(kMainLog, "\xFF\xFE");  // an existing main log, as after log start-up
    g_dwLastExitCode = 0;
    g_bIs64BitOS = false;
  }
  ~LauncherTest() override { g_bIs64BitOS = false; }

  std::wstring MainLog() {
    const std::string bytes = ReadFile(kMainLog);
    return bytes.size() < 2 ? std::wstring() : FromUtf16LE(bytes.substr(2));
  }
  std::vector<std::wstring> Traces() { return machine_->debug.Lines(); }
  bool Traced(const std::wstring& line) {
    for (const auto& trace : Traces()) {
      if (trace == line) return true;
    }
    return false;
  }

  // Every wait of the programs started from now on ends with this result.
  void UseFixedWaits(uint32_t result, uint32_t error) {
    fixed_ = std::make_unique<FixedWaitProcesses>(machine_->processes, machine_->errors, result, error);
    platform_ = machine_->platform();
    platform_.processes = fixed_.get();
    scope_ = std::make_unique<ScopedPlatform>(platform_);
  }

  // The starter, the shell and an installer on the medium.
  void PutStarterChain(uint32_t installerMs) {
    WriteFile(kMvStart, "");
    WriteFile(kMvStar64, "");
    WriteFile(kMvShell, "");
    machine_->processes.SetProgram(kSetup, sim::SimProgram{0, installerMs, 0, {}});
  }

 private:
  std::unique_ptr<FixedWaitProcesses> fixed_;
  Platform platform_;
  std::unique_ptr<ScopedPlatform> scope_;
};

// CreateNormalProcess

TEST_F(LauncherTest, NormalProcessRefusesMissingArgumentsAndKeepsTheLastExitCode) {
  const std::vector<std::pair<const wchar_t*, const wchar_t*>> cases = {{nullptr, kChecker.c_str()},
                                                                         {L" /x", nullptr}};
  g_dwLastExitCode = 7;
  for (const auto& [command, program] : cases) {
    EXPECT_FALSE(CreateNormalProcess(command, program));
  }
  EXPECT_EQ(g_dwLastExitCode, 7u);
  EXPECT_TRUE(machine_->processes.Runs().empty());
  EXPECT_EQ(Traces(), (std::vector<std::wstring>(
                          2, L"[Quorvel][Notify]CreateNormalProcess -> !lpctszExePath || !lpctszExeCmd\r\n")));
}

struct NormalWaitCase {
  const char* name;
  uint32_t programMs;
  uint32_t programExit;
  std::optional<uint32_t> fixedWait;  // empty: the simulated program decides
  uint32_t waitError;
  bool result;
  uint32_t lastExitCode;
  const wchar_t* trace;
};

class NormalWaitTest : public LauncherTest, public ::testing::WithParamInterface<NormalWaitCase> {};

TEST_P(NormalWaitTest, NormalProcessRunsHiddenWithTheExactCommandAndTracesHowTheWaitEnded) {
  const NormalWaitCase& c = GetParam();
  machine_->processes.SetProgram(kChecker, sim::SimProgram{c.programExit, c.programMs, 0, {}});
  if (c.fixedWait) UseFixedWaits(*c.fixedWait, c.waitError);

  EXPECT_EQ(CreateNormalProcess(L" /check 938596", kChecker.c_str()), c.result);

  EXPECT_EQ(g_dwLastExitCode, c.lastExitCode);
  const auto runs = machine_->processes.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].program, kChecker);
  EXPECT_EQ(runs[0].commandLine, L" /check 938596");  // the program's path is not put in front
  EXPECT_EQ(runs[0].creationFlags, kCreateNoWindow);
  EXPECT_EQ(machine_->processes.OpenHandles(), 0u);
  EXPECT_TRUE(Traced(c.trace)) << Traces().back();
  EXPECT_EQ(MainLog(), L"");  // its traces go to the debug log only
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, NormalWaitTest,
    ::testing::Values(
        NormalWaitCase{"ExitCodeOneWithinTheLimit", 5000, 1, std::nullopt, 0, true, 1,
                       L"[Quorvel][Notify]CreateNormalProcess -> WaitForSingleObject succeed, PID: 0x00001000, it "
                       L"takes 5000 ms (D:\\I386\\Check.exe /check 938596)\r\n"},
        NormalWaitCase{"LongerThanTenMinutes", kTenMinutes + 1, 0, std::nullopt, 0, false, 259,
                       L"[Quorvel][Notify]CreateNormalProcess -> WaitForSingleObject WAIT_TIMEOUT, PID: 0x00001000, "
                       L"it takes 600000 ms (D:\\I386\\Check.exe)\r\n"},
        NormalWaitCase{"Abandoned", 1000, 0, kWaitAbandoned, 0, false, 259,
                       L"[Quorvel][Notify]CreateNormalProcess -> WaitForSingleObject WAIT_ABANDONED, PID: "
                       L"0x00001000, it takes 0 ms (D:\\I386\\Check.exe)\r\n"},
        NormalWaitCase{"WaitFailed", 1000, 0, kWaitFailed, 6, false, 259,
                       L"[Quorvel]CreateNormalProcess -> WaitForSingleObject failed! (ErrCode: 0x00000006) - PID: "
                       L"0x00001000, it takes 0 ms (D:\\I386\\Check.exe) error: 6 (0x00000006) - The handle is "
                       L"invalid.\r\n"}),
    CaseName());

TEST_F(LauncherTest, NormalProcessTimeOutCostsExactlyTenMinutes) {
  machine_->processes.SetProgram(kChecker, sim::SimProgram{0, kTenMinutes + 1, 0, {}});
  CreateNormalProcess(L"", kChecker.c_str());
  const LocalTime now = machine_->clock.Now();
  EXPECT_EQ(std::make_tuple(now.hour, now.minute, now.second), std::make_tuple(9, 15, 3));
}

TEST_F(LauncherTest, NormalProcessThatCannotStartReportsTheSystemErrorAndKeepsTheLastExitCode) {
  WriteFile(L"D:\\I386\\MvInsDrv.exe", "");
  g_dwLastExitCode = 7;
  EXPECT_FALSE(CreateNormalProcess(L" /x", L"D:\\I386\\Missing.exe"));
  EXPECT_EQ(g_dwLastExitCode, 7u);
  EXPECT_EQ(Traces().back(),
            L"[Quorvel]CreateNormalProcess -> (D:\\I386\\Missing.exe /x) CreateProcess failed! error: 2 "
            L"(0x00000002) - The system cannot find the file specified.\r\n");
}

TEST_F(LauncherTest, NormalProcessRefusesCommandTextsLongerThanItsBuffer) {
  machine_->processes.SetProgram(kChecker, sim::SimProgram{3, 0, 0, {}});
  const std::wstring fits(259, L'x');
  EXPECT_TRUE(CreateNormalProcess(fits.c_str(), kChecker.c_str()));
  EXPECT_EQ(g_dwLastExitCode, 3u);

  g_dwLastExitCode = 7;
  const std::wstring tooLong(260, L'x');
  EXPECT_FALSE(CreateNormalProcess(tooLong.c_str(), kChecker.c_str()));
  EXPECT_EQ(g_dwLastExitCode, 7u);
  const auto runs = machine_->processes.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].commandLine, fits);  // passed whole, never cut
}

// CreateStartsProcess

struct StarterCase {
  const char* name;
  bool is64BitOS;
  const wchar_t* parameters;
  const wchar_t* starter;
  const wchar_t* commandLine;
  const wchar_t* installerCommandLine;  // as the shell passes it on
};

class StarterTest : public LauncherTest, public ::testing::WithParamInterface<StarterCase> {};

TEST_P(StarterTest, StartsProcessRunsTheInstallerThroughStarterAndShellAndLogsTheWait) {
  const StarterCase& c = GetParam();
  PutStarterChain(3000);
  g_bIs64BitOS = c.is64BitOS;

  EXPECT_TRUE(CreateStartsProcess(kSetup.c_str(), c.parameters));

  const auto runs = machine_->processes.Runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].program, c.starter);
  EXPECT_EQ(runs[0].commandLine, c.commandLine);
  EXPECT_EQ(runs[0].creationFlags, 0u);
  EXPECT_EQ(runs[1].program, kMvShell);
  EXPECT_EQ(runs[2].program, kSetup);
  EXPECT_EQ(runs[2].commandLine, c.installerCommandLine);
  EXPECT_EQ(machine_->processes.OpenHandles(), 0u);

  const std::wstring text = std::wstring(L"WaitForSingleObject succeed, PID: 0x00001000, it takes 3000 ms (") +
                            c.starter + c.commandLine + L")";
  EXPECT_EQ(MainLog(), L"03/07 09:05:06\t" + text + L"\r\n");  // the wait took the installer's three seconds
  EXPECT_TRUE(Traced(L"[Quorvel][Notify]CreateStartsProcess -> " + text + L"\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StarterTest,
    ::testing::Values(
        StarterCase{"ParametersOn32Bit", false, L"-s", L"D:\\I386\\MvStart.exe",
                    L" \"D:\\I386\\MvShell.exe\" \"D:\\Setup\\Setup.exe\" -s", L"\"D:\\Setup\\Setup.exe\" -s"},
        StarterCase{"NoParametersOn64Bit", true, L"", L"D:\\I386\\MvStar64.exe",
                    L" \"D:\\I386\\MvShell.exe\" \"D:\\Setup\\Setup.exe\"", L"\"D:\\Setup\\Setup.exe\""},
        StarterCase{"TrailingBlanksRemoved", false, L"/quiet /norestart   ", L"D:\\I386\\MvStart.exe",
                    L" \"D:\\I386\\MvShell.exe\" \"D:\\Setup\\Setup.exe\" /quiet /norestart",
                    L"\"D:\\Setup\\Setup.exe\" /quiet /norestart"}),
    CaseName());

TEST_F(LauncherTest, StartsProcessRefusesMissingArguments) {
  PutStarterChain(0);
  EXPECT_FALSE(CreateStartsProcess(nullptr, L""));
  EXPECT_FALSE(CreateStartsProcess(kSetup.c_str(), nullptr));
  EXPECT_TRUE(machine_->processes.Runs().empty());
  EXPECT_EQ(Traces(), (std::vector<std::wstring>(
                          2, L"[Quorvel][Notify]CreateStartsProcess -> !lpctszExePath || !lpctszExeCmd\r\n")));
  EXPECT_EQ(MainLog(), L"");
}

TEST_F(LauncherTest, StartsProcessLogsAStarterThatCannotBeStarted) {
  WriteFile(kMvShell, "");
  EXPECT_FALSE(CreateStartsProcess(kSetup.c_str(), L"-s"));
  const std::wstring text =
      L"(D:\\I386\\MvStart.exe \"D:\\I386\\MvShell.exe\" \"D:\\Setup\\Setup.exe\" -s) CreateProcess failed "
      L"(ErrCode: 0x00000002)";
  EXPECT_EQ(MainLog(), L"03/07 09:05:03\t" + text + L"\r\n");
  EXPECT_EQ(Traces().back(), L"[Quorvel]CreateStartsProcess -> " + text +
                                 L" error: 2 (0x00000002) - The system cannot find the file specified.\r\n");
}

TEST_F(LauncherTest, StartsProcessWithoutTheProgramsOwnPathStartsNothing) {
  PutStarterChain(0);
  machine_->system.moduleFileName.clear();
  EXPECT_FALSE(CreateStartsProcess(kSetup.c_str(), L"-s"));
  EXPECT_TRUE(machine_->processes.Runs().empty());
  EXPECT_EQ(Traces().back(),
            L"[Quorvel]GetModuleFileName failed @ CreateStartsProcess -> D:\\Setup\\Setup.exe error: 122 "
            L"(0x0000007A) - The data area passed to a system call is too small.\r\n");
}

TEST_F(LauncherTest, StartsProcessRefusesCommandLinesLongerThan1023Characters) {
  PutStarterChain(0);
  const std::wstring head = L" \"D:\\I386\\MvShell.exe\" \"D:\\Setup\\Setup.exe\" ";
  const std::wstring fits(1023 - head.size(), L'p');
  EXPECT_TRUE(CreateStartsProcess(kSetup.c_str(), fits.c_str()));
  ASSERT_EQ(machine_->processes.Runs().size(), 3u);
  EXPECT_EQ(machine_->processes.Runs()[0].commandLine, head + fits);

  const std::wstring tooLong = fits + L"p";
  EXPECT_FALSE(CreateStartsProcess(kSetup.c_str(), tooLong.c_str()));
  EXPECT_EQ(machine_->processes.Runs().size(), 3u);
  const std::wstring log = MainLog();
  const std::wstring refusal =
      L"03/07 09:05:03\t[CreateStartsProcess] Command line of 1024 characters is longer than 1023, not started: "
      L"D:\\Setup\\Setup.exe\r\n";
  ASSERT_GE(log.size(), refusal.size());
  EXPECT_EQ(log.substr(log.size() - refusal.size()), refusal);
}

struct StarterWaitCase {
  const char* name;
  uint32_t waitResult;
  uint32_t waitError;
  const wchar_t* line;
  const wchar_t* trace;
};

class StarterWaitTest : public LauncherTest, public ::testing::WithParamInterface<StarterWaitCase> {};

TEST_P(StarterWaitTest, StartsProcessReportsAWaitThatDidNotEndNormally) {
  const StarterWaitCase& c = GetParam();
  PutStarterChain(0);
  UseFixedWaits(c.waitResult, c.waitError);
  EXPECT_FALSE(CreateStartsProcess(kSetup.c_str(), L"-s"));
  EXPECT_EQ(MainLog(), std::wstring(L"03/07 09:05:03\t") + c.line + L"\r\n");
  EXPECT_EQ(Traces().back(), c.trace);
  EXPECT_EQ(machine_->processes.OpenHandles(), 0u);
}

#define QV_STARTER_LINE L"D:\\I386\\MvStart.exe \"D:\\I386\\MvShell.exe\" \"D:\\Setup\\Setup.exe\" -s)"

INSTANTIATE_TEST_SUITE_P(
    Outcomes, StarterWaitTest,
    ::testing::Values(
        StarterWaitCase{"TimeOut", kWaitTimeout, 0,
                        L"WaitForSingleObject WAIT_TIMEOUT, PID: 0x00001000, it takes 0 ms (" QV_STARTER_LINE,
                        L"[Quorvel][Notify]CreateStartsProcess -> WaitForSingleObject WAIT_TIMEOUT, PID: 0x00001000, "
                        L"it takes 0 ms (" QV_STARTER_LINE L"\r\n"},
        StarterWaitCase{"Abandoned", kWaitAbandoned, 0,
                        L"WaitForSingleObject WAIT_ABANDONED, PID: 0x00001000, it takes 0 ms (" QV_STARTER_LINE,
                        L"[Quorvel][Notify]CreateStartsProcess -> WaitForSingleObject WAIT_ABANDONED, PID: "
                        L"0x00001000, it takes 0 ms (" QV_STARTER_LINE L"\r\n"},
        StarterWaitCase{"WaitFailed", kWaitFailed, 6,
                        L"WaitForSingleObject failed (ErrCode: 0x00000006) - PID: 0x00001000, it takes 0 ms "
                        L"(" QV_STARTER_LINE,
                        L"[Quorvel]CreateStartsProcess -> WaitForSingleObject failed (ErrCode: 0x00000006) - PID: "
                        L"0x00001000, it takes 0 ms (" QV_STARTER_LINE L" error: 6 (0x00000006) - The handle is "
                        L"invalid.\r\n"}),
    CaseName());

#undef QV_STARTER_LINE

}  // namespace
}  // namespace quorvel
