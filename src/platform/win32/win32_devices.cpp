#include "platform/win32/win32_devices.h"

// windows.h first: setupapi.h relies on its types.
#include <windows.h>
#include <setupapi.h>

namespace quorvel::win32 {
namespace {

// The first string of what a call put into a wide-character buffer: up to the
// first terminator within the bytes it wrote, never beyond them.
std::wstring FirstString(const wchar_t* buffer, DWORD bytesWritten) {
  const size_t chars = bytesWritten / sizeof(wchar_t);
  size_t length = 0;
  while (length < chars && buffer[length] != L'\0') ++length;
  return std::wstring(buffer, length);
}

std::optional<std::wstring> DeviceProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  wchar_t buffer[kDevicePropertyBytes / sizeof(wchar_t)] = {};
  DWORD type = 0;
  DWORD needed = 0;
  if (!::SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE*>(buffer),
                                           sizeof(buffer), &needed)) {
    return std::nullopt;
  }
  return FirstString(buffer, needed < sizeof(buffer) ? needed : static_cast<DWORD>(sizeof(buffer)));
}

// A value of any type, taken as text.
std::optional<std::wstring> DriverValue(HKEY key, const wchar_t* name) {
  wchar_t buffer[kDevicePropertyBytes / sizeof(wchar_t)] = {};
  DWORD size = sizeof(buffer);
  if (::RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return FirstString(buffer, size);
}

void ReadDriverKey(HDEVINFO set, SP_DEVINFO_DATA& device, PresentDevice& entry) {
  HKEY key = ::SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE || key == nullptr) return;
  entry.driverKeyOpened = true;
  entry.driverVersion = DriverValue(key, L"DriverVersion");
  entry.driverDate = DriverValue(key, L"DriverDate");
  entry.providerName = DriverValue(key, L"ProviderName");
  ::RegCloseKey(key);
}

}  // namespace

bool Win32Devices::EnumeratePresent(std::vector<PresentDevice>& devices) {
  devices.clear();
  HDEVINFO set = ::SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
  if (set == INVALID_HANDLE_VALUE) return false;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  for (DWORD index = 0; ::SetupDiEnumDeviceInfo(set, index, &device); ++index) {
    PresentDevice entry;
    entry.hardwareId = DeviceProperty(set, device, SPDRP_HARDWAREID);
    entry.driverKey = DeviceProperty(set, device, SPDRP_DRIVER);
    // Only a device with both properties has its driver values looked at.
    if (entry.hardwareId && entry.driverKey) ReadDriverKey(set, device, entry);
    devices.push_back(std::move(entry));
  }
  const DWORD error = ::GetLastError();
  ::SetupDiDestroyDeviceInfoList(set);
  ::SetLastError(error);
  return true;
}

}  // namespace quorvel::win32
