/*
 * Runs the installation worker over a single row and checks what counts as a successful install.
 * Each test adds the row, puts its installer on the simulated medium, calls RunWorker and then
 * reads the row's status, the recorded runs and the log. Where a check follows, the installer is a
 * callback that changes the simulated devices or the probe during the run, so the check sees what
 * that run left behind. An attempt that passes ends the row as done, while five that do not pass
 * end it as failed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/item_factory.h"
#include "support/worker_fixture.h"

namespace quorvel {
namespace {

using testing::DeviceWithDriver;
using testing::DeviceWithoutDriver;
using testing::kDone;
using testing::kFailed;
using testing::MakeItem;
using testing::WorkerTest;

using Lines = std::vector<std::wstring>;

// The IDs an item lists are the leading part of the IDs the devices carry, so the passing cases
// also need an item's ID to match a device whose ID goes on with SUBSYS and REV.
constexpr wchar_t kAudio[] = L"HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269";
constexpr wchar_t kAudioDevice[] = L"HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269&SUBSYS_1025&REV_1000";
constexpr wchar_t kModem[] = L"HDAUDIO\\FUNC_02&VEN_14F1&DEV_2C06";
constexpr wchar_t kModemDevice[] = L"HDAUDIO\\FUNC_02&VEN_14F1&DEV_2C06&SUBSYS_1025&REV_1000";
constexpr wchar_t kDate[] = L"6-21-2012";

struct DriverCase {
  const char* name;
  int rule;
  int hwidCount;                       // hardware IDs of the item (only the first two have version and date)
  bool audioInstalled, modemInstalled; // what the installer leaves on the two devices
  bool verified;
};

class DriverVerification : public WorkerTest, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DriverVerification, ChecksTheDriversOfTheItemsHardwareByItsRule) {
  const DriverCase& c = GetParam();
  std::vector<std::wstring> hwids = {kAudio, kModem};
  // The third ID has no counterpart in the version and date lists, which stay at two entries.
  // Under the Or rule it is enough for a pass, even with both devices left without a driver.
  if (c.hwidCount > 2) hwids.push_back(L"PCI\\VEN_8086&DEV_0000");
  auto item = MakeItem(3, kTypeDriver, L"Audio", hwids, {L"6.0.1.6662", L"7.80.4.50"}, {kDate, kDate});
  item->m_nHWIDCheckRule = c.rule;
  item->m_sSlientInstallCmd = L"\\Drivers\\Audio\\Setup.exe%%-s";
  AddRow(std::move(item));
  machine_->devices.Set({DeviceWithoutDriver(kAudioDevice), DeviceWithoutDriver(kModemDevice)});
  // Each attempt leaves the devices in the same state, so a case that fails the check once fails
  // it on every retry and uses up all five attempts.
  PutProgram(L"\\Drivers\\Audio\\Setup.exe", [&](const std::wstring&) {
    machine_->devices.Set({c.audioInstalled ? DeviceWithDriver(kAudioDevice, L"6.0.1.6662", kDate, L"Realtek")
                                            : DeviceWithoutDriver(kAudioDevice),
                           c.modemInstalled ? DeviceWithDriver(kModemDevice, L"7.80.4.50", kDate, L"Conexant")
                                            : DeviceWithoutDriver(kModemDevice)});
  });

  RunWorker();

  if (c.verified) {
    EXPECT_EQ(Status(0), kDone);
    EXPECT_EQ(RunsOf(L"\\Drivers\\Audio\\Setup.exe").size(), 1u);
    EXPECT_TRUE(Logged(L"Chk driver version match, proceed next action!"));
  } else {
    EXPECT_EQ(Status(0), kFailed);
    EXPECT_EQ(RunsOf(L"\\Drivers\\Audio\\Setup.exe").size(), 5u);
    // The mismatch line is written after the fifth run too, though no sixth follows, so its count
    // reaches 5.
    EXPECT_TRUE(Logged(L"!!! [Item_3] - Chk driver version mismatch, reinstall again !!! [count: 5]"));
    EXPECT_FALSE(Logged(L"Chk driver version match, proceed next action!"));
  }
}

// And needs both versions: with 6.0.1.6662 on the audio device and no modem driver the item runs
// five times and fails. Or takes either one. With no rule set, even two matching drivers do not
// pass.
const DriverCase kDriverCases[] = {
    {"AndWithEveryDriverInstalled", kCheckRuleAnd, 2, true, true, true},
    {"AndWithOneDriverMissing", kCheckRuleAnd, 2, true, false, false},
    {"AndWithTheFirstDriverMissing", kCheckRuleAnd, 2, false, true, false},
    {"OrWithOnlyTheSecondDriverInstalled", kCheckRuleOr, 2, false, true, true},
    {"OrWithOnlyTheFirstDriverInstalled", kCheckRuleOr, 2, true, false, true},
    {"OrWithNoDriverInstalled", kCheckRuleOr, 2, false, false, false},
    {"OrWithNoDriverButAHardwareIdWithoutVersion", kCheckRuleOr, 3, false, false, true},
    {"WithoutRuleNeverVerifies", kCheckRuleUnset, 2, true, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, DriverVerification, ::testing::ValuesIn(kDriverCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorkerTest, ADriverIsCheckedAgainstTheDevicesAsTheyAreAfterEachRun) {
  auto item = MakeItem(3, kTypeDriver, L"Audio", {kAudio}, {L"6.0.1.6662"}, {kDate});
  item->m_nHWIDCheckRule = kCheckRuleAnd;
  item->m_sSlientInstallCmd = L"\\Drivers\\Audio\\Setup.exe";
  AddRow(std::move(item));
  machine_->devices.Set({DeviceWithDriver(kAudioDevice, L"6.0.1.6000", kDate, L"Realtek")});
  int runs = 0;
  PutProgram(L"\\Drivers\\Audio\\Setup.exe", [&](const std::wstring&) {
    // The first run leaves 6.0.1.6000 in place and earns the one mismatch line; the second brings
    // 6.0.1.6662 and passes.
    if (++runs == 2) machine_->devices.Set({DeviceWithDriver(kAudioDevice, L"6.0.1.6662", kDate, L"Realtek")});
  });

  RunWorker();

  EXPECT_EQ(runs, 2);
  EXPECT_EQ(LoggedStartingWith(L"!!! [Item_3]"),
            Lines{L"!!! [Item_3] - Chk driver version mismatch, reinstall again !!! [count: 1]"});
  EXPECT_TRUE(Traced(L"[Quorvel][Notify]FirstThreadProc -> !!! [Item_3] - Chk driver version mismatch, reinstall "
                     L"again !!! [count: 1]\r\n"));
  EXPECT_EQ(Status(0), kDone);
}

struct HotfixCase {
  const char* name;
  bool probeOnMedium;
  uint32_t probeExitAfterInstall;
  bool verified;
};

class HotfixVerification : public WorkerTest, public ::testing::WithParamInterface<HotfixCase> {};

TEST_P(HotfixVerification, AsksKbprobeWhetherTheHotfixIsInstalled) {
  const HotfixCase& c = GetParam();
  auto item = MakeItem(4, kTypeHotfix, L"Hotfix", {}, {L"1.0"});
  item->m_sVersionPath = L"KB2533623";
  item->m_sSlientInstallCmd = L"\\Hotfix\\Windows6.1-KB2533623-x86.msu%%/quiet /norestart";
  AddRow(std::move(item));
  // The probe answers 0 until the installer's callback replaces it with one that gives the case's
  // exit code, so a pass depends on asking it after the install.
  if (c.probeOnMedium) PutProgram(L"\\I386\\Kbprobe.exe", {}, 0);
  PutProgram(L"\\Hotfix\\Windows6.1-KB2533623-x86.msu", [&](const std::wstring&) {
    if (c.probeOnMedium) PutProgram(L"\\I386\\Kbprobe.exe", {}, c.probeExitAfterInstall);
  });

  RunWorker();

  const Lines probes = RunsOf(L"\\I386\\Kbprobe.exe");
  if (c.verified) {
    EXPECT_EQ(Status(0), kDone);
    EXPECT_EQ(probes, Lines{L" /check KB2533623"});
    EXPECT_TRUE(Logged(L"Chk hotfix version match, proceed next action!"));
  } else {
    EXPECT_EQ(Status(0), kFailed);
    // One probe per attempt when it is on the medium. Without it no run is recorded, yet all five
    // attempts still count as mismatches.
    EXPECT_EQ(probes.size(), c.probeOnMedium ? 5u : 0u);
    EXPECT_EQ(LoggedStartingWith(L"!!! [Item_4] - Chk hotfix version mismatch").size(), 5u);
  }
}

const HotfixCase kHotfixCases[] = {
    {"InstalledWhenTheProbeAnswersOne", true, 1, true},
    {"InstalledWhenTheProbeAnswersAnyOtherNonZeroCode", true, 0x80070002, true},
    {"MissingWhenTheProbeAnswersZero", true, 0, false},
    {"MissingWhenTheProbeCannotRun", false, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, HotfixVerification, ::testing::ValuesIn(kHotfixCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorkerTest, AnItemOfAnUnknownTypeIsTriedFiveTimesWithoutAMismatchLine) {
  auto item = MakeItem(6, kTypeWrong, L"Odd", {}, {L"1.0"});
  item->m_sSlientInstallCmd = L"\\Odd\\Setup.exe";
  AddRow(std::move(item));
  PutProgram(L"\\Odd\\Setup.exe");

  RunWorker();

  EXPECT_EQ(RunsOf(L"\\Odd\\Setup.exe").size(), 5u);
  // An unknown type fails without the log line that drivers and hotfixes get, and the screen is
  // captured once for the row, not once per attempt.
  EXPECT_TRUE(LoggedStartingWith(L"!!! [").empty());
  EXPECT_EQ(machine_->screen.Captures().size(), 1u);
  EXPECT_EQ(Status(0), kFailed);
}

}  // namespace
}  // namespace quorvel
