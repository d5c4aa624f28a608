#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "simulation/machine_profile.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;

class MachineProfileTest : public SimTest {
 protected:
  std::filesystem::path WriteHost(const std::string& name, const std::string& bytes) {
    const auto path = root_ / "profiles" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  bool Load(const std::string& profileText, std::wstring* error = nullptr) {
    std::wstring ignored;
    return sim::LoadMachineProfile(WriteHost("machine.ini", profileText), *machine_, error ? error : &ignored);
  }
  // Starts a program and lets it run to its end.
  std::pair<uint32_t, uint32_t> Run(const std::wstring& path) {
    ProcessStart start;
    start.applicationName = path;
    ProcessHandle handle = 0;
    uint32_t pid = 0;
    EXPECT_TRUE(machine_->processes.Create(start, &handle, &pid)) << ToUtf8(path);
    const uint32_t before = machine_->clock.TickCount();
    machine_->processes.Wait(handle, kInfinite);
    uint32_t code = 0;
    machine_->processes.ExitCode(handle, &code);
    machine_->processes.Close(handle);
    return {code, machine_->clock.TickCount() - before};
  }
};

TEST_F(MachineProfileTest, EmptyProfileIsAPlainWindows7Professional64BitEnglishMachine) {
  ASSERT_TRUE(Load("; nothing said\r\n"));
  const sim::SimSystemInfo& s = machine_->system;
  EXPECT_EQ(s.version.major, 6u);
  EXPECT_EQ(s.version.minor, 1u);
  EXPECT_EQ(s.version.build, 7601u);
  EXPECT_EQ(s.version.servicePackMajor, 1);
  EXPECT_EQ(s.version.platformId, 2u);
  EXPECT_EQ(s.version.productType, 1);
  EXPECT_EQ(s.edition, std::optional<uint32_t>(0x30));
  EXPECT_EQ(s.wow64, std::optional<bool>(true));
  EXPECT_EQ(s.nativeArchitecture, std::optional<uint16_t>(kProcessorArchitectureAmd64));
  EXPECT_EQ(s.uiLanguage, std::optional<uint16_t>(0x0409));
  EXPECT_TRUE(machine_->registry.is64BitWindows);
  EXPECT_EQ(s.screen.width, 1366);
  EXPECT_EQ(s.screen.dpiX, 96);
}

TEST_F(MachineProfileTest, OsSectionDescribesAnOlderThirtyTwoBitWindows) {
  ASSERT_TRUE(Load("[os]\r\nversion = 5.1.2600\r\nServicePack=3.0\r\nWow64=0\r\nUILanguage=0x0c0a\r\n"
                   "SystemUILanguage=0407\r\nSystemLanguage=0407\r\nMetrics=TabletPC, STARTER\r\n"));
  const sim::SimSystemInfo& s = machine_->system;
  EXPECT_EQ(s.version.major, 5u);
  EXPECT_EQ(s.version.minor, 1u);
  EXPECT_EQ(s.version.build, 2600u);
  EXPECT_EQ(s.version.servicePackMajor, 3);
  EXPECT_EQ(s.version.servicePackText, L"Service Pack 3");
  EXPECT_EQ(s.edition, std::nullopt);  // no GetProductInfo before Vista
  EXPECT_EQ(s.wow64, std::optional<bool>(false));
  EXPECT_EQ(s.nativeArchitecture, std::optional<uint16_t>(kProcessorArchitectureIntel));
  EXPECT_FALSE(machine_->registry.is64BitWindows);
  EXPECT_EQ(s.uiLanguage, std::optional<uint16_t>(0x0c0a));
  EXPECT_EQ(s.systemUiLanguage, 0x0407);
  EXPECT_EQ(s.systemLanguage, 0x0407);
  EXPECT_EQ(s.metrics, (std::set<int>{kSmTabletPc, kSmStarter}));
}

TEST_F(MachineProfileTest, EmptyValuesStandForMissingSystemFunctions) {
  ASSERT_TRUE(Load("[OS]\nVersion=6.1.7600\nEdition=\nWow64=\nUILanguage=\nNativeArch=\n"));
  EXPECT_EQ(machine_->system.version.servicePackMajor, 0);
  EXPECT_EQ(machine_->system.version.servicePackText, L"");
  EXPECT_EQ(machine_->system.edition, std::nullopt);
  EXPECT_EQ(machine_->system.wow64, std::nullopt);
  EXPECT_EQ(machine_->system.uiLanguage, std::nullopt);
  EXPECT_EQ(machine_->system.nativeArchitecture, std::nullopt);
  ASSERT_TRUE(Load("[OS]\nVersion=6.1.7601\nServicePack=1\nEdition=3\n"));
  EXPECT_EQ(machine_->system.edition, std::optional<uint32_t>(3));
}

TEST_F(MachineProfileTest, BoardScreenAndDevicesAreTakenAsWritten) {
  ASSERT_TRUE(Load("[Board]\nProduct=\" m-540 \"\nFailures=4\n[Screen]\nWidth=1920\nHeight=1080\nDpiX=120\nDpiY=120\n"
                   "[Devices]\nDevice10=ACPI\\PNP0C0A\nDevice2=PCI\\VEN_8086&DEV_1C10||9.2.0.1030|6-10-2011|Intel\n"
                   "Device1=PCI\\VEN_10EC&DEV_8168|{4d36e972}\\0001|7.55.1214.2011||Realtek\n"));
  EXPECT_EQ(machine_->wmi.product, L" m-540 ");
  EXPECT_EQ(machine_->wmi.failuresBeforeSuccess, 4);
  EXPECT_EQ(machine_->system.screen.width, 1920);
  EXPECT_EQ(machine_->system.screen.dpiY, 120);
  const auto& d = machine_->devices.devices;
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].hardwareId, L"PCI\\VEN_10EC&DEV_8168");
  EXPECT_TRUE(d[0].driverKeyOpened);
  EXPECT_EQ(d[0].driverVersion, L"7.55.1214.2011");
  EXPECT_EQ(d[0].driverDate, std::nullopt);
  EXPECT_EQ(d[0].providerName, L"Realtek");
  EXPECT_EQ(d[1].hardwareId, L"PCI\\VEN_8086&DEV_1C10");
  EXPECT_FALSE(d[1].driverKeyOpened);  // no driver key: its values cannot be read either
  EXPECT_EQ(d[1].driverVersion, std::nullopt);
  EXPECT_EQ(d[2].hardwareId, L"ACPI\\PNP0C0A");
}

TEST_F(MachineProfileTest, RegistryFilesAreImportedRelativeToTheProfile) {
  WriteHost("reg/apps.reg",
            "\xFF\xFE" + ToUtf16LE(L"Windows Registry Editor Version 5.00\r\n\r\n"
                                   L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Morvant\\PowerManager]\r\n"
                                   L"\"Version\"=\"2.0.0\"\r\n"));
  ASSERT_TRUE(Load("[Registry]\nImport1=reg\\apps.reg\n"));
  EXPECT_EQ(machine_->registry.GetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Morvant\\PowerManager",
                                         L"Version"),
            L"2.0.0");
}

TEST_F(MachineProfileTest, FilesExistAndProgramsDoWhatTheProfileSays) {
  ASSERT_TRUE(Load("[Files]\nFile1=C:\\Program Files\\Morvant\\Marker.txt\n"
                   "[Programs]\nProgram1=\\I386\\Kbprobe.exe|1|2500\nProgram2=C:\\Tools\\Check.exe|-1\n"));
  EXPECT_TRUE(FileExists(L"C:\\Program Files\\Morvant\\Marker.txt"));
  EXPECT_TRUE(FileExists(L"C:\\Tools\\Check.exe"));
  EXPECT_EQ(Run(L"D:\\I386\\Kbprobe.exe"), std::make_pair(1u, 2500u));  // medium paths start at the medium's root
  EXPECT_EQ(Run(L"C:\\Tools\\Check.exe"), std::make_pair(0xFFFFFFFFu, 0u));
}

TEST_F(MachineProfileTest, ExistingFilesAreNotTouched) {
  WriteFile(L"C:\\Tools\\Check.exe", "MZ");
  ASSERT_TRUE(Load("[Files]\nFile1=C:\\Tools\\Check.exe\n"));
  EXPECT_EQ(ReadFile(L"C:\\Tools\\Check.exe"), "MZ");
}

TEST_F(MachineProfileTest, ProfileNeverWritesOntoTheMediumsDrive) {
  const auto medium = root_ / "medium";
  std::filesystem::create_directories(medium);
  machine_->files.MapDrive(L'D', medium);
  std::wstring error;
  EXPECT_FALSE(Load("[Files]\nFile1=D:\\Lib\\IgnoreOS.ini\n", &error));
  EXPECT_NE(error.find(L"[Files] File1: D:\\Lib\\IgnoreOS.ini is on the medium's drive"), std::wstring::npos) << ToUtf8(error);
  ASSERT_TRUE(Load("[Programs]\nProgram1=\\I386\\HasDrive.exe|1\n"));
  EXPECT_FALSE(std::filesystem::exists(medium / "I386"));
}

TEST_F(MachineProfileTest, MistakesAreReportedWithTheirSectionAndKey) {
  const struct {
    const char* profile;
    const wchar_t* message;
  } cases[] = {
      {"[Machine]\nModel=M-540\n", L"unknown section [Machine]"},
      // A section line may be indented, end in CR LF, carry text after its
      // bracket, or end the file without a line feed; its name loses blanks.
      {"[OS]\r\nVersion=6.1.7601\r\n \t[ Machine ] text\r\n", L"unknown section [Machine]"},
      {"[Board]\nProduct=X\n[Machine]", L"unknown section [Machine]"},
      {"[OS]\nWow46=1\n", L"[OS] Wow46: unknown key"},
      {"[OS]\nWow64=yes\n", L"[OS] Wow64: expected 1, 0"},
      {"[OS]\nVersion=6\n", L"[OS] Version: expected major.minor.build"},
      {"[OS]\nUILanguage=English\n", L"[OS] UILanguage: expected four hexadecimal digits"},
      {"[OS]\nMetrics=TOUCH\n", L"[OS] Metrics: unknown metric TOUCH"},
      {"[Screen]\nWidth=wide\n", L"[Screen] Width: \"wide\" is not a number"},
      {"[Devices]\nDevice01=PCI\\X\n", L"[Devices] Device01: unknown key (expected Device1, Device2, ...)"},
      {"[Devices]\nDevice1=a|b|c|d|e|f\n", L"[Devices] Device1: expected hardware ID|driver key"},
      {"[Registry]\nImport1=missing.reg\n", L"[Registry] Import1: "},
      {"[Files]\nFile1=Windows\\x.txt\n", L"[Files] File1: \"Windows\\x.txt\" is not a Windows path"},
      {"[Programs]\nProgram1=I386\\Kbprobe.exe|0\n", L"[Programs] Program1: \"I386\\Kbprobe.exe\" is neither"},
      {"[Programs]\nProgram1=\\I386\\A.exe|zero\n", L"[Programs] Program1: exit code \"zero\" is not a number"},
  };
  for (const auto& c : cases) {
    std::wstring error;
    EXPECT_FALSE(Load(c.profile, &error)) << c.profile;
    EXPECT_NE(error.find(c.message), std::wstring::npos) << ToUtf8(error);
    EXPECT_NE(error.find(L"machine.ini: "), std::wstring::npos) << ToUtf8(error);
  }
}

TEST_F(MachineProfileTest, UnreadableRegistryFileAndMissingProfileAreErrors) {
  WriteHost("bad.reg", "not a registry export\r\n");
  std::wstring error;
  EXPECT_FALSE(Load("[Registry]\nImport1=bad.reg\n", &error));
  EXPECT_NE(error.find(L"bad.reg line 1: not a registry export"), std::wstring::npos) << ToUtf8(error);
  EXPECT_FALSE(sim::LoadMachineProfile(root_ / "nowhere.ini", *machine_, &error));
  EXPECT_NE(error.find(L"nowhere.ini: cannot be read"), std::wstring::npos) << ToUtf8(error);
}

TEST_F(MachineProfileTest, AProgramTakesEffectFromTheRunItsSectionNames) {
  WriteHost("audio.reg",
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Morvant\\Audio]\r\n\"Version\"=\"6.0.1.6400\"\r\n");
  const std::wstring audio = L"SOFTWARE\\Wow6432Node\\Morvant\\Audio";
  const struct {
    const char* fromRun;  // the FromRun line, empty: none
    const char* exitBefore;
    uint32_t exits[4];
    int firstEffectiveRun;  // 0: none
  } cases[] = {
      {"", "", {0, 0, 0, 0}, 1},
      {"FromRun=3\n", "ExitBefore=1603\n", {1603, 1603, 0, 0}, 3},
      {"FromRun=2\n", "", {0, 0, 0, 0}, 2},
      {"FromRun=never\n", "ExitBefore=-1\n", {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fromRun) + c.exitBefore);
    machine_->registry.RemovePath(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Morvant");
    ASSERT_TRUE(Load(std::string("[Program:\\I386\\Audio\\Setup.exe]\nExit=0\nMs=30000\nReg=audio.reg\n") +
                     c.fromRun + c.exitBefore));
    for (int run = 1; run <= 4; ++run) {
      SCOPED_TRACE(run);
      EXPECT_EQ(Run(L"D:\\I386\\Audio\\Setup.exe"), std::make_pair(c.exits[run - 1], 30000u));
      const bool installed = c.firstEffectiveRun != 0 && run >= c.firstEffectiveRun;
      EXPECT_EQ(machine_->registry.GetString(RegRoot::LocalMachine, audio, L"Version"),
                installed ? std::optional<std::wstring>(L"6.0.1.6400") : std::nullopt);
    }
  }
}

TEST_F(MachineProfileTest, ARegistryEffectDeletesKeysAndValuesAsRegeditDoes) {
  WriteHost("uninstall.reg",
            "\xFF\xFE" + ToUtf16LE(L"Windows Registry Editor Version 5.00\r\n\r\n"
                                   L"[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Morvant\\Old]\r\n\r\n"
                                   L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Morvant\\Tool]\r\n"
                                   L"\"Version\"=-\r\n@=-\r\n\"State\"=dword:00000002\r\n"));
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Morvant\\Old\\Sub", L"V", L"1");
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Morvant\\Tool", L"Version", L"1.0");
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Morvant\\Tool", L"", L"default");
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Morvant\\Tool", L"Path", L"C:\\T");
  ASSERT_TRUE(Load("[Program:C:\\Tools\\Remove.exe]\nReg=uninstall.reg\n"));
  // Not yet run.
  EXPECT_TRUE(machine_->registry.KeyExists(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Morvant\\Old"));

  Run(L"C:\\Tools\\Remove.exe");

  EXPECT_FALSE(machine_->registry.KeyExists(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Morvant\\Old"));
  const std::wstring tool = L"SOFTWARE\\Wow6432Node\\Morvant\\Tool";
  EXPECT_EQ(machine_->registry.ValueNames(RegRoot::LocalMachine, tool), (std::vector<std::wstring>{L"Path", L"State"}));
}

TEST_F(MachineProfileTest, ADriverEffectInstallsOnTheFirstMatchingPresentDevice) {
  const std::string devices =
      "[Devices]\n"
      "Device1=PCI\\VEN_8086&DEV_1C10&SUBSYS_04A21028|{4d36e97d-e325-11ce-bfc1-08002be10318}\\0021|9.2.0.1030|"
      "6-10-2011|Intel\n"
      "Device2=PCI\\VEN_10EC&DEV_5209&SUBSYS_04A21028&REV_01\n"
      "Device3=PCI\\VEN_10EC&DEV_5209&SUBSYS_05351028&REV_01\n";
  const struct {
    const char* driver;
    size_t device;  // index of the device that gets it; 9: none
    const wchar_t* driverKey;
  } cases[] = {
      {"Driver=PCI\\VEN_10EC&DEV_5209|6.1.7601.28107|2-15-2012|Realtek\n", 1,
       L"{4d36e97d-e325-11ce-bfc1-08002be10318}\\0101"},
      {"Driver=pci\\ven_10ec&dev_5209&subsys_0535|6.1.7601.28107|2-15-2012|Realtek|"
       "{4d36e97b-e325-11ce-bfc1-08002be10318}\\0002\n",
       2, L"{4d36e97b-e325-11ce-bfc1-08002be10318}\\0002"},
      {"Driver=PCI\\VEN_8086&DEV_1C10|9.3.0.1019|1-5-2012|Intel\n", 0,
       L"{4d36e97d-e325-11ce-bfc1-08002be10318}\\0021"},
      {"Driver=USB\\VID_0BDA|1.0|1-1-2012|Realtek\n", 9, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    ASSERT_TRUE(Load(devices + "[Program:C:\\Drivers\\Setup.exe]\n" + c.driver));
    const auto before = machine_->devices.devices;
    Run(L"C:\\Drivers\\Setup.exe");
    const auto& after = machine_->devices.devices;
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      if (i != c.device) {
        EXPECT_EQ(after[i].driverVersion, before[i].driverVersion) << i;
        EXPECT_EQ(after[i].driverKey, before[i].driverKey) << i;
        continue;
      }
      EXPECT_TRUE(after[i].driverKeyOpened);
      EXPECT_EQ(after[i].driverKey, std::optional<std::wstring>(c.driverKey));
      EXPECT_NE(after[i].driverVersion, before[i].driverVersion);
      EXPECT_TRUE(after[i].driverDate.has_value());
      EXPECT_TRUE(after[i].providerName.has_value());
    }
  }
}

TEST_F(MachineProfileTest, AFilesEffectCreatesTheFilesWhenTheProgramRuns) {
  WriteFile(L"C:\\Program Files\\Morvant\\Kept.txt", "kept");
  ASSERT_TRUE(Load("[Program:\\I386\\Tool\\Setup.exe]\n"
                   "Files=C:\\Program Files\\Morvant\\Tool.exe | C:\\Program Files\\Morvant\\Kept.txt\n"));
  EXPECT_FALSE(FileExists(L"C:\\Program Files\\Morvant\\Tool.exe"));
  Run(L"D:\\I386\\Tool\\Setup.exe");
  EXPECT_TRUE(FileExists(L"C:\\Program Files\\Morvant\\Tool.exe"));
  EXPECT_EQ(ReadFile(L"C:\\Program Files\\Morvant\\Kept.txt"), "kept");
}

TEST_F(MachineProfileTest, MistakesInAProgramSectionAreReportedWithTheSectionAndKey) {
  WriteHost("broken.reg", "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\r\nVersion=1\r\n");
  WriteHost("hive.reg", "Windows Registry Editor Version 5.00\r\n\r\n[-HKEY_LOCAL_MACHINE]\r\n");
  const auto medium = root_ / "medium";
  std::filesystem::create_directories(medium);
  machine_->files.MapDrive(L'E', medium);
  const struct {
    const char* profile;
    const wchar_t* message;
  } cases[] = {
      {"[Program:\\I386\\Setup.exe]\nExitt=0\n", L"[Program:\\I386\\Setup.exe] Exitt: unknown key"},
      {"[Program:\\I386\\Setup.exe]\nFromRun=0\n", L"[Program:\\I386\\Setup.exe] FromRun: \"0\" is neither"},
      {"[Program:\\I386\\Setup.exe]\nFromRun=third\n", L"[Program:\\I386\\Setup.exe] FromRun: \"third\""},
      {"[Program:\\I386\\Setup.exe]\nExit=ok\n", L"[Program:\\I386\\Setup.exe] Exit: exit code \"ok\""},
      {"[Program:\\I386\\Setup.exe]\nExitBefore=fail\n", L"[Program:\\I386\\Setup.exe] ExitBefore: exit code"},
      {"[Program:\\I386\\Setup.exe]\nMs=long\n", L"[Program:\\I386\\Setup.exe] Ms: milliseconds \"long\""},
      {"[Program:\\I386\\Setup.exe]\nReg=missing.reg\n", L"[Program:\\I386\\Setup.exe] Reg: "},
      {"[Program:\\I386\\Setup.exe]\nReg=broken.reg\n", L"broken.reg line 3: value name is not quoted"},
      {"[Program:\\I386\\Setup.exe]\nReg=hive.reg\n",
       L"hive.reg line 3: a root key cannot be deleted: HKEY_LOCAL_MACHINE"},
      {"[Program:\\I386\\Setup.exe]\nDriver=|1.0\n", L"[Program:\\I386\\Setup.exe] Driver: expected hardware ID"},
      {"[Program:\\I386\\Setup.exe]\nFiles=Tool.exe\n", L"[Program:\\I386\\Setup.exe] Files: \"Tool.exe\" is not"},
      {"[Program:\\I386\\Setup.exe]\nFiles=E:\\Tool.exe\n", L"Files: E:\\Tool.exe is on the medium's drive"},
      {"[Program:I386\\Setup.exe]\nExit=0\n", L"[Program:I386\\Setup.exe]: \"I386\\Setup.exe\" is neither"},
      {"[Programs]\nProgram1=\\I386\\Setup.exe|0\n[Program:\\i386\\setup.exe]\nExit=1\n",
       L"also described in [Programs]"},
      {"[Programm:\\I386\\Setup.exe]\nExit=0\n", L"unknown section [Programm:\\I386\\Setup.exe]"},
  };
  for (const auto& c : cases) {
    std::wstring error;
    EXPECT_FALSE(Load(c.profile, &error)) << c.profile;
    EXPECT_NE(error.find(c.message), std::wstring::npos) << ToUtf8(error);
    EXPECT_NE(error.find(L"machine.ini: "), std::wstring::npos) << ToUtf8(error);
  }
}

TEST_F(MachineProfileTest, AProfileMakesTheMediumsOwnProgramsBehaveAsTheRealOnes) {
  WriteFile(L"D:\\I386\\Kbprobe.exe", "");
  WriteHost("hotfix.reg", "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
                          "Component Based Servicing\\Packages\\"
                          "Package_for_KB2533623~31bf3856ad364e35~amd64~~6.1.1.0]\r\n"
                          "\"CurrentState\"=dword:00000070\r\n");
  ASSERT_TRUE(Load("[Program:\\I386\\Hotfix\\Windows6.1-KB2533623-x64.msu]\nReg=hotfix.reg\n"));
  ProcessStart probe;
  probe.applicationName = L"D:\\I386\\Kbprobe.exe";
  probe.commandLine = L" /check 2533623";
  const auto exitOf = [&](const ProcessStart& start) {
    ProcessHandle handle = 0;
    uint32_t pid = 0;
    uint32_t code = 0xDEAD;
    if (machine_->processes.Create(start, &handle, &pid)) {
      machine_->processes.ExitCode(handle, &code);
      machine_->processes.Close(handle);
    }
    return code;
  };
  EXPECT_EQ(exitOf(probe), 0u);
  Run(L"D:\\I386\\Hotfix\\Windows6.1-KB2533623-x64.msu");
  EXPECT_EQ(exitOf(probe), 1u);
}

// The indented blocks of the page's program examples: "; name.reg" blocks are
// written beside the profile, "[Program:" blocks make up the profile.
std::string ProgramExamplesOfTheDocumentation(const std::function<void(const std::string&, const std::string&)>& file) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path() / "docs" / "machine-profile.md");
  std::string line;
  bool inExamples = false;
  std::vector<std::string> blocks(1);
  while (std::getline(in, line)) {
    if (line.rfind("### Examples", 0) == 0) inExamples = true;
    if (line.rfind("## The medium", 0) == 0) break;
    if (!inExamples) continue;
    if (line.rfind("    ", 0) == 0) {
      blocks.back() += line.substr(4) + "\r\n";
    } else if (!line.empty() && !blocks.back().empty()) {
      blocks.emplace_back();
    } else if (line.empty() && !blocks.back().empty()) {
      blocks.back() += "\r\n";
    }
  }
  std::string profile;
  for (const auto& block : blocks) {
    if (block.rfind("; ", 0) == 0 && block.find(".reg\r\n") != std::string::npos) {
      file(block.substr(2, block.find(".reg\r\n") + 2), block);
    } else if (block.rfind("[Program:", 0) == 0) {
      profile += block;
    }
  }
  return profile;
}

TEST_F(MachineProfileTest, TheDocumentedProgramExamplesDoWhatTheirTextSays) {
  const std::string programs = ProgramExamplesOfTheDocumentation(
      [&](const std::string& name, const std::string& text) { WriteHost(name, text); });
  ASSERT_EQ(std::count(programs.begin(), programs.end(), '['), 6) << programs;
  WriteFile(L"D:\\I386\\Kbprobe.exe", "");
  ASSERT_TRUE(Load("[Devices]\n"
                   "Device1=HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269&SUBSYS_102804A2&REV_1001|"
                   "{4d36e96c-e325-11ce-bfc1-08002be10318}\\0004|6.0.1.6300|5-20-2011|Realtek Semiconductor Corp.\n"
                   "Device2=PCI\\VEN_10EC&DEV_5209&SUBSYS_04A21028&REV_01\n" +
                   programs));
  auto& reg = machine_->registry;
  const std::wstring uninstall = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\PowerManager";
  const std::wstring morvant = L"SOFTWARE\\Wow6432Node\\Morvant";

  EXPECT_EQ(Run(L"D:\\I386\\Apps\\PowerManager\\Setup.exe"), std::make_pair(0u, 40000u));
  EXPECT_EQ(reg.GetString(RegRoot::LocalMachine, uninstall, L"DisplayVersion"), L"2.1.0");
  EXPECT_EQ(reg.GetString(RegRoot::LocalMachine, morvant, L"PowerManager"), L"2.1.0");
  EXPECT_TRUE(FileExists(L"C:\\Program Files\\Morvant\\Power Manager\\PowerManager.exe"));
  Run(L"C:\\Program Files\\Morvant\\Power Manager\\Uninstall.exe");
  EXPECT_FALSE(reg.KeyExists(RegRoot::LocalMachine, uninstall));
  EXPECT_EQ(reg.GetString(RegRoot::LocalMachine, morvant, L"PowerManager"), std::nullopt);

  Run(L"D:\\I386\\Drivers\\Audio\\Setup.exe");
  EXPECT_EQ(machine_->devices.devices[0].driverVersion, L"6.0.1.6400");

  ProcessStart probe;
  probe.applicationName = L"D:\\I386\\Kbprobe.exe";
  probe.commandLine = L" /check 2533623";
  const auto probeExit = [&] {
    ProcessHandle handle = 0;
    uint32_t pid = 0;
    uint32_t code = 0xDEAD;
    EXPECT_TRUE(machine_->processes.Create(probe, &handle, &pid));
    machine_->processes.ExitCode(handle, &code);
    machine_->processes.Close(handle);
    return code;
  };
  EXPECT_EQ(probeExit(), 0u);
  Run(L"D:\\I386\\Hotfix\\Windows6.1-KB2533623-x64.msu");
  EXPECT_EQ(probeExit(), 1u);

  const std::wstring reader = L"D:\\I386\\Drivers\\CardReader\\Setup.exe";
  EXPECT_EQ(Run(reader).first, 1603u);
  EXPECT_EQ(Run(reader).first, 1603u);
  EXPECT_FALSE(machine_->devices.devices[1].driverKeyOpened);
  EXPECT_EQ(Run(reader).first, 0u);
  EXPECT_EQ(machine_->devices.devices[1].driverVersion, L"6.2.8400.28122");

  for (int run = 0; run < 3; ++run) {
    EXPECT_EQ(Run(L"D:\\I386\\Apps\\CameraStudio\\Setup.exe"), std::make_pair(0u, 15000u));
  }
}

// A file that opens but fails while it is read, and names that are no files.
TEST_F(MachineProfileTest, ProfilesAndRegistryFilesThatCannotBeReadAreRefusedWithTheirReason) {
  std::filesystem::create_directories(root_ / "profiles" / "folder.reg");
  const struct {
    std::filesystem::path profile;
    const char* import;
    const wchar_t* message;
  } cases[] = {
      {"/proc/self/mem", nullptr, L"/proc/self/mem: cannot be read ("},
      {root_ / "profiles", nullptr, L"profiles: cannot be read (is a folder, not a file)"},
      {"", "/proc/self/mem", L"[Registry] Import1: /proc/self/mem cannot be read ("},
      {"", "folder.reg", L"folder.reg cannot be read (is a folder, not a file)"},
  };
  for (const auto& c : cases) {
    std::wstring error;
    if (c.import != nullptr) {
      EXPECT_FALSE(Load(std::string("[Registry]\nImport1=") + c.import + "\n", &error)) << c.import;
    } else {
      EXPECT_FALSE(sim::LoadMachineProfile(c.profile, *machine_, &error)) << c.profile;
    }
    EXPECT_NE(error.find(c.message), std::wstring::npos) << ToUtf8(error);
  }
  std::wstring error;
  EXPECT_FALSE(Load("[Program:C:\\Tools\\Remove.exe]\nReg=/proc/self/mem\n", &error));
  EXPECT_NE(error.find(L"Reg: /proc/self/mem cannot be read ("), std::wstring::npos) << ToUtf8(error);
}

// Each lookup of a missing name used to read the whole folder again, which
// made thousands of files in one folder cost quadratic time.
TEST_F(MachineProfileTest, ManyFilesAndProgramsInOneFolderReadThatFolderOnce) {
  std::string profile = "[Files]\n";
  for (int n = 1; n <= 300; ++n) profile += "File" + std::to_string(n) + "=C:\\Data\\f" + std::to_string(n) + ".txt\n";
  profile += "[Programs]\n";
  for (int n = 1; n <= 300; ++n) {
    profile += "Program" + std::to_string(n) + "=C:\\Tools\\P" + std::to_string(n) + ".exe|" + std::to_string(n) + "\n";
  }
  WriteFile(L"C:\\DATA\\F7.TXT", "kept");  // found under another spelling, not made again
  const size_t before = machine_->files.FolderReadings();
  ASSERT_TRUE(Load(profile));
  EXPECT_LE(machine_->files.FolderReadings() - before, 6u);
  EXPECT_EQ(ReadFile(L"C:\\Data\\f7.txt"), "kept");
  EXPECT_FALSE(std::filesystem::exists(root_ / "C" / "Data"));
  for (int n : {1, 150, 300}) {
    EXPECT_TRUE(FileExists(FormatW(L"C:\\data\\F%d.TXT", n))) << n;
    EXPECT_EQ(Run(FormatW(L"C:\\tools\\p%d.exe", n)).first, static_cast<uint32_t>(n));
  }
  // Once the profile is applied, a name is looked up afresh: a file put there
  // from outside under another spelling is found.
  std::ofstream(root_ / "C" / "DATA" / "Late.txt") << "x";
  EXPECT_TRUE(FileExists(L"C:\\Data\\LATE.TXT"));
}

TEST_F(MachineProfileTest, DocumentedExampleProfilesLoad) {
  const auto folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "docs" / "profiles";
  size_t profiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".ini") continue;
    ++profiles;
    sim::SimMachine machine(root_ / entry.path().stem());
    std::wstring error;
    EXPECT_TRUE(sim::LoadMachineProfile(entry.path(), machine, &error)) << ToUtf8(error);
  }
  EXPECT_GE(profiles, 3u);
}

}  // namespace
}  // namespace quorvel
