/*
 * Checks what the worker does on Windows XP Service Pack 2 before it touches any item: it asks
 * Kbprobe about hotfix 938596, installs the package if that is missing, and sets the policy value
 * that suppresses new hardware popups. If either changed something on a fresh installation, the
 * worker ends for a restart, with no item installed and no completion message posted; otherwise it
 * goes on to the items. Tests choose the path through the probe's exit code, the policy value and
 * the globals that mark a resumed run. The last group calls the language lookup directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/xp_preparation.h"
#include "session/process_globals.h"
#include "session/window_messages.h"
#include "support/worker_fixture.h"

namespace quorvel {
namespace {

using testing::kDone;
using testing::WorkerTest;

using Lines = std::vector<std::wstring>;

constexpr wchar_t kDeviceInstallKey[] = L"Software\\Policies\\Microsoft\\Windows\\DeviceInstall\\Settings";

// Windows XP with Service Pack 2, one application ticked.
class XpPreparationTest : public WorkerTest {
 protected:
  // Lang.ini maps the system's UI language to the code in the package's file name: 0x0407 gives
  // DEU and so WindowsXP-KB938596-x86-DEU.exe.
  XpPreparationTest() {
    machine_->system.version = OsVersionRecord{5, 1, 2600, 2, L"Service Pack 2", 2, 0, 0x100, 1};
    machine_->system.wow64 = false;
    AddRow(Application(5, L"\\Apps\\One\\Setup.exe"));
    PutApplicationInstaller(L"\\Apps\\One\\Setup.exe", 5);
    WriteFile(L"D:\\I386\\Hotfix\\Lang.ini", "[Language]\r\n0x0407=DEU\r\n0x0409=ENU\r\n");
  }
  void ProbeAnswers(uint32_t exitCode) { PutProgram(L"\\I386\\Kbprobe.exe", {}, exitCode); }
  // A test that leaves this out has no such value in the registry, which the preparation treats as
  // popups not yet suppressed.
  void SuppressNewHwUi(uint32_t value) {
    machine_->registry.SetDword(RegRoot::LocalMachine, kDeviceInstallKey, L"SuppressNewHWUI", value);
  }
  // Tells whether the ticked application ran, not the hotfix; false means the worker stopped
  // before the items.
  bool Installed() { return !RunsOf(L"\\Apps\\One\\Setup.exe").empty(); }
  bool PostedComplete() {
    for (uint32_t posted : Posted()) {
      if (posted == WM_INSTALLATION_COMPLETE) return true;
    }
    return false;
  }
};

TEST_F(XpPreparationTest, AMissingHotfixIsInstalledInTheSystemsLanguageAndTheMachineRestartsFirst) {
  machine_->system.systemUiLanguage = 0x0407;
  ProbeAnswers(0);
  SuppressNewHwUi(1);
  PutProgram(L"\\I386\\Hotfix\\WindowsXP-KB938596-x86-DEU.exe");
  // Any value would do here, as long as the check at the end can recognise it after the run.
  g_dwRebootFlag = 9;

  EXPECT_EQ(RunWorker(), 0u);

  EXPECT_EQ(RunsOf(L"\\I386\\Kbprobe.exe"), Lines{L" /check 938596"});
  EXPECT_EQ(RunsOf(L"\\I386\\Hotfix\\WindowsXP-KB938596-x86-DEU.exe"),
            Lines{L"\"D:\\I386\\Hotfix\\WindowsXP-KB938596-x86-DEU.exe\" /quiet /norestart"});
  // Probe answer 0 asks for the hotfix, the value 1 leaves the registry alone, and one change is
  // enough for the restart. Comparing the whole list also shows that no line about an item
  // follows.
  EXPECT_EQ(WorkerLines(), (Lines{L"[FirstThreadProc] bInstHotFix !! ", L"[FirstThreadProc] !bSetReg !! ",
                                  L"[FirstThreadProc] bInstHotFix || bSetReg - prepare reboot !! "}));
  EXPECT_TRUE(Traced(L"[Quorvel][Notify]FirstThreadProc - GetSystemDefaultUILanguage -> 0x0407\r\n"));
  EXPECT_FALSE(Installed());
  EXPECT_FALSE(Row(0).processed);
  EXPECT_EQ(g_dwRebootFlag, 9u);  // the flag of the run is kept
  EXPECT_FALSE(PostedComplete());
}

TEST_F(XpPreparationTest, NewHardwarePopupsNotYetSuppressedAreSwitchedOffAndTheMachineRestarts) {
  ProbeAnswers(1);

  RunWorker();

  const auto value = machine_->registry.GetValue(RegRoot::LocalMachine, kDeviceInstallKey, L"SuppressNewHWUI");
  ASSERT_TRUE(value.has_value());
  // The DWORD 1 is stored low byte first. The length 4 is needed because a string built from the
  // literal alone would end at the first zero byte.
  EXPECT_EQ(value->data, std::string("\x01\x00\x00\x00", 4));
  EXPECT_EQ(WorkerLines(), (Lines{L"[FirstThreadProc] !bInstHotFix !! ",
                                  L"[FirstThreadProc] bInstHotFix || bSetReg - prepare reboot !! "}));
  EXPECT_TRUE(RunsOf(L"\\I386\\Hotfix\\WindowsXP-KB938596-x86-ENU.exe").empty());
  EXPECT_FALSE(Installed());
  EXPECT_FALSE(PostedComplete());
}

TEST_F(XpPreparationTest, APreparedMachineGoesStraightToTheItems) {
  ProbeAnswers(1);
  SuppressNewHwUi(1);

  RunWorker();

  const Lines lines = WorkerLines();
  // Stops the test here if lines are missing, since the two index accesses below would read past
  // the end of a shorter list.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], L"[FirstThreadProc] !bInstHotFix !! ");
  EXPECT_EQ(lines[1], L"[FirstThreadProc] !bSetReg !! ");
  EXPECT_TRUE(Installed());
  EXPECT_EQ(Status(0), kDone);
  EXPECT_TRUE(PostedComplete());
}

TEST_F(XpPreparationTest, WithoutKbprobeOnTheMediumTheHotfixIsNotInstalled) {
  SuppressNewHwUi(1);

  RunWorker();

  // A probe that is absent counts as hotfix installed, so the items follow without a restart. A
  // probe that is present but cannot start counts as hotfix missing, as the next test shows.
  EXPECT_TRUE(Traced(L"[Quorvel][Notify]FirstThreadProc -> CreateNormalProcess (Kbprobe 938596) failed\r\n"));
  bool tracedMissing = false;
  for (const auto& trace : Traces()) {
    // Only the start of the trace is compared, because an error number that this test does not fix
    // follows it.
    if (trace.rfind(L"[Quorvel]file not exist, assume install hotfix !! @ FirstThreadProc -> D:\\I386\\Kbprobe.exe "
                    L"error: ",
                    0) == 0) {
      tracedMissing = true;
    }
  }
  EXPECT_TRUE(tracedMissing);
  EXPECT_EQ(LoggedStartingWith(L"[FirstThreadProc] !bInstHotFix"), Lines{L"[FirstThreadProc] !bInstHotFix !! "});
  EXPECT_TRUE(Installed());
}

TEST_F(XpPreparationTest, AProbeThatFailsToRunCountsAsAMissingHotfix) {
  // The file has to exist so that the worker gets past its existence check and fails at starting
  // the probe instead.
  WriteFile(L"D:\\I386\\Kbprobe.exe", "");
  machine_->processes.SetProgram(L"D:\\I386\\Kbprobe.exe", sim::SimProgram{0, 0, 5, {}});  // access denied
  SuppressNewHwUi(1);
  PutProgram(L"\\I386\\Hotfix\\WindowsXP-KB938596-x86-ENU.exe");

  RunWorker();

  EXPECT_EQ(RunsOf(L"\\I386\\Hotfix\\WindowsXP-KB938596-x86-ENU.exe").size(), 1u);
  EXPECT_FALSE(Installed());
}

// The sample medium carries no KB938596 package: a restart would not bring
// one, and every start would restart the machine before any item.
TEST_F(XpPreparationTest, AMissingHotfixPackageIsLoggedAndSkippedWithoutARestart) {
  // No package is put on the medium, and the policy value is already set, so nothing else could
  // ask for a restart.
  ProbeAnswers(0);
  SuppressNewHwUi(1);

  RunWorker();

  EXPECT_TRUE(Logged(L"[FirstThreadProc] KB938596 package (D:\\I386\\Hotfix\\WindowsXP-KB938596-x86-ENU.exe) not "
                     L"exist, skip it without a restart !! "));
  EXPECT_TRUE(LoggedStartingWith(L"[FirstThreadProc] bInstHotFix || bSetReg").empty());
  EXPECT_TRUE(Installed());
  EXPECT_EQ(Status(0), kDone);
  EXPECT_TRUE(PostedComplete());
}

// The preparation restarts once per installation: a resumed run has had its
// restart, whether the changes took or not (a hotfix that will not install,
// a policy key that refuses the write).
struct ResumedCase {
  const char* name;
  uint32_t probe;  // Kbprobe's answer: 0 the hotfix is missing
  bool suppressed;
};

class ResumedPreparation : public XpPreparationTest, public ::testing::WithParamInterface<ResumedCase> {};

TEST_P(ResumedPreparation, DoesNotRestartTheMachineAgain) {
  ProbeAnswers(GetParam().probe);
  if (GetParam().suppressed) SuppressNewHwUi(1);
  // With the package present, the hotfix cases cannot avoid the restart merely because there is
  // nothing to install.
  PutProgram(L"\\I386\\Hotfix\\WindowsXP-KB938596-x86-ENU.exe");
  g_bContInst = true;
  // 5 is the number of the fixture's only item, so the resumed run still has that row to install.
  g_nContItemNo = 5;

  RunWorker();

  EXPECT_TRUE(Logged(L"[FirstThreadProc] bInstHotFix || bSetReg - this installation restarted already, go on "
                     L"without a restart !! "));
  EXPECT_FALSE(Logged(L"[FirstThreadProc] bInstHotFix || bSetReg - prepare reboot !! "));
  EXPECT_TRUE(Installed());
  EXPECT_EQ(Status(0), kDone);
  EXPECT_TRUE(PostedComplete());
}

const ResumedCase kResumedCases[] = {
    {"WithTheHotfixStillMissing", 0, true},
    {"WithThePopupsNotSwitchedOff", 1, false},
    {"WithBoth", 0, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ResumedPreparation, ::testing::ValuesIn(kResumedCases),
                         [](const auto& param) { return std::string(param.param.name); });

struct ReleaseCase {
  const char* name;
  OsVersionRecord version;
};

class OtherReleases : public XpPreparationTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(OtherReleases, NeedNoPreparation) {
  machine_->system.version = GetParam().version;
  // Answer 0 and an unset policy value would make Service Pack 2 prepare and restart, so only the
  // version can be the reason that nothing happens here.
  ProbeAnswers(0);

  RunWorker();

  EXPECT_TRUE(RunsOf(L"\\I386\\Kbprobe.exe").empty());
  EXPECT_FALSE(machine_->registry.GetValue(RegRoot::LocalMachine, kDeviceInstallKey, L"SuppressNewHWUI"));
  EXPECT_TRUE(Installed());
}

// The first record differs from the fixture's only in its service pack, which pins the limit
// between 2 and 3.
const ReleaseCase kReleaseCases[] = {
    {"WindowsXPWithServicePack3", OsVersionRecord{5, 1, 2600, 2, L"Service Pack 3", 3, 0, 0x100, 1}},
    {"Windows2000", OsVersionRecord{5, 0, 2195, 2, L"Service Pack 4", 4, 0, 0, 1}},
    {"Windows7", OsVersionRecord{6, 1, 7601, 2, L"Service Pack 1", 1, 0, 0x100, 1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, OtherReleases, ::testing::ValuesIn(kReleaseCases),
                         [](const auto& param) { return std::string(param.param.name); });

struct LanguageCase {
  const char* name;
  uint16_t systemUiLanguage;
  const char* langIni;  // nullptr: no Lang.ini
  const wchar_t* code;
};

class HotfixLanguage : public XpPreparationTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(HotfixLanguage, ComesFromLangIniWithEnglishAsFallback) {
  const LanguageCase& c = GetParam();
  machine_->system.systemUiLanguage = c.systemUiLanguage;
  // Removes the fixture's file, so that a case without its own text really runs without Lang.ini.
  machine_->files.Delete(L"D:\\I386\\Hotfix\\Lang.ini");
  if (c.langIni != nullptr) WriteFile(L"D:\\I386\\Hotfix\\Lang.ini", c.langIni);

  EXPECT_EQ(HotfixLanguageCode(L"D:"), c.code);
  // The trace has to appear exactly when the file is absent, not when an entry is.
  EXPECT_EQ(Traced(L"[Quorvel][Notify]FirstThreadProc - QueryFileExistence failed -> D:\\I386\\Hotfix\\Lang.ini\r\n"),
            c.langIni == nullptr);
}

// The lookup tries the system's language, then 0x0409, then the built-in ENU. For 0x0411 with
// 0x0409=ENG the result is ENG, a code chosen to differ from ENU so that the second and third
// steps can be told apart.
const LanguageCase kLanguageCases[] = {
    {"TheSystemsLanguage", 0x0407, "[Language]\r\n0x0407=DEU\r\n0x0409=ENU\r\n", L"DEU"},
    {"LowerCaseHexDigits", 0x080a, "[Language]\r\n0x080a=ESN\r\n", L"ESN"},
    {"EnglishEntryForAnUnlistedLanguage", 0x0411, "[Language]\r\n0x0407=DEU\r\n0x0409=ENG\r\n", L"ENG"},
    {"EnuWithoutAnyEntry", 0x0411, "[Language]\r\n0x0407=DEU\r\n", L"ENU"},
    {"EnuWithoutLangIni", 0x0407, nullptr, L"ENU"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HotfixLanguage, ::testing::ValuesIn(kLanguageCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvel
