// The medium's own programs as the simulated machine runs them: each answers
// from the machine's state at the moment it runs, as the real one would.
#include <gtest/gtest.h>

#include "simulation/medium_programs.h"
#include "simulation/sim_program_log.h"
#include "stub/port_resume_machine.h"
#include "stub/stub_log.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;

constexpr wchar_t kKbprobe[] = L"D:\\I386\\Kbprobe.exe";
constexpr wchar_t kMvInsDrv[] = L"D:\\I386\\MvInsDrv.exe";
constexpr wchar_t kStub[] = L"C:\\Windows\\Temp\\VuDidIvi.exe";

class SimProgramsTest : public SimTest {
 protected:
  SimProgramsTest() {
    WriteFile(kKbprobe, "");
    WriteFile(kMvInsDrv, "");
    sim::EnableMediumPrograms(*machine_);
  }

  // Starts a program as the installer does (its path apart, a command line
  // beginning with a blank) and runs it to its end; nullopt when it did not start.
  std::optional<uint32_t> Run(const std::wstring& program, const std::wstring& commandLine) {
    ProcessStart start;
    start.applicationName = program;
    start.commandLine = commandLine;
    ProcessHandle handle = 0;
    uint32_t pid = 0;
    if (!machine_->processes.Create(start, &handle, &pid)) return std::nullopt;
    machine_->processes.Wait(handle, kInfinite);
    uint32_t code = 0;
    machine_->processes.ExitCode(handle, &code);
    machine_->processes.Close(handle);
    return code;
  }

  void Make32Bit() {
    machine_->system.wow64 = false;
    machine_->registry.is64BitWindows = false;
  }

  std::wstring LogText(const std::wstring& path) {
    const std::string bytes = ReadFile(path);
    return bytes.size() < 2 ? std::wstring() : FromUtf16LE(bytes.substr(2));
  }
};

TEST_F(SimProgramsTest, KbprobeAnswersFromTheRegistryPlacesTheRealOneReads) {
  const wchar_t* const cbs = L"Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\Packages\\";
  const struct Case {
    const char* name;
    bool is64Bit;
    const wchar_t* key;  // physical path under HKLM, empty: nothing recorded
    uint32_t state;      // CurrentState of a servicing package (0: not written)
    const wchar_t* commandLine;
    uint32_t exitCode;
  } cases[] = {
      {"package of Windows 7 in the 64-bit view", true,
       L"SOFTWARE\\%lsPackage_for_KB2533623~31bf3856ad364e35~amd64~~6.1.1.0", 0x70, L" /check 2533623", 1},
      {"second package of an update", true, L"SOFTWARE\\%lsPackage_2_for_KB2533623~31bf3856ad364e35~amd64~~6.1.1.0",
       0x70, L" /check KB2533623", 1},
      {"package only staged", true, L"SOFTWARE\\%lsPackage_for_KB2533623~31bf3856ad364e35~amd64~~6.1.1.0", 0x20,
       L" /check 2533623", 0},
      {"uninstall entry in the 32-bit view", true,
       L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KB938596", 0, L" /check 938596", 1},
      {"nothing recorded on 64-bit", true, L"", 0, L" /check 938596", 0},
      {"update record of Windows XP", false, L"SOFTWARE\\Microsoft\\Updates\\Windows XP\\SP3\\KB938596-v2", 0,
       L" -CHECK 938596", 1},
      {"uninstall entry of Windows XP", false, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Q312345", 0,
       L" /check 312345", 1},
      {"another update's longer number on XP", false,
       L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KB9385960", 0, L" /check 938596", 0},
      {"nothing recorded on XP", false, L"", 0, L" /check 938596", 0},
      {"a command line naming no update", false,
       L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KB938596", 0, L" /check", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine_->registry.RemovePath(RegRoot::LocalMachine, L"SOFTWARE");
    machine_->registry.is64BitWindows = c.is64Bit;
    const std::wstring key = FormatW(c.key, cbs);
    if (!key.empty()) machine_->registry.CreatePath(RegRoot::LocalMachine, key);
    if (c.state != 0) machine_->registry.SetDword(RegRoot::LocalMachine, key, L"CurrentState", c.state);
    EXPECT_EQ(Run(kKbprobe, c.commandLine), std::optional<uint32_t>(c.exitCode));
  }
}

TEST_F(SimProgramsTest, KbprobeWritesWhatFoundTheUpdateIntoItsLog) {
  machine_->registry.CreatePath(RegRoot::LocalMachine,
                                L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KB938596");
  ASSERT_EQ(Run(kKbprobe, L" /check 938596"), std::optional<uint32_t>(1));
  ASSERT_EQ(Run(kKbprobe, L" /check 2533623"), std::optional<uint32_t>(0));
  const std::wstring log = LogText(L"C:\\Windows\\Kbprobe.log");
  EXPECT_NE(log.find(L"[Kbprobe]\tCommand line:  /check 938596\r\n"), std::wstring::npos) << ToUtf8(log);
  EXPECT_NE(log.find(L"[Kbprobe]\tKB938596 is installed (registry, default view: "
                     L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KB938596); exit code 1\r\n"),
            std::wstring::npos)
      << ToUtf8(log);
  EXPECT_NE(log.find(L"[Kbprobe]\tKB2533623 is not installed; exit code 0\r\n"), std::wstring::npos) << ToUtf8(log);
}

TEST_F(SimProgramsTest, AProfilesEntryForAMediumProgramWinsOverItsOwnBehaviour) {
  machine_->processes.SetProgram(kKbprobe, sim::SimProgram{1, 1500, 0, {}});
  EXPECT_EQ(Run(kKbprobe, L" /check 938596"), std::optional<uint32_t>(1));
  EXPECT_FALSE(FileExists(L"C:\\Windows\\Kbprobe.log"));
}

TEST_F(SimProgramsTest, AMediumProgramMissingFromTheMediumDoesNotStart) {
  machine_->files.Delete(kKbprobe);
  EXPECT_EQ(Run(kKbprobe, L" /check 938596"), std::nullopt);
  EXPECT_EQ(machine_->errors.LastError(), kErrorFileNotFound);
}

TEST_F(SimProgramsTest, MvInsDrvSucceedsForItsTwoVerbsAndRefusesAnythingElse) {
  const struct {
    const wchar_t* commandLine;
    uint32_t exitCode;
  } cases[] = {{L" /delete", 0}, {L" -CREATE", 0}, {L" /install", 87}, {L"", 87}, {L" /delete /create", 87}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.commandLine));
    EXPECT_EQ(Run(kMvInsDrv, c.commandLine), std::optional<uint32_t>(c.exitCode));
  }
  EXPECT_NE(LogText(L"C:\\Windows\\MvInsDrv.log").find(L"[MvInsDrv]\tCommand line:  /install\r\n"),
            std::wstring::npos);
}

TEST_F(SimProgramsTest, ResumeStubStartsTheInstallerEvenWhenTheMediumLacksItsFile) {
  WriteFile(kStub, "MZ");
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Omnirun", L"FullPathName",
                               L"D:\\Quorvel.exe");
  ASSERT_FALSE(FileExists(L"D:\\Quorvel.exe"));
  EXPECT_EQ(Run(kStub, L""), std::optional<uint32_t>(0));
  const auto runs = machine_->processes.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].program, kStub);
  EXPECT_EQ(runs[1].program, L"D:\\Quorvel.exe");
  EXPECT_NE(LogText(L"C:\\Windows\\VuDidIvi.log").find(L"[CreateNormalProcess]\tNot wait, just return!"),
            std::wstring::npos);
}

TEST_F(SimProgramsTest, ResumeStubGivesUpAfterAnHourOfSimulatedRetries) {
  WriteFile(kStub, "MZ");
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Omnirun", L"FullPathName",
                               L"E:\\Quorvel.exe");
  const uint64_t before = machine_->clock.TotalSleptMilliseconds();
  EXPECT_EQ(Run(kStub, L""), std::optional<uint32_t>(1));
  EXPECT_EQ(machine_->clock.TotalSleptMilliseconds() - before, sim::kSimResumeGiveUpMs);
  EXPECT_EQ(machine_->processes.Runs().size(), 1u);
  EXPECT_NE(LogText(L"C:\\Windows\\VuDidIvi.log").find(L"[VuDidIvi]\tGave up, attempts : 1800\r\n"),
            std::wstring::npos);
}

// A program's log line goes with one opening of a file that is there and
// known; whatever stands at the name (nothing, an empty file, a marked or
// unmarked one, a folder), the file and the error end as the log's four
// steps leave them.
TEST_F(SimProgramsTest, AProgramLogLineEndsAsTheFourStepsOfItsLogLeaveIt) {
  enum class Before { kMissing, kMissingFolder, kEmpty, kMarked, kHalfMark, kUnmarked, kFolder };
  const std::string mark("\xFF\xFE", 2);
  int round = 0;
  for (const Before before : {Before::kMissing, Before::kMissingFolder, Before::kEmpty, Before::kMarked,
                              Before::kHalfMark, Before::kUnmarked, Before::kFolder}) {
    for (const bool known : {false, true}) {
      struct Outcome {
        uint32_t error;
        bool exists;
        std::string bytes;
      } outcomes[2];
      for (int way = 0; way < 2; ++way) {
        const std::wstring folder = L"C:\\Round" + std::to_wstring(++round);
        const std::wstring path = folder + L"\\MvShell.log";
        if (before != Before::kMissingFolder) {
          ASSERT_TRUE(machine_->files.CreateFolder(folder));
        }
        if (before == Before::kEmpty) WriteFile(path, "");
        if (before == Before::kMarked) WriteFile(path, mark + std::string("a\0", 2));
        if (before == Before::kHalfMark) WriteFile(path, "\xFF");
        if (before == Before::kUnmarked) WriteFile(path, "ab");
        if (before == Before::kFolder) {
          ASSERT_TRUE(machine_->files.CreateFolder(path));
        }
        if (known) machine_->files.Exists(path);  // resolves the name of what is there
        machine_->errors.SetLastError(12345);
        sim::SimProgramMachine oneOpening(*machine_);
        stub::PortResumeMachine fourSteps(&machine_->platform());
        stub::StubLog log(way == 0 ? static_cast<stub::ResumeMachine&>(oneOpening) : fourSteps, path);
        log.Text(L"MvShell", L"Ended, exit code : 0");
        outcomes[way].error = machine_->errors.LastError();
        outcomes[way].exists = machine_->files.Exists(path);
        outcomes[way].bytes = outcomes[way].exists ? ReadFile(path) : "";
      }
      const std::string what = "state " + std::to_string(static_cast<int>(before)) + (known ? ", known" : "");
      EXPECT_EQ(outcomes[0].error, outcomes[1].error) << what;
      EXPECT_EQ(outcomes[0].exists, outcomes[1].exists) << what;
      EXPECT_EQ(outcomes[0].bytes, outcomes[1].bytes) << what;
      const bool takes = before == Before::kMissing || before == Before::kMissingFolder || before == Before::kEmpty ||
                         before == Before::kMarked;
      EXPECT_EQ(outcomes[0].bytes.find(ToUtf16LE(L"[MvShell]\tEnded, exit code : 0\r\n")) != std::string::npos, takes)
          << what;
    }
  }
}

}  // namespace
}  // namespace quorvel
