// The device tool against Wine's SetupAPI: what it creates is present with
// its hardware IDs and driver values, and gone after removal.
#include <gtest/gtest.h>

#include <algorithm>

#include "root_devices.h"

namespace quorvel::winetools {
namespace {

const wchar_t kFirstId[] = L"PCI\\VEN_8086&DEV_1C10&QUORVEL_TEST";

const DeviceRecord* Find(const std::vector<DeviceRecord>& devices, const std::wstring& instanceId) {
  const auto found = std::find_if(devices.begin(), devices.end(),
                                  [&](const DeviceRecord& d) { return d.instanceId == instanceId; });
  return found == devices.end() ? nullptr : &*found;
}

class RootDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoveRootDevicesWithHardwareId(kFirstId); }
  void TearDown() override { RemoveRootDevicesWithHardwareId(kFirstId); }
};

TEST_F(RootDevicesTest, ACreatedDeviceIsPresentWithItsIdsAndDriverValuesUntilRemoved) {
  DeviceRecord created;
  std::wstring error;
  ASSERT_TRUE(CreateRootDevice(L"QUORVEL_TEST", {kFirstId, L"PCI\\VEN_8086&DEV_1C10"},
                               {{L"DriverVersion", L"9.2.0.1030"}, {L"ProviderName", L"Morvant"}}, &created, &error))
      << std::string(error.begin(), error.end());
  EXPECT_EQ(created.instanceId.rfind(L"ROOT\\QUORVEL_TEST\\", 0), 0u);

  const auto present = PresentDevices();
  const DeviceRecord* device = Find(present, created.instanceId);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->hardwareIds, (std::vector<std::wstring>{kFirstId, L"PCI\\VEN_8086&DEV_1C10"}));
  EXPECT_FALSE(device->driverKey.empty());
  ASSERT_EQ(device->driverValues.size(), 2u);
  EXPECT_EQ(device->driverValues[0].name, L"DriverVersion");
  EXPECT_EQ(device->driverValues[0].text, L"9.2.0.1030");
  EXPECT_EQ(device->driverValues[1].text, L"Morvant");

  ASSERT_TRUE(RemoveDevice(created.instanceId, &error)) << std::string(error.begin(), error.end());
  EXPECT_EQ(Find(PresentDevices(), created.instanceId), nullptr);
}

TEST_F(RootDevicesTest, RemovingByHardwareIdTakesEveryDeviceWithThatFirstId) {
  DeviceRecord first;
  DeviceRecord second;
  std::wstring error;
  ASSERT_TRUE(CreateRootDevice(L"QUORVEL_TEST", {kFirstId}, {}, &first, &error));
  ASSERT_TRUE(CreateRootDevice(L"QUORVEL_TEST", {kFirstId}, {}, &second, &error));
  EXPECT_NE(first.instanceId, second.instanceId);

  EXPECT_EQ(RemoveRootDevicesWithHardwareId(kFirstId), 2);
  const auto present = PresentDevices();
  EXPECT_EQ(Find(present, first.instanceId), nullptr);
  EXPECT_EQ(Find(present, second.instanceId), nullptr);
}

TEST_F(RootDevicesTest, EnsuringADeviceLeavesExactlyOneWithExactlyTheGivenValuesHoweverOftenItRuns) {
  DeviceRecord first;
  DeviceRecord second;
  std::wstring error;
  // Two devices with the ID, one with a value the machine must lose.
  ASSERT_TRUE(CreateRootDevice(L"QUORVEL_TEST", {kFirstId}, {{L"ProviderName", L"Stale"}}, &first, &error));
  ASSERT_TRUE(CreateRootDevice(L"QUORVEL_TEST", {kFirstId}, {}, &second, &error));
  const std::vector<DriverValue> wanted = {{L"DriverVersion", L"6.0.1.6300"}, {L"DriverDate", L"5-20-2011"}};

  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    DeviceRecord ensured;
    ASSERT_TRUE(EnsureRootDevice(L"QUORVEL_TEST", kFirstId, wanted, &ensured, &error))
        << std::string(error.begin(), error.end());
    std::vector<DeviceRecord> same;
    for (const DeviceRecord& device : PresentDevices()) {
      if (!device.hardwareIds.empty() && device.hardwareIds.front() == kFirstId) same.push_back(device);
    }
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].instanceId, first.instanceId);
    ASSERT_EQ(same[0].driverValues.size(), 2u);
    EXPECT_EQ(same[0].driverValues[0].text, L"6.0.1.6300");
    EXPECT_EQ(same[0].driverValues[1].text, L"5-20-2011");
  }
}

}  // namespace
}  // namespace quorvel::winetools
