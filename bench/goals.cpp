/*
 * Takes the finished benchmark runs, stores each one's CPU time in milliseconds and its counters
 * under its name, then prints the measured figures beside their goals. ReportRuns fills the map
 * while the benchmarks run, so PrintGoals has to be called after them. PrintGoals looks runs up by
 * the exact names they were registered under, with the size appended, so renaming a benchmark
 * turns its line into "not measured". Verdicts are only printed and nothing is returned to the
 * caller.
 */
#include "goals.h"

#include <cstdio>

#include "benchmarks.h"

namespace quorvel::bench {
namespace {

const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

void Missing(const char* what) { std::printf("  %-58s not measured in this run\n", what); }

}  // namespace

void KeepingReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Failed runs and the aggregate rows of repetitions (mean, median) are left out, so a stored
    // figure comes from a single measured run.
    if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
    // A benchmark run a fixed number of times carries it in its name.
    std::string runName = run.benchmark_name();
    // "evaluation_peak_memory/2000/iterations:1" becomes "evaluation_peak_memory/2000". Without
    // the suffix find gives npos and substr keeps the whole name.
    runName = runName.substr(0, runName.find("/iterations:"));
    // Repetitions share one name, so the last one reported overwrites those before it.
    Kept& kept = kept_[runName];
    // The adjusted time is per iteration in the run's own unit, and the multiplier is units per
    // second: 5,000,000 ns * 1000 / 1e9 is 5 ms, while a run in milliseconds comes out unchanged.
    kept.milliseconds = run.GetAdjustedCPUTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    for (const auto& [name, counter] : run.counters) kept.counters[name] = counter.value;
  }
}

// The pointer leads into the map and lives as long as the reporter; null means that no such run
// was kept.
const KeepingReporter::Kept* KeepingReporter::Find(const std::string& name) const {
  const auto found = kept_.find(name);
  return found == kept_.end() ? nullptr : &found->second;
}

void PrintGoals(const KeepingReporter& runs) {
  std::printf("\nGoals (one run; ratios on the 2,000-item medium)\n");
  const auto* dropped = runs.Find("evaluation_log_dropped/2000");
  if (dropped != nullptr) {
    std::printf("  %-58s %9.2f ms   goal: under 25 ms: %s\n", "evaluation, log dropped, 2,000 items",
                dropped->milliseconds, Verdict(dropped->milliseconds < 25.0));
  } else {
    Missing("evaluation, log dropped, 2,000 items");
  }
  // The goal is judged on the two measured in turn, which see the same
  // machine; measured one after the other they are shown beside it.
  const auto* inTurn = runs.Find("evaluation_real_log_in_turn_with_log_writes_alone/2000");
  // These checks let the code below use at() without a throw and divide without a zero.
  const bool pairMeasured = inTurn != nullptr && inTurn->counters.count("real_log_ms") != 0 &&
                            inTurn->counters.count("writes_alone_ms") != 0 &&
                            inTurn->counters.at("writes_alone_ms") > 0;
  const auto* real = runs.Find("evaluation_real_log/2000");
  const auto* alone = runs.Find("log_writes_alone/2000");
  if (real != nullptr && alone != nullptr && alone->milliseconds > 0) {
    const double ratio = real->milliseconds / alone->milliseconds;
    std::printf("  %-58s %9.2f ms\n", "evaluation with the real log, 2,000 items", real->milliseconds);
    const auto writes = alone->counters.find("log_writes");
    std::printf("  %-58s %9.2f ms   (%.0f writes)\n", "its log writes alone (open, mark, seek, append, close)",
                alone->milliseconds, writes == alone->counters.end() ? 0.0 : writes->second);
    // With the pair measured, this ratio is shown without a verdict, so the 1.2 goal is judged
    // once, further down.
    if (pairMeasured) {
      std::printf("  %-58s %9.2f x\n", "real log / its writes alone, one benchmark after the other", ratio);
    } else {
      std::printf("  %-58s %9.2f x    goal: at most 1.2 x: %s\n", "real log / its writes alone", ratio,
                  Verdict(ratio <= 1.2));
    }
  } else if (!pairMeasured) {
    Missing("evaluation with the real log / its writes alone");
  }
  if (pairMeasured) {
    const double evaluation = inTurn->counters.at("real_log_ms");
    const double writes = inTurn->counters.at("writes_alone_ms");
    const double ratio = evaluation / writes;
    std::printf("  %-58s %9.2f ms\n", "evaluation with the real log, in turn with its writes alone", evaluation);
    std::printf("  %-58s %9.2f ms\n", "its log writes alone, in turn with the evaluation", writes);
    std::printf("  %-58s %9.2f x    goal: at most 1.2 x: %s\n", "real log / its writes alone, measured in turn", ratio,
                Verdict(ratio <= 1.2));
  }
  // Ten times the items may take at most 12 times as long, which leaves a fifth above linear
  // growth.
  for (const char* kind : {"evaluation_log_dropped", "evaluation_real_log"}) {
    const auto* small = runs.Find(std::string(kind) + "/2000");
    const auto* large = runs.Find(std::string(kind) + "/20000");
    const std::string what = std::string("20,000 items / 2,000 items, ") +
                             (kind == std::string("evaluation_log_dropped") ? "log dropped" : "real log");
    if (small != nullptr && large != nullptr && small->milliseconds > 0) {
      const double ratio = large->milliseconds / small->milliseconds;
      std::printf("  %-58s %9.2f x    goal: at most 12 x: %s\n", what.c_str(), ratio, Verdict(ratio <= 12.0));
    } else {
      Missing(what.c_str());
    }
  }
  for (const int items : kEvaluationSizes) {
    const auto* memory = runs.Find("evaluation_peak_memory/" + std::to_string(items));
    const std::string what = "peak memory of the evaluation, " + std::to_string(items) + " items";
    if (memory == nullptr || memory->counters.count("peak_MiB") == 0) {
      Missing(what.c_str());
      continue;
    }
    const double peak = memory->counters.at("peak_MiB");
    // A catalog of 3 MiB allows a peak of 2 * 3 + 8 = 14 MiB. PeakMemory sets catalog_MiB together
    // with peak_MiB, so the check above covers both.
    const double goal = 2.0 * memory->counters.at("catalog_MiB") + 8.0;
    std::printf("  %-58s %9.2f MiB  goal: at most %.2f MiB (2 x catalog + 8): %s\n", what.c_str(), peak, goal,
                Verdict(peak <= goal));
  }
}

}  // namespace quorvel::bench
