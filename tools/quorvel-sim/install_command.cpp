/*
 * Rehearses an installation on a simulated machine and prints the outcome as JSON on standard
 * output. RunInstallCommand takes the steps in a fixed order: parse the arguments, set up the
 * machine, switch on log recording if asked, run the rehearsal, then report. Warnings and failures
 * go to standard error, so that standard output carries JSON alone. The writing functions share
 * one JsonWriter passed by reference, and each closes the objects and arrays it opens, so the
 * caller goes on at the level it left. Exit code 2 means no report was printed; 1 means the report
 * was printed but the installation did not reach its end.
 */
#include "install_command.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "json_writer.h"
#include "machine_options.h"
#include "main_log_check.h"
#include "platform/sim/sim_machine.h"
#include "simulation/logon.h"
#include "simulation/rehearsal.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

constexpr char kCommand[] = "install";
constexpr uint16_t kResumeStubResourceId = 133;
// Compared only after a whole run or program has been written, so the buffer can grow past this by
// the size of one such entry.
constexpr size_t kReportFlushBytes = 64 * 1024;

// "3,5,12": positive item numbers, at least one.
bool ParseItemNumbers(const std::string& value, std::set<int>& numbers) {
  // Numbers are inserted as they are read, so on a false return the set may already hold the ones
  // before the bad part.
  const std::wstring text = FromUtf8(value);
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(L',', start);
    const size_t length = comma == std::wstring::npos ? std::wstring::npos : comma - start;
    const std::wstring part = TrimWhite(text.substr(start, length));
    // An empty part fails, which covers "", "3,,5" and the trailing comma of "3,". Nine digits are
    // the limit because 999999999 still fits an int and ten digits may not.
    if (part.empty() || part.find_first_not_of(L"0123456789") != std::wstring::npos || part.size() > 9) return false;
    const int number = ParseDecimalInt(part);
    if (number <= 0) return false;
    numbers.insert(number);
    if (comma == std::wstring::npos) return true;
    start = comma + 1;
  }
}

// Case matters: "Yes" is refused. On refusal the answer keeps its former value.
bool ParseYesNo(const std::string& value, bool& answer) {
  if (value != "yes" && value != "no") return false;
  answer = value == "yes";
  return true;
}

bool ParseCount(const std::string& value, int& count) {
  // The checks come before std::stoi, which throws on an empty or non-numeric text and on
  // overflow. Six digits allow 0 to 999999, and zero is a valid count.
  if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos) return false;
  count = std::stoi(value);
  return true;
}

bool ParseInstallOptions(const std::vector<std::string>& args, MachineOptions& machine,
                         sim::RehearsalOptions& options, std::filesystem::path& logWrites) {
  // Collected apart from the options, so that options.tick keeps its default unless --tick was
  // given. The handlers below hold references to these locals and to the parameters, so the map
  // must not outlive this call.
  std::set<int> tick;
  bool ticked = false;
  bool unticked = false;
  const std::map<std::string, OptionValue> own = {
      {"--tick", [&](const std::string& v) {
         ticked = true;
         return ParseItemNumbers(v, tick);
       }},
      {"--untick", [&](const std::string& v) {
         unticked = true;
         return ParseItemNumbers(v, options.untick);
       }},
      {"--answer-install", [&](const std::string& v) { return ParseYesNo(v, options.answerInstall); }},
      {"--answer-reboot", [&](const std::string& v) { return ParseYesNo(v, options.answerReboot); }},
      {"--max-restarts", [&](const std::string& v) { return ParseCount(v, options.maxRestarts); }},
      {"--record-log-writes", [&](const std::string& v) {
         logWrites = v;
         return !v.empty();
       }},
  };
  if (!ParseMachineOptions(kCommand, args, machine, own)) return false;
  // Can only be judged once every argument has been read, as the two options may come in either
  // order.
  if (ticked && unticked) return FailOption(kCommand, "--tick and --untick cannot be used together");
  if (ticked) options.tick = tick;
  options.programWords = machine.programWords;
  return true;
}

void WriteRows(JsonWriter& json, const std::vector<sim::RehearsalRow>& rows) {
  json.BeginArray("rows");
  for (const auto& row : rows) {
    json.BeginObject();
    json.Int("number", row.number);
    json.String("title", row.title);
    json.String("version", row.version);
    json.Bool("checked", row.checked);
    json.Bool("enabled", row.enabled);
    json.String("status", row.status);
    json.String("outcome", sim::RowOutcomeWord(row.outcome));
    // Three states: true, false, and null for a row that holds no verification result.
    if (row.verified) json.Bool("verified", *row.verified); else json.Null("verified");
    json.EndObject();
  }
  json.EndArray();
}

void WriteRun(JsonWriter& json, const sim::RehearsalRun& run) {
  json.BeginObject();
  json.Bool("resumed", run.resumed);
  json.String("waitingList", run.waitingList);
  json.Int("contFlag", run.contFlag);
  json.String("gate", run.gate);
  json.Bool("installPressed", run.installPressed);
  json.Bool("installationComplete", run.installationComplete);
  WriteRows(json, run.rows);
  json.BeginArray("messageBoxes");
  for (const auto& box : run.messageBoxes) {
    json.BeginObject();
    json.String("text", box.text);
    json.String("answer", box.answer);
    json.EndObject();
  }
  json.EndArray();
  json.String("end", sim::RunEndWord(run.end));
  // Absent values are written as null instead of being left out, so every run object has the same
  // keys.
  if (run.restartList) json.String("restartList", *run.restartList); else json.Null("restartList");
  if (run.rebootFlag) json.Int("rebootFlag", *run.rebootFlag); else json.Null("rebootFlag");
  if (!run.why.empty()) json.String("why", run.why); else json.Null("why");
  json.EndObject();
}

void WriteNumber(JsonWriter& json, const char* key, const std::optional<uint32_t>& value) {
  // The unsigned value is widened to long long on its way into the writer, so 0xFFFFFFFF prints as
  // 4294967295 and not as -1.
  if (value) json.Int(key, *value); else json.Null(key);
}

void WriteFinal(JsonWriter& json, const sim::RehearsalFinal& final) {
  json.BeginObject("final");
  json.Bool("omnirunKey", final.omnirunKey);
  WriteNumber(json, "enableLUA", final.enableLUA);
  WriteNumber(json, "savedEnableLUA", final.savedEnableLUA);
  json.Bool("savedEnableLUAMissing", final.savedEnableLUAMissing);
  json.Bool("runValue", final.runValue);
  json.Bool("pickupRunValue", final.pickupRunValue);
  json.Bool("stubFile", final.stubFile);
  json.Bool("showDesktopFile", final.showDesktopFile);
  json.BeginArray("snapshots");
  // A null key writes a bare array element.
  for (const auto& path : final.snapshots) json.String(nullptr, path);
  json.EndArray();
  json.BeginArray("items");
  for (const auto& item : final.items) {
    json.BeginObject();
    json.Int("number", item.number);
    json.String("outcome", sim::RowOutcomeWord(item.outcome));
    json.Bool("installed", item.installed);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// Writes the report to out as it goes: the programs of a rehearsal of
// thousands of items are hundreds of thousands of lines.
void WriteReportJson(const sim::RehearsalReport& report, std::FILE* out) {
  JsonWriter json;
  json.BeginObject();
  json.BeginArray("runs");
  for (const auto& run : report.runs) {
    WriteRun(json, run);
    // Flushing between elements is possible because the writer keeps its open levels and comma
    // state apart from the text it clears.
    if (json.Size() >= kReportFlushBytes) json.Flush(out);
  }
  json.EndArray();
  json.BeginArray("programs");
  for (const auto& program : report.programs) {
    json.BeginObject();
    if (program.run) json.Int("run", *program.run); else json.Null("run");
    json.String("path", program.path);
    json.String("commandLine", program.commandLine);
    json.EndObject();
    if (json.Size() >= kReportFlushBytes) json.Flush(out);
  }
  json.EndArray();
  WriteFinal(json, report.final);
  json.Bool("complete", report.complete);
  // The reason is null exactly when "complete" is true.
  if (report.complete) json.Null("incomplete"); else json.String("incomplete", report.incomplete);
  json.EndObject();
  json.Flush(out);
  std::fputc('\n', out);
}

}  // namespace

int RunInstallCommand(const std::vector<std::string>& args) {
  MachineOptions machineOptions;
  sim::RehearsalOptions options;
  std::filesystem::path logWrites;
  if (!ParseInstallOptions(args, machineOptions, options, logWrites)) return 2;

  sim::SimMachine machine(machineOptions.root);
  // Declared after the machine, so it is destroyed first and never outlives the platform it was
  // given.
  ScopedPlatform platform(machine.platform());
  if (!SetUpMachine(kCommand, machineOptions, machine)) return 2;
  // The program file carries the resume stub, which it writes out before a restart.
  machine.resources.Set(L"EXE", kResumeStubResourceId, "MZ resume stub");
  options.logon = [](sim::SimMachine& m) { sim::RunLogon(m); };
  const MainLogCheck mainLog(machine.files);
  // Recording has to begin before the rehearsal, or the appends made during it would be missed.
  if (!logWrites.empty()) machine.files.RecordAppends(mainLog.HostPath());

  const sim::RehearsalReport report = sim::RunRehearsal(machine, options);
  // Written ahead of the report: if this file fails, the command ends with 2 and prints no JSON.
  if (!logWrites.empty() && !WriteRecordedAppends(logWrites, machine.files.RecordedAppends())) {
    std::fprintf(stderr, "quorvel-sim install: cannot write %s\n", logWrites.string().c_str());
    return 2;
  }
  // Only a warning; the exit code does not change.
  for (int number : report.unknownItems) {
    std::fprintf(stderr, "quorvel-sim install: no row of the first start shows item %d; its tick was left alone\n",
                 number);
  }
  for (const auto& item : report.final.items) {
    // The row's outcome and the machine's final state are separate facts, and this points out
    // where they disagree. It leaves the exit code alone too.
    if (item.outcome == sim::RowOutcome::Done && !item.installed) {
      std::fprintf(stderr,
                   "quorvel-sim install: item %d ended DONE but is not installed on the machine at the end (the "
                   "verification finds it missing)\n",
                   item.number);
    }
  }
  // Printed for an incomplete rehearsal as well, so the reader can see how far it came; the reason
  // then stands both in the JSON and on standard error.
  WriteReportJson(report, stdout);
  if (!report.complete) {
    std::fprintf(stderr, "quorvel-sim install: the installation did not run to its end: %s\n",
                 ToUtf8(report.incomplete).c_str());
    return 1;
  }
  return 0;
}

}  // namespace quorvel::sim_tool
