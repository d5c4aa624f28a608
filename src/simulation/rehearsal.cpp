/*
 * Plays an installation through its restarts and reports how it ended. RunRehearsal starts the
 * program, notes its ticked rows and the programs it started, and after a restart lets the logon
 * callback run. If the machine's run list then shows the program's own file, the loop starts it
 * again with the command line found there. Any other end, the restart limit or a logon that does
 * not bring it back stops the loop. JudgeEnd finally reduces the runs to "complete" or a single
 * reason.
 */
#include "simulation/rehearsal.h"

#include <algorithm>

#include "platform/sim/sim_processes.h"
#include "simulation/rehearsal_registry.h"
#include "simulation/resume_diagnosis.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

// The words of a command line after the program's own path, as the program
// receives them (blanks separate, double quotes group).
std::vector<std::wstring> ArgumentsOf(const std::wstring& commandLine) {
  std::vector<std::wstring> words;
  std::wstring first;
  std::wstring rest = commandLine;
  // The program's path stays in the result as its first word, as in the list RunRehearsal builds
  // for a first start. A blank command line gives an empty list, which the callers replace with
  // the module file name.
  while (!TrimWhite(rest).empty()) {
    std::wstring tail;
    SplitFirstToken(TrimWhite(rest), first, tail);
    words.push_back(first);
    rest = tail;
  }
  return words;
}

// The logon after a restart; the command line the program was started with
// at it, if it was. hook: the logon hook as the machine held it before.
std::optional<std::wstring> LogOn(SimMachine& machine, const RehearsalOptions& options,
                                  std::vector<RehearsalProgram>& programs, LogonHookState& hook) {
  // Read before the callback runs, since a logon can use the hook up and WhyNothingCameBack needs
  // it as it was.
  hook = ReadLogonHook(machine);
  if (!options.logon) return std::nullopt;
  // Marks the end of the run list, so that only what this logon starts is looked at.
  const size_t before = machine.processes.RunCount();
  options.logon(machine);
  std::optional<std::wstring> started;
  for (const auto& run : machine.processes.RunsSince(before)) {
    // No run index: the logon started these, not one of the program's starts.
    programs.push_back(RehearsalProgram{std::nullopt, run.program, run.commandLine});
    // The first start of the module file gives the command line; a further one is only listed.
    if (!started && EqualsNoCase(run.program, machine.system.moduleFileName)) started = run.commandLine;
  }
  return started;
}

// Whether the installation ran to its end, and if not, why.
void JudgeEnd(RehearsalReport& report, const RehearsalOptions& options) {
  if (report.runs.empty()) {
    report.incomplete = L"the logon started nothing: the program never ran";
    return;
  }
  // The first start's troubles are tested before the last start's end, so the earliest cause is
  // the one reported. The order of the branches matters, as several can hold at once.
  const RehearsalRun& first = report.runs.front();
  const RehearsalRun& last = report.runs.back();
  if (first.gate != L"pass") {
    report.incomplete = L"the program refused the machine: " + first.gate;
  } else if (!first.resumed && !first.installPressed && !first.why.empty()) {
    report.incomplete = first.why;
  } else if (last.end == RunEnd::NotResumed) {
    report.incomplete = L"the restart did not bring the program back: " + last.why;
  } else if (last.end == RunEnd::RestartLimit) {
    report.incomplete = FormatW(L"the installation was still going on after %d restarts (--max-restarts)",
                                options.maxRestarts);
  } else if (!last.installationComplete) {
    report.incomplete = L"the last start ended before the installation did (the window was closed or the "
                        L"answer to its question ended it)";
  } else {
    report.complete = true;
  }
}

std::vector<RehearsalFinal::Item> FinalItems(const RehearsalReport& report, const std::set<int>& ticked) {
  std::vector<RehearsalFinal::Item> items;
  for (int number : ticked) {
    RehearsalFinal::Item item;
    item.number = number;
    for (const RehearsalRun& run : report.runs) {
      for (const RehearsalRow& row : run.rows) {
        // Runs are visited in order, so the latest outcome wins: Installing in one start and Done
        // in the next give Done. Offered is skipped, or a later list that merely shows the item
        // again would wipe out what happened to it.
        if (row.number == number && row.outcome != RowOutcome::Offered) item.outcome = row.outcome;
      }
    }
    if (!report.runs.empty()) {
      const auto& found = report.runs.back().onMachine;
      const auto at = found.find(number);
      // Taken from the last start alone; an item it has no entry for counts as not installed.
      item.installed = at != found.end() && at->second;
    }
    items.push_back(item);
  }
  return items;
}

void RecordPrograms(const SimMachine& machine, size_t before, int runIndex, std::vector<RehearsalProgram>& programs) {
  // The min keeps the unsigned subtraction from wrapping should before lie beyond the count.
  programs.reserve(programs.size() + (machine.processes.RunCount() - std::min(before, machine.processes.RunCount())));
  machine.processes.VisitRunsSince(before, [&](const SimProcesses::Run& run) {
    programs.push_back(RehearsalProgram{runIndex, run.program, run.commandLine});
  });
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
    case RowOutcome::Unknown: return L"unknown";
  }
  // Reached only by a value that matches no case above.
  return L"offered";
}

const wchar_t* RunEndWord(RunEnd end) {
  switch (end) {
    case RunEnd::Restart: return L"restart";
    case RunEnd::Quit: return L"quit";
    case RunEnd::RestartLimit: return L"restart-limit";
    case RunEnd::NotResumed: return L"not-resumed";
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
  LogonHookState hook;
  std::set<int> ticked;
  if (options.beginAtLogon) {
    const auto commandLine = LogOn(machine, options, report.programs, hook);
    // The report then holds no runs, which JudgeEnd words as the logon having started nothing.
    if (!commandLine) {
      report.final = ReadFinalState(machine);
      JudgeEnd(report, options);
      return report;
    }
    arguments = ArgumentsOf(*commandLine);
    if (arguments.empty()) arguments.push_back(machine.system.moduleFileName);
  }
  for (;;) {
    const size_t programsBefore = machine.processes.RunCount();
    // True only for a first start made by the user. Only that start reports unknown item numbers;
    // one that a logon brought gets a null pointer.
    const bool click = report.runs.empty() && !options.beginAtLogon;
    RehearsalRun run =
        StartProgramOnce(machine, options, arguments, click, click ? &report.unknownItems : nullptr, ticked);
    // Added after the start, so ticked holds the rows of earlier starts when it is passed in
    // above. It grows over all starts and selects the items of the final report.
    for (const RehearsalRow& row : run.rows) {
      if (row.checked) ticked.insert(row.number);
    }
    // The run is not in the report yet, so the size is the index it is about to get.
    RecordPrograms(machine, programsBefore, static_cast<int>(report.runs.size()), report.programs);
    const bool restarted = run.end == RunEnd::Restart;
    // Read before the logon below, which may change the key. Without a key restartList stays
    // unset, and the test for NotResumed relies on that.
    if (restarted && ResumeKeyExists(machine)) {
      run.restartList = PendingWaitingList(machine);
      run.rebootFlag = PendingRebootFlag(machine);
    }
    // Only restarts are counted. With a limit of 3 the third restart becomes RestartLimit, the
    // loop ends and no logon follows it.
    if (restarted && ++restarts >= options.maxRestarts) {
      run.end = RunEnd::RestartLimit;
    }
    report.runs.push_back(std::move(run));
    if (report.runs.back().end != RunEnd::Restart) break;
    const auto commandLine = LogOn(machine, options, report.programs, hook);
    if (!commandLine) {
      // The restart the user asked for at the end brings nothing back, as it
      // should; one in the middle of the installation should have.
      RehearsalRun& last = report.runs.back();
      // Without a logon callback the end stays Restart, as nothing could have come back. With one,
      // it becomes NotResumed if a list was pending or the installation was unfinished.
      if (options.logon && (last.restartList || !last.installationComplete)) {
        last.end = RunEnd::NotResumed;
        last.why = WhyNothingCameBack(machine, hook);
      }
      break;
    }
    arguments = ArgumentsOf(*commandLine);
    if (arguments.empty()) arguments.push_back(machine.system.moduleFileName);
  }
  report.final = ReadFinalState(machine);
  // Set after ReadFinalState, whose result replaces the whole of final. JudgeEnd comes last
  // because it reads the ends as corrected in the loop.
  report.final.items = FinalItems(report, ticked);
  JudgeEnd(report, options);
  return report;
}

}  // namespace quorvel::sim
