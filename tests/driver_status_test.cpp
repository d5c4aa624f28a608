#include <gtest/gtest.h>

#include "log/log.h"
#include "platform/platform.h"
#include "probe/device_table.h"
#include "probe/driver_status.h"
#include "support/item_factory.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::DeviceWithDriver;
using testing::DeviceWithoutDriver;
using testing::MakeItem;
using testing::SimTest;
using testing::U16;

const std::wstring kUsb = L"PCI\\VEN_8086&DEV_1E31&SUBSYS_05721028&REV_04";
const std::wstring kAudio = L"HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269&SUBSYS_10280572&REV_1000";
const std::string kMark = "\xFF\xFE";
const std::wstring kAt = L"03/07 09:05:03\t";

class DriverStatusTest : public SimTest {
 protected:
  DriverStatusTest() : window_(ChooseDisplayVariant(96, 96, 1366, 768)) {
    g_DeviceTable.clear();
    InitLogPaths();
    CreateEmptyFile(MainLogPath());
    EnsureUnicodeLog(MainLogPath());
  }
  ~DriverStatusTest() override { g_DeviceTable.clear(); }

  void Devices(std::vector<PresentDevice> devices) {
    machine_->devices.Set(std::move(devices));
    BuildDeviceTable();
  }

  // The main log without its mark, as text.
  std::wstring MainLog() {
    const std::string bytes = ReadFile(MainLogPath());
    EXPECT_EQ(bytes.substr(0, 2), kMark);
    return FromUtf16LE(bytes.substr(2));
  }

  static std::vector<int> Statuses(const CItem& item) {
    std::vector<int> statuses;
    for (const CVersion* v = item.GetVersionList(); v != nullptr; v = v->m_pNext.get()) statuses.push_back(v->m_nStatus);
    return statuses;
  }

  MainWindowState window_;
};

TEST_F(DriverStatusTest, OnlyTheHardwareIDOfAPresentDeviceGetsARealComparison) {
  Devices({DeviceWithDriver(kUsb, L"1.0.0.5", L"3-1-2012", L"Intel")});
  CItem* item = window_.m_items.Append(MakeItem(1, kTypeDriver, L"USB 3.0", {L"PCI\\VEN_1033&DEV_0194", L"DEV_1E31"},
                                                {L"1.0.0.4", L"1.0.0.6"}, {L"1-1-2012", L"3-1-2012"}));

  VerifyAllItemsVersionStatus(window_);

  EXPECT_EQ(Statuses(*item), (std::vector<int>{VER_COMPARE_ERROR, VER_COMPARE_INI_NEWER}));
  EXPECT_TRUE(item->GetIsInstalledOnMachine());
  EXPECT_EQ(MainLog(),
            L"\r\n" + kAt +
                L"[VerifyItemVersionStatusForDriver] sIniHW_ID: PCI\\VEN_1033&DEV_0194, sIniVersion: 1.0.0.4, sIniDate: "
                L"1-1-2012\r\n" +
                kAt + L"[VerifyItemVersionStatusForDriver] !pTempItem->GetIsInstalledOnMachine() -> VER_COMPARE_ERROR\r\n" +
                L"\r\n" + kAt +
                L"[VerifyItemVersionStatusForDriver] sIniHW_ID: DEV_1E31, sIniVersion: 1.0.0.6, sIniDate: 3-1-2012\r\n" +
                kAt + L"[VerifyItemVersionStatusForDriver] Version status : Ini newer\r\n");
  EXPECT_TRUE(machine_->view.Boxes().empty());
}

TEST_F(DriverStatusTest, InstalledOnMachineTellsAboutTheLastHardwareIDWalked) {
  Devices({DeviceWithDriver(kUsb, L"1.0", L"", L"Intel")});
  CItem* item = window_.m_items.Append(
      MakeItem(1, kTypeDriver, L"USB 3.0", {L"DEV_1E31", L"DEV_FFFF"}, {L"1.0", L"1.0"}, {L"", L""}));
  VerifyAllItemsVersionStatus(window_);
  EXPECT_EQ(Statuses(*item), (std::vector<int>{VER_COMPARE_SAME, VER_COMPARE_ERROR}));
  EXPECT_FALSE(item->GetIsInstalledOnMachine());
}

TEST_F(DriverStatusTest, TheWalkStopsAtTheShortestOfTheThreeLists) {
  Devices({DeviceWithDriver(kUsb, L"1.0", L"", L"Intel")});
  CItem* item = window_.m_items.Append(
      MakeItem(1, kTypeDriver, L"USB 3.0", {L"DEV_1E31", L"DEV_1E31"}, {L"2.0", L"2.0"}, {L""}));
  item->GetVersionList()->m_pNext->m_nStatus = VER_COMPARE_REGISTRY_NEWER;
  VerifyAllItemsVersionStatus(window_);
  EXPECT_EQ(Statuses(*item), (std::vector<int>{VER_COMPARE_INI_NEWER, VER_COMPARE_REGISTRY_NEWER}));
}

TEST_F(DriverStatusTest, OnlyTheFirstMatchingDeviceIsJudged) {
  Devices({DeviceWithDriver(kUsb, L"1.0", L"", L"Intel"),
           DeviceWithDriver(L"PCI\\VEN_8086&DEV_1E31&SUBSYS_00000000", L"9.0", L"", L"Intel")});
  CItem* item = window_.m_items.Append(MakeItem(1, kTypeDriver, L"USB 3.0", {L"DEV_1E31"}, {L"2.0"}, {L""}));
  VerifyAllItemsVersionStatus(window_);
  EXPECT_EQ(Statuses(*item), (std::vector<int>{VER_COMPARE_INI_NEWER}));
}

TEST_F(DriverStatusTest, AMicrosoftDriverIsReplacedUnlessTheCatalogDriverIsMicrosoftsToo) {
  const struct {
    const wchar_t* catalogVersion;
    const wchar_t* provider;
    bool microsoftDriver;
    int expected;
  } cases[] = {
      {L"6.1.7601.2", L"Microsoft", false, VER_COMPARE_INI_NEWER},
      {L"6.1.7601.1", L"Microsoft", false, VER_COMPARE_INI_NEWER},
      {L"6.1.7600.0", L"MICROSOFT", false, VER_COMPARE_INI_NEWER},
      {L"6.1", L"microsoft", false, VER_COMPARE_INI_NEWER},
      {L"6.1.7601.2", L"Microsoft", true, VER_COMPARE_INI_NEWER},
      {L"6.1.7601.1", L"Microsoft", true, VER_COMPARE_SAME},
      {L"6.1.7600.0", L"Microsoft", true, VER_COMPARE_REGISTRY_NEWER},
      {L"6.1", L"Microsoft", true, VER_COMPARE_ERROR},
      {L"6.1.7600.0", L"Microsoft Corporation", false, VER_COMPARE_REGISTRY_NEWER},
  };
  for (const auto& c : cases) {
    Devices({DeviceWithDriver(kAudio, L"6.1.7601.1", L"", c.provider)});
    CItem item;
    item.m_bIsMicrosoftDriver = c.microsoftDriver;
    EXPECT_EQ(VerifyItemVersionStatusForDriver(item, window_, c.catalogVersion, L"", L"DEV_0269"), c.expected)
        << c.catalogVersion << " " << c.provider << " " << c.microsoftDriver;
  }
}

TEST_F(DriverStatusTest, IgnoringVersionCheckingReinstallsAnythingButAnIdenticalDriver) {
  const struct {
    const wchar_t* catalogVersion;
    const wchar_t* catalogDate;
    int expected;
    const wchar_t* plainLine;
  } cases[] = {
      {L"6.0.1.7", L"", VER_COMPARE_INI_NEWER, L"Version status : Registry newer"},
      {L"6.0.1.8", L"1-1-2011", VER_COMPARE_INI_NEWER, L"Version status : Registry newer"},
      {L"6.0.1", L"", VER_COMPARE_INI_NEWER, L"Version status : Error"},
      {L"6.0.1.8", L"5-7-2012", VER_COMPARE_SAME, L"Version status : Same"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.catalogVersion + std::wstring(L" ") + c.catalogDate);
    Sys().files->CreateEmpty(MainLogPath());  // each case reads a log of its own
    EnsureUnicodeLog(MainLogPath());
    Devices({DeviceWithDriver(kAudio, L"6.0.1.8", L"5-7-2012", L"Realtek")});
    CItem item;
    item.m_bIsIgnoreVersionChecking = true;

    EXPECT_EQ(VerifyItemVersionStatusForDriver(item, window_, c.catalogVersion, c.catalogDate, L"DEV_0269"),
              c.expected);

    std::wstring expected = L"\r\n" + kAt +
                            FormatW(L"[VerifyItemVersionStatusForDriver] sIniHW_ID: DEV_0269, sIniVersion: %ls, "
                                    L"sIniDate: %ls\r\n",
                                    c.catalogVersion, c.catalogDate) +
                            kAt + L"[VerifyItemVersionStatusForDriver] " + c.plainLine + L"\r\n";
    if (c.expected != VER_COMPARE_SAME) {
      expected += kAt + L"[VerifyItemVersionStatusForDriver] IsIgnoreVersionChecking -> Ini newer\r\n";
    }
    EXPECT_EQ(MainLog(), expected);
  }
}

TEST_F(DriverStatusTest, WithShowItemVersionStatusBothOverridesShowThreeBoxesInOrder) {
  window_.m_bShowItemVersionStatus = true;
  Devices({DeviceWithDriver(kAudio, L"6.0.1.8", L"5-7-2012", L"Microsoft")});
  CItem* item = window_.m_items.Append(MakeItem(1, kTypeDriver, L"Audio", {L"DEV_0269"}, {L"6.0.1.7"}, {L""}));
  item->m_bIsIgnoreVersionChecking = true;

  VerifyAllItemsVersionStatus(window_);

  EXPECT_EQ(Statuses(*item), (std::vector<int>{VER_COMPARE_INI_NEWER}));
  EXPECT_EQ(machine_->view.BoxTexts(),
            (std::vector<std::wstring>{
                L"Version status : Registry newer",
                L"Version status : Ini newer (because of IsIgnoreVersionChecking = true)",
                L"Version status : Ini newer (because of Driver ProviderName = Microsoft)",
            }));
  EXPECT_EQ(machine_->view.Boxes()[0].type, kMbOk);
  EXPECT_EQ(MainLog(),
            L"\r\n" + kAt + L"[VerifyItemVersionStatusForDriver] sIniHW_ID: DEV_0269, sIniVersion: 6.0.1.7, sIniDate: \r\n" +
                kAt + L"[VerifyItemVersionStatusForDriver] Version status : Registry newer\r\n" +
                kAt + L"[VerifyItemVersionStatusForDriver] IsIgnoreVersionChecking -> Ini newer\r\n" +
                kAt + L"[VerifyItemVersionStatusForDriver] Driver ProviderName = Microsoft -> VER_COMPARE_INI_NEWER\r\n");
}

TEST_F(DriverStatusTest, EachPlainStatusHasItsOwnBox) {
  window_.m_bShowItemVersionStatus = true;
  Devices({DeviceWithDriver(kAudio, L"6.0.1.8", L"", L"Realtek")});
  CItem item;
  for (const wchar_t* version : {L"6.0", L"6.0.1.8", L"6.0.1.9", L"6.0.1.7"}) {
    VerifyItemVersionStatusForDriver(item, window_, version, L"", L"DEV_0269");
  }
  EXPECT_EQ(machine_->view.BoxTexts(),
            (std::vector<std::wstring>{L"Version status : Error", L"Version status : Same",
                                       L"Version status : Ini newer", L"Version status : Registry newer"}));
}

TEST_F(DriverStatusTest, NoDeviceMeansErrorWithoutOverridesOrBoxes) {
  window_.m_bShowItemVersionStatus = true;
  Devices({DeviceWithDriver(kAudio, L"6.0.1.8", L"", L"Microsoft")});
  CItem item;
  item.m_bIsIgnoreVersionChecking = true;
  item.m_bIsInstalledOnMachine = true;
  EXPECT_EQ(VerifyItemVersionStatusForDriver(item, window_, L"6.0.1.9", L"", L"DEV_0270"), VER_COMPARE_ERROR);
  EXPECT_FALSE(item.GetIsInstalledOnMachine());
  EXPECT_TRUE(machine_->view.Boxes().empty());
}

TEST_F(DriverStatusTest, AWrongItemTypeShowsABoxWithItsPositionInTheList) {
  Devices({DeviceWithDriver(kUsb, L"1.0", L"", L"Intel")});
  CItem* driver = window_.m_items.Append(MakeItem(4, kTypeDriver, L"USB 3.0", {L"DEV_1E31"}, {L"1.0"}, {L""}));
  window_.m_items.Append(MakeItem(17, kTypeWrong, L"Tool", {}));
  window_.m_items.Append(MakeItem(23, 7, L"Other", {}));

  VerifyAllItemsVersionStatus(window_);

  EXPECT_EQ(Statuses(*driver), (std::vector<int>{VER_COMPARE_SAME}));
  EXPECT_EQ(machine_->view.BoxTexts(), (std::vector<std::wstring>{L"#2 : Wrong item type, #item : 2",
                                                                  L"#2 : Wrong item type, #item : 3"}));
}

TEST_F(DriverStatusTest, VerifyDriverVersionNeedsTheExactVersionAndDateOfTheFirstMatchingDevice) {
  Devices({DeviceWithoutDriver(L"ACPI\\PNP0C0A"), DeviceWithDriver(kUsb, L"1.0.0.5", L"3-1-2012", L"Intel"),
           DeviceWithDriver(kUsb, L"1.0.0.6", L"3-9-2012", L"Intel")});
  const struct {
    const wchar_t* version;
    const wchar_t* date;
    const wchar_t* hwid;
    bool expected;
  } cases[] = {
      {L"1.0.0.5", L"3-1-2012", L"DEV_1E31", true},
      {L"1.00.0.05", L"03-01-2012", L"dev_1e31", true},
      {L"1.0.0.6", L"3-9-2012", L"DEV_1E31", false},
      {L"1.0.0.5", L"3-2-2012", L"DEV_1E31", false},
      {L"1.0.0.5", L"", L"DEV_1E31", false},
      {L"1.0.0.5", L"3-1-2012", L"DEV_FFFF", false},
      {L"", L"", L"PNP0C0A", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VerifyDriverVersion(c.version, c.date, c.hwid), c.expected)
        << c.version << " " << c.date << " " << c.hwid;
  }
}

TEST_F(DriverStatusTest, VerifyDriverVersionWithoutADateFailsAfterNamingTheDevice) {
  Devices({DeviceWithDriver(kUsb, L"1.0.0.5", L"3-1-2012", L"Intel")});
  EXPECT_FALSE(VerifyDriverVersion(L"1.0.0.5", nullptr, L"DEV_1E31"));
  EXPECT_EQ(MainLog(), kAt + L"[VerifyDriverVersion] HWID: DEV_1E31, Version: 1.0.0.5, Date: \r\n" + kAt +
                           L"[VerifyDriverVersion] found matched HWID: " + kUsb +
                           L", its version: 1.0.0.5, its date: 3-1-2012\r\n");
}

TEST_F(DriverStatusTest, VerifyDriverVersionRefusesMissingArgumentsWithALineEach) {
  Devices({DeviceWithDriver(kUsb, L"1.0.0.5", L"3-1-2012", L"Intel")});
  EXPECT_FALSE(VerifyDriverVersion(L"1.0.0.5", L"3-1-2012", nullptr));
  EXPECT_FALSE(VerifyDriverVersion(nullptr, nullptr, L"DEV_1E31"));
  EXPECT_FALSE(VerifyDriverVersion(L"1.0.0.5", L"3-1-2012", L"DEV_FFFF"));
  EXPECT_EQ(MainLog(), kAt + L"!lpctszHWID @ VerifyDriverVersion\r\n" + kAt +
                           L"!lpctszDate && !lpctszVer @ VerifyDriverVersion\r\n" + kAt +
                           L"[VerifyDriverVersion] HWID: DEV_FFFF, Version: 1.0.0.5, Date: 3-1-2012\r\n");
}

}  // namespace
}  // namespace quorvel
