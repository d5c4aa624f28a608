/*
 * Turns a set of log and snapshot files into one Report. BuildReport reads the tools' logs while
 * it sorts the files, then takes the starts from the main log or, failing that, from the debug
 * log. The later passes work in place on that Report, so their order counts: exit codes and
 * resumes are matched once the starts and runs are stored, ticked rows are collected before
 * NameFromRows pairs them with titles, and Summarise comes last because its failure texts use
 * those titles. What could not be found is written to the report as text instead of stopping the
 * work.
 */
#include "report/report_builder.h"

#include <algorithm>
#include <set>

#include "report/line_fields.h"
#include "report/log_text.h"
#include "report/main_log_reader.h"
#include "report/tool_log_reader.h"
#include "text/wide_text.h"

namespace quorvel::report {
namespace {

using std::wstring;

bool IsName(const InputFile& file, const wchar_t* name) { return EqualsNoCase(file.name, name); }

// "MvCD_Item_N.jpg": N, or 0.
int SnapshotItem(const wstring& name) {
  const wstring upper = ToUpper(name);
  // The prefix has 10 characters and the extension 4, so 15 is the shortest name with room for one
  // digit: "MvCD_Item_7.jpg" has exactly 15 and gives 7.
  if (!StartsWith(upper, L"MVCD_ITEM_") || upper.size() < 15 || upper.substr(upper.size() - 4) != L".JPG") return 0;
  const auto number = LeadingNumber(std::wstring_view(upper).substr(10));
  // Numbers from 1 to 99999 are accepted, which keeps the cast to int in range. Zero doubles as
  // "not a snapshot", and BuildReport then goes on to handle the file as a log.
  return number && *number > 0 && *number < 100000 ? static_cast<int>(*number) : 0;
}

// Looks for the step's program in quotes anywhere in the logged command, ignoring case, and wants
// the remainder to equal the parameters exactly apart from outer white space. With setup.exe and
// /q, the line run "SETUP.EXE" /q matches, but "setup.exe" /Q does not.
bool CommandMatches(const wstring& received, const StepRecord& step) {
  const wstring quoted = L"\"" + step.program + L"\"";
  const wstring upper = ToUpper(received);
  const size_t at = upper.find(ToUpper(quoted));
  if (at == wstring::npos) return false;
  // The position was found in the upper-cased copy but cuts the original text, so this relies on
  // ToUpper keeping the length unchanged.
  const wstring rest = TrimWhite(std::wstring_view(received).substr(at + quoted.size()));
  return rest == TrimWhite(step.parameters);
}

// A negative year marks a time from a log without years. Such a time is neither too early nor too
// late for a step, which leaves the match to the command text and the look-ahead limit.
bool Comparable(const Stamp& a, const Stamp& b) { return a.known() && b.known() && a.year >= 0 && b.year >= 0; }

// A run logged before the step began (a couple of seconds' slack for the
// logs' clocks) belongs to no later step either.
bool TooEarly(const ToolRun& run, const StepRecord& step) {
  // With a step started at second 100, a run at 97 is too early (97 + 2 < 100), while one at 98
  // still counts.
  return Comparable(run.time, step.started) && run.time.Seconds() + 2 < step.started.Seconds();
}
bool TooLate(const ToolRun& run, const StepRecord& step) {
  return Comparable(run.time, step.ended) && run.time.Seconds() > step.ended.Seconds() + 2;
}

// How far ahead a step looks for its run when the times say nothing (a
// debug log has no year).
constexpr size_t kLookAhead = 256;

// Each tool's runs in the order its log has them, with the first one no step
// has taken yet: the steps come in time order too, so the matching is one
// walk through each log.
struct RunQueue {
  // Points into report.toolRuns, so that vector must not grow or move while the queues are in use.
  std::vector<ToolRun*> runs;
  size_t next = 0;
};

// Books a run to a step and marks it so that no other step can take it. A run that never ended
// leaves its exit code unknown, but its error text is still noted. Every tool other than MvShell
// fills the starter fields.
void Take(ToolRun& run, StepRecord& step) {
  const bool shell = EqualsNoCase(run.tool, L"MvShell");
  run.matched = true;
  if (!run.error.empty()) step.exitNote += run.tool + L": " + run.error + L" ";
  if (!run.ended) return;
  (shell ? step.shellExitKnown : step.starterExitKnown) = true;
  (shell ? step.shellExitCode : step.starterExitCode) = run.exitCode;
}

// Gives each step that ran at most one run from each tool's queue, so one step can get both a
// shell and a starter exit code. The two flags affect only the wording of the note for steps left
// without a code.
void MatchExitCodes(Report& report, bool haveShell, bool haveStarter) {
  std::vector<std::pair<wstring, RunQueue>> queues;
  for (ToolRun& run : report.toolRuns) {
    auto queue = std::find_if(queues.begin(), queues.end(), [&](const auto& q) { return EqualsNoCase(q.first, run.tool); });
    if (queue == queues.end()) {
      queues.emplace_back(run.tool, RunQueue{});
      // Adding an element can invalidate the iterator, so it is set again to the new last entry.
      queue = queues.end() - 1;
    }
    queue->second.runs.push_back(&run);
  }
  for (StartRecord& start : report.starts) {
    for (ItemRecord& item : start.items) {
      for (StepRecord& step : item.steps) {
        if (!step.ran) continue;
        for (auto& [tool, queue] : queues) {
          // Runs passed here are gone for good. That is right only because later steps start
          // later: a run too early for this step is too early for them as well.
          while (queue.next < queue.runs.size() &&
                 (queue.runs[queue.next]->matched || TooEarly(*queue.runs[queue.next], step))) {
            ++queue.next;
          }
          for (size_t k = queue.next; k < queue.runs.size() && k < queue.next + kLookAhead; ++k) {
            ToolRun& run = *queue.runs[k];
            // The log is in time order, so once a run is too late for this step, those after it
            // are too. The run stays in the queue for a later step.
            if (TooLate(run, step)) break;
            // A run whose command differs is stepped over without moving the queue's start, so a
            // later step can still claim it.
            if (run.matched || !CommandMatches(run.commandLine, step)) continue;
            Take(run, step);
            break;
          }
        }
        // An error text added by Take already explains the missing code, so the general note is
        // written only when there is none.
        if (!step.shellExitKnown && !step.starterExitKnown && step.exitNote.empty()) {
          step.exitNote = !haveShell && !haveStarter ? L"exit code not logged: MvShell.log and MvStart.log are missing"
                                                     : L"exit code not found in MvShell.log or MvStart.log";
        }
      }
    }
  }
}

// Says how each start came about. A resumed start takes the first unused resume run that lies
// between the previous start's restart and its own banner, and marks it used so that one logon
// cannot explain two starts.
void MatchResumes(Report& report) {
  for (size_t i = 0; i < report.starts.size(); ++i) {
    StartRecord& start = report.starts[i];
    if (!start.resumed) {
      start.startedBy = L"by hand";
      continue;
    }
    const StartRecord* before = i > 0 ? &report.starts[i - 1] : nullptr;
    for (ResumeRun& run : report.resumeRuns) {
      if (run.used || !run.started || run.time.year < 0 || !start.bannerSeen) continue;
      const long long t = run.time.Seconds();
      // Without a usable restart time from the start before, the window opens 24 hours before the
      // banner. Both ends get two seconds' slack: for a restart at second 1000 and a banner at
      // 1090, runs from 998 to 1092 fit.
      const long long from = before != nullptr && before->restartTime.known() && before->restartTime.year >= 0
                                 ? before->restartTime.Seconds()
                                 : start.banner.Seconds() - 24 * 3600;
      if (t + 2 < from || t > start.banner.Seconds() + 2) continue;
      run.used = true;
      start.startedBy = EqualsNoCase(run.tool, L"Pickup") ? L"resumed by Pickup.exe at logon"
                                                          : L"resumed by the stub VuDidIvi.exe at logon";
      break;
    }
    if (start.startedBy.empty()) {
      // With no run found, the hook noted by the previous start decides which log the text names.
      // The first start has no predecessor and falls to VuDidIvi.log.
      const bool byPickup = before != nullptr && Contains(before->resumeHook, L"Pickup");
      start.startedBy = wstring(L"resumed (the restart list was read back; ") +
                        (byPickup ? L"Pickup.log" : L"VuDidIvi.log") + L" shows no start for this logon)";
    }
  }
}

// Groups the starts into installations. A start by hand opens a new one and resumed starts join
// the one before: hand, resumed, hand gives two installations, with first starts 0 and 2 and start
// counts 2 and 1.
void Summarise(Report& report) {
  Installation* current = nullptr;
  for (size_t i = 0; i < report.starts.size(); ++i) {
    const StartRecord& start = report.starts[i];
    // The very first start opens an installation even when it is resumed, so current is never null
    // below. Growing the vector can move its elements, which is why the pointer is taken afresh
    // after each addition.
    if (current == nullptr || !start.resumed) {
      report.installations.emplace_back();
      current = &report.installations.back();
      current->firstStart = i;
      current->offered = start.offered.size();
    }
    ++current->startCount;
    if (start.restart) ++current->restarts;
  }
  for (Installation& inst : report.installations) {
    // The last verdict of each item counts.
    std::vector<std::pair<int, const ItemRecord*>> last;
    for (size_t i = inst.firstStart; i < inst.firstStart + inst.startCount; ++i) {
      for (const ItemRecord& item : report.starts[i].items) {
        // Starts are walked in order, so a later record replaces an earlier one of the same number
        // but keeps its place in the list. An item that failed in one start and was done in the
        // next counts as installed only.
        auto found = std::find_if(last.begin(), last.end(), [&](const auto& p) { return p.first == item.number; });
        if (found == last.end()) last.emplace_back(item.number, &item);
        else found->second = &item;
      }
    }
    for (const auto& [number, item] : last) {
      if (item->verdict == L"DONE") ++inst.installed;
      if (item->verdict == L"FAILED") {
        ++inst.failed;
        inst.failures.push_back(FormatW(L"Item_%d", number) + (item->title.empty() ? L"" : L" " + item->title) +
                                L": " + item->verdictText);
      }
    }
    const StartRecord& first = report.starts[inst.firstStart];
    const StartRecord& end = report.starts[inst.firstStart + inst.startCount - 1];
    // The total runs from the first banner to the last line of the last start, so the time between
    // the starts is included. It is left alone unless both times have a year.
    if (first.banner.known() && end.lastLine.known() && first.banner.year >= 0 && end.lastLine.year >= 0) {
      inst.totalSeconds = end.lastLine.Seconds() - first.banner.Seconds();
    }
    inst.end = end.endText;
  }
}

// Beside a main log, the debug log adds what only its traces name: the
// display variant (the class's trace when it creates the main log) and the
// system's language (the Windows XP preparation's trace).
void AddDebugDetails(Report& report, const LogText& debug) {
  if (report.starts.empty()) return;
  // Times without a year: compared within the year (the debug log has no banner).
  auto yearless = [](Stamp s) {
    s.year = -1;
    return s.Seconds();
  };
  for (const LogLine& line : debug.lines) {
    const PrefixedLine split = SplitMainLogPrefix(line.text);
    const auto notify = After(split.rest, L"[Quorvel][Notify]");
    if (!split.stamp.known() || !notify) continue;
    const size_t arrow = notify->find(L" -> ");
    // Without an arrow the position is npos, so the whole text becomes the source and the subject
    // stays empty.
    const std::wstring_view source = notify->substr(0, arrow);
    const std::wstring_view subject =
        arrow == std::wstring_view::npos ? std::wstring_view() : TrimWhiteView(notify->substr(arrow + 4));
    const long long at = yearless(split.stamp);
    if (StartsWith(source, L"[CQuorvel")) {
      // Written just before the banner of its start.
      for (StartRecord& start : report.starts) {
        // The first start still without a variant whose banner is at most two seconds before the
        // trace, or later, takes it. The check for an empty variant keeps a second trace from
        // overwriting the first.
        if (start.bannerSeen && yearless(start.banner) + 2 >= at && start.variant.empty()) {
          start.variant = std::wstring(source.substr(1, source.find(L']') - 1));
          break;
        }
      }
    } else if (source == L"FirstThreadProc - GetSystemDefaultUILanguage") {
      StartRecord* owner = nullptr;
      for (StartRecord& start : report.starts) {
        // No break here: the last start whose banner is not after the trace wins, since that is
        // the one running when the trace was written.
        if (start.bannerSeen && yearless(start.banner) <= at) owner = &start;
      }
      if (owner != nullptr) owner->language = std::wstring(subject);
    }
  }
}

// A start by hand in which every offered row was ticked: its rows and the
// items it processed or left for the restart pair up in list order. This
// names the items no line of the log names otherwise (a hotfix verified by
// its probe program, done without a restart).
void NameFromRows(Report& report) {
  for (StartRecord& start : report.starts) {
    // Resumed starts are left out, and the counts must agree, because only then does a position in
    // ticked mean the same row in offered.
    if (start.resumed || start.offered.empty() || start.offered.size() != start.ticked.size()) continue;
    for (ItemRecord& item : start.items) {
      if (!item.title.empty()) continue;
      const wstring number = FormatW(L"%d", item.number);
      const auto at = std::find(start.ticked.begin(), start.ticked.end(), number);
      // With offered A, B, C and ticked 3, 1, 5, item 1 stands at index 1 and is named B. Titles
      // already read from the log are kept.
      if (at != start.ticked.end()) item.title = start.offered[static_cast<size_t>(at - start.ticked.begin())];
    }
  }
}

void AddFileInfo(Report& report, const LogText& text, const InputFile& file) {
  LogFileInfo info = text.info;
  info.path = file.path;
  report.files.push_back(info);
}

}  // namespace

Report BuildReport(const std::vector<InputFile>& files) {
  Report report;
  const InputFile* main = nullptr;
  const InputFile* debug = nullptr;
  ToolLogResult tools;
  bool haveShell = false;
  bool haveStarter = false;
  std::set<wstring> resumeLogs;
  // The main and debug logs are only remembered here, because which of them supplies the starts is
  // known only after all files have been seen. If a name occurs twice, the last file counts.
  for (const InputFile& file : files) {
    if (IsName(file, L"MvCDProc.log")) {
      main = &file;
    } else if (IsName(file, L"MvDebug.log")) {
      debug = &file;
    } else if (const int item = SnapshotItem(file.name); item > 0) {
      report.snapshots.push_back({file.name, item, file.bytes});
    } else {
      const LogText text = ReadLogText(file.bytes, file.name);
      // Drops the last four characters, normally ".log", to get the tool's name; a name of four
      // characters or fewer stays whole.
      wstring tool = file.name.size() > 4 ? file.name.substr(0, file.name.size() - 4) : file.name;
      if (EqualsNoCase(tool, L"MvShell")) haveShell = true;
      if (EqualsNoCase(tool, L"MvStart") || EqualsNoCase(tool, L"MvStar64")) haveStarter = true;
      // The tool logs share one result, so a file's own number of unknown lines is the growth of
      // the total while it is read. A log of no known tool is listed with zero.
      const size_t unknownBefore = tools.unknownCount;
      const bool known = EqualsNoCase(tool, L"MvShell") || EqualsNoCase(tool, L"MvStart") ||
                         EqualsNoCase(tool, L"MvStar64") || EqualsNoCase(tool, L"VuDidIvi") ||
                         EqualsNoCase(tool, L"Pickup");
      if (known) {
        if (EqualsNoCase(tool, L"MvShell")) tool = L"MvShell";
        ReadToolLog(text, tool, tools);
        if (EqualsNoCase(tool, L"VuDidIvi") || EqualsNoCase(tool, L"Pickup")) resumeLogs.insert(ToUpper(tool));
      }
      AddFileInfo(report, text, file);
      report.files.back().unknownLines = tools.unknownCount - unknownBefore;
    }
  }
  report.toolRuns = std::move(tools.runs);
  report.resumeRuns = std::move(tools.resumes);
  report.unknown = std::move(tools.unknown);
  report.unknownCount = tools.unknownCount;

  const InputFile* source = main != nullptr ? main : debug;
  if (source != nullptr) {
    const LogText text = ReadLogText(source->bytes, source->name);
    MainLogResult result = ReadMainLog(text, source == debug);
    report.starts = std::move(result.starts);
    for (StartRecord& start : report.starts) start.sourceLog = source->name;
    report.unknownCount += result.unknownCount;
    for (UnknownLine& line : result.unknown) {
      // The list holds at most 400 lines, and those from the tool logs come first. The count above
      // still includes the lines that are not kept.
      if (report.unknown.size() < 2 * kUnknownLinesKept) report.unknown.push_back(std::move(line));
    }
    report.uacLeft = result.uacLeft;
    report.newHardwareLeft = result.newHardwareLeft;
    AddFileInfo(report, text, *source);
    report.files.back().unknownLines = result.unknownCount;
    if (!text.info.hasMark) {
      report.missing.push_back(source->name + L" has no byte-order mark: the program writes no time-stamped line "
                                              L"into such a file, so lines may be missing");
    }
    if (text.info.cutAtEnd) report.missing.push_back(source->name + L" stops in the middle of a line");
    if (text.info.longLines > 0) {
      report.missing.push_back(FormatW(L"%d line(s) of ", static_cast<int>(text.info.longLines)) + source->name +
                               L" reached the program's limit of one write and were cut by it");
    }
  }
  // Applies only beside a main log; alone, the debug log has already been read and listed as the
  // source.
  if (debug != nullptr && main != nullptr) {
    const LogText text = ReadLogText(debug->bytes, debug->name);
    AddFileInfo(report, text, *debug);
    AddDebugDetails(report, text);
  }
  if (main == nullptr) {
    report.missing.push_back(debug != nullptr
                                 ? L"MvCDProc.log (the main log) is missing: the starts are rebuilt from MvDebug.log, "
                                   L"which has no start banner (no year, no start time) and fewer lines"
                                 : L"MvCDProc.log (the main log) is missing: no start of the program is known");
  }
  if (!haveShell && !haveStarter) {
    report.missing.push_back(L"MvShell.log and MvStart.log / MvStar64.log are missing: the installers' exit codes are "
                             L"unknown");
  }
  bool anyResume = false;
  for (const StartRecord& start : report.starts) anyResume = anyResume || start.resumed;
  if (anyResume && resumeLogs.empty()) {
    report.missing.push_back(L"VuDidIvi.log and Pickup.log are missing: how the resumed starts came is unknown");
  }

  MatchExitCodes(report, haveShell, haveStarter);
  MatchResumes(report);
  for (StartRecord& start : report.starts) {
    for (ItemRecord& item : start.items) {
      if (item.verdict != L"FAILED") continue;
      for (const Report::Snapshot& shot : report.snapshots) {
        // Only failed items get a snapshot, and if several carry the same item number, the last
        // one in the list is used.
        if (shot.item == item.number) item.snapshot = shot.name;
      }
    }
  }
  // Ticked: a resumed start ticks exactly its list read back; a start by hand,
  // what it processed and what it left for the next start.
  for (StartRecord& start : report.starts) {
    if (start.resumed) {
      // The entries are separated by @ and empty ones are dropped, so "3@7@" gives 3 and 7. The
      // view stays valid because waitingList itself is not changed here.
      std::wstring_view list = start.waitingList;
      while (!list.empty()) {
        const size_t sep = list.find(L'@');
        const wstring entry = TrimWhite(list.substr(0, sep));
        if (!entry.empty()) start.ticked.push_back(entry);
        if (sep == std::wstring_view::npos) break;
        list.remove_prefix(sep + 1);
      }
      continue;
    }
    for (const ItemRecord& item : start.items) {
      const wstring name = FormatW(L"%d", item.number);
      // Each number is added once, at its first appearance: items processed come first, then those
      // only in the restart list. NameFromRows depends on this order and on there being no
      // duplicates.
      if (std::find(start.ticked.begin(), start.ticked.end(), name) == start.ticked.end()) start.ticked.push_back(name);
    }
    std::vector<wstring> rest;
    std::wstring list = start.restartList;
    size_t at = 0;
    while (at <= list.size() && !list.empty()) {
      const size_t sep = list.find(L'@', at);
      const wstring entry = TrimWhite(std::wstring_view(list).substr(at, sep == wstring::npos ? wstring::npos : sep - at));
      if (!entry.empty() && std::find(start.ticked.begin(), start.ticked.end(), entry) == start.ticked.end()) {
        start.ticked.push_back(entry);
      }
      if (sep == wstring::npos) break;
      at = sep + 1;
    }
  }
  NameFromRows(report);
  Summarise(report);
  return report;
}

}  // namespace quorvel::report
