#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resume/logon_hooks.h"
#include "support/resume_fixture.h"

namespace quorvel {
namespace {

using testing::kShowDesktopFile;
using testing::kStubBytes;
using testing::kStubFile;
using testing::kStubFolder;
using testing::kStubRunCommand;
using testing::kUserRunKey;
using testing::ResumeTest;

const std::string kShowDesktopBytes =
    "[Shell]\r\nCommand=2\r\nIconFile=Explorer.exe,3\r\n[Taskbar]\r\nCommand=ToggleDesktop\r\n";

const std::vector<std::wstring> kClosingLines(int bIsRun) {
  return {L"[SetRun] bIsRun == " + std::to_wstring(bIsRun),
          L"[SetRun] Application path is C:\\Windows\\Temp\\VuDidIvi\\VuDidIvi.exe", L"", L"[SetRun] SetRun done!"};
}

std::vector<std::wstring> Join(std::vector<std::wstring> head, const std::vector<std::wstring>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

using LogonHooksTest = ResumeTest;

TEST_F(LogonHooksTest, PlacingWritesTheRunValueTheStubAndTheShowDesktopFile) {
  SetRun(1);
  EXPECT_EQ(StubRunValue(), kStubRunCommand);
  // The 64-bit view of HKCU is the one key for both views.
  EXPECT_EQ(machine_->registry.PhysicalPath(RegRoot::CurrentUser, kUserRunKey, kKeyWow64_64Key), kUserRunKey);
  EXPECT_EQ(ReadFile(kStubFile), kStubBytes);
  const std::string scf = ReadFile(kShowDesktopFile);
  EXPECT_EQ(scf.size(), 79u);
  EXPECT_EQ(scf, kShowDesktopBytes);
  EXPECT_EQ(NewLogLines(),
            Join({L"[CreateShowDesktop] File does not exist", L"[CreateShowDesktop] Create MvDesktop.scf", L"",
                  L"[SetRun] Create MvDesktop.scf!", L"", L"[SetRun] Extract VuDidIvi.exe!"},
                 kClosingLines(1)));
}

TEST_F(LogonHooksTest, PlacingTwiceRewritesTheStubButKeepsTheShowDesktopFile) {
  SetRun(1);
  // Something else changed both files since.
  WriteFile(kStubFile, "an older stub that was longer than the new one");
  WriteFile(kShowDesktopFile, "kept");
  machine_->registry.SetString(RegRoot::CurrentUser, kUserRunKey, L"VuDidIvi", L"elsewhere");
  NewLogLines();

  SetRun(1);
  EXPECT_EQ(ReadFile(kStubFile), kStubBytes);
  EXPECT_EQ(ReadFile(kShowDesktopFile), "kept");
  EXPECT_EQ(StubRunValue(), kStubRunCommand);
  EXPECT_EQ(NewLogLines(), Join({L"[CreateShowDesktop] File exists", L"", L"[SetRun] Create MvDesktop.scf!", L"",
                                 L"[SetRun] Extract VuDidIvi.exe!"},
                                kClosingLines(1)));
}

TEST_F(LogonHooksTest, RemovingDeletesWhatIsInPlace) {
  SetRun(1);
  NewLogLines();
  SetRun(0);
  EXPECT_FALSE(StubRunValue().has_value());
  EXPECT_FALSE(FileExists(kStubFile));
  EXPECT_FALSE(FileExists(kShowDesktopFile));
  EXPECT_EQ(NewLogLines(),
            Join({L"", L"[SetRun] Delete MvDesktop.scf!", L"", L"[SetRun] Delete VuDidIvi.exe!"}, kClosingLines(0)));
}

TEST_F(LogonHooksTest, RemovingWhenNothingIsInPlaceWritesOnlyTheClosingLines) {
  machine_->registry.SetString(RegRoot::CurrentUser, kUserRunKey, L"Other", L"C:\\other.exe");
  SetRun(0);
  EXPECT_EQ(NewLogLines(), kClosingLines(0));
  EXPECT_TRUE(machine_->registry.GetValue(RegRoot::CurrentUser, kUserRunKey, L"Other").has_value());
}

TEST_F(LogonHooksTest, OtherArgumentsAndAMissingRunKeyChangeNothingButStillLog) {
  SetRun(2);
  EXPECT_FALSE(StubRunValue().has_value());
  EXPECT_FALSE(FileExists(kStubFile));
  EXPECT_FALSE(FileExists(kShowDesktopFile));
  EXPECT_EQ(NewLogLines(), kClosingLines(2));

  machine_->registry.RemovePath(RegRoot::CurrentUser, kUserRunKey);
  SetRun(1);
  EXPECT_FALSE(FileExists(kStubFile));
  EXPECT_FALSE(FileExists(kShowDesktopFile));
  EXPECT_EQ(NewLogLines(), kClosingLines(1));
}

TEST_F(LogonHooksTest, ExtractingWritesTheResourceBytesExactly) {
  const std::string bytes = std::string("\r\n\n\r\0\x1A\xFF", 7) + std::string(70000, 'x');
  machine_->resources.Set(L"EXE", 140, bytes);
  WriteFile(L"C:\\Windows\\Temp\\x.bin", std::string(100000, 'y'));
  EXPECT_TRUE(ExtractResource(L"C:\\Windows\\Temp\\x.bin", 140, L"exe"));
  EXPECT_EQ(ReadFile(L"C:\\Windows\\Temp\\x.bin"), bytes);

  EXPECT_FALSE(ExtractResource(L"C:\\Windows\\Temp\\y.bin", 141, L"EXE"));
  EXPECT_FALSE(FileExists(L"C:\\Windows\\Temp\\y.bin"));
}

}  // namespace
}  // namespace quorvel
