// The core's two launchers with the real ports under Wine, running our own
// programs: the recording child directly, and through a fake medium's starter
// and shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/launchers.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "probe/os_info.h"
#include "wine_support.h"

namespace quorvel::winetest {
namespace {

// Each test copies programs into a scratch folder, tells the recording child through environment
// variables where to write, and reads that record back. The fixture sets the record path before a
// program starts and clears the variables afterwards. One test calls CreateNormalProcess inside
// this process and finds the result in g_dwLastExitCode. The other runs a separate launcher
// program, so it judges by that program's exit code, the child's record and the starters' logs.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class LaunchersTest : public ::testing::Test {
 protected:
  LaunchersTest() : scratch_(L"launchers test") {}

  void SetUp() override {
    record_ = scratch_.path() + L"record.txt";
    ASSERT_TRUE(::SetEnvironmentVariableW(L"QUORVEL_RECORD_FILE", record_.c_str()));
  }
  // The variables reach every program this test process starts later.
  void TearDown() override {
    ::SetEnvironmentVariableW(L"QUORVEL_RECORD_FILE", nullptr);
    ::SetEnvironmentVariableW(L"QUORVEL_RECORD_EXIT_CODE", nullptr);
    ::SetEnvironmentVariableW(L"QUORVEL_STARTS_PROGRAM", nullptr);
    ::SetEnvironmentVariableW(L"QUORVEL_STARTS_PARAMETERS", nullptr);
  }

  ScratchFolder scratch_;
  std::wstring record_;
};

TEST_F(LaunchersTest, NormalProcessRunsTheToolWithExactlyTheCommandTextAndKeepsItsExitCode) {
  const std::wstring folder = scratch_.path() + L"Tool Folder";
  const std::wstring tool = folder + L"\\Record Child.exe";
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(CopyInto(BuiltRecordChild(), tool));
  // The command text carries no /exit=N, so the exit code comes this way.
  ASSERT_TRUE(::SetEnvironmentVariableW(L"QUORVEL_RECORD_EXIT_CODE", L"42"));
  win32::Win32Platform platform;
  // Declared after platform, so it is destroyed first, while the object it was built from still
  // exists.
  ScopedPlatform installed(platform.platform());
  // Cleared first, so the 42 checked below can only have been stored by this call.
  g_dwLastExitCode = 0;

  ASSERT_TRUE(CreateNormalProcess(L" /x 5", tool.c_str()));

  EXPECT_EQ(g_dwLastExitCode, 42u);
  const std::vector<std::wstring> record = RecordedLines(record_);
  // A short record must stop the test here, because record[0] would otherwise read past the end of
  // the vector.
  ASSERT_EQ(record.size(), 2u) << "the tool had not written its record when CreateNormalProcess returned";
  EXPECT_EQ(record[0], L" /x 5");  // nothing put in front, nothing cut
}

TEST_F(LaunchersTest, StartsProcessRunsTheProgramThroughTheStarterTheSixtyFourBitFlagChooses) {
  const std::wstring root = scratch_.path() + L"Medium Root\\";
  const std::wstring itemFolder = root + L"Item Folder";
  const std::wstring program = itemFolder + L"\\Child Program.exe";
  const std::wstring launcher = root + L"Launcher.exe";
  ASSERT_TRUE(::CreateDirectoryW(root.c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW((root + L"I386").c_str(), nullptr));
  ASSERT_TRUE(::CreateDirectoryW(itemFolder.c_str(), nullptr));
  for (const wchar_t* name : {L"MvStart.exe", L"MvStar64.exe", L"MvShell.exe"}) {
    ASSERT_TRUE(CopyInto(BuiltMedium() + L"I386\\" + name, root + L"I386\\" + name)) << Narrow(name);
  }
  ASSERT_TRUE(CopyInto(BuiltRecordChild(), program));
  ASSERT_TRUE(CopyInto(BuiltStartsDriver(), launcher));
  // The launcher's command line carries only the flag; the program and its parameters reach it
  // through the environment it inherits from this process.
  ASSERT_TRUE(::SetEnvironmentVariableW(L"QUORVEL_STARTS_PROGRAM", program.c_str()));
  ASSERT_TRUE(::SetEnvironmentVariableW(L"QUORVEL_STARTS_PARAMETERS", L"-s"));

  struct Case {
    const wchar_t* flag;
    const wchar_t* starter;
    const wchar_t* other;
  };
  // Both starters are present in I386, so a missing file cannot force the choice: flag 64 must
  // pick MvStar64, and flag 32 MvStart.
  const Case cases[] = {{L"64", L"MvStar64", L"MvStart"}, {L"32", L"MvStart", L"MvStar64"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.starter));
    const std::wstring starterLog = WindowsFolder() + L"\\" + c.starter + L".log";
    const std::wstring otherLog = WindowsFolder() + L"\\" + c.other + L".log";
    // The second case would otherwise find the first one's files: the old record could hide a
    // child that never ran, and MvStar64.log, then the other log, would fail the last check.
    ASSERT_TRUE(DeleteIfPresent(record_));
    ASSERT_TRUE(DeleteIfPresent(starterLog));
    ASSERT_TRUE(DeleteIfPresent(otherLog));

    // Differs from the expected 0, so a code that was never stored cannot pass for success.
    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(RunToEnd(launcher, L"\"" + launcher + L"\" " + c.flag, &exitCode));

    EXPECT_EQ(exitCode, 0u) << "CreateStartsProcess returned false (1) or the launcher was called wrongly (2)";
    const std::vector<std::wstring> record = RecordedLines(record_);
    ASSERT_EQ(record.size(), 2u) << "the program had not written its record when the starter ended";
    EXPECT_EQ(record[0], L"\"" + program + L"\" -s");
    EXPECT_EQ(record[1], itemFolder);
    // The starter that ran logged the line the launcher built for it; the other did not run.
    EXPECT_TRUE(AnyLineContains(LogBodies(starterLog),
                                L"\tCommand line:  \"" + root + L"I386\\MvShell.exe\" \"" + program + L"\" -s"));
    EXPECT_EQ(::GetFileAttributesW(otherLog.c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

}  // namespace
}  // namespace quorvel::winetest
