#pragma once

#include <cstdint>

namespace quorvel {

struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The system's UTC time converted with the current time-zone settings.
  virtual LocalTime Now() = 0;
  // Milliseconds since the system started; wraps after 49.7 days.
  virtual uint32_t TickCount() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
};

}  // namespace quorvel
