// quorvel-bench: the benchmarks, then every figure with its goal.
//
//   quorvel-bench [--benchmark_... options]
//   quorvel-bench --writes-alone-of LOG [WRITES]
//                                         the number of writes and the CPU time
//                                         of making them alone (best of five),
//                                         in milliseconds: one write per line of
//                                         LOG, or with WRITES (what quorvel-sim
//                                         evaluate --record-log-writes kept) one
//                                         per write the run made, pieces of
//                                         lines included
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "benchmarks.h"
#include "goals.h"
#include "log_floor.h"

namespace {

// The floor of a whole run of the program: its main log's writes, each made
// alone, in a file beside the log.
int WritesAloneOf(const std::filesystem::path& log, const char* writes) {
  const auto lengths =
      writes == nullptr ? quorvel::bench::LineLengthsOfLog(log) : quorvel::bench::RecordedWriteLengths(writes);
  if (lengths.empty()) {
    std::fprintf(stderr, "quorvel-bench: no writes in %s\n", writes == nullptr ? log.c_str() : writes);
    return 2;
  }
  const auto file = log.parent_path() / "WritesAlone.log";
  double best = 0;
  for (int run = 0; run < 5; ++run) {
    const std::clock_t start = std::clock();
    if (!quorvel::bench::WriteAlone(file, lengths)) {
      std::fprintf(stderr, "quorvel-bench: cannot write %s\n", file.c_str());
      return 2;
    }
    const double ms = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    best = run == 0 ? ms : std::min(best, ms);
  }
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::printf("%zu %.3f\n", lengths.size(), best);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--writes-alone-of") == 0) {
    return WritesAloneOf(argv[2], argc == 4 ? argv[3] : nullptr);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  quorvel::bench::RegisterCoreBenchmarks();
  quorvel::bench::RegisterEvaluationBenchmarks();
  quorvel::bench::KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  quorvel::bench::PrintGoals(reporter);
  benchmark::Shutdown();
  return 0;
}
