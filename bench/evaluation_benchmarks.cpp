// The start-up evaluation on synthetic machines: with the log dropped (the
// program's own work), with the real log, the same log writes alone (the floor
// that the design's one open-append-close per line sets), the real log and the
// writes alone in turn, and its peak memory.
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "benchmarks.h"
#include "heap_counter.h"
#include "log_floor.h"
#include "shell/pipeline.h"
#include "synthetic_machine.h"

namespace quorvel::bench {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

int Items(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void Evaluate(benchmark::State& state, bool realLog) {
  SyntheticMachine& machine = SyntheticMachine::OfItems(Items(state));
  SyntheticMachine::Use use(machine);
  WriteLengthRecorder recorder;
  if (!realLog) DivertLogWrites(&recorder);
  for (auto _ : state) {
    state.PauseTiming();
    auto window = machine.FreshWindow();
    recorder.lengths.clear();
    if (realLog) machine.EmptyMainLog();
    state.ResumeTiming();
    benchmark::DoNotOptimize(EvaluateMachineAndItems(*window));
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  DivertLogWrites(nullptr);
  if (!realLog) state.counters["log_writes"] = static_cast<double>(recorder.lengths.size());
}

void EvaluateWithLogDropped(benchmark::State& state) { Evaluate(state, false); }
void EvaluateWithRealLog(benchmark::State& state) { Evaluate(state, true); }

// The lengths of the main-log writes of one evaluation, per size.
const std::vector<uint32_t>& WritesOfOneEvaluation(int items) {
  static std::map<int, std::vector<uint32_t>> writes;
  auto found = writes.find(items);
  if (found != writes.end()) return found->second;
  SyntheticMachine& machine = SyntheticMachine::OfItems(items);
  SyntheticMachine::Use use(machine);
  WriteLengthRecorder recorder;
  auto window = machine.FreshWindow();
  DivertLogWrites(&recorder);
  EvaluateMachineAndItems(*window);
  DivertLogWrites(nullptr);
  return writes[items] = std::move(recorder.lengths);
}

void LogWritesAlone(benchmark::State& state) {
  const std::vector<uint32_t>& lengths = WritesOfOneEvaluation(Items(state));
  const auto file = SyntheticMachine::OfItems(Items(state)).MainLogHostPath().parent_path() / "WritesAlone.log";
  for (auto _ : state) {
    if (!WriteAlone(file, lengths)) state.SkipWithError("cannot write the log file");
  }
  state.counters["log_writes"] = static_cast<double>(lengths.size());
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The evaluation with its real log and the same log writes made alone, in
// turn within every iteration (the writes first in every other one), each
// timed by this thread's CPU time as the benchmarks above are. Measured one
// benchmark after the other, the two saw the machine seconds apart, and the
// machine, shared with other work, changes over seconds (the writes alone
// moved by a twentieth between runs): in turn, both see the same machine.
void EvaluationInTurnWithWritesAlone(benchmark::State& state) {
  const std::vector<uint32_t>& lengths = WritesOfOneEvaluation(Items(state));
  SyntheticMachine& machine = SyntheticMachine::OfItems(Items(state));
  const auto file = machine.MainLogHostPath().parent_path() / "WritesAlone.log";
  SyntheticMachine::Use use(machine);
  double evaluation = 0;
  double alone = 0;
  bool aloneFirst = false;
  const auto writeAlone = [&] {
    const double start = ThreadCpuSeconds();
    if (!WriteAlone(file, lengths)) state.SkipWithError("cannot write the log file");
    alone += ThreadCpuSeconds() - start;
  };
  for (auto _ : state) {
    state.PauseTiming();
    auto window = machine.FreshWindow();
    machine.EmptyMainLog();
    state.ResumeTiming();
    if (aloneFirst) writeAlone();
    const double start = ThreadCpuSeconds();
    benchmark::DoNotOptimize(EvaluateMachineAndItems(*window));
    evaluation += ThreadCpuSeconds() - start;
    if (!aloneFirst) writeAlone();
    aloneFirst = !aloneFirst;
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  const auto perIteration = [&state](double seconds) {
    return state.iterations() == 0 ? 0.0 : 1000.0 * seconds / static_cast<double>(state.iterations());
  };
  state.counters["real_log_ms"] = perIteration(evaluation);
  state.counters["writes_alone_ms"] = perIteration(alone);
  state.counters["log_writes"] = static_cast<double>(lengths.size());
}

// Heap bytes held at the evaluation's peak, above what was held before it.
void PeakMemory(benchmark::State& state) {
  SyntheticMachine& machine = SyntheticMachine::OfItems(Items(state));
  SyntheticMachine::Use use(machine);
  DroppedWrites dropped;
  size_t peak = 0;
  for (auto _ : state) {
    auto window = machine.FreshWindow();
    DivertLogWrites(&dropped);
    StartHeapCount();
    EvaluateMachineAndItems(*window);
    peak = StopHeapCount();
    DivertLogWrites(nullptr);
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / kMiB;
  state.counters["catalog_MiB"] = static_cast<double>(machine.CatalogBytes()) / kMiB;
}

}  // namespace

void RegisterEvaluationBenchmarks() {
  const struct {
    const char* name;
    void (*function)(benchmark::State&);
  } benchmarks[] = {{"evaluation_log_dropped", EvaluateWithLogDropped},
                    {"evaluation_real_log", EvaluateWithRealLog},
                    {"log_writes_alone", LogWritesAlone},
                    {"evaluation_peak_memory", PeakMemory}};
  for (const auto& b : benchmarks) {
    auto* registered = benchmark::RegisterBenchmark(b.name, b.function)->Unit(benchmark::kMillisecond);
    for (const int items : kEvaluationSizes) registered->Arg(items);
    if (b.function == PeakMemory) registered->Iterations(1);
  }
  // The goal's ratio is of 2,000 items only.
  benchmark::RegisterBenchmark("evaluation_real_log_in_turn_with_log_writes_alone", EvaluationInTurnWithWritesAlone)
      ->Unit(benchmark::kMillisecond)
      ->Arg(2000);
}

}  // namespace quorvel::bench
