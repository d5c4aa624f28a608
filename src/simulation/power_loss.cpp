/*
 * Rehearses a scenario once uncut and then with the power going off after a chosen number of
 * changes, and compares the two ends. The uncut run has to come first: PowerCutPoints takes the
 * places to cut from its recorded changes, and RunWithPowerCut and LostItems measure against its
 * result. Each run prepares its own machine, so one cut does not affect the next. The faulty
 * platform is in scope only for the rehearsal up to the cut; the boot and the look at the end use
 * the machine's plain platform.
 */
#include "simulation/power_loss.h"

#include <map>

#include "resume/resume_state.h"
#include "simulation/logon.h"
#include "simulation/rehearsal_registry.h"
#include "simulation/row_honesty.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

constexpr wchar_t kMainLog[] = L"C:\\Windows\\MvCDProc.log";

std::wstring LastLogLine(SimMachine& machine) {
  std::string bytes;
  // The first two bytes are the UTF-16 byte order mark, skipped below; a shorter file has no line
  // to give.
  if (!machine.files.ReadAll(kMainLog, bytes) || bytes.size() < 2) return std::wstring();
  std::wstring text = FromUtf16LE(std::string_view(bytes).substr(2));
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
  const size_t lineStart = text.rfind(L'\n');
  std::wstring line = lineStart == std::wstring::npos ? text : text.substr(lineStart + 1);
  // Whatever stands before the first tab is dropped; a line without a tab is returned whole.
  const size_t tab = line.find(L'\t');
  return tab == std::wstring::npos ? line : line.substr(tab + 1);
}

// Keys are upper-cased paths, so starts of one program spelt in different case add up in one
// entry.
std::map<std::wstring, int> StartsByProgram(const RehearsalReport& a, const RehearsalReport& b) {
  std::map<std::wstring, int> starts;
  for (const auto* report : {&a, &b}) {
    for (const auto& program : report->programs) ++starts[ToUpper(program.path)];
  }
  return starts;
}

// What a user finds after everything ended: the resume key's items, then a
// start of the program (the key put aside, so that it does not resume) whose
// list shows what is still to install.
void ReadEnd(SimMachine& machine, const FaultScenario& scenario, PowerLossRun& run) {
  if (ResumeKeyExists(machine)) {
    // The list is read first, since removing the key takes it away. ReadEnd changes the machine
    // here and by the start below, so it comes after everything else that looks at the machine.
    run.pending = PendingWaitingItems(machine);
    machine.registry.RemovePath(RegRoot::LocalMachine,
                                machine.registry.PhysicalPath(RegRoot::LocalMachine, kResumeKey, kKeyRead));
  }
  RehearsalOptions look = scenario.options;
  look.tick = std::set<int>();  // the user looks at the whole list and installs nothing
  look.answerInstall = false;
  const RehearsalRun start = StartProgramOnce(machine, look, {machine.system.moduleFileName}, true, nullptr);
  for (const auto& row : start.rows) {
    if (row.outcome == RowOutcome::Offered) run.stillNeeded.insert(row.number);
  }
}

// Later starts are left out on purpose: only what was ticked at the first one can be called lost.
// With no runs the set stays empty.
void NoteTicked(PowerLossRun& run) {
  if (run.beforeCut.runs.empty()) return;
  for (const auto& row : run.beforeCut.runs.front().rows) {
    if (row.checked) run.ticked.insert(row.number);
  }
}

void CheckEnded(const RehearsalReport& report, PowerLossRun& run) {
  if (!report.runs.empty() && report.runs.back().end == RunEnd::RestartLimit) {
    run.problems.push_back(L"still restarting at the restart limit");
  }
}

}  // namespace

PowerLossBaseline RunWithoutPowerLoss(const FaultScenario& scenario) {
  PowerLossBaseline baseline;
  std::wstring error;
  auto machine = PrepareScenarioMachine(scenario, &error);
  if (!machine) {
    baseline.run.problems.push_back(L"machine not prepared: " + error);
    return baseline;
  }
  // Built without a cut position, the plan only records, and MadeChanges returns the changes in
  // order.
  PowerCut plan;
  {
    FaultyPlatform faulty(*machine, plan);
    ScopedPlatform scope(faulty.platform());
    RehearsalOptions options = scenario.options;
    // Without a logon the rehearsal would stop at its first restart, so a scenario that sets none
    // gets the standard one.
    if (!options.logon) options.logon = [](SimMachine& m) { RunLogon(m); };
    baseline.run.beforeCut = RunRehearsal(*machine, options);
  }
  baseline.changes = plan.MadeChanges();
  // One past the last index, meaning that nothing was cut: 12 changes have the indexes 0 to 11,
  // and cutBefore is 12.
  baseline.run.cutBefore = baseline.changes.size();
  NoteTicked(baseline.run);
  CheckEnded(baseline.run.beforeCut, baseline.run);
  for (const auto& problem : UnearnedDoneRows({&baseline.run.beforeCut})) baseline.run.problems.push_back(problem);
  ScopedPlatform scope(machine->platform());
  ReadEnd(*machine, scenario, baseline.run);
  return baseline;
}

PowerLossRun RunWithPowerCut(const FaultScenario& scenario, const PowerLossBaseline& baseline, uint64_t cutBefore) {
  PowerLossRun run;
  run.cutBefore = cutBefore;
  std::wstring error;
  auto machine = PrepareScenarioMachine(scenario, &error);
  if (!machine) {
    run.problems.push_back(L"machine not prepared: " + error);
    return run;
  }
  RehearsalOptions options = scenario.options;
  if (!options.logon) options.logon = [](SimMachine& m) { RunLogon(m); };
  PowerCut plan(cutBefore);
  {
    FaultyPlatform faulty(*machine, plan);
    ScopedPlatform scope(faulty.platform());
    // The start the power goes off in ends there: nothing after the cut
    // reaches the machine, and its restart never happens.
    run.beforeCut = RunRehearsal(*machine, options);
  }
  run.cut = plan.Cut();
  run.lostChange = plan.FirstLostChange();
  // The last start recorded: three starts give 2, none gives -1. It is set even when nothing was
  // cut, so look at cut first.
  run.cutInStart = static_cast<int>(run.beforeCut.runs.size()) - 1;
  NoteTicked(run);
  CheckEnded(run.beforeCut, run);
  ScopedPlatform scope(machine->platform());
  if (run.cut) {
    // Read before the boot, whose starts may add lines of their own to the log.
    run.lastLogLine = LastLogLine(*machine);
    RehearsalOptions boot = options;
    boot.beginAtLogon = true;
    run.afterBoot = RunRehearsal(*machine, boot);
    CheckEnded(run.afterBoot, run);
  }
  ReadEnd(*machine, scenario, run);
  for (const auto& problem : UnearnedDoneRows({&run.beforeCut, &run.afterBoot})) run.problems.push_back(problem);
  const auto starts = StartsByProgram(run.beforeCut, run.afterBoot);
  const auto cleanStarts = StartsByProgram(baseline.run.beforeCut, baseline.run.afterBoot);
  for (const auto& [program, count] : starts) {
    const auto clean = cleanStarts.find(program);
    // A program the uncut run never started counts as 0 there, so a single start is enough to list
    // it. With 2 clean starts, a third is listed and a second is not.
    if (count > (clean == cleanStarts.end() ? 0 : clean->second)) run.ranMoreOften.push_back(program);
  }
  return run;
}

std::set<int> LostItems(const PowerLossRun& run, const PowerLossBaseline& baseline) {
  std::set<int> lost;
  for (int item : run.ticked) {
    // Item 5 is lost when it was ticked, is offered again at the end, is not in the resume key,
    // and the uncut run did not leave it to install. If the uncut run offers it again too, the
    // power loss is not to blame.
    if (run.stillNeeded.count(item) > 0 && run.pending.count(item) == 0 && baseline.run.stillNeeded.count(item) == 0) {
      lost.insert(item);
    }
  }
  return lost;
}

std::vector<uint64_t> PowerCutPoints(const PowerLossBaseline& baseline) {
  std::vector<uint64_t> points;
  for (uint64_t i = 0; i < baseline.changes.size(); ++i) {
    const PortCall& change = baseline.changes[i];
    // An index here serves directly as cutBefore, since i changes come before change i. If change
    // 1 of 0, 1 and 2 is a log line, the points are 0 and 2.
    if (change.port == FaultPort::Files && EqualsNoCase(change.subject, kMainLog)) continue;
    points.push_back(i);
  }
  return points;
}

}  // namespace quorvel::sim
