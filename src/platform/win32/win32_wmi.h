// The baseboard's product through WMI over COM, one attempt per call.
#pragma once

#include "platform/wmi.h"

namespace quorvel::win32 {

class Win32Wmi final : public Wmi {
 public:
  BaseBoardQuery QueryBaseBoardProduct() override;
};

}  // namespace quorvel::win32
