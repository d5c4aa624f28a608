// How much the start loop writes while the program cannot be started.
//
// The loop keeps trying every retry period for as long as it runs (the medium
// may simply not be inserted yet), but its log must not grow without bound:
// the first attempts are written in full, then only attempts 10, 20, 40, 80,
// ... (doubling) are summed up in two lines each. A day of failures at one
// attempt per 2 s (43,200 attempts) writes 16 lines for the first attempts and
// 13 summaries; a whole year 8 summaries more. A start that finally succeeds is always written.
#pragma once

#include <cstdint>

namespace quorvel::stub {

inline constexpr uint64_t kAttemptsLoggedInFull = 5;
inline constexpr uint64_t kFirstSummaryAttempt = 10;

enum class AttemptLogging {
  kFull,     // the attempt's lines as they happen
  kSummary,  // a count of the attempts so far and the last error
  kSilent,
};

// attempt counts from 1.
AttemptLogging LoggingForAttempt(uint64_t attempt);

}  // namespace quorvel::stub
