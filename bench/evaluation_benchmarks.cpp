// The start-up evaluation on synthetic machines: with the log dropped (the
// program's own work), with the real log, the same log writes alone (the floor
// that the design's one open-append-close per line sets), and its peak memory.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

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
}

}  // namespace quorvel::bench
