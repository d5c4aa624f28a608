#include "simulation/rehearsal.h"

#include "platform/sim/sim_processes.h"
#include "simulation/rehearsal_registry.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

// The words of a command line after the program's own path, as the program
// receives them (blanks separate, double quotes group).
std::vector<std::wstring> ArgumentsOf(const std::wstring& commandLine) {
  std::vector<std::wstring> words;
  std::wstring first;
  std::wstring rest = commandLine;
  while (!TrimWhite(rest).empty()) {
    std::wstring tail;
    SplitFirstToken(TrimWhite(rest), first, tail);
    words.push_back(first);
    rest = tail;
  }
  return words;
}

// The logon after a restart; the command line the program was started with
// at it, if it was.
std::optional<std::wstring> LogOn(SimMachine& machine, const RehearsalOptions& options,
                                  std::vector<RehearsalProgram>& programs) {
  if (!options.logon) return std::nullopt;
  const size_t before = machine.processes.RunCount();
  options.logon(machine);
  std::optional<std::wstring> started;
  for (const auto& run : machine.processes.RunsSince(before)) {
    programs.push_back(RehearsalProgram{std::nullopt, run.program, run.commandLine});
    if (!started && EqualsNoCase(run.program, machine.system.moduleFileName)) started = run.commandLine;
  }
  return started;
}

void RecordPrograms(const SimMachine& machine, size_t before, int runIndex, std::vector<RehearsalProgram>& programs) {
  for (const auto& run : machine.processes.RunsSince(before)) {
    programs.push_back(RehearsalProgram{runIndex, run.program, run.commandLine});
  }
}

}  // namespace

const wchar_t* RowOutcomeWord(RowOutcome outcome) {
  switch (outcome) {
    case RowOutcome::Offered: return L"offered";
    case RowOutcome::Installed: return L"installed";
    case RowOutcome::Installing: return L"installing";
    case RowOutcome::Done: return L"done";
    case RowOutcome::Failed: return L"failed";
    case RowOutcome::Reboot: return L"reboot";
  }
  return L"offered";
}

const wchar_t* RunEndWord(RunEnd end) {
  switch (end) {
    case RunEnd::Restart: return L"restart";
    case RunEnd::Quit: return L"quit";
    case RunEnd::RestartLimit: return L"restart-limit";
  }
  return L"quit";
}

RehearsalReport RunRehearsal(SimMachine& machine, const RehearsalOptions& options) {
  // Only the rehearsed machine writes its disks while it runs: the folders it
  // reads are listed once, not again for every name looked up that is not
  // there (the Windows folder fills with a snapshot of every failed item).
  const SimFileSystem::HeldListings held(machine.files);
  RehearsalReport report;
  std::vector<std::wstring> arguments{machine.system.moduleFileName};
  arguments.insert(arguments.end(), options.programWords.begin(), options.programWords.end());
  int restarts = 0;
  if (options.beginAtLogon) {
    const auto commandLine = LogOn(machine, options, report.programs);
    if (!commandLine) {
      report.final = ReadFinalState(machine);
      return report;
    }
    arguments = ArgumentsOf(*commandLine);
    if (arguments.empty()) arguments.push_back(machine.system.moduleFileName);
  }
  for (;;) {
    const size_t programsBefore = machine.processes.RunCount();
    const bool click = report.runs.empty() && !options.beginAtLogon;
    RehearsalRun run = StartProgramOnce(machine, options, arguments, click, click ? &report.unknownItems : nullptr);
    RecordPrograms(machine, programsBefore, static_cast<int>(report.runs.size()), report.programs);
    const bool restarted = run.end == RunEnd::Restart;
    if (restarted && ResumeKeyExists(machine)) {
      run.restartList = PendingWaitingList(machine);
      run.rebootFlag = PendingRebootFlag(machine);
    }
    if (restarted && ++restarts >= options.maxRestarts) {
      run.end = RunEnd::RestartLimit;
    }
    report.runs.push_back(std::move(run));
    if (report.runs.back().end != RunEnd::Restart) break;
    const auto commandLine = LogOn(machine, options, report.programs);
    if (!commandLine) break;
    arguments = ArgumentsOf(*commandLine);
    if (arguments.empty()) arguments.push_back(machine.system.moduleFileName);
  }
  report.final = ReadFinalState(machine);
  return report;
}

}  // namespace quorvel::sim
