#include "root_devices.h"

#include <windows.h>
#include <setupapi.h>

#include <cwchar>

namespace quorvel::winetools {
namespace {

// GUID_DEVCLASS_SYSTEM, written out so that no GUID definitions need to be
// instantiated here.
const GUID kSystemClass = {0x4d36e97d, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

class DeviceSet {
 public:
  explicit DeviceSet(HDEVINFO set) : set_(set) {}
  ~DeviceSet() {
    if (Valid()) ::SetupDiDestroyDeviceInfoList(set_);
  }
  DeviceSet(const DeviceSet&) = delete;
  DeviceSet& operator=(const DeviceSet&) = delete;
  bool Valid() const { return set_ != INVALID_HANDLE_VALUE; }
  HDEVINFO Get() const { return set_; }

 private:
  HDEVINFO set_;
};

std::wstring Failure(const wchar_t* what) {
  const DWORD code = ::GetLastError();
  wchar_t text[64];
  std::swprintf(text, 64, L" failed, error 0x%08lX", static_cast<unsigned long>(code));
  return std::wstring(what) + text;
}

std::vector<std::wstring> MultiText(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property) {
  std::vector<std::wstring> texts;
  BYTE buffer[4096] = {};
  DWORD type = 0;
  if (!::SetupDiGetDeviceRegistryPropertyW(set, device, property, &type, buffer, sizeof(buffer) - 4, nullptr)) {
    return texts;
  }
  for (const wchar_t* text = reinterpret_cast<const wchar_t*>(buffer); *text != L'\0'; text += std::wcslen(text) + 1) {
    texts.emplace_back(text);
    if (type != REG_MULTI_SZ) break;
  }
  return texts;
}

std::wstring InstanceId(HDEVINFO set, SP_DEVINFO_DATA* device) {
  wchar_t id[512] = {};
  return ::SetupDiGetDeviceInstanceIdW(set, device, id, 512, nullptr) ? std::wstring(id) : std::wstring();
}

void ReadDriverValues(HDEVINFO set, SP_DEVINFO_DATA* device, DeviceRecord* record) {
  const std::vector<std::wstring> driver = MultiText(set, device, SPDRP_DRIVER);
  if (!driver.empty()) record->driverKey = driver.front();
  HKEY key = ::SetupDiOpenDevRegKey(set, device, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_QUERY_VALUE);
  if (key == INVALID_HANDLE_VALUE) return;
  for (const wchar_t* name : {L"DriverVersion", L"DriverDate", L"ProviderName"}) {
    wchar_t text[1024] = {};
    DWORD size = sizeof(text) - sizeof(wchar_t);
    DWORD type = 0;
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
      record->driverValues.push_back({name, text});
    }
  }
  ::RegCloseKey(key);
}

}  // namespace

bool CreateRootDevice(const std::wstring& enumeratorName, const std::vector<std::wstring>& hardwareIds,
                      const std::vector<DriverValue>& driverValues, DeviceRecord* created, std::wstring* error) {
  if (hardwareIds.empty()) {
    *error = L"a device needs at least one hardware ID";
    return false;
  }
  DeviceSet set(::SetupDiCreateDeviceInfoList(&kSystemClass, nullptr));
  if (!set.Valid()) {
    *error = Failure(L"SetupDiCreateDeviceInfoList");
    return false;
  }
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  if (!::SetupDiCreateDeviceInfoW(set.Get(), enumeratorName.c_str(), &kSystemClass, nullptr, nullptr,
                                  DICD_GENERATE_ID, &device)) {
    *error = Failure(L"SetupDiCreateDeviceInfo");
    return false;
  }
  std::wstring ids;
  for (const std::wstring& id : hardwareIds) ids += id + L'\0';
  ids += L'\0';
  bool registered = false;
  const auto undo = [&](const wchar_t* what) {
    *error = Failure(what);
    if (registered) ::SetupDiCallClassInstaller(DIF_REMOVE, set.Get(), &device);
    return false;
  };
  if (!::SetupDiSetDeviceRegistryPropertyW(set.Get(), &device, SPDRP_HARDWAREID,
                                           reinterpret_cast<const BYTE*>(ids.data()),
                                           static_cast<DWORD>(ids.size() * sizeof(wchar_t)))) {
    return undo(L"SetupDiSetDeviceRegistryProperty(SPDRP_HARDWAREID)");
  }
  if (!::SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set.Get(), &device)) {
    return undo(L"SetupDiCallClassInstaller(DIF_REGISTERDEVICE)");
  }
  registered = true;
  HKEY key = ::SetupDiCreateDevRegKeyW(set.Get(), &device, DICS_FLAG_GLOBAL, 0, DIREG_DRV, nullptr, nullptr);
  if (key == INVALID_HANDLE_VALUE) return undo(L"SetupDiCreateDevRegKey(DIREG_DRV)");
  for (const DriverValue& value : driverValues) {
    const LSTATUS result =
        ::RegSetValueExW(key, value.name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                         static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t)));
    if (result != ERROR_SUCCESS) {
      ::RegCloseKey(key);
      ::SetLastError(static_cast<DWORD>(result));
      return undo(L"RegSetValueEx in the driver key");
    }
  }
  ::RegCloseKey(key);
  created->instanceId = InstanceId(set.Get(), &device);
  created->hardwareIds = hardwareIds;
  created->driverValues.clear();
  ReadDriverValues(set.Get(), &device, created);
  return true;
}

bool EnsureRootDevice(const std::wstring& enumeratorName, const std::wstring& hardwareId,
                      const std::vector<DriverValue>& driverValues, DeviceRecord* result, std::wstring* error) {
  std::vector<std::wstring> same;
  for (const DeviceRecord& record : PresentDevices()) {
    if (!record.hardwareIds.empty() && ::_wcsicmp(record.hardwareIds.front().c_str(), hardwareId.c_str()) == 0 &&
        ::_wcsnicmp(record.instanceId.c_str(), L"ROOT\\", 5) == 0) {
      same.push_back(record.instanceId);
    }
  }
  if (same.empty()) return CreateRootDevice(enumeratorName, {hardwareId}, driverValues, result, error);
  for (size_t i = 1; i < same.size(); ++i) {
    if (!RemoveDevice(same[i], error)) return false;
  }
  DeviceSet set(::SetupDiCreateDeviceInfoList(nullptr, nullptr));
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  if (!set.Valid() || !::SetupDiOpenDeviceInfoW(set.Get(), same.front().c_str(), nullptr, 0, &device)) {
    *error = Failure(L"SetupDiOpenDeviceInfo");
    return false;
  }
  HKEY key = ::SetupDiOpenDevRegKey(set.Get(), &device, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_QUERY_VALUE | KEY_SET_VALUE);
  if (key == INVALID_HANDLE_VALUE) {
    key = ::SetupDiCreateDevRegKeyW(set.Get(), &device, DICS_FLAG_GLOBAL, 0, DIREG_DRV, nullptr, nullptr);
  }
  if (key == INVALID_HANDLE_VALUE) {
    *error = Failure(L"SetupDiCreateDevRegKey(DIREG_DRV)");
    return false;
  }
  bool ok = true;
  for (const wchar_t* name : {L"DriverVersion", L"DriverDate", L"ProviderName"}) {
    const DriverValue* given = nullptr;
    for (const DriverValue& value : driverValues) {
      if (value.name == name) given = &value;
    }
    if (given == nullptr) {
      ::RegDeleteValueW(key, name);
      continue;
    }
    const LSTATUS status = ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(given->text.c_str()),
                                            static_cast<DWORD>((given->text.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) {
      ::SetLastError(static_cast<DWORD>(status));
      *error = Failure(L"RegSetValueEx in the driver key");
      ok = false;
    }
  }
  ::RegCloseKey(key);
  if (!ok) return false;
  result->instanceId = same.front();
  result->hardwareIds = {hardwareId};
  result->driverValues.clear();
  ReadDriverValues(set.Get(), &device, result);
  return true;
}

bool RemoveDevice(const std::wstring& instanceId, std::wstring* error) {
  DeviceSet set(::SetupDiCreateDeviceInfoList(nullptr, nullptr));
  if (!set.Valid()) {
    *error = Failure(L"SetupDiCreateDeviceInfoList");
    return false;
  }
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  if (!::SetupDiOpenDeviceInfoW(set.Get(), instanceId.c_str(), nullptr, 0, &device)) {
    *error = Failure(L"SetupDiOpenDeviceInfo");
    return false;
  }
  if (!::SetupDiCallClassInstaller(DIF_REMOVE, set.Get(), &device)) {
    *error = Failure(L"SetupDiCallClassInstaller(DIF_REMOVE)");
    return false;
  }
  return true;
}

int RemoveRootDevicesWithHardwareId(const std::wstring& hardwareId) {
  int removed = 0;
  for (const DeviceRecord& record : PresentDevices()) {
    if (record.hardwareIds.empty() || ::_wcsicmp(record.hardwareIds.front().c_str(), hardwareId.c_str()) != 0 ||
        ::_wcsnicmp(record.instanceId.c_str(), L"ROOT\\", 5) != 0) {
      continue;
    }
    std::wstring error;
    if (RemoveDevice(record.instanceId, &error)) ++removed;
  }
  return removed;
}

std::vector<DeviceRecord> PresentDevices() {
  std::vector<DeviceRecord> records;
  DeviceSet set(::SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT));
  if (!set.Valid()) return records;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  for (DWORD index = 0; ::SetupDiEnumDeviceInfo(set.Get(), index, &device); ++index) {
    DeviceRecord record;
    record.instanceId = InstanceId(set.Get(), &device);
    record.hardwareIds = MultiText(set.Get(), &device, SPDRP_HARDWAREID);
    ReadDriverValues(set.Get(), &device, &record);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace quorvel::winetools
