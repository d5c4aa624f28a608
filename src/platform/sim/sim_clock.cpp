/*
 * Keeps a simulated local time as one millisecond count, beside a tick count and a total slept,
 * all under one mutex. Set builds the count through DaysFromCivil and Now reads it back through
 * CivilFromDays. Sleep and Advance add to the counters without waiting.
 */
#include "platform/sim/sim_clock.h"

namespace quorvel::sim {

int64_t DaysFromCivil(int year, int month, int day) {
  // Years run from March, so a leap day comes last in its year: 2012-03-07 gives era 5, yoe 12,
  // doy 6, doe 4389 and the result 15406.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (month + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  // Leap days come out before the division, so the era's last day, doe 146096, gives 145999 / 365
  // = 399, not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

SimClock::SimClock(const LocalTime& start) { Set(start); }

void SimClock::Set(const LocalTime& t) {
  std::lock_guard lock(mutex_);
  const int64_t days = DaysFromCivil(t.year, t.month, t.day);
  epochMilliseconds_ = ((days * 24 + t.hour) * 60 + t.minute) * 60000LL + t.second * 1000LL + t.milliseconds;
}

LocalTime SimClock::Now() {
  std::lock_guard lock(mutex_);
  // Comparing counts spares the setters from clearing the cache; the flag is needed because -1 is
  // also a possible count.
  if (hasConverted_ && convertedAt_ == epochMilliseconds_) return converted_;
  LocalTime t;
  const int64_t days = epochMilliseconds_ / 86400000LL;
  int64_t rest = epochMilliseconds_ % 86400000LL;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600000);
  rest %= 3600000;
  t.minute = static_cast<int>(rest / 60000);
  rest %= 60000;
  t.second = static_cast<int>(rest / 1000);
  t.milliseconds = static_cast<int>(rest % 1000);
  converted_ = t;
  convertedAt_ = epochMilliseconds_;
  hasConverted_ = true;
  return t;
}

uint32_t SimClock::TickCount() {
  std::lock_guard lock(mutex_);
  // Wraps to zero after 2^32 milliseconds, about 49.7 days.
  return static_cast<uint32_t>(ticks_);
}

void SimClock::Sleep(uint32_t milliseconds) {
  std::lock_guard lock(mutex_);
  epochMilliseconds_ += milliseconds;
  ticks_ += milliseconds;
  slept_ += milliseconds;
}

void SimClock::Advance(uint64_t milliseconds) {
  std::lock_guard lock(mutex_);
  epochMilliseconds_ += static_cast<int64_t>(milliseconds);
  // slept_ stays as it is, so the total covers Sleep alone.
  ticks_ += milliseconds;
}

uint64_t SimClock::TotalSleptMilliseconds() const {
  std::lock_guard lock(mutex_);
  return slept_;
}

}  // namespace quorvel::sim
