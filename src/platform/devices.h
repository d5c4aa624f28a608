// The present devices as SetupAPI lists them, with what their driver key says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

struct PresentDevice {
  // First string of the hardware-ID property; empty when the property cannot
  // be read into 1024 bytes.
  std::optional<std::wstring> hardwareId;
  // The driver property (name of the driver key); empty when unreadable.
  std::optional<std::wstring> driverKey;
  // Whether the driver key opened, and its values (each read into 1024 bytes;
  // empty when unreadable).
  bool driverKeyOpened = false;
  std::optional<std::wstring> driverVersion;
  std::optional<std::wstring> driverDate;
  std::optional<std::wstring> providerName;
};

class Devices {
 public:
  virtual ~Devices() = default;
  // Every present device of every class, in the system's enumeration order.
  // False when the device set cannot be had.
  virtual bool EnumeratePresent(std::vector<PresentDevice>& devices) = 0;
  // A number that is the same for two readings only when the system lists
  // the same devices with the same driver values both times, and never the
  // same for two different device sets; 0 when there is no such number, and
  // every reading is made in full (Windows has none).
  virtual uint64_t ListingStamp() { return 0; }
};

}  // namespace quorvel
