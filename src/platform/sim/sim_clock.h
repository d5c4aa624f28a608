// A virtual clock: time moves only when the program sleeps or a test advances
// it, so a pause of a minute costs nothing and every run is repeatable.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/clock.h"

namespace quorvel::sim {

class SimClock final : public Clock {
 public:
  explicit SimClock(const LocalTime& start = LocalTime{2012, 3, 7, 9, 5, 3, 0});

  LocalTime Now() override;
  uint32_t TickCount() override;
  void Sleep(uint32_t milliseconds) override;

  void Advance(uint64_t milliseconds);
  void Set(const LocalTime& time);
  uint64_t TotalSleptMilliseconds() const;

 private:
  mutable std::mutex mutex_;
  int64_t epochMilliseconds_ = 0;  // local time, milliseconds since 1970-01-01 00:00
  uint64_t ticks_ = 0;
  uint64_t slept_ = 0;
  // The time last read out, by the milliseconds it was read from: the clock
  // stands still between sleeps, and every log line asks for it.
  int64_t convertedAt_ = -1;
  LocalTime converted_;
  bool hasConverted_ = false;
};

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);

}  // namespace quorvel::sim
