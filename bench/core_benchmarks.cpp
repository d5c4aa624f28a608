// The pieces of the evaluation that grow with the catalog and the machine:
// reading the catalog, building the items, matching hardware IDs, comparing
// versions and dates.
#include <benchmark/benchmark.h>

#include <cwchar>
#include <string>
#include <vector>

#include "benchmarks.h"
#include "catalog/catalog_loader.h"
#include "heap_counter.h"
#include "ini/ini_cache.h"
#include "ini/ini_document.h"
#include "log/log.h"
#include "log_floor.h"
#include "probe/device_table.h"
#include "probe/machine_gate.h"
#include "probe/os_info.h"
#include "probe/version_compare.h"
#include "synthetic_machine.h"
#include "synthetic_medium.h"

namespace quorvel::bench {
namespace {

void IniParse(benchmark::State& state) {
  generator::SyntheticSizes sizes;
  sizes.items = static_cast<int>(state.range(0));
  const std::string bytes = generator::SyntheticCatalog(sizes);
  // ANSI text is decoded with the machine's code page.
  SyntheticMachine::Use use(SyntheticMachine::OfItems(200));
  for (auto _ : state) {
    IniDocument document = IniDocument::ParseBytes(bytes);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  // What the parsed catalog holds, part of the evaluation's peak memory.
  StartHeapCount();
  {
    const IniDocument document = IniDocument::ParseBytes(bytes);
    benchmark::DoNotOptimize(document);
  }
  state.counters["peak_MiB"] = static_cast<double>(StopHeapCount()) / (1024.0 * 1024.0);
}

// The records built from a catalog already parsed.
void BuildItems(benchmark::State& state) {
  SyntheticMachine& machine = SyntheticMachine::OfItems(static_cast<int>(state.range(0)));
  SyntheticMachine::Use use(machine);
  DroppedWrites dropped;
  DivertLogWrites(&dropped);
  auto window = machine.FreshWindow();
  GetOSPlatformInfo(*window);
  IsMorvantMachineAndOSVersion(*window);
  LoadIniFile(window->m_szCatalogFilePath);
  for (auto _ : state) {
    GetAllItem(*window);
    state.PauseTiming();
    window->m_items.Clear();
    state.ResumeTiming();
  }
  DivertLogWrites(nullptr);
}

// One catalog ID looked for among the present devices, as the presence check
// does it; half of the IDs name a device.
void MatchOverDeviceTable(benchmark::State& state) {
  const int devices = static_cast<int>(state.range(0));
  std::vector<std::wstring> table;
  for (int d = 0; d < devices; ++d) {
    wchar_t id[80];
    swprintf(id, 80, L"PCI\\VEN_%04X&DEV_%04X&SUBSYS_%08X&REV_%02X", 0x1000 + d % 64, d, 0x04A21028 + d, d % 16);
    table.push_back(id);
  }
  std::vector<std::wstring> wanted;
  for (int d = 0; d < 2 * devices; d += 7) {
    wchar_t id[80];
    swprintf(id, 80, L"PCI\\VEN_%04X&DEV_%04X", 0x1000 + d % 64, d);
    wanted.push_back(id);
  }
  size_t next = 0;
  for (auto _ : state) {
    const std::wstring& id = wanted[next++ % wanted.size()];
    bool found = false;
    for (const std::wstring& device : table) {
      if (MatchHWID(id, device)) {
        found = true;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
}

struct Comparison {
  const wchar_t* iniVersion;
  const wchar_t* iniDate;
  const wchar_t* machineVersion;
  const wchar_t* machineDate;
};

void RunComparisons(benchmark::State& state, const std::vector<Comparison>& table) {
  size_t next = 0;
  for (auto _ : state) {
    const Comparison& c = table[next++ % table.size()];
    benchmark::DoNotOptimize(CompareIniVersionOrDateNewer(c.iniVersion, c.iniDate, c.machineVersion, c.machineDate));
  }
}

void CompareVersions(benchmark::State& state) {
  RunComparisons(state, {{L"9.2.0.1030", L"", L"9.2.0.1030", L""},
                         {L"6.0.1.6562", L"", L"6.0.1.6300", L""},
                         {L"7.55.1214.2011", L"", L"7.48.810.2011", L""},
                         {L"2.1.0", L"", L"10.0.0", L""},
                         {L"1.2.3.4", L"", L"1.2.3", L""}});
}

// Equal versions, so the dates decide.
void CompareDates(benchmark::State& state) {
  RunComparisons(state, {{L"9.2.0.1030", L"6-10-2011", L"9.2.0.1030", L"6-10-2011"},
                         {L"9.2.0.1030", L"2-1-2012", L"9.2.0.1030", L"12-14-2011"},
                         {L"9.2.0.1030", L"3-28-2012", L"9.2.0.1030", L"5-14-2012"},
                         {L"9.2.0.1030", L"1-12-2012", L"9.2.0.1030", L"1-12"}});
}

}  // namespace

void RegisterCoreBenchmarks() {
  benchmark::RegisterBenchmark("ini_parse", IniParse)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("GetAllItem", BuildItems)->Arg(2000)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("MatchHWID_over_device_table", MatchOverDeviceTable)->Arg(500);
  benchmark::RegisterBenchmark("version_compare", CompareVersions);
  benchmark::RegisterBenchmark("date_compare", CompareDates);
}

}  // namespace quorvel::bench
