#pragma once

#include "platform/clock.h"

namespace quorvel::win32 {

class Win32Clock final : public Clock {
 public:
  LocalTime Now() override;
  uint32_t TickCount() override;
  void Sleep(uint32_t milliseconds) override;
};

}  // namespace quorvel::win32
