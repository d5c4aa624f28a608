// The benchmarks of quorvel-bench, registered by main before they run.
#pragma once

namespace quorvel::bench {

// The catalog parse, GetAllItem, MatchHWID, the version and date comparisons.
void RegisterCoreBenchmarks();
// The whole start-up evaluation at 200, 2,000 and 20,000 items with the log
// dropped and with the real log, the same log writes alone, and peak memory.
void RegisterEvaluationBenchmarks();

// Sizes of the evaluation benchmarks.
inline constexpr int kEvaluationSizes[] = {200, 2000, 20000};

}  // namespace quorvel::bench
