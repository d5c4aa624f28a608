// The medium's programs under Wine, started the way the installer starts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wine_support.h"

namespace quorvel::winetest {
namespace {

// Runs the programs of a built medium and judges them by their exit codes, by the record the child
// program writes and by the logs in the Windows folder. The base fixture copies the common
// programs into a scratch medium and names the record file in the environment, which the started
// programs inherit. A log is deleted before the run that is checked against it, because logs
// outlive a test. The registry tests build on the same fixture and add update entries that they
// remove before and after.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class MediumProgramsTest : public ::testing::Test {
 protected:
  MediumProgramsTest() : scratch_(L"medium test") {}

  // A failed assertion makes GoogleTest skip the test body, so no test runs on a half-built
  // medium.
  void SetUp() override {
    root_ = scratch_.path() + L"Medium Root\\";
    itemFolder_ = root_ + L"Item Folder";
    program_ = itemFolder_ + L"\\Child Program.exe";
    record_ = scratch_.path() + L"record.txt";
    ASSERT_TRUE(::CreateDirectoryW(root_.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW((root_ + L"I386").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(itemFolder_.c_str(), nullptr));
    for (const wchar_t* name : {L"MvStart.exe", L"MvStar64.exe", L"MvShell.exe", L"Kbprobe.exe", L"MvInsDrv.exe"}) {
      ASSERT_TRUE(CopyInto(BuiltMedium() + L"I386\\" + name, root_ + L"I386\\" + name)) << Narrow(name);
    }
    ASSERT_TRUE(CopyInto(BuiltRecordChild(), program_));
    ASSERT_TRUE(::SetEnvironmentVariableW(L"QUORVEL_RECORD_FILE", record_.c_str()));
  }

  std::wstring Tool(const wchar_t* name) { return root_ + L"I386\\" + name; }
  // Takes the name without .exe, unlike Tool: MvShell gives MvShell.log. The file lies outside the
  // scratch folder and is not removed with it.
  std::wstring ToolLog(const wchar_t* name) { return WindowsFolder() + L"\\" + name + L".log"; }

  // The child's record: its command line and its current folder.
  std::vector<std::wstring> Record() {
    const std::string bytes = ReadBytes(record_);
    // The record is read as UTF-16, two bytes to a character; an odd last byte would be dropped by
    // the division.
    const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
    std::vector<std::wstring> lines;
    size_t start = 0;
    // Only text closed by a line end counts as a line: "a\r\nb" gives just "a". A record cut off
    // while being written therefore comes out short and fails the size checks.
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  ScratchFolder scratch_;
  std::wstring root_;
  std::wstring itemFolder_;
  std::wstring program_;
  std::wstring record_;
};

TEST_F(MediumProgramsTest, StartersRunTheShellWhichRunsTheProgramWithItsExactCommandLineAndPassTheExitCode) {
  struct Case {
    const wchar_t* starter;
    std::wstring parameters;
    DWORD exitCode;
  };
  // The exit codes differ from case to case, and the quoted "a b" and the two blanks before c
  // would show any re-quoting or squeezing of the parameters on their way down the chain.
  const Case cases[] = {
      {L"MvStart.exe", L"-s /exit=7", 7},
      {L"MvStar64.exe", L"", 0},
      // The child writes its record only after 1.5 s: the chain must wait for it.
      {L"MvStart.exe", L"/sleep=1500 /exit=3 \"a b\"  c", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(std::wstring(c.starter) + L" " + c.parameters));
    ASSERT_TRUE(DeleteIfPresent(record_));
    // As the installer builds it: a blank, the quoted shell, the quoted
    // program and the parameters, no program path in front.
    const std::wstring line = L" \"" + Tool(L"MvShell.exe") + L"\" \"" + program_ + L"\"" +
                              (c.parameters.empty() ? L"" : L" " + c.parameters);
    // The std::wstring makes this a comparison of text; two plain pointers would be compared by
    // address.
    ASSERT_TRUE(DeleteIfPresent(ToolLog(c.starter == std::wstring(L"MvStart.exe") ? L"MvStart" : L"MvStar64")));

    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(RunToEnd(Tool(c.starter), line, &exitCode));

    EXPECT_EQ(exitCode, c.exitCode);
    const std::vector<std::wstring> record = Record();
    ASSERT_EQ(record.size(), 2u) << "the program had not written its record when the starter ended";
    // The leading blank and the shell's path are gone by now: the child must see its own quoted
    // path and the untouched parameters, and with no parameters not even a trailing blank.
    EXPECT_EQ(record[0], L"\"" + program_ + L"\"" + (c.parameters.empty() ? L"" : L" " + c.parameters));
    EXPECT_EQ(record[1], itemFolder_);
    const auto starterLog =
        LogBodies(ToolLog(c.starter == std::wstring(L"MvStart.exe") ? L"MvStart" : L"MvStar64"));
    EXPECT_TRUE(AnyLineContains(starterLog, L"\tCommand line: " + line));
    EXPECT_TRUE(AnyLineContains(starterLog, L"\tEnded, exit code : " + std::to_wstring(c.exitCode)));
  }
}

// Elsewhere the shell is started with a line that begins with a blank and the target. Here its own
// quoted path comes first, and the record shows that it skipped that path instead of taking it for
// the program to run.
TEST_F(MediumProgramsTest, ShellStartedWithItsOwnPathFirstRunsTheQuotedProgram) {
  DWORD exitCode = 0;
  ASSERT_TRUE(RunToEnd(Tool(L"MvShell.exe"), L"\"" + Tool(L"MvShell.exe") + L"\" \"" + program_ + L"\" -x /exit=5",
                  &exitCode));
  EXPECT_EQ(exitCode, 5u);
  const std::vector<std::wstring> record = Record();
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(record[0], L"\"" + program_ + L"\" -x /exit=5");
}

TEST_F(MediumProgramsTest, ShellOpensOtherFilesThroughTheirAssociationInTheirFolder) {
  const std::wstring script = itemFolder_ + L"\\Item Script.cmd";
  // The script writes its raw arguments and its current folder into files beside itself. No blank
  // stands before each > because echo would write it too, and the byte comparisons below would
  // fail.
  const std::string text = "@echo off\r\necho %*> \"%~dp0args.txt\"\r\necho %CD%> \"%~dp0folder.txt\"\r\nexit /b 6\r\n";
  HANDLE file = ::CreateFileW(script.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(file);

  DWORD exitCode = 0;
  ASSERT_TRUE(RunToEnd(Tool(L"MvShell.exe"), L" \"" + script + L"\" -a \"b c\"", &exitCode));

  EXPECT_EQ(exitCode, 6u);
  EXPECT_EQ(ReadBytes(itemFolder_ + L"\\args.txt"), "-a \"b c\"\r\n");
  const std::wstring folder = itemFolder_;
  // Each character is narrowed by itself, so the comparison relies on the scratch path being
  // ASCII.
  EXPECT_EQ(ReadBytes(itemFolder_ + L"\\folder.txt"), std::string(folder.begin(), folder.end()) + "\r\n");
}

TEST_F(MediumProgramsTest, ShellEndsWithTheSystemsErrorCodeWhenTheProgramCannotStart) {
  ASSERT_TRUE(DeleteIfPresent(ToolLog(L"MvShell")));
  DWORD exitCode = 0;
  // The folder exists and only the file is missing, so the system reports error 2, file not found,
  // and not the error for a missing path.
  ASSERT_TRUE(RunToEnd(Tool(L"MvShell.exe"), L" \"" + itemFolder_ + L"\\Missing.exe\" -s", &exitCode));
  EXPECT_EQ(exitCode, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(AnyLineContains(LogBodies(ToolLog(L"MvShell")), L"\\Missing.exe: error 2 ("));
}

TEST_F(MediumProgramsTest, UnusableCommandLinesEndWithAnErrorCodeAndSayWhyInTheProgramsLog) {
  struct Case {
    const wchar_t* program;
    std::wstring line;
    DWORD exitCode;
    std::wstring logged;
  };
  // 87 is the system's ERROR_INVALID_PARAMETER. Each case also names the exact reason expected in
  // the log, since the code alone would not tell the cases apart.
  const Case cases[] = {
      {L"MvStart", L" ", 87, L"Error: the command line is empty"},
      {L"MvShell", L" \"C:\\Item\\Setup.exe -s", 87, L"Error: the quote before \"C:\\Item\\Setup.exe -s\" is never closed"},
      {L"MvShell", L" \"\" -s", 87, L"Error: the quotes at the start of the command line hold nothing"},
      {L"MvInsDrv", L" /install", 87, L"Error: unknown argument \"/install\"; expected /delete or /create"},
      // Kbprobe's non-zero codes mean "installed"; a line it cannot read must not say so.
      {L"Kbprobe", L" /check", 0, L"Error: no update number after /check"},
      {L"Kbprobe", L" /check 938596 extra", 0, L"Error: unexpected text \"extra\" after the update number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.program + c.line));
    ASSERT_TRUE(DeleteIfPresent(ToolLog(c.program)));
    // Two cases expect 0, so the start value must not be 0, or a code that was never stored would
    // pass.
    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(RunToEnd(Tool((std::wstring(c.program) + L".exe").c_str()), c.line, &exitCode));
    EXPECT_EQ(exitCode, c.exitCode);
    const auto log = LogBodies(ToolLog(c.program));
    // The line is logged with its own leading blank, so two blanks follow the colon. Exactly one
    // match is required, which works because the log was deleted before the run.
    EXPECT_EQ(CountLines(log, L"[" + std::wstring(c.program) + L"]\tCommand line: " + c.line), 1u);
    EXPECT_TRUE(AnyLineContains(log, L"[" + std::wstring(c.program) + L"]\t" + c.logged));
  }
}

TEST_F(MediumProgramsTest, DriverHookSucceedsForBothVerbsAsTheInstallerCallsIt) {
  for (const wchar_t* line : {L" /delete", L" /create"}) {
    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(RunToEnd(Tool(L"MvInsDrv.exe"), line, &exitCode));
    EXPECT_EQ(exitCode, 0u) << Narrow(line);
  }
}

// The DVD player's check program, run as the installer runs a check program
// (no arguments): 1 when the computer has an optical drive, so the item is
// listed, 0 when it has none, so the item is hidden; the log says which.
TEST_F(MediumProgramsTest, DiscCheckEndsWithOneExactlyWhenTheSystemListsAnOpticalDrive) {
  bool optical = false;
  const DWORD drives = ::GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
    if ((drives & (1u << i)) != 0 && ::GetDriveTypeW(root) == DRIVE_CDROM) optical = true;
  }
  ASSERT_TRUE(DeleteIfPresent(ToolLog(L"HasDrive")));
  DWORD exitCode = 0xFFFF;
  // Run from the built medium itself, because SetUp does not copy the DVD folder.
  ASSERT_TRUE(RunToEnd(BuiltMedium() + L"I386\\DVD\\HasDrive.exe", L"", &exitCode));
  EXPECT_EQ(exitCode, optical ? 1u : 0u);
  const auto log = LogBodies(ToolLog(L"HasDrive"));
  EXPECT_TRUE(AnyLineContains(log, optical ? L"[HasDrive]\toptical drive "
                                            : L"[HasDrive]\tno optical drive: exit code 0"));
}

// Updates recorded the ways Kbprobe looks for them, removed again afterwards.
class KbprobeTest : public MediumProgramsTest {
 protected:
  static constexpr wchar_t kPackages[] =
      L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\Packages\\";
  static constexpr wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  static constexpr wchar_t kUpdates[] = L"SOFTWARE\\Microsoft\\Updates\\Quorvel Test Product";

  void SetUp() override {
    MediumProgramsTest::SetUp();
    // Clears what an aborted earlier run may have left, since its TearDown would not have run.
    RemoveEntries();
    ASSERT_TRUE(SetDword(Installed(), L"CurrentState", 0x70, KEY_WOW64_64KEY));
    // This key exists just like the installed one and differs in CurrentState, so the 0 expected
    // for 4000002 shows that the value counts and not merely the key.
    ASSERT_TRUE(SetDword(Staged(), L"CurrentState", 0x20, KEY_WOW64_64KEY));
    ASSERT_TRUE(CreateKey(std::wstring(kUninstall) + L"KB4000003", 0));
    // The number sits one level below SP3 and carries a suffix, so finding 4000004 takes a search
    // through subkeys and a match that allows for "-v2".
    ASSERT_TRUE(CreateKey(std::wstring(kUpdates) + L"\\SP3\\KB4000004-v2", 0));
  }
  // Runs after a failed assertion too, so the made-up updates do not stay in the registry for
  // later tests.
  void TearDown() override { RemoveEntries(); }

  static std::wstring Installed() { return std::wstring(kPackages) + L"Package_for_KB4000001~31bf3856ad364e35~amd64~~6.1.1.0"; }
  static std::wstring Staged() { return std::wstring(kPackages) + L"Package_for_KB4000002~31bf3856ad364e35~amd64~~6.1.1.0"; }
  static void RemoveEntries() {
    DeleteTree(Installed(), KEY_WOW64_64KEY);
    DeleteTree(Staged(), KEY_WOW64_64KEY);
    DeleteTree(std::wstring(kUninstall) + L"KB4000003", 0);
    DeleteTree(kUpdates, 0);
  }
};

TEST_F(KbprobeTest, EndsWithOneForAnInstalledUpdateAndZeroForAMissingOne) {
  struct Case {
    std::wstring argument;
    DWORD exitCode;
    std::wstring foundBy;  // part of the log line for an installed update
  };
  // The number is given both bare and with KB in front, and foundBy names the place and registry
  // view of the hit, so an update found by the wrong route fails even when the exit code is right.
  const Case cases[] = {
      {L"1234567", 1, L"Win32_QuickFixEngineering, HotFixID KB1234567"},  // Wine lists this one
      {L"4000001", 1, L"registry, 64-bit view: " + Installed()},
      {L"KB4000003", 1, L"registry, default view: SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KB4000003"},
      {L"4000004", 1, L"registry, default view: " + std::wstring(kUpdates) + L"\\SP3\\KB4000004-v2"},
      {L"4000002", 0, L""},  // only staged
      {L"400000", 0, L""},   // a prefix of recorded numbers is another update
      {L"4000009", 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.argument));
    ASSERT_TRUE(DeleteIfPresent(ToolLog(L"Kbprobe")));
    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(RunToEnd(Tool(L"Kbprobe.exe"), L" /check " + c.argument, &exitCode));
    EXPECT_EQ(exitCode, c.exitCode);
    const auto log = LogBodies(ToolLog(L"Kbprobe"));
    if (c.exitCode == 1) {
      // The text " is installed (" cannot match the line for a missing update, which says "is not
      // installed". The check for an empty log matters because back() needs an element.
      EXPECT_TRUE(AnyLineContains(log, L" is installed (" + c.foundBy)) << Narrow(log.empty() ? L"" : log.back());
    } else {
      EXPECT_TRUE(AnyLineContains(log, L" is not installed; exit code 0"));
    }
  }
}

}  // namespace
}  // namespace quorvel::winetest
