// The figures the benchmarks are run for, each printed with its goal.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace quorvel::bench {

// Shows the runs as the console reporter does and keeps each one's time per
// iteration and counters by name ("evaluation_real_log/2000").
class KeepingReporter final : public benchmark::ConsoleReporter {
 public:
  struct Kept {
    double milliseconds = 0;
    std::map<std::string, double> counters;
  };
  void ReportRuns(const std::vector<Run>& runs) override;
  const Kept* Find(const std::string& name) const;

 private:
  std::map<std::string, Kept> kept_;
};

// Prints every goal with the figure measured; a figure that did not run is
// named as missing.
void PrintGoals(const KeepingReporter& runs);

}  // namespace quorvel::bench
