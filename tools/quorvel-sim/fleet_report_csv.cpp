/*
 * Writes the report as comma-separated lines in one of two layouts. With a baseline medium it
 * lists changes, otherwise it lists the machines' cells. In both, the columns that describe the
 * machine are built once and copied for each of its lines, and Line quotes and joins the fields.
 * Each list of fields has to match its header in number and order, as nothing checks this.
 */
#include "fleet_report.h"
#include "fleet_report_common.h"

namespace quorvel::sim_tool {
namespace {

// A field quoted when it holds a comma, a quote or a line break.
std::string Field(const std::string& text) {
  // A quote inside a quoted field is doubled: a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += Field(fields[i]);
  }
  // CR LF ends each line on every platform, which is the usual CSV line end.
  return line + "\r\n";
}

// Gives the first title with this number, or an empty field when the report has no such item.
std::string TitleOf(const FleetReport& report, int number) {
  for (const auto& item : report.items) {
    if (item.number == number) return item.title;
  }
  return std::string();
}

}  // namespace

std::string FleetReportCsv(const FleetReport& report) {
  std::string out;
  // This layout has ten columns, five for the machine and five for the change. A machine without
  // changes gets no line.
  if (!report.baselineMedium.empty()) {
    out += Line({"machine", "model", "os", "bits", "language", "item", "title", "change", "before", "after"});
    for (const auto& m : report.machines) {
      const FleetMachineChanges changes = CompareWithBaseline(m);
      const std::vector<std::string> machine{m.machine.name, m.run.model, m.run.osVersion, BitsWord(m.run), m.run.language};
      auto fields = machine;
      if (!changes.gate.empty()) {
        // A gate change belongs to no item, so item and title stay empty, and its whole "before ->
        // after" text goes into the last column.
        fields.insert(fields.end(), {"", "", "gate", "", changes.gate});
        out += Line(fields);
      }
      for (const auto& change : changes.items) {
        // Starts again from the machine's five columns, because fields still holds the previous
        // line.
        fields = machine;
        fields.insert(fields.end(), {std::to_string(change.number), TitleOf(report, change.number), change.what,
                                     change.before, change.after});
        out += Line(fields);
      }
    }
    return out;
  }
  out += Line({"machine", "model", "os", "bits", "language", "gate", "item", "title", "word", "state", "reason", "version",
               "version_status", "outcome", "restarts", "installation", "error"});
  for (const auto& m : report.machines) {
    const FleetRun& run = m.run;
    const std::vector<std::string> machine{m.machine.name, run.model, run.osVersion, BitsWord(run), run.language,
                                           run.ran ? run.gate : std::string("ERROR")};
    const std::string restarts = report.install && run.ran ? std::to_string(run.restarts) : std::string();
    const std::string end = report.install ? InstallEndWord(run) : std::string();
    // A machine without cells still gets one line, so that its gate answer or error is not lost.
    // Eight empty fields stand for the columns from item to outcome.
    if (!run.ran || run.cells.empty()) {
      auto fields = machine;
      fields.insert(fields.end(), {"", "", "", "", "", "", "", "", restarts, end, run.error});
      out += Line(fields);
      continue;
    }
    for (const auto& [number, cell] : run.cells) {
      auto fields = machine;
      fields.insert(fields.end(), {std::to_string(number), TitleOf(report, number), CellWord(cell), cell.state, cell.reason,
                                   cell.version, cell.versionStatus, cell.outcome, restarts, end, ""});
      out += Line(fields);
    }
  }
  return out;
}

}  // namespace quorvel::sim_tool
