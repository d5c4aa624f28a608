#include "stub/retry_logging.h"

namespace quorvel::stub {

AttemptLogging LoggingForAttempt(uint64_t attempt) {
  if (attempt >= 1 && attempt <= kAttemptsLoggedInFull) return AttemptLogging::kFull;
  if (attempt < kFirstSummaryAttempt || attempt % kFirstSummaryAttempt != 0) return AttemptLogging::kSilent;
  const uint64_t multiple = attempt / kFirstSummaryAttempt;
  return (multiple & (multiple - 1)) == 0 ? AttemptLogging::kSummary : AttemptLogging::kSilent;
}

}  // namespace quorvel::stub
