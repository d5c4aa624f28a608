// The present devices through SetupAPI, with the values of their driver keys.
#pragma once

#include "platform/devices.h"

namespace quorvel::win32 {

// Properties and driver-key values are read into buffers of this many bytes; a
// longer one counts as unreadable.
inline constexpr unsigned kDevicePropertyBytes = 1024;

class Win32Devices final : public Devices {
 public:
  bool EnumeratePresent(std::vector<PresentDevice>& devices) override;
};

}  // namespace quorvel::win32
