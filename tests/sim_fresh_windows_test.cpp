/*
 * Checks which folders, programs and registry keys a simulated machine holds once a profile text
 * has been applied to it. A test hands INI text to Load, which writes it under root_ and loads it
 * into machine_; the small query helpers then ask that same machine what exists. One parameterized
 * test walks a table of Windows versions, and two more cover leaving parts out and naming a part
 * that is not known. Load has to run before the queries, because they read the state it leaves
 * behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "simulation/machine_profile.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;

class FreshWindowsTest : public SimTest {
 protected:
  // Returns what the loader returns. A caller that passes no error pointer still gives the loader
  // a valid string to write to, whose text is then dropped.
  bool Load(const std::string& profileText, std::wstring* error = nullptr) {
    const auto path = root_ / "profiles" / "machine.ini";
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is complete on disk
    // before the loader opens it. Binary mode keeps each \r\n as it stands, where text mode on
    // Windows would turn it into \r\r\n.
    std::ofstream(path, std::ios::binary) << profileText;
    std::wstring ignored;
    return sim::LoadMachineProfile(path, *machine_, error ? error : &ignored);
  }
  // Translates the simulated path to a host path first. A path without a host counterpart counts
  // as absent, and so does one that names a file.
  bool Folder(const std::wstring& path) {
    const auto host = machine_->files.HostPath(path);
    return host && std::filesystem::is_directory(*host);
  }
  bool File(const std::wstring& path) {
    const auto host = machine_->files.HostPath(path);
    return host && std::filesystem::is_regular_file(*host);
  }
  bool Key(RegRoot root, const std::wstring& path) { return machine_->registry.KeyExists(root, path); }
};

// The names ending in 32 spell out the 32-bit view of the same key, which a fresh machine is
// expected to have only when it is 64-bit.
const wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRun32[] = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunOnce[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const wchar_t kRunOnce32[] = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const wchar_t kUserRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kUserRunOnce[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const wchar_t kUninstall32[] = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const wchar_t kPolicy[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

struct FreshCase {
  const char* name;
  // May be empty: the profile then has a bare [OS] header and the defaults decide, which is how
  // the Windows7 row works.
  const char* os;              // the [OS] lines
  const wchar_t* windows;      // the Windows folder
  // Ends with a backslash, as the real function returns it, and is compared literally with
  // tempFolder.
  const wchar_t* temp;         // GetTempPath
  const wchar_t* startup;      // the common Startup folder
  bool is64;
  // Tells whether the EnableLUA value exists at all, not whether it is on.
  bool uac;
};

class FreshWindowsCases : public FreshWindowsTest, public ::testing::WithParamInterface<FreshCase> {};

TEST_P(FreshWindowsCases, HasWhatAFreshInstallationOfItsWindowsHas) {
  const FreshCase& c = GetParam();
  ASSERT_TRUE(Load(std::string("[OS]\r\n") + c.os));
  const sim::SimSystemInfo& s = machine_->system;
  const std::wstring windows = c.windows;
  EXPECT_EQ(s.windowsFolder, windows);
  EXPECT_EQ(s.systemFolder, windows + L"\\system32");
  EXPECT_EQ(s.tempFolder, c.temp);
  EXPECT_TRUE(Folder(c.temp));
  EXPECT_TRUE(Folder(windows + L"\\Temp"));
  EXPECT_TRUE(Folder(c.startup));
  for (const wchar_t* program : {L"msiexec.exe", L"cmd.exe", L"rundll32.exe"}) {
    EXPECT_TRUE(File(windows + L"\\system32\\" + program)) << ToUtf8(program);
    // Comparing with is64 checks both directions: a 64-bit machine must have the 32-bit copies and
    // a 32-bit one must not. The same form is used below for Program Files (x86) and the
    // Wow6432Node keys.
    EXPECT_EQ(File(windows + L"\\SysWOW64\\" + program), c.is64) << ToUtf8(program);
  }
  EXPECT_TRUE(Folder(L"C:\\Program Files"));
  EXPECT_EQ(Folder(L"C:\\Program Files (x86)"), c.is64);
  for (const wchar_t* key : {kRun, kRunOnce, kUninstall}) EXPECT_TRUE(Key(RegRoot::LocalMachine, key));
  for (const wchar_t* key : {kRun32, kRunOnce32, kUninstall32}) EXPECT_EQ(Key(RegRoot::LocalMachine, key), c.is64);
  EXPECT_TRUE(Key(RegRoot::CurrentUser, kUserRun));
  EXPECT_TRUE(Key(RegRoot::CurrentUser, kUserRunOnce));
  const auto lua = machine_->registry.GetValue(RegRoot::LocalMachine, kPolicy, L"EnableLUA");
  EXPECT_EQ(lua.has_value(), c.uac);
  if (lua) {
    // The length is given because the literal holds zero bytes that would otherwise end the string
    // after \x01. The four bytes are the DWORD 1 in little-endian order.
    EXPECT_EQ(lua->data, std::string("\x01\0\0\0", 4));
  }
}

// The Wow64 line appears empty, as 0, as 1 and not at all: empty and 0 give a 32-bit machine, 1 a
// 64-bit one, and a missing line a 64-bit one too. The lambda at the end turns each name into part
// of the test name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Versions, FreshWindowsCases,
    ::testing::Values(
        FreshCase{"Windows2000", "Version=5.0.2195\r\nServicePack=4.0\r\nWow64=\r\n", L"C:\\WINNT",
                  L"C:\\Documents and Settings\\User\\Local Settings\\Temp\\",
                  L"C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Startup", false, false},
        FreshCase{"WindowsXp", "Version=5.1.2600\r\nServicePack=3.0\r\nWow64=0\r\n", L"C:\\Windows",
                  L"C:\\Documents and Settings\\User\\Local Settings\\Temp\\",
                  L"C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Startup", false, false},
        FreshCase{"WindowsXp64", "Version=5.2.3790\r\nServicePack=2.0\r\nWow64=1\r\n", L"C:\\Windows",
                  L"C:\\Documents and Settings\\User\\Local Settings\\Temp\\",
                  L"C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Startup", true, false},
        FreshCase{"Vista", "Version=6.0.6002\r\nServicePack=2.0\r\nWow64=0\r\n", L"C:\\Windows",
                  L"C:\\Users\\User\\AppData\\Local\\Temp\\",
                  L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup", false, true},
        FreshCase{"Windows7", "", L"C:\\Windows", L"C:\\Users\\User\\AppData\\Local\\Temp\\",
                  L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup", true, true},
        FreshCase{"Windows8", "Version=6.2.9200\r\n", L"C:\\Windows", L"C:\\Users\\User\\AppData\\Local\\Temp\\",
                  L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup", true, true}),
    [](const ::testing::TestParamInfo<FreshCase>& param) { return param.param.name; });

TEST_F(FreshWindowsTest, AProfileTakesPartsAwayAndItsImportsComeAfter) {
  const auto reg = root_ / "profiles" / "uac-off.reg";
  // Load creates this folder as well, but the .reg file has to be in place before Load runs, since
  // the import happens during loading.
  std::filesystem::create_directories(reg.parent_path());
  std::ofstream(reg, std::ios::binary) << "Windows Registry Editor Version 5.00\r\n\r\n"
                                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies"
                                          "\\System]\r\n\"EnableLUA\"=dword:00000000\r\n";
  // The names in Without are matched regardless of case and of spaces around the commas, so
  // "windowstemp" takes away C:\Windows\Temp. Import1 gives a bare file name, which is found
  // beside the profile.
  ASSERT_TRUE(Load("[OS]\r\nWithout = UserRun, windowstemp,System32\r\n[Registry]\r\nImport1=uac-off.reg\r\n"));
  EXPECT_FALSE(Key(RegRoot::CurrentUser, kUserRun));
  // Its neighbour UserRun is gone, so this shows that parts are removed one by one.
  EXPECT_TRUE(Key(RegRoot::CurrentUser, kUserRunOnce));
  EXPECT_FALSE(Folder(L"C:\\Windows\\Temp"));
  EXPECT_TRUE(Folder(L"C:\\Users\\User\\AppData\\Local\\Temp"));
  // No system folder, so none of its programs either; SysWOW64 keeps its own.
  EXPECT_FALSE(Folder(L"C:\\Windows\\system32"));
  EXPECT_TRUE(File(L"C:\\Windows\\SysWOW64\\msiexec.exe"));
  const auto lua = machine_->registry.GetValue(RegRoot::LocalMachine, kPolicy, L"EnableLUA");
  ASSERT_TRUE(lua.has_value());
  // The default for this version is 1, so four zero bytes prove that the import was applied after
  // the fresh state was built.
  EXPECT_EQ(lua->data, std::string(4, '\0'));
}

TEST_F(FreshWindowsTest, AnUnknownPartIsAnErrorThatListsTheKnownOnes) {
  std::wstring error;
  EXPECT_FALSE(Load("[OS]\r\nWithout=UserRun,Tmp\r\n", &error));
  // A substring search leaves open what surrounds the message. The valid UserRun before Tmp is not
  // reported. The list is matched in full and in order, so a part added to the simulation has to
  // be added here.
  EXPECT_NE(error.find(L"[OS] Without: unknown part Tmp (known: System32, SystemPrograms, SysWOW64, ProgramFiles, "
                       L"ProgramFilesX86, UserTemp, WindowsTemp, CommonStartup, MachineRun, MachineRunOnce, UserRun, "
                       L"UserRunOnce, Uninstall, EnableLUA)"),
            std::wstring::npos)
      << ToUtf8(error);
}

}  // namespace
}  // namespace quorvel
