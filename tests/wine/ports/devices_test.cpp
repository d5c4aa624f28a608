// The device port against SetupAPI: Wine's own virtual devices, and a
// root-enumerated device of our own with chosen hardware IDs and driver values.
#include <gtest/gtest.h>
#include <windows.h>
#include <setupapi.h>

#include "platform/win32/win32_devices.h"
#include "port_test_support.h"
#include "text/wide_text.h"

namespace quorvel::wine_tests {
namespace {

// The setup class for devices of no known kind: {4D36E97E-E325-11CE-BFC1-08002BE10318}.
constexpr GUID kUnknownClass = {0x4D36E97E, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

std::wstring MultiString(std::initializer_list<std::wstring> strings) {
  std::wstring joined;
  for (const auto& s : strings) joined += s + L'\0';
  return joined + L'\0';
}

// A ROOT device registered for the length of a test, removed afterwards.
class InjectedDevice {
 public:
  InjectedDevice(const std::wstring& hardwareIds, std::initializer_list<std::pair<const wchar_t*, std::wstring>> values) {
    set_ = ::SetupDiCreateDeviceInfoList(&kUnknownClass, nullptr);
    if (set_ == INVALID_HANDLE_VALUE) return;
    device_.cbSize = sizeof(device_);
    if (!::SetupDiCreateDeviceInfoW(set_, L"QUORVELTEST", &kUnknownClass, nullptr, nullptr, DICD_GENERATE_ID,
                                    &device_)) {
      return;
    }
    const auto idBytes = static_cast<DWORD>(hardwareIds.size() * sizeof(wchar_t));
    if (!::SetupDiSetDeviceRegistryPropertyW(set_, &device_, SPDRP_HARDWAREID,
                                             reinterpret_cast<const BYTE*>(hardwareIds.data()), idBytes) ||
        !::SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set_, &device_)) {
      return;
    }
    registered_ = true;
    HKEY key = ::SetupDiCreateDevRegKeyW(set_, &device_, DICS_FLAG_GLOBAL, 0, DIREG_DRV, nullptr, nullptr);
    if (key == INVALID_HANDLE_VALUE) return;
    bool written = true;
    for (const auto& [name, text] : values) {
      written = written && ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    ::RegCloseKey(key);
    ready_ = written;
  }
  ~InjectedDevice() {
    if (registered_) ::SetupDiCallClassInstaller(DIF_REMOVE, set_, &device_);
    if (set_ != INVALID_HANDLE_VALUE) ::SetupDiDestroyDeviceInfoList(set_);
  }
  InjectedDevice(const InjectedDevice&) = delete;
  InjectedDevice& operator=(const InjectedDevice&) = delete;

  bool Ready() const { return ready_; }

 private:
  HDEVINFO set_ = INVALID_HANDLE_VALUE;
  SP_DEVINFO_DATA device_{};
  bool registered_ = false;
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
  const InjectedDevice injected(MultiString({first, L"PCI\\VEN_8086&DEV_1E31"}),
                                {{L"DriverVersion", L"9.2.0.1021"},
                                 {L"DriverDate", L"6-21-2006"},
                                 {L"ProviderName", std::wstring(600, L'p')}});  // 1202 bytes: too long
  ASSERT_TRUE(injected.Ready()) << "cannot create a ROOT device, error " << ::GetLastError();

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
  const InjectedDevice injected(MultiString({first, std::wstring(518 - first.size(), L'X')}),
                                {{L"DriverVersion", L"1.0"}});
  ASSERT_TRUE(injected.Ready()) << "cannot create a ROOT device, error " << ::GetLastError();
  // The device is listed all the same, without a hardware ID.
  EXPECT_EQ(DevicesWithoutHardwareId(), before + 1);
}

}  // namespace
}  // namespace quorvel::wine_tests
