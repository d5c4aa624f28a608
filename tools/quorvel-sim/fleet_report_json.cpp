/*
 * Turns a fleet report into JSON and reads such JSON back into a report. FleetReportJson writes
 * the head, the item list and one object per machine, with WriteRun serving both the run and its
 * baseline; ReadFleetReportJson goes the other way through ReadRun. The two directions share
 * nothing but the key names, so a key renamed on one side has to be renamed on the other. Derived
 * values (a cell's word, the changes, the item list) are written but not read back.
 */
#include "fleet_json_reader.h"
#include "fleet_report.h"
#include "json_writer.h"

namespace quorvel::sim_tool {
namespace {

// The report holds UTF-8 and the writer's String takes wide text, so strings are converted here. A
// null key writes an array element, as WriteRun does for the warnings.
void Text(JsonWriter& json, const char* key, const std::string& value) { json.String(key, FromUtf8(value)); }

// The map hands the items out by ascending number, so the same items give the same order in the
// output.
void WriteItems(JsonWriter& json, const char* key, const std::map<int, FleetItem>& items) {
  json.BeginArray(key);
  for (const auto& [number, item] : items) {
    json.BeginObject();
    json.Int("number", number);
    Text(json, "title", item.title);
    Text(json, "type", item.type);
    json.EndObject();
  }
  json.EndArray();
}

void WriteRun(JsonWriter& json, const char* key, const FleetRun& run) {
  json.BeginObject(key);
  json.Bool("ran", run.ran);
  Text(json, "error", run.error);
  Text(json, "model", run.model);
  Text(json, "osVersion", run.osVersion);
  Text(json, "osTag", run.osTag);
  Text(json, "language", run.language);
  json.Bool("is64", run.is64);
  Text(json, "gate", run.gate);
  json.Int("restarts", run.restarts);
  Text(json, "installEnd", run.installEnd);
  WriteItems(json, "items", run.items);
  json.BeginArray("cells");
  for (const auto& [number, cell] : run.cells) {
    json.BeginObject();
    json.Int("number", number);
    // Worked out from the cell's other fields; ReadRun does not read it, so a changed word never
    // alters a report that is read back.
    Text(json, "word", CellWord(cell));
    Text(json, "state", cell.state);
    Text(json, "reason", cell.reason);
    Text(json, "version", cell.version);
    Text(json, "versionStatus", cell.versionStatus);
    Text(json, "outcome", cell.outcome);
    // Three states: true, false, and null when nothing was found out. ReadRun sets the optional
    // only from a Bool, so null comes back as unset and not as false.
    if (cell.verified) json.Bool("verified", *cell.verified); else json.Null("verified");
    if (cell.installedAtEnd) json.Bool("installedAtEnd", *cell.installedAtEnd); else json.Null("installedAtEnd");
    json.EndObject();
  }
  json.EndArray();
  json.BeginArray("warnings");
  for (const auto& warning : run.warnings) Text(json, nullptr, warning);
  json.EndArray();
  Text(json, "log", run.log);
  json.EndObject();
}

// Writes what CompareWithBaseline finds for one machine. FleetReportJson calls it only when the
// machine has a baseline, so "changes" does not appear beside a null "baseline".
void WriteChanges(JsonWriter& json, const FleetMachineResult& machine, const FleetReport& report) {
  const FleetMachineChanges changes = CompareWithBaseline(machine);
  json.BeginObject("changes");
  Text(json, "gate", changes.gate);
  json.BeginArray("items");
  for (const auto& change : changes.items) {
    json.BeginObject();
    json.Int("number", change.number);
    // A change carries just the item's number, so the title is looked up in the report's items; it
    // stays empty if no item has that number.
    std::string title;
    for (const auto& item : report.items) {
      if (item.number == change.number) title = item.title;
    }
    Text(json, "title", title);
    Text(json, "what", change.what);
    Text(json, "before", change.before);
    Text(json, "after", change.after);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// Counterpart of WriteRun: rebuilds a run from its object, for the run and the baseline alike.
FleetRun ReadRun(const JsonValue& value) {
  FleetRun run;
  run.ran = value["ran"].Flag();
  run.error = value["error"].Text();
  run.model = value["model"].Text();
  run.osVersion = value["osVersion"].Text();
  run.osTag = value["osTag"].Text();
  run.language = value["language"].Text();
  run.is64 = value["is64"].Flag();
  run.gate = value["gate"].Text();
  run.restarts = static_cast<int>(value["restarts"].Integer());
  run.installEnd = value["installEnd"].Text();
  for (const auto& item : value["items"].Items()) {
    const int number = static_cast<int>(item["number"].Integer());
    // The number is both the map key and a field of the item. If a number came twice, the later
    // entry would replace the earlier one.
    run.items[number] = FleetItem{number, item["title"].Text(), item["type"].Text()};
  }
  for (const auto& c : value["cells"].Items()) {
    // Creates the cell on first sight of its number; the reference stays valid because a map does
    // not move its elements.
    FleetCell& cell = run.cells[static_cast<int>(c["number"].Integer())];
    cell.state = c["state"].Text();
    cell.reason = c["reason"].Text();
    cell.version = c["version"].Text();
    cell.versionStatus = c["versionStatus"].Text();
    cell.outcome = c["outcome"].Text();
    if (c["verified"].kind() == JsonValue::Kind::Bool) cell.verified = c["verified"].Flag();
    if (c["installedAtEnd"].kind() == JsonValue::Kind::Bool) cell.installedAtEnd = c["installedAtEnd"].Flag();
  }
  for (const auto& warning : value["warnings"].Items()) run.warnings.push_back(warning.Text());
  run.log = value["log"].Text();
  return run;
}

}  // namespace

std::string FleetReportJson(const FleetReport& report) {
  JsonWriter json;
  json.BeginObject();
  // The mark by which ReadFleetReportJson knows its own reports; it compares this text exactly, so
  // both places must change together.
  json.String("report", L"quorvel-sim fleet");
  Text(json, "medium", report.medium);
  Text(json, "baselineMedium", report.baselineMedium);
  json.Bool("install", report.install);
  json.Int("machineCount", report.machineCount);
  Text(json, "shard", report.shard);
  json.BeginArray("items");
  for (const auto& item : report.items) {
    json.BeginObject();
    json.Int("number", item.number);
    Text(json, "title", item.title);
    Text(json, "type", item.type);
    json.EndObject();
  }
  json.EndArray();
  json.BeginArray("machines");
  for (const auto& machine : report.machines) {
    json.BeginObject();
    json.Int("index", machine.machine.index);
    Text(json, "name", machine.machine.name);
    Text(json, "profile", machine.machine.profile);
    json.BeginObject("axes");
    for (const auto& [axis, value] : machine.machine.axes) Text(json, axis.c_str(), value);
    json.EndObject();
    WriteRun(json, "run", machine.run);
    // The key is written either way: an object when there was a baseline run, null when not. The
    // reader tells the two apart by IsNull.
    if (machine.baseline) {
      WriteRun(json, "baseline", *machine.baseline);
      WriteChanges(json, machine, report);
    } else {
      json.Null("baseline");
    }
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.Text() + "\n";
}

// Returns false with error set when the text does not parse or lacks the report's mark; both
// checks come before the first write to report, which is then left as it was. Machines are
// appended, so report should come in without any.
bool ReadFleetReportJson(const std::string& text, FleetReport& report, std::string& error) {
  JsonValue document;
  if (!ParseJson(text, document, error)) return false;
  if (document["report"].Text() != "quorvel-sim fleet") {
    error = "not the JSON report of quorvel-sim fleet";
    return false;
  }
  report.medium = document["medium"].Text();
  report.baselineMedium = document["baselineMedium"].Text();
  report.install = document["install"].Flag();
  report.machineCount = static_cast<int>(document["machineCount"].Integer());
  report.shard = document["shard"].Text();
  for (const auto& m : document["machines"].Items()) {
    FleetMachineResult machine;
    machine.machine.index = static_cast<int>(m["index"].Integer());
    machine.machine.name = m["name"].Text();
    machine.machine.profile = m["profile"].Text();
    for (const auto& [axis, value] : m["axes"].Members()) machine.machine.axes[axis] = value.Text();
    machine.run = ReadRun(m["run"]);
    if (!m["baseline"].IsNull()) machine.baseline = ReadRun(m["baseline"]);
    report.machines.push_back(std::move(machine));
  }
  // The items are collected again from the machines just read, not taken from the document's
  // "items", so this has to follow the loop.
  report.items = CollectItems(report.machines);
  return true;
}

}  // namespace quorvel::sim_tool
