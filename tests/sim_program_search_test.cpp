// The medium's starter and shell on the simulated machine: programs are found
// as CreateProcess finds them, and both write their logs into the Windows
// folder as the real ones do, with the exit code of what they ran.
#include <gtest/gtest.h>

#include "simulation/medium_programs.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;

constexpr wchar_t kStarter[] = L"D:\\I386\\MvStar64.exe";
constexpr wchar_t kShell[] = L"D:\\I386\\MvShell.exe";

class ProgramSearchTest : public SimTest {
 protected:
  ProgramSearchTest() {
    machine_->system.moduleFileName = L"D:\\Quorvel.exe";
    WriteFile(kStarter, "MZ");
    WriteFile(kShell, "MZ");
    machine_->processes.SetPathFolders({L"C:\\Tools"});
    sim::EnableMediumPrograms(*machine_);
  }

  // Runs program through the starter and the shell, as the installer does.
  uint32_t RunThroughShell(const std::wstring& programAndParameters) {
    ProcessStart start;
    start.applicationName = kStarter;
    start.commandLine = std::wstring(L" \"") + kShell + L"\" " + programAndParameters;
    ProcessHandle handle = 0;
    uint32_t pid = 0;
    EXPECT_TRUE(machine_->processes.Create(start, &handle, &pid));
    machine_->processes.Wait(handle, kInfinite);
    uint32_t code = 0;
    machine_->processes.ExitCode(handle, &code);
    machine_->processes.Close(handle);
    return code;
  }
  // The lines of a log after its byte-order mark; empty when there is no mark.
  std::wstring Log(const std::wstring& path) {
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') return std::wstring();
    return FromUtf16LE(bytes.substr(2));
  }
  std::wstring LastProgram() { return machine_->processes.Runs().back().program; }
};

struct SearchCase {
  const char* name;
  std::vector<const wchar_t*> present;  // where a program of that name lies
  const wchar_t* found;                 // which one runs
};

class SearchOrder : public ProgramSearchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchOrder, AProgramWithoutFolderIsFoundWhereCreateProcessLooks) {
  const SearchCase& c = GetParam();
  for (const wchar_t* path : c.present) WriteFile(path, "MZ");
  machine_->files.CreateFolder(L"C:\\Work");
  machine_->files.SetCurrentFolder(L"C:\\Work");
  EXPECT_EQ(RunThroughShell(L"\"Tool\" /q"), 0u);
  EXPECT_TRUE(EqualsNoCase(LastProgram(), c.found)) << ToUtf8(LastProgram());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SearchOrder,
    ::testing::Values(
        SearchCase{"ShellsOwnFolderFirst",
                   {L"D:\\I386\\Tool.exe", L"C:\\Work\\Tool.exe", L"C:\\Windows\\system32\\Tool.exe"},
                   L"D:\\I386\\Tool.exe"},
        SearchCase{"ThenTheCurrentFolder", {L"C:\\Work\\Tool.exe", L"C:\\Windows\\system32\\Tool.exe"},
                   L"C:\\Work\\Tool.exe"},
        SearchCase{"ThenTheSystemFolder", {L"C:\\Windows\\system32\\Tool.exe", L"C:\\Windows\\Tool.exe"},
                   L"C:\\Windows\\system32\\Tool.exe"},
        SearchCase{"ThenTheWindowsFolder", {L"C:\\Windows\\Tool.exe", L"C:\\Tools\\Tool.exe"},
                   L"C:\\Windows\\Tool.exe"},
        SearchCase{"ThenThePath", {L"C:\\Tools\\Tool.exe"}, L"C:\\Tools\\Tool.exe"}),
    [](const ::testing::TestParamInfo<SearchCase>& param) { return param.param.name; });

TEST_F(ProgramSearchTest, TheCatalogsMsiExecIsTheSystemFoldersAndItsDescriptionApplies) {
  WriteFile(L"C:\\Windows\\system32\\msiexec.exe", "MZ");
  std::wstring seen;
  machine_->processes.SetProgram(L"C:\\Windows\\System32\\msiexec.exe",
                                 sim::SimProgram{1605, 4000, 0, [&](const std::wstring& line) { seen = line; }});
  EXPECT_EQ(RunThroughShell(L"\"MsiExec.exe\" /x {2D4E6F80} /qn"), 1605u);
  EXPECT_EQ(seen, L"\"MsiExec.exe\" /x {2D4E6F80} /qn");
  EXPECT_EQ(machine_->clock.TickCount(), 4000u);
  EXPECT_EQ(Log(L"C:\\Windows\\MvShell.log"),
            L"[2012/03/07 09:05:03]\t[MvShell]\tCommand line: \"D:\\I386\\MvShell.exe\" \"MsiExec.exe\" /x {2D4E6F80} /qn\r\n"
            L"[2012/03/07 09:05:03]\t[MvShell]\tRun: \"MsiExec.exe\" /x {2D4E6F80} /qn in C:\\Windows\\system32\r\n"
            L"[2012/03/07 09:05:07]\t[MvShell]\tEnded, exit code : 1605\r\n");
  EXPECT_EQ(Log(L"C:\\Windows\\MvStar64.log"),
            L"[2012/03/07 09:05:03]\t[MvStar64]\tCommand line:  \"D:\\I386\\MvShell.exe\" \"MsiExec.exe\" /x "
            L"{2D4E6F80} /qn\r\n"
            L"[2012/03/07 09:05:03]\t[MvStar64]\tRun: \"D:\\I386\\MvShell.exe\" \"MsiExec.exe\" /x {2D4E6F80} /qn\r\n"
            L"[2012/03/07 09:05:07]\t[MvStar64]\tEnded, exit code : 1605\r\n");
}

TEST_F(ProgramSearchTest, AProgramThatIsNowhereEndsTheChainWithFileNotFoundAndSaysSo) {
  EXPECT_EQ(RunThroughShell(L"\"Nowhere.exe\" /s"), kErrorFileNotFound);
  const std::wstring shell = Log(L"C:\\Windows\\MvShell.log");
  EXPECT_NE(shell.find(L"[MvShell]\tCannot start Nowhere.exe: error 2 (The system cannot find the file specified.)\r\n"), std::wstring::npos) << ToUtf8(shell);
  EXPECT_NE(Log(L"C:\\Windows\\MvStar64.log").find(L"[MvStar64]\tEnded, exit code : 2\r\n"), std::wstring::npos);
}

TEST_F(ProgramSearchTest, AnUpdatePackageIsOpenedAndItsDescriptionRuns) {
  WriteFile(L"D:\\I386\\Hotfix\\KB2533623.msu", "MSCF");
  machine_->processes.SetProgram(L"D:\\I386\\Hotfix\\KB2533623.msu", sim::SimProgram{3010, 0, 0, nullptr});
  EXPECT_EQ(RunThroughShell(L"\"D:\\I386\\Hotfix\\KB2533623.msu\" /quiet /norestart"), 3010u);
  const std::wstring shell = Log(L"C:\\Windows\\MvShell.log");
  EXPECT_NE(shell.find(L"[MvShell]\tOpen: D:\\I386\\Hotfix\\KB2533623.msu with parameters: /quiet /norestart\r\n"),
            std::wstring::npos)
      << ToUtf8(shell);
  EXPECT_NE(shell.find(L"[MvShell]\tEnded, exit code : 3010\r\n"), std::wstring::npos);
}

TEST_F(ProgramSearchTest, AnEmptyCommandLineIsRefusedWithInvalidParameter) {
  ProcessStart start;
  start.applicationName = kShell;
  start.commandLine = L" ";
  ProcessHandle handle = 0;
  uint32_t pid = 0;
  ASSERT_TRUE(machine_->processes.Create(start, &handle, &pid));
  uint32_t code = 0;
  machine_->processes.ExitCode(handle, &code);
  machine_->processes.Close(handle);
  EXPECT_EQ(code, kErrorInvalidParameter);
  EXPECT_NE(Log(L"C:\\Windows\\MvShell.log").find(L"[MvShell]\tError: the command line is empty; expected the quoted path"),
            std::wstring::npos);
}

}  // namespace
}  // namespace quorvel
