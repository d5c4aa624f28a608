#include "simulation/fault_matrix.h"

#include <algorithm>

#include "log/log.h"
#include "simulation/logon.h"
#include "simulation/machine_profile.h"
#include "simulation/rehearsal_registry.h"
#include "simulation/row_honesty.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

constexpr wchar_t kProgramPath[] = L"D:\\Quorvel.exe";
constexpr wchar_t kMainLog[] = L"C:\\Windows\\MvCDProc.log";
constexpr uint16_t kResumeStubResourceId = 133;

// Fails the chosen call and watches the main log: a call that empties or
// removes the log while it holds lines loses every line of the earlier runs.
class WatchedPlan final : public FaultPlan {
 public:
  WatchedPlan(SimMachine& machine, std::optional<FaultPort> port, uint64_t k)
      : machine_(machine), plan_(port ? FailKthCall(*port, k) : FailKthCall()) {}

  bool Fails(const PortCall& call) override {
    if (plan_.Fails(call)) return true;
    const std::wstring operation = call.operation;
    if ((operation == L"CreateEmpty" || operation == L"Delete") && EqualsNoCase(call.subject, kMainLog)) {
      std::string head;
      if (machine_.files.ReadHead(kMainLog, 4, head) && head.size() > 2) {
        problems.push_back(L"the main log was " + std::wstring(operation == L"Delete" ? L"deleted" : L"emptied") +
                           L" while it held lines");
      }
    }
    return false;
  }

  FailKthCall& counts() { return plan_; }
  std::vector<std::wstring> problems;

 private:
  SimMachine& machine_;
  FailKthCall plan_;
};

std::map<int, ItemEnd> ItemEnds(const RehearsalReport& report, const std::set<int>& pending) {
  std::map<int, ItemEnd> items;
  if (report.runs.empty()) return items;
  for (const auto& row : report.runs.front().rows) {
    if (row.checked && row.outcome != RowOutcome::Offered && row.outcome != RowOutcome::Installed) {
      items[row.number] = ItemEnd::NotReached;
    }
  }
  for (const auto& run : report.runs) {
    for (const auto& row : run.rows) {
      const auto item = items.find(row.number);
      if (item == items.end()) continue;
      if (row.outcome == RowOutcome::Done) item->second = ItemEnd::Done;
      if (row.outcome == RowOutcome::Failed) item->second = ItemEnd::Failed;
    }
  }
  for (auto& [number, end] : items) {
    if (end == ItemEnd::NotReached && pending.count(number) > 0) end = ItemEnd::Pending;
  }
  return items;
}

void CheckMainLog(SimMachine& machine, FaultRun& run) {
  const bool failedOnLog = run.failed && run.failedCall.port == FaultPort::Files &&
                           EqualsNoCase(run.failedCall.subject, kMainLog);
  const uint64_t allowed = failedOnLog ? 1 : 0;
  if (run.refusedLogWrites > allowed) {
    run.problems.push_back(FormatW(L"the main log refused %llu writes (the failed call explains %llu)",
                                   static_cast<unsigned long long>(run.refusedLogWrites),
                                   static_cast<unsigned long long>(allowed)));
  }
  std::string bytes;
  if (!machine.files.ReadAll(kMainLog, bytes)) {
    run.problems.push_back(L"the main log is missing");
    return;
  }
  if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) {
    run.problems.push_back(L"the main log does not begin with the byte-order mark");
    return;
  }
  const std::wstring text = FromUtf16LE(std::string_view(bytes).substr(2));
  if (text.find(L'\xFEFF') != std::wstring::npos) run.problems.push_back(L"a byte-order mark inside the main log");
}

}  // namespace

std::unique_ptr<SimMachine> PrepareScenarioMachine(const FaultScenario& scenario, std::wstring* error) {
  std::error_code ec;
  std::filesystem::remove_all(scenario.root, ec);
  std::filesystem::create_directories(scenario.root / "C" / "Windows");
  auto machine = std::make_unique<SimMachine>(scenario.root);
  machine->files.MapDrive(L'D', scenario.medium);
  machine->system.moduleFileName = kProgramPath;
  // The program file carries the resume stub, which it writes out before a restart.
  machine->resources.Set(L"EXE", kResumeStubResourceId, "MZ resume stub");
  ScopedPlatform scope(machine->platform());
  if (!LoadMachineProfile(scenario.profile, *machine, error)) return nullptr;
  return machine;
}

const wchar_t* ItemEndWord(ItemEnd end) {
  switch (end) {
    case ItemEnd::NotReached: return L"not-reached";
    case ItemEnd::Done: return L"done";
    case ItemEnd::Failed: return L"failed";
    case ItemEnd::Pending: return L"pending";
  }
  return L"?";
}

FaultRun RunWithFailingCall(const FaultScenario& scenario, std::optional<FaultPort> port, uint64_t k) {
  FaultRun run;
  run.port = port;
  run.k = k;
  std::wstring error;
  auto machine = PrepareScenarioMachine(scenario, &error);
  if (!machine) {
    run.problems.push_back(L"machine not prepared: " + error);
    return run;
  }
  WatchedPlan plan(*machine, port, k);
  {
    FaultyPlatform faulty(*machine, plan);
    ScopedPlatform scope(faulty.platform());
    RehearsalOptions options = scenario.options;
    if (!options.logon) options.logon = [](SimMachine& m) { RunLogon(m); };
    run.report = RunRehearsal(*machine, options);
  }
  run.failed = plan.counts().Failed();
  run.failedCall = plan.counts().FailedCall();
  for (FaultPort each : kFaultPorts) run.calls[each] = plan.counts().Calls(each);
  for (const auto& start : run.report.runs) run.refusedLogWrites += start.refusedLogWrites;
  run.sleptMilliseconds = machine->clock.TotalSleptMilliseconds();
  run.problems = plan.problems;

  if (!run.report.runs.empty() && run.report.runs.back().end == RunEnd::RestartLimit) {
    run.problems.push_back(FormatW(L"still restarting after %d restarts", scenario.options.maxRestarts));
  }
  if (run.sleptMilliseconds > scenario.maxSleptMilliseconds) {
    run.problems.push_back(FormatW(L"slept %llu ms of virtual time",
                                   static_cast<unsigned long long>(run.sleptMilliseconds)));
  }
  CheckMainLog(*machine, run);
  for (const auto& problem : UnearnedDoneRows({&run.report})) run.problems.push_back(problem);
  const std::set<int> pending =
      ResumeKeyExists(*machine) ? PendingWaitingItems(*machine) : std::set<int>();
  run.items = ItemEnds(run.report, pending);
  return run;
}

std::wstring DescribeFaultRun(const FaultRun& run) {
  std::wstring text = run.port ? FormatW(L"%ls #%llu", FaultPortName(*run.port), static_cast<unsigned long long>(run.k))
                               : std::wstring(L"clean run");
  if (run.failed) {
    text += FormatW(L" (%ls %ls)", run.failedCall.operation, run.failedCall.subject.c_str());
  }
  for (const auto& problem : run.problems) text += L": " + problem;
  return text;
}

}  // namespace quorvel::sim
