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

}  // namespace
}  // namespace quorvel::winetools
