// The device port against SetupAPI: Wine's own virtual devices, and
// root-enumerated devices of our own with chosen hardware IDs and driver values.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_devices.h"
#include "port_test_support.h"
#include "root_devices.h"
#include "text/wide_text.h"

namespace quorvel::wine_tests {
namespace {

// A ROOT device (see tests/wine/tools) for the length of a test.
class InjectedDevice {
 public:
  InjectedDevice(const std::vector<std::wstring>& hardwareIds, const std::vector<winetools::DriverValue>& values) {
    ready_ = winetools::CreateRootDevice(L"QUORVEL_PORT_TEST", hardwareIds, values, &record_, &error_);
  }
  ~InjectedDevice() {
    std::wstring ignored;
    if (ready_) winetools::RemoveDevice(record_.instanceId, &ignored);
  }
  InjectedDevice(const InjectedDevice&) = delete;
  InjectedDevice& operator=(const InjectedDevice&) = delete;

  bool Ready() const { return ready_; }
  std::string Error() const { return ToUtf8(error_); }

 private:
  winetools::DeviceRecord record_;
  std::wstring error_;
  bool ready_ = false;
};

const PresentDevice* FindByHardwareId(const std::vector<PresentDevice>& devices, const std::wstring& id) {
  for (const auto& device : devices) {
    if (device.hardwareId && *device.hardwareId == id) return &device;
  }
  return nullptr;
}

TEST(Win32DevicesTest, WinesVirtualDevicesAreListedWithHardwareIdsAndDriverKeys) {
  win32::Win32Devices port;
  std::vector<PresentDevice> devices;
  ASSERT_TRUE(port.EnumeratePresent(devices));
  ASSERT_FALSE(devices.empty());
  int withDriverKey = 0;
  for (const auto& device : devices) {
    if (device.hardwareId) {
      EXPECT_FALSE(device.hardwareId->empty());
      EXPECT_EQ(device.hardwareId->find(L'\0'), std::wstring::npos);
    }
    if (device.hardwareId && device.driverKey) {
      ++withDriverKey;
      // A driver key has the form {class GUID}\NNNN.
      EXPECT_EQ(device.driverKey->front(), L'{') << ToUtf8(*device.driverKey);
    } else {
      EXPECT_FALSE(device.driverKeyOpened);  // only looked at with both properties
    }
  }
  EXPECT_GT(withDriverKey, 0);
}

TEST(Win32DevicesTest, AnInjectedDeviceShowsItsFirstHardwareIdAndItsDriverValues) {
  const std::wstring first = L"PCI\\VEN_8086&DEV_1E31&SUBSYS_" + std::to_wstring(::GetCurrentProcessId());
  const InjectedDevice injected({first, L"PCI\\VEN_8086&DEV_1E31"},
                                {{L"DriverVersion", L"9.2.0.1021"},
                                 {L"DriverDate", L"6-21-2006"},
                                 {L"ProviderName", std::wstring(600, L'p')}});  // 1202 bytes: too long
  ASSERT_TRUE(injected.Ready()) << injected.Error();

  win32::Win32Devices port;
  std::vector<PresentDevice> devices;
  ASSERT_TRUE(port.EnumeratePresent(devices));
  const PresentDevice* device = FindByHardwareId(devices, first);
  ASSERT_NE(device, nullptr) << "the injected device is not listed as present";
  ASSERT_TRUE(device->driverKey.has_value());
  EXPECT_TRUE(device->driverKeyOpened);
  EXPECT_EQ(device->driverVersion, std::optional<std::wstring>(L"9.2.0.1021"));
  EXPECT_EQ(device->driverDate, std::optional<std::wstring>(L"6-21-2006"));
  EXPECT_FALSE(device->providerName.has_value());
}

size_t DevicesWithoutHardwareId() {
  win32::Win32Devices port;
  std::vector<PresentDevice> devices;
  EXPECT_TRUE(port.EnumeratePresent(devices));
  size_t count = 0;
  for (const auto& device : devices) count += device.hardwareId ? 0 : 1;
  return count;
}

TEST(Win32DevicesTest, AHardwareIdListLongerThan1024BytesIsUnreadable) {
  const size_t before = DevicesWithoutHardwareId();
  const std::wstring first = L"ROOT\\QUORVEL_LONG_" + std::to_wstring(::GetCurrentProcessId());
  // 521 characters with the terminators: 1042 bytes.
  const InjectedDevice injected({first, std::wstring(518 - first.size(), L'X')}, {{L"DriverVersion", L"1.0"}});
  ASSERT_TRUE(injected.Ready()) << injected.Error();
  // The device is listed all the same, without a hardware ID.
  EXPECT_EQ(DevicesWithoutHardwareId(), before + 1);
}

}  // namespace
}  // namespace quorvel::wine_tests
