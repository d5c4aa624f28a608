// The logon on the simulated machine: the Run and RunOnce keys in Windows'
// order, and an installation coming back through the resume stub or Pickup.
#include <gtest/gtest.h>

#include "simulation/logon.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;

constexpr wchar_t kHklmRunOnce[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr wchar_t kHklmRunOnce32[] = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr wchar_t kHklmRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kHklmRun32[] = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kHkcuRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kHkcuRunOnce[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// The program that FullPathName names in the resume tests. When it is started it appears both in
// the run list and in installerStarts.
constexpr wchar_t kInstaller[] = L"D:\\Quorvel.exe";

class SimLogonTest : public SimTest {
 protected:
  // A program that exists and ends at once.
  void Program(const std::wstring& path) {
    // The file makes the path exist on the simulated disk; the table entry gives it exit code 0
    // and no running time, so it does not move the virtual clock.
    WriteFile(path, "MZ");
    machine_->processes.SetProgram(path, sim::SimProgram{0, 0, 0, {}});
  }
  void Value(RegRoot root, const std::wstring& key, const std::wstring& name, const std::wstring& command) {
    machine_->registry.SetString(root, key, name, command);
  }
  bool HasValue(RegRoot root, const std::wstring& key, const std::wstring& name) {
    return machine_->registry.GetValue(root, key, name).has_value();
  }
  // Runs lists the starts of the machine's whole life, so a second logon would also see those of
  // the first. The report marks its own share as the half-open range from firstRun to endRun;
  // equal bounds give an empty list.
  std::vector<std::wstring> ProgramsStarted(const sim::LogonReport& report) {
    std::vector<std::wstring> programs;
    const auto runs = machine_->processes.Runs();
    for (size_t i = report.firstRun; i < report.endRun; ++i) programs.push_back(runs[i].program);
    return programs;
  }
  // The registry keeps its own bitness flag, so both flags have to change together. With it
  // cleared there is one view, and SOFTWARE\Omnirun is found without Wow6432Node.
  void MakeXp() {
    machine_->system.version = OsVersionRecord{5, 1, 2600, 2, L"Service Pack 3", 3, 0, 0x100, 1};
    machine_->system.wow64 = false;
    machine_->registry.is64BitWindows = false;
  }
  // The logs are UTF-16LE, and the first two bytes are the byte order mark, which is cut off
  // before decoding. Fewer than two bytes give an empty text, so a search in it fails instead of
  // substr throwing.
  std::wstring LogText(const std::wstring& path) {
    const std::string bytes = ReadFile(path);
    return bytes.size() < 2 ? std::wstring() : FromUtf16LE(bytes.substr(2));
  }
};

TEST_F(SimLogonTest, RunsMachineRunOnceThenRunThenUserRunThenUserRunOnceAndDeletesOnlyTheRunOnceValues) {
  for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E", L"F", L"G"}) Program(FormatW(L"C:\\Tools\\%ls.exe", name));
  // The keys are filled in the reverse of the order they must run in, so the result cannot come
  // from the order of writing. Within the machine's RunOnce key, b2 is written before a and B runs
  // before A: values of one key go in creation order, not by name.
  Value(RegRoot::CurrentUser, kHkcuRunOnce, L"g", L"C:\\Tools\\G.exe");
  Value(RegRoot::CurrentUser, kHkcuRun, L"f", L"C:\\Tools\\F.exe");
  Value(RegRoot::LocalMachine, kHklmRun32, L"e", L"C:\\Tools\\E.exe");
  Value(RegRoot::LocalMachine, kHklmRun, L"d", L"C:\\Tools\\D.exe");
  Value(RegRoot::LocalMachine, kHklmRunOnce32, L"c", L"C:\\Tools\\C.exe");
  Value(RegRoot::LocalMachine, kHklmRunOnce, L"b2", L"C:\\Tools\\B.exe /second");
  Value(RegRoot::LocalMachine, kHklmRunOnce, L"a", L"\"C:\\Tools\\A.exe\" /first");

  const sim::LogonReport report = sim::RunLogon(*machine_);

  EXPECT_EQ(ProgramsStarted(report),
            (std::vector<std::wstring>{L"C:\\Tools\\B.exe", L"C:\\Tools\\A.exe", L"C:\\Tools\\C.exe",
                                       L"C:\\Tools\\D.exe", L"C:\\Tools\\E.exe", L"C:\\Tools\\F.exe",
                                       L"C:\\Tools\\G.exe"}));
  const auto runs = machine_->processes.Runs();
  // Index 1 is A, the second program started. Its command line keeps the quotes and the argument,
  // while the program path in the list above has neither.
  EXPECT_EQ(runs[report.firstRun + 1].commandLine, L"\"C:\\Tools\\A.exe\" /first");
  EXPECT_FALSE(HasValue(RegRoot::LocalMachine, kHklmRunOnce, L"a"));
  EXPECT_FALSE(HasValue(RegRoot::LocalMachine, kHklmRunOnce, L"b2"));
  EXPECT_FALSE(HasValue(RegRoot::LocalMachine, kHklmRunOnce32, L"c"));
  EXPECT_FALSE(HasValue(RegRoot::CurrentUser, kHkcuRunOnce, L"g"));
  EXPECT_TRUE(HasValue(RegRoot::LocalMachine, kHklmRun, L"d"));
  EXPECT_TRUE(HasValue(RegRoot::LocalMachine, kHklmRun32, L"e"));
  EXPECT_TRUE(HasValue(RegRoot::CurrentUser, kHkcuRun, L"f"));
  // None of the seven programs is the installer, so ordinary starts must not be counted as a
  // resumed installation.
  EXPECT_TRUE(report.installerStarts.empty());

  // The next logon runs only what is left.
  const sim::LogonReport next = sim::RunLogon(*machine_);
  EXPECT_EQ(ProgramsStarted(next),
            (std::vector<std::wstring>{L"C:\\Tools\\D.exe", L"C:\\Tools\\E.exe", L"C:\\Tools\\F.exe"}));
}

TEST_F(SimLogonTest, ARunOnceValueIsGoneBeforeItsProgramRunsUnlessMarkedToGoAfter) {
  // A leading "!" postpones the deletion until the command has run, and "*", which on Windows
  // allows the command in safe mode, leaves the early deletion as it is. Both marks must be
  // stripped before the command line is used.
  const struct {
    const wchar_t* command;
    const wchar_t* started;
    bool presentWhileRunning;
  } cases[] = {
      {L"C:\\Tools\\Seen.exe /x", L"C:\\Tools\\Seen.exe /x", false},
      {L"!C:\\Tools\\Seen.exe /x", L"C:\\Tools\\Seen.exe /x", true},
      {L"*C:\\Tools\\Seen.exe", L"C:\\Tools\\Seen.exe", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.command));
    // Three states are needed: an empty optional means that the program never ran, which a plain
    // bool would confuse with a value that was already gone.
    std::optional<bool> present;
    WriteFile(L"C:\\Tools\\Seen.exe", "MZ");
    sim::SimProgram seen;
    // The callback looks at the registry from inside the running program, the one moment when the
    // two kinds of deletion differ. It refers to this iteration's variable, so SetProgram must
    // replace it in each round before the logon starts.
    seen.onRun = [&](const std::wstring&) { present = HasValue(RegRoot::LocalMachine, kHklmRunOnce, L"once"); };
    machine_->processes.SetProgram(L"C:\\Tools\\Seen.exe", seen);
    Value(RegRoot::LocalMachine, kHklmRunOnce, L"once", c.command);

    const sim::LogonReport report = sim::RunLogon(*machine_);

    ASSERT_EQ(report.values.size(), 1u);
    EXPECT_EQ(report.values[0].commandLine, c.started);
    EXPECT_EQ(present, std::optional<bool>(c.presentWhileRunning));
    // With or without a mark, the value must be gone once the logon is over.
    EXPECT_FALSE(HasValue(RegRoot::LocalMachine, kHklmRunOnce, L"once"));
  }
}

TEST_F(SimLogonTest, FindsTheProgramOfACommandLineAsCreateProcessDoes) {
  WriteFile(L"C:\\Program Files\\Vendor Tools\\Tray.exe", "MZ");
  // A file without an extension stands beside Agent.exe to show which is preferred: for "Agent -s"
  // the name with .exe added must win over the bare one.
  WriteFile(L"C:\\Program Files\\Vendor Tools\\Agent", "MZ");
  WriteFile(L"C:\\Program Files\\Vendor Tools\\Agent.exe", "MZ");
  // An unquoted line is cut at each space in turn until a file is found: C:\Program, then
  // C:\Program Files\Vendor, then the path up to Tray, where adding .exe gives a match. If nothing
  // matches, as with Missing.exe, the first word is the answer, with leading spaces dropped.
  const struct {
    const wchar_t* commandLine;
    const wchar_t* program;
  } cases[] = {
      {L"\"C:\\Program Files\\Vendor Tools\\Tray.exe\" /min", L"C:\\Program Files\\Vendor Tools\\Tray.exe"},
      {L"C:\\Program Files\\Vendor Tools\\Tray.exe /min", L"C:\\Program Files\\Vendor Tools\\Tray.exe"},
      {L"C:\\Program Files\\Vendor Tools\\Tray /min", L"C:\\Program Files\\Vendor Tools\\Tray.exe"},
      {L"C:\\Program Files\\Vendor Tools\\Agent -s", L"C:\\Program Files\\Vendor Tools\\Agent.exe"},
      {L"  C:\\Tools\\Missing.exe /q", L"C:\\Tools\\Missing.exe"},
      {L"D:\\Quorvel.exe", kInstaller},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sim::ProgramOfCommandLine(*machine_, c.commandLine), c.program) << ToUtf8(c.commandLine);
  }
}

TEST_F(SimLogonTest, AValueWhoseProgramIsMissingIsReportedAndTheLogonGoesOn) {
  Program(L"C:\\Windows\\Tools\\There.exe");
  Value(RegRoot::CurrentUser, kHkcuRun, L"gone", L"C:\\Windows\\Tools\\Gone.exe /x");
  // SetRaw is used because the value must be of the expandable type. The two zero bytes are the
  // UTF-16 terminator, which ToUtf16LE is not relied on to add. At logon %SystemRoot% becomes
  // C:\Windows, where There.exe was placed.
  machine_->registry.SetRaw(RegRoot::CurrentUser, kHkcuRun, L"there", kRegExpandSz,
                            ToUtf16LE(L"%SystemRoot%\\Tools\\There.exe -q") + std::string(2, '\0'));

  const sim::LogonReport report = sim::RunLogon(*machine_);

  // The values come in creation order, so index 0 is the missing program. A failed start still
  // gets an entry, and the one after it must be handled normally.
  ASSERT_EQ(report.values.size(), 2u);
  EXPECT_FALSE(report.values[0].started);
  EXPECT_EQ(report.values[0].error, kErrorFileNotFound);
  EXPECT_TRUE(report.values[1].started);
  EXPECT_EQ(report.values[1].commandLine, L"C:\\Windows\\Tools\\There.exe -q");
  EXPECT_EQ(report.values[1].program, L"C:\\Windows\\Tools\\There.exe");
}

TEST_F(SimLogonTest, TheResumeStubNamedInTheUsersRunValueStartsTheProgramOfFullPathName) {
  WriteFile(L"C:\\Windows\\Temp\\VuDidIvi.exe", "MZ");
  Value(RegRoot::CurrentUser, kHkcuRun, L"VuDidIvi", L"C:\\Windows\\Temp\\VuDidIvi.exe");
  // The 32-bit installer wrote its key in the 32-bit view of 64-bit Windows.
  Value(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Omnirun", L"FullPathName", kInstaller);

  const sim::LogonReport report = sim::RunLogon(*machine_);

  // The registry names only the stub in the Run key; the installer is second because the stub
  // reads FullPathName and starts it.
  EXPECT_EQ(ProgramsStarted(report),
            (std::vector<std::wstring>{L"C:\\Windows\\Temp\\VuDidIvi.exe", kInstaller}));
  ASSERT_EQ(report.installerStarts.size(), 1u);
  EXPECT_EQ(report.installerStarts[0], L"");
  EXPECT_TRUE(HasValue(RegRoot::CurrentUser, kHkcuRun, L"VuDidIvi"));  // the program removes it when it resumes
  const std::wstring log = LogText(L"C:\\Windows\\VuDidIvi.log");
  EXPECT_NE(log.find(L"[VuDidIvi]\tReturn : 0\r\n"), std::wstring::npos) << ToUtf8(log);
}

// FullPathName is set just as in the test before, but it is the stub that acts on it, so without
// the file the installer must not start by any other way.
TEST_F(SimLogonTest, WithoutTheStubFileTheRunValueStartsNothing) {
  Value(RegRoot::CurrentUser, kHkcuRun, L"VuDidIvi", L"C:\\Windows\\Temp\\VuDidIvi.exe");
  Value(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Omnirun", L"FullPathName", kInstaller);

  const sim::LogonReport report = sim::RunLogon(*machine_);

  ASSERT_EQ(report.values.size(), 1u);
  EXPECT_FALSE(report.values[0].started);
  EXPECT_TRUE(report.installerStarts.empty());
  // Equal bounds mean that no process was created at all, not even one that failed later.
  EXPECT_EQ(report.endRun, report.firstRun);
}

TEST_F(SimLogonTest, PickupOnXpStartsTheInstallerAndRemovesItsRunValueOnceNothingIsLeftToResume) {
  MakeXp();
  const std::wstring pickup = L"C:\\DOCUME~1\\User\\LOCALS~1\\Temp\\Omnirun\\Pickup.exe";
  WriteFile(pickup, "MZ");
  // The text after the semicolon must be dropped for the number to read as 7. The two settings not
  // given here show up in the log below with their defaults, 2 s and 1.
  WriteFile(L"C:\\DOCUME~1\\User\\LOCALS~1\\Temp\\Omnirun\\Pickup.ini", "[Pickup]\r\nStartDelay=7 ; seconds\r\n");
  // The temporary folder ends with a separator before "\\Omnirun" is added.
  Value(RegRoot::LocalMachine, kHklmRun, L"Omnirun", L"C:\\DOCUME~1\\User\\LOCALS~1\\Temp\\\\Omnirun\\Pickup.exe");
  Value(RegRoot::LocalMachine, L"SOFTWARE\\Omnirun", L"FullPathName", kInstaller);

  // A logon with something to resume: the installer starts, the value stays.
  const uint64_t slept = machine_->clock.TotalSleptMilliseconds();
  const sim::LogonReport first = sim::RunLogon(*machine_);
  // The Run value has a doubled separator before Omnirun, but the program is reported with a
  // single one, equal to the path in pickup.
  EXPECT_EQ(ProgramsStarted(first), (std::vector<std::wstring>{pickup, kInstaller}));
  EXPECT_EQ(first.installerStarts.size(), 1u);
  // The clock adds up sleep over the machine's life, so only the difference belongs to this logon:
  // StartDelay 7 gives 7000 ms.
  EXPECT_EQ(machine_->clock.TotalSleptMilliseconds() - slept, 7000u);
  EXPECT_TRUE(HasValue(RegRoot::LocalMachine, kHklmRun, L"Omnirun"));

  // The installer resumed and deleted its key: the next logon finds nothing
  // to resume, and Pickup removes the value that names it.
  machine_->registry.RemovePath(RegRoot::LocalMachine, L"SOFTWARE\\Omnirun");
  const sim::LogonReport second = sim::RunLogon(*machine_);
  EXPECT_EQ(ProgramsStarted(second), (std::vector<std::wstring>{pickup}));
  EXPECT_TRUE(second.installerStarts.empty());
  // Removal requires the value to name the running Pickup.exe, so the doubled separator must not
  // make the two paths look different.
  EXPECT_FALSE(HasValue(RegRoot::LocalMachine, kHklmRun, L"Omnirun"));
  const std::wstring log = LogText(L"C:\\Windows\\Pickup.log");
  EXPECT_NE(log.find(L"[Pickup]\tSettings from C:\\DOCUME~1\\User\\LOCALS~1\\Temp\\Omnirun\\Pickup.ini: "
                     L"StartDelay 7 s, RetryInterval 2 s, RemoveStaleRunValue 1\r\n"),
            std::wstring::npos)
      << ToUtf8(log);
  EXPECT_NE(log.find(L"[Pickup]\tNothing left to resume; removed the Run value Omnirun, result : 0\r\n"),
            std::wstring::npos)
      << ToUtf8(log);
}

TEST_F(SimLogonTest, PickupKeepsARunValueThatNamesAnotherProgram) {
  MakeXp();
  const std::wstring pickup = L"C:\\Temp\\Omnirun\\Pickup.exe";
  WriteFile(pickup, "MZ");
  // This value starts Pickup, while the one it may remove is called Omnirun. That one has the same
  // file name in another folder, so the full path has to be compared, not just the last part.
  Value(RegRoot::LocalMachine, kHklmRun, L"Start pickup", pickup);
  Value(RegRoot::LocalMachine, kHklmRun, L"Omnirun", L"C:\\Elsewhere\\Pickup.exe");

  sim::RunLogon(*machine_);

  EXPECT_TRUE(HasValue(RegRoot::LocalMachine, kHklmRun, L"Omnirun"));
  EXPECT_NE(LogText(L"C:\\Windows\\Pickup.log")
                .find(L"[Pickup]\tNothing left to resume; the Run value Omnirun does not name this program, kept\r\n"),
            std::wstring::npos);
}

}  // namespace
}  // namespace quorvel
