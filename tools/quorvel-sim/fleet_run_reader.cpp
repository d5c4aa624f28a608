#include "fleet_run_reader.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "fleet_json_reader.h"
#include "text/wide_text.h"

namespace fs = std::filesystem;

namespace quorvel::sim_tool {
namespace {

std::string ReadFileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The main log, UTF-16LE with its mark, as UTF-8 text.
std::string MainLogText(const fs::path& root) {
  std::string bytes = ReadFileText(root / "C" / "Windows" / "MvCDProc.log");
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') bytes.erase(0, 2);
  return ToUtf8(FromUtf16LE(bytes));
}

std::string CutLog(std::string text) {
  if (text.size() <= kFleetLogLimit) return text;
  size_t cut = kFleetLogLimit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  text.resize(cut);
  return text + "\n[... the log goes on: the report keeps its first " + std::to_string(kFleetLogLimit / 1024) + " KB]\n";
}

// Items whose check program said no: the log's "Item_N - MoreCheckIfRun result is 0.".
std::set<int> CheckProgramRefusals(const std::string& log) {
  std::set<int> refused;
  const std::string mark = " - MoreCheckIfRun result is 0.";
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    const size_t item = log.rfind("Item_", at);
    if (item == std::string::npos) continue;
    const std::string digits = log.substr(item + 5, at - item - 5);
    if (!digits.empty() && digits.size() < 10 && digits.find_first_not_of("0123456789") == std::string::npos) {
      refused.insert(std::stoi(digits));
    }
  }
  return refused;
}

// The report of a command that ran. install ends with 1 when the installation
// did not run to its end (a refused machine, the question answered no, a
// restart that brought nothing back), and says so in its report: that is an
// answer, not a failure to run.
bool ReadReport(const FleetStep& process, const char* command, int answerCode, JsonValue& report,
                std::string& error) {
  if (!process.startError.empty()) return error = std::string(command) + " could not be started: " + process.startError, false;
  const std::string complaint = ProcessComplaint(process);
  if (process.signal != 0) {
    error = std::string(command) + " ended by signal " + std::to_string(process.signal);
    if (!complaint.empty()) error += ": " + complaint;
    return false;
  }
  if (process.exitCode != 0 && process.exitCode != answerCode) {
    error = complaint.empty() ? std::string(command) + " ended with exit code " + std::to_string(process.exitCode)
                              : complaint;
    return false;
  }
  std::string parseError;
  if (!ParseJson(ReadFileText(process.out), report, parseError)) {
    if (process.exitCode != 0 && !complaint.empty()) return error = complaint, false;
    error = std::string(command) +
            (process.exitCode != 0 ? " ended with exit code " + std::to_string(process.exitCode) + " and" : "") +
            " printed no report that can be read (" + parseError + ")";
    return false;
  }
  return true;
}

bool IsDriver(const JsonValue& item) { return item["type"].Text() == "DRIVER"; }

// The catalog's versions of the item, each once (a driver names one per hardware ID).
std::string VersionsText(const JsonValue& item) {
  std::string text;
  std::set<std::string> seen;
  for (const auto& v : item["versions"].Items()) {
    if (!seen.insert(v["version"].Text()).second) continue;
    if (!text.empty()) text += ',';
    text += v["version"].Text();
  }
  return text;
}

std::string VersionStatus(const JsonValue& item) {
  if (IsDriver(item)) {
    std::string text;
    for (const auto& v : item["versions"].Items()) text += (text.empty() ? "" : ", ") + v["status"].Text("?");
    return text;
  }
  if (item["iniNewer"].Flag()) return "Ini newer";
  return item["installed"].Flag() ? "installed" : "not installed";
}

// Whether the machine has the item already, in the version or a newer one.
bool HasItAlready(const JsonValue& item) {
  if (!IsDriver(item)) return item["installed"].Flag();
  for (const auto& v : item["versions"].Items()) {
    const std::string status = v["status"].Text();
    if (status == "Same" || status == "Registry newer") return true;
  }
  return false;
}

bool AnyHardwarePresent(const JsonValue& item) {
  for (const auto& id : item["hwids"].Items()) {
    if (id["exist"].Flag()) return true;
  }
  return false;
}

// Why the window does not list an item the program loaded, from what the
// program found (the order in which the window's fill looks at it).
std::string HiddenReason(const JsonValue& item, const std::set<int>& refusedByCheck) {
  if (item["type"].Text() == "WRONG_ITEM") return "type";
  if (!item["osAppropriate"].Flag(true)) return "OS";
  if (!item["languageAppropriate"].Flag(true)) return "language";
  if (!item["deviceExist"].Flag(true)) {
    if (refusedByCheck.count(static_cast<int>(item["number"].Integer())) > 0) return "check program";
    if (IsDriver(item) && !AnyHardwarePresent(item)) return "hardware absent";
    return "rule";
  }
  if (!item["iniNewer"].Flag()) return HasItAlready(item) ? "" : "version not newer";
  return "catalog";  // suits and is newer, yet no view lists it: its catalog is not one of the software catalogs
}

struct RowSeen {
  bool checked = false;
};

void ReadInstall(const JsonValue& report, FleetRun& run, std::map<int, RowSeen>& firstRows) {
  const auto& runs = report["runs"].Items();
  for (size_t r = 0; r < runs.size(); ++r) {
    for (const auto& row : runs[r]["rows"].Items()) {
      const int number = static_cast<int>(row["number"].Integer());
      if (r == 0) firstRows[number].checked = row["checked"].Flag();
      const std::string outcome = row["outcome"].Text();
      FleetCell& cell = run.cells[number];
      // The last word a row showed that is more than "offered" is how it ended.
      if (!outcome.empty() && outcome != "offered" && outcome != "installed") cell.outcome = outcome;
      if (row["verified"].kind() == JsonValue::Kind::Bool) cell.verified = row["verified"].Flag();
    }
    if (runs[r]["end"].Text() == "restart") ++run.restarts;
  }
  // Where the report gives each ticked item's state at the end, that is how it ended.
  for (const auto& item : report["final"]["items"].Items()) {
    FleetCell& cell = run.cells[static_cast<int>(item["number"].Integer())];
    const std::string outcome = item["outcome"].Text();
    if (!outcome.empty()) cell.outcome = outcome == "offered" || outcome == "installed" ? std::string() : outcome;
    if (item["installed"].kind() == JsonValue::Kind::Bool) cell.installedAtEnd = item["installed"].Flag();
  }
  if (runs.empty()) return;
  // "quit" when the installation ran to its end, else why not; a report
  // without "complete" says it by how its last start ended.
  const JsonValue& complete = report["complete"];
  if (complete.kind() == JsonValue::Kind::Bool) {
    run.installEnd = complete.Flag() ? "quit" : report["incomplete"].Text("it did not run to its end");
  } else {
    run.installEnd = runs.back()["end"].Text("?");
  }
}

// What a command that ran said on standard error, one message each, without
// its own name in front ("quorvel-sim evaluate: warning: "). A message begins
// with the command's name; the lines after it without one are its own (the
// text of a box with line breaks), joined with " / ".
void AddWarnings(const FleetStep& process, std::vector<std::string>& warnings) {
  std::vector<std::string> messages;
  std::istringstream lines(ReadFileText(process.err));
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.rfind("quorvel-sim ", 0) == 0) {
      const size_t colon = line.find(": ");
      line.erase(0, colon == std::string::npos ? 0 : colon + 2);
      if (line.rfind("warning: ", 0) == 0) line.erase(0, 9);
      messages.push_back(line);
    } else if (!messages.empty()) {
      if (!line.empty()) messages.back() += " / " + line;
    } else if (!line.empty()) {
      messages.push_back(line);
    }
  }
  for (const auto& message : messages) {
    // The report says it in its own column.
    if (message.rfind("the installation did not run to its end", 0) == 0) continue;
    if (!message.empty() && std::find(warnings.begin(), warnings.end(), message) == warnings.end()) {
      warnings.push_back(message);
    }
  }
}

}  // namespace

std::string ProcessComplaint(const FleetStep& process) {
  std::string text = ReadFileText(process.err);
  std::string joined;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) joined += (joined.empty() ? "" : "; ") + line;
  }
  return joined;
}

FleetRun ReadFleetRun(const FleetRunFiles& files, const std::map<int, CatalogItemScope>& scopes) {
  FleetRun run;
  JsonValue evaluation, rehearsal;
  if (!ReadReport(*files.evaluate, "evaluate", 0, evaluation, run.error)) return run;
  if (!ReadReport(*files.install, "install", 1, rehearsal, run.error)) return run;
  run.ran = true;
  AddWarnings(*files.evaluate, run.warnings);
  // Without a rehearsed installation the install process only showed the
  // window; what it says of the installation it did not make is no news.
  if (files.installRehearsed) AddWarnings(*files.install, run.warnings);
  run.model = evaluation["model"].Text();
  run.osVersion = evaluation["osVersion"].Text();
  run.osTag = evaluation["osTag"].Text();
  run.language = evaluation["languageTag"].Text();
  run.is64 = evaluation["is64"].Flag();
  run.gate = evaluation["gate"].Text("?");
  // The window's first start lists the items as the evaluation did: its log
  // says what their check programs answered.
  std::string log = MainLogText(files.installRoot);
  const std::set<int> refusedByCheck = CheckProgramRefusals(log);
  run.log = CutLog(std::move(log));

  std::map<int, RowSeen> rows;
  ReadInstall(rehearsal, run, rows);
  if (!files.installRehearsed) run.installEnd.clear();  // the question before installing was answered no
  if (run.gate != "pass") {
    run.cells.clear();  // a refused machine shows no list
    run.installEnd = "quit";  // and has no installation that could stop
    return run;
  }
  std::set<int> loaded;
  for (const auto& item : evaluation["items"].Items()) {
    const int number = static_cast<int>(item["number"].Integer());
    loaded.insert(number);
    run.items[number] = FleetItem{number, item["title"].Text(), item["type"].Text()};
    FleetCell& cell = run.cells[number];
    cell.version = VersionsText(item);
    cell.versionStatus = VersionStatus(item);
    const auto row = rows.find(number);
    if (row != rows.end()) {
      cell.state = row->second.checked ? "ticked" : "listed";
      continue;
    }
    cell.reason = HiddenReason(item, refusedByCheck);
    cell.state = cell.reason.empty() ? "installed" : "hidden";
  }
  for (const auto& [number, scope] : scopes) {
    if (loaded.count(number) > 0) continue;
    FleetCell& cell = run.cells[number];
    cell.state = "hidden";
    cell.reason = NotLoadedReason(scope, run.model, run.is64);
  }
  return run;
}

}  // namespace quorvel::sim_tool
