// ROOT-enumerated devices for the Wine tests: a test gives the machine a
// device with chosen hardware IDs and installed-driver values, and removes it
// afterwards. Such devices are "present" to SetupDiGetClassDevs(DIGCF_PRESENT)
// and stay in the prefix until removed (also across wineserver restarts).
#pragma once

#include <string>
#include <vector>

namespace quorvel::winetools {

struct DriverValue {
  std::wstring name;  // for example DriverVersion, DriverDate, ProviderName
  std::wstring text;  // written as REG_SZ
};

struct DeviceRecord {
  std::wstring instanceId;                // ROOT\<NAME>\0000
  std::vector<std::wstring> hardwareIds;  // in order
  std::wstring driverKey;                 // {class GUID}\NNNN under ...\Control\Class
  std::vector<DriverValue> driverValues;  // the listed ones that the driver key has
};

// Creates ROOT\<enumeratorName>\NNNN in the System class with the hardware IDs
// (the first is the one a device table takes), registers it, and writes the
// values into its driver key. Any of a failed creation is undone.
bool CreateRootDevice(const std::wstring& enumeratorName, const std::vector<std::wstring>& hardwareIds,
                      const std::vector<DriverValue>& driverValues, DeviceRecord* created, std::wstring* error);

// Makes the prefix have exactly one ROOT device whose first hardware ID is
// this one (any case), with exactly these of DriverVersion, DriverDate and
// ProviderName in its driver key: creates it when missing, removes the
// others, writes the given values and deletes the rest. Running it again
// changes nothing, so a machine can be prepared over and over.
bool EnsureRootDevice(const std::wstring& enumeratorName, const std::wstring& hardwareId,
                      const std::vector<DriverValue>& driverValues, DeviceRecord* result, std::wstring* error);

// Removes the device with this instance ID (and its driver key).
bool RemoveDevice(const std::wstring& instanceId, std::wstring* error);

// Removes every ROOT device whose first hardware ID is this one (any case);
// returns how many.
int RemoveRootDevicesWithHardwareId(const std::wstring& hardwareId);

// The present devices, with DriverVersion, DriverDate and ProviderName where
// their driver keys have them.
std::vector<DeviceRecord> PresentDevices();

}  // namespace quorvel::winetools
