#include <gtest/gtest.h>

#include "log/log.h"
#include "probe/device_table.h"
#include "probe/driver_status.h"
#include "support/item_factory.h"
#include "support/sim_fixture.h"

namespace quorvel {
namespace {

using testing::DeviceWithDriver;
using testing::DeviceWithoutDriver;
using testing::MakeItem;
using testing::SimTest;
using testing::U16;

const std::wstring kIntelAudio = L"PCI\\VEN_8086&DEV_1E20&SUBSYS_05721028&REV_04";
const std::wstring kIntelUsb = L"PCI\\VEN_8086&DEV_1E31&SUBSYS_05721028&REV_04";
const std::string kMark = "\xFF\xFE";
const std::wstring kAt = L"03/07 09:05:03\t";

TEST(MatchHWIDTest, TokensOfTheCatalogIDMayStandAnywhereInTheDeviceID) {
  const struct {
    const wchar_t* catalog;
    const wchar_t* device;
    bool expected;
  } cases[] = {
      {L"PCI\\VEN_8086&DEV_1E31", L"PCI\\VEN_8086&DEV_1E31&SUBSYS_05721028&REV_04", true},
      {L"pci\\ven_8086&dev_1e31", L"PCI\\VEN_8086&DEV_1E31&SUBSYS_05721028&REV_04", true},
      {L"PCI\\VEN_8086&DEV_1E31", L"pci\\ven_8086&dev_1e31", true},
      {L"DEV_1E31&VEN_8086", L"PCI\\VEN_8086&DEV_1E31&SUBSYS_05721028&REV_04", true},
      {L"DEV_1E3", L"PCI\\VEN_8086&DEV_1E31&SUBSYS_05721028&REV_04", true},
      {L"&&VEN_8086&&&DEV_1E31&", L"PCI\\VEN_8086&DEV_1E31", true},
      {L"PCI\\VEN_8086&DEV_1E32", L"PCI\\VEN_8086&DEV_1E31&SUBSYS_05721028&REV_04", false},
      {L"PCI\\VEN_8086&DEV_1E31&SUBSYS_00000000", L"PCI\\VEN_8086&DEV_1E31&SUBSYS_05721028", false},
      {L"&", L"PCI\\VEN_8086&DEV_1E31", false},
      {L"&&&", L"&&&", false},
      {L"", L"PCI\\VEN_8086&DEV_1E31", false},
      {L"USB\\VID_0A5C", L"None", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchHWID(c.catalog, c.device), c.expected) << c.catalog << " / " << c.device;
}

TEST(MatchHWIDTest, ADeviceWhoseHardwareIdCouldNotBeReadMatchesNothing) {
  for (const wchar_t* catalog : {L"NONE", L"none", L"NO", L"ON", L"ONE", L"N", L"N&E", L"&NONE&"}) {
    for (const wchar_t* device : {L"None", L"NONE", L"none"}) {
      EXPECT_FALSE(MatchHWID(catalog, device)) << catalog << " / " << device;
    }
  }
  EXPECT_TRUE(MatchHWID(L"ONE", L"ACPI\\NONE0001")) << "only the unreadable mark itself is refused";
}

TEST(MatchHWIDTest, IDsLongerThan259CharactersAreCutTo259) {
  const std::wstring filler(250, L'X');
  // Device ID: a token that ends within the first 259 characters, another beyond them.
  const std::wstring device = filler + L"&DEV_A" + std::wstring(10, L'Y') + L"&DEV_B";
  ASSERT_GT(device.size(), 259u);
  EXPECT_TRUE(MatchHWID(L"DEV_A", device));
  EXPECT_FALSE(MatchHWID(L"DEV_B", device)) << "a token beyond the 259th character is not seen";

  // Catalog ID: the token beyond the cut is dropped, the one cut in the middle keeps its front.
  const std::wstring catalog = std::wstring(256, L'Z') + L"&DEV_1E31&NOWHERE";
  EXPECT_TRUE(MatchHWID(catalog, std::wstring(256, L'Z') + L"&DE"));
  EXPECT_FALSE(MatchHWID(catalog, L"PCI\\VEN_8086&DEV_1E31"));
}

class DeviceTableTest : public SimTest {
 protected:
  DeviceTableTest() : window_(ChooseDisplayVariant(96, 96, 1366, 768)) {
    g_DeviceTable.clear();
    InitLogPaths();
    CreateEmptyFile(MainLogPath());
    EnsureUnicodeLog(MainLogPath());
  }
  ~DeviceTableTest() override { g_DeviceTable.clear(); }

  std::string MainLog() { return ReadFile(MainLogPath()); }

  MainWindowState window_;
};

TEST_F(DeviceTableTest, UnreadableFieldsAndMissingDriversReadNone) {
  PresentDevice allRead = DeviceWithDriver(kIntelUsb, L"9.3.0.1020", L"6-21-2012", L"Intel");
  PresentDevice noHardwareId = allRead;
  noHardwareId.hardwareId.reset();
  PresentDevice noDriverKey = allRead;
  noDriverKey.driverKey.reset();
  PresentDevice driverKeyNamedNone = allRead;
  driverKeyNamedNone.driverKey = L"none";
  PresentDevice keyNotOpened = allRead;
  keyNotOpened.driverKeyOpened = false;
  PresentDevice dateUnreadable = allRead;
  dateUnreadable.driverDate.reset();

  const struct {
    const char* name;
    PresentDevice device;
    DeviceEntry expected;
  } cases[] = {
      {"all read", allRead,
       {kIntelUsb, L"9.3.0.1020", L"6-21-2012", L"Intel", L"{4d36e972-e325-11ce-bfc1-08002be10318}\\0001"}},
      {"no hardware ID", noHardwareId,
       {L"None", L"None", L"None", L"None", L"{4d36e972-e325-11ce-bfc1-08002be10318}\\0001"}},
      {"no driver key", noDriverKey, {kIntelUsb, L"None", L"None", L"None", L"None"}},
      {"driver key named none", driverKeyNamedNone, {kIntelUsb, L"None", L"None", L"None", L"none"}},
      {"key did not open", keyNotOpened,
       {kIntelUsb, L"None", L"None", L"None", L"{4d36e972-e325-11ce-bfc1-08002be10318}\\0001"}},
      {"date unreadable", dateUnreadable,
       {kIntelUsb, L"9.3.0.1020", L"None", L"Intel", L"{4d36e972-e325-11ce-bfc1-08002be10318}\\0001"}},
      {"no driver installed", DeviceWithoutDriver(kIntelAudio), {kIntelAudio, L"None", L"None", L"None", L"None"}},
  };
  std::vector<PresentDevice> devices;
  for (const auto& c : cases) devices.push_back(c.device);
  machine_->devices.Set(devices);

  BuildDeviceTable();

  ASSERT_EQ(g_DeviceTable.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const DeviceEntry& got = g_DeviceTable[i];
    const DeviceEntry& want = cases[i].expected;
    EXPECT_EQ(got.HardwareID, want.HardwareID) << cases[i].name;
    EXPECT_EQ(got.DriverVersion, want.DriverVersion) << cases[i].name;
    EXPECT_EQ(got.DriverDate, want.DriverDate) << cases[i].name;
    EXPECT_EQ(got.ProviderName, want.ProviderName) << cases[i].name;
    EXPECT_EQ(got.DriverKey, want.DriverKey) << cases[i].name;
  }
}

TEST_F(DeviceTableTest, EachScanReplacesTheTableAndAFailedScanLeavesItEmpty) {
  machine_->devices.Set({DeviceWithoutDriver(kIntelAudio), DeviceWithoutDriver(kIntelUsb)});
  BuildDeviceTable();
  ASSERT_EQ(g_DeviceTable.size(), 2u);
  EXPECT_TRUE(IsHWIDPresent(L"DEV_1E31"));

  machine_->devices.Set({DeviceWithoutDriver(kIntelAudio)});
  BuildDeviceTable();
  ASSERT_EQ(g_DeviceTable.size(), 1u);
  EXPECT_FALSE(IsHWIDPresent(L"DEV_1E31"));

  machine_->devices.available = false;
  BuildDeviceTable();
  EXPECT_TRUE(g_DeviceTable.empty());
  EXPECT_FALSE(IsHWIDPresent(L"DEV_1E20"));
}

// The table keeps what it prepared for lookups while the same devices are read
// again; whatever changes must be seen by the next lookup.
TEST_F(DeviceTableTest, ALookupAfterAScanOrAnAddedEntrySeesWhatChanged) {
  machine_->devices.Set(
      {DeviceWithoutDriver(kIntelAudio), DeviceWithDriver(kIntelUsb, L"9.3.0.1020", L"1-12-2012", L"Intel")});
  BuildDeviceTable();
  EXPECT_TRUE(VerifyDriverVersion(L"9.3.0.1020", L"1-12-2012", L"DEV_1E31"));
  BuildDeviceTable();  // the same devices again
  EXPECT_TRUE(VerifyDriverVersion(L"9.3.0.1020", L"1-12-2012", L"DEV_1E31"));

  machine_->devices.Set(
      {DeviceWithDriver(kIntelUsb, L"9.4.0.1", L"2-1-2013", L"Intel"), DeviceWithoutDriver(kIntelAudio)});
  BuildDeviceTable();
  EXPECT_FALSE(VerifyDriverVersion(L"9.5.0.0", L"3-1-2013", L"DEV_1E31")) << "the newer driver is not there";
  EXPECT_TRUE(VerifyDriverVersion(L"9.4.0.1", L"2-1-2013", L"DEV_1E31")) << "the driver read last is";

  machine_->devices.Set({DeviceWithoutDriver(kIntelAudio)});
  BuildDeviceTable();
  EXPECT_FALSE(VerifyDriverVersion(L"9.4.0.1", L"2-1-2013", L"DEV_1E31")) << "the device is gone";

  g_DeviceTable.push_back(DeviceEntry{kIntelUsb, L"9.4.0.1", L"2-1-2013", L"Intel", L"key"});
  EXPECT_TRUE(VerifyDriverVersion(L"9.4.0.1", L"2-1-2013", L"DEV_1E31")) << "an entry added by hand";
  g_DeviceTable.clear();
  EXPECT_FALSE(VerifyDriverVersion(L"9.4.0.1", L"2-1-2013", L"DEV_1E31"));
}

TEST_F(DeviceTableTest, AnUnreadableHardwareIdStaysNoneInTheTableAndIsNeverPresent) {
  PresentDevice unreadable = DeviceWithDriver(kIntelUsb, L"9.3.0.1020", L"1-12-2012", L"Intel");
  unreadable.hardwareId.reset();
  machine_->devices.Set({unreadable});
  BuildDeviceTable();
  ASSERT_EQ(g_DeviceTable.size(), 1u);
  EXPECT_EQ(g_DeviceTable[0].HardwareID, L"None");
  CItem* driver = window_.m_items.Append(MakeItem(1, kTypeDriver, L"Guess", {L"NONE", L"ONE", L"N"}));
  VerifyAllDevicesExistStatus(window_);
  for (const CHW_ID* id = driver->GetHWIDList(); id != nullptr; id = id->m_pNext.get()) {
    EXPECT_FALSE(id->m_bIsExist) << id->m_sHWID.str();
  }
}

TEST_F(DeviceTableTest, EveryItemKindIsMarkedAndLoggedInCatalogOrder) {
  machine_->devices.Set({DeviceWithoutDriver(kIntelAudio), DeviceWithoutDriver(kIntelUsb)});
  BuildDeviceTable();

  CItem* driver = window_.m_items.Append(
      MakeItem(1, kTypeDriver, L"Audio", {L"PCI\\VEN_10EC&DEV_0269", L"pci\\ven_8086&dev_1e20"}));
  CItem* ignoring = window_.m_items.Append(MakeItem(2, kTypeDriver, L"Card Reader", {L"PCI\\VEN_1217&DEV_8221"}));
  ignoring->m_bIsIgnoreHWChecking = true;
  CItem* application = window_.m_items.Append(
      MakeItem(3, kTypeOptionalApplication, L"USB Tool", {L"DEV_1E31", L"PCI\\VEN_1217&DEV_8221"}));
  application->m_bIsIgnoreHWChecking = true;  // only drivers honour it here
  CItem* hotfix = window_.m_items.Append(MakeItem(4, kTypeHotfix, L"KB2685811", {}));
  hotfix->m_bIsDeviceExist = false;
  CItem* wrong = window_.m_items.Append(MakeItem(9, kTypeWrong, L"Tool", {L"DEV_1E31"}));

  VerifyAllDevicesExistStatus(window_);

  EXPECT_FALSE(driver->GetHWIDList()->m_bIsExist);
  EXPECT_TRUE(driver->GetHWIDList()->m_pNext->m_bIsExist);
  EXPECT_TRUE(ignoring->GetHWIDList()->m_bIsExist);
  EXPECT_TRUE(application->GetHWIDList()->m_bIsExist);
  EXPECT_FALSE(application->GetHWIDList()->m_pNext->m_bIsExist);
  EXPECT_TRUE(hotfix->GetIsDeviceExist());
  EXPECT_FALSE(wrong->GetHWIDList()->m_bIsExist);
  const std::wstring expected =
      L"\r\n" + kAt + L"[VerifyAllDevicesExistStatus] Item Name : Audio (DRIVER)\r\n" +
      kAt + L"[VerifyAllDevicesExistStatus] HWID: PCI\\VEN_10EC&DEV_0269, Exist: 0\r\n" +
      kAt + L"[VerifyAllDevicesExistStatus] HWID: pci\\ven_8086&dev_1e20, Exist: 1\r\n" +
      L"\r\n" + kAt + L"[VerifyAllDevicesExistStatus] Item Name : Card Reader (DRIVER)\r\n" +
      kAt + L"[VerifyAllDevicesExistStatus] HWID: PCI\\VEN_1217&DEV_8221, Exist: 1\r\n" +
      L"\r\n" + kAt + L"[VerifyAllDevicesExistStatus] Item Name : USB Tool (AP Kind)\r\n" +
      kAt + L"[VerifyAllDevicesExistStatus] HWID: DEV_1E31, Exist: 1\r\n" +
      kAt + L"[VerifyAllDevicesExistStatus] HWID: PCI\\VEN_1217&DEV_8221, Exist: 0\r\n" +
      L"\r\n" + kAt + L"[VerifyAllDevicesExistStatus] Item Name : KB2685811 (AP Kind)\r\n" +
      kAt + L"[VerifyAllDevicesExistStatus] Wrong item - [Item: 9 - Tool]\r\n";
  EXPECT_EQ(MainLog(), kMark + U16(expected));
}

TEST_F(DeviceTableTest, IgnoringHardwareMarksADriverPresentOnAMachineWithoutDevices) {
  machine_->devices.available = false;
  BuildDeviceTable();
  CItem* driver = window_.m_items.Append(MakeItem(1, kTypeDriver, L"Chipset", {L"PCI\\VEN_8086&DEV_1E10", L"DEV_1E12"}));
  driver->m_bIsIgnoreHWChecking = true;

  VerifyAllDevicesExistStatus(window_);

  EXPECT_TRUE(driver->GetHWIDList()->m_bIsExist);
  EXPECT_TRUE(driver->GetHWIDList()->m_pNext->m_bIsExist);
  EXPECT_EQ(MainLog(), kMark + U16(L"\r\n" + kAt + L"[VerifyAllDevicesExistStatus] Item Name : Chipset (DRIVER)\r\n" +
                                   kAt + L"[VerifyAllDevicesExistStatus] HWID: PCI\\VEN_8086&DEV_1E10, Exist: 1\r\n" +
                                   kAt + L"[VerifyAllDevicesExistStatus] HWID: DEV_1E12, Exist: 1\r\n"));
}

TEST_F(DeviceTableTest, RunningAgainRecomputesEveryFlagFromTheCurrentTable) {
  machine_->devices.Set({DeviceWithoutDriver(kIntelUsb)});
  BuildDeviceTable();
  CItem* driver = window_.m_items.Append(MakeItem(1, kTypeDriver, L"USB 3.0", {L"DEV_1E31"}));
  VerifyAllDevicesExistStatus(window_);
  ASSERT_TRUE(driver->GetHWIDList()->m_bIsExist);

  machine_->devices.Set({});
  BuildDeviceTable();
  VerifyAllDevicesExistStatus(window_);
  EXPECT_FALSE(driver->GetHWIDList()->m_bIsExist);
}

}  // namespace
}  // namespace quorvel
