// The HTML report: one file that any browser shows as it is (no network, no
// scripts). The filters are radio buttons whose :checked state hides rows by
// CSS, each cell has a colour and a word (it reads in black and white), and
// each machine's log is one click away: a link to a section that only the
// :target rule shows.
#include <set>

#include "fleet_report.h"
#include "fleet_report_common.h"

namespace quorvel::sim_tool {
namespace {

// Makes text fit for element content and for attribute values in double quotes, which is how this
// page writes them. The single quote is left alone, so an attribute in single quotes would need
// more. Bytes of multi-byte UTF-8 characters match none of the cases and pass through unchanged.
std::string Html(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The c- and g- classes are the ones that CellClass, ChangeClass and RowStart put together from
// words at run time, so a new cell word needs a rule here to get a colour. The radio buttons are
// made transparent and tiny instead of display: none, which would take them out of reach of the
// keyboard.
constexpr char kStyle[] = R"(
body { font: 14px/1.35 "DejaVu Sans", Arial, sans-serif; margin: 16px; color: #111; background: #fff; }
h1 { font-size: 18px; margin: 0 0 8px; }
input.f { position: absolute; opacity: 0; width: 1px; height: 1px; }
.filters { margin: 6px 0 12px; }
.filters div { margin: 3px 0; }
.filters b { display: inline-block; width: 5.5em; }
.filters label { display: inline-block; border: 1px solid #888; border-radius: 3px; padding: 1px 7px; margin: 1px 2px;
  cursor: pointer; background: #f4f4f4; }
table.fleet { border-collapse: collapse; }
table.fleet th, table.fleet td { border: 1px solid #999; padding: 2px 5px; text-align: left; white-space: nowrap; }
table.fleet thead th { background: #e8e8e8; vertical-align: bottom; }
table.fleet thead th.item span { writing-mode: vertical-rl; transform: rotate(180deg); display: inline-block;
  max-height: 16em; overflow: hidden; text-overflow: ellipsis; font-weight: normal; }
table.fleet thead th.item b { display: block; }
table.fleet tbody th { font-weight: normal; }
.c-ticked, .c-done { background: #8fd694; }
.c-listed { background: #d3f0d5; }
.c-installed { background: #c9dcf0; }
.c-failed, .g-error, .c-gone { background: #f19a9a; font-weight: bold; }
.c-reboot, .c-installing, .c-changed { background: #f7d37c; }
.c-hidden { background: #f2f2f2; color: #555; }
.c-none { background: #fff; color: #999; }
.c-new { background: #8fd694; font-weight: bold; }
.g-refused { background: #f7d37c; }
.g-pass { background: #d3f0d5; }
.legend { margin-top: 14px; columns: 2; max-width: 60em; }
.legend span { display: inline-block; min-width: 6em; border: 1px solid #999; padding: 0 4px; margin: 1px 6px 1px 0; }
.log { display: none; margin-top: 16px; border-top: 2px solid #444; }
.log:target { display: block; }
.log pre { white-space: pre-wrap; font: 12px/1.3 "DejaVu Sans Mono", monospace; background: #f8f8f8; padding: 8px; }
.note { color: #444; }
.warning { border: 2px solid #b00; padding: 3px 8px; margin: 4px 0; max-width: 70em; }
)";

// A value's place in values, counted from 1, is the number in its radio id and row class; 0 is the
// "all" button.
struct Filter {
  const char* name;   // its heading
  const char* prefix; // of its radio ids and its row classes
  std::vector<std::string> values;
};

// Machines that did not run share one made-up value, so the filter can pick them out as a group.
std::string ModelOf(const FleetMachineResult& m) { return m.run.ran ? m.run.model : "(did not run)"; }
// Version and word size form one value: a 64-bit machine with version "10.0" gives "10.0 64-bit".
std::string OsOf(const FleetMachineResult& m) {
  return m.run.ran ? (m.run.osVersion.empty() ? "(no OS version string)" : m.run.osVersion) + " " + BitsWord(m.run)
                   : "(did not run)";
}
std::string LangOf(const FleetMachineResult& m) { return m.run.ran ? m.run.language : "(did not run)"; }

// Collects the values that occur in the report, each once, in the order the machines first show
// them. RowStart picks the three filters by position, so their order here and there must stay the
// same.
std::vector<Filter> Filters(const FleetReport& report) {
  std::vector<Filter> filters{{"Model", "fm", {}}, {"Windows", "fo", {}}, {"Language", "fl", {}}};
  std::set<std::string> seen[3];
  for (const auto& m : report.machines) {
    const std::string values[3] = {ModelOf(m), OsOf(m), LangOf(m)};
    for (int f = 0; f < 3; ++f) {
      if (seen[f].insert(values[f]).second) filters[f].values.push_back(values[f]);
    }
  }
  return filters;
}

// Counted from 1 to match the radio ids. A row's value is found as long as RowStart uses the same
// ModelOf, OsOf and LangOf that Filters collected from; a 0 would make the row vanish under any
// choice but "all".
size_t IndexOf(const std::vector<std::string>& values, const std::string& value) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] == value) return i + 1;
  }
  return 0;
}

// The filters' radio buttons and labels, and the style rules that make them work.
struct FilterParts {
  // The controls must come before the table and under the same parent, since the ~ in the rules
  // reaches only later siblings.
  std::string style, controls;
};

// For models A and B this makes the buttons fm0 (all), fm1 and fm2, and for B the rule
// "#fm2:checked ~ table.fleet tbody tr:not(.fm2) { display: none; }". The radios are gathered
// apart from the labels and put in front of the filters div, because a radio inside that div would
// be no sibling of the table. Each filter hides rows by itself, so a row shows only when all three
// let it through.
FilterParts RadiosAndStyle(const std::vector<Filter>& filters) {
  std::string radios, style, labels = "<div class=\"filters\">\n";
  for (const auto& filter : filters) {
    const std::string p = filter.prefix;
    // The shared name allows one choice per filter, and "all" is checked at first so that the page
    // opens with no row filtered out.
    radios += "<input class=\"f\" type=\"radio\" name=\"" + p + "\" id=\"" + p + "0\" checked>\n";
    labels += "<div><b>" + std::string(filter.name) + "</b><label for=\"" + p + "0\">all</label>";
    // Starts a selector list that the loop extends by one selector per value; the block added
    // after the loop then highlights the label of the checked button.
    style += "#" + p + "0:checked ~ .filters label[for=" + p + "0]";
    for (size_t i = 1; i <= filter.values.size(); ++i) {
      const std::string id = p + std::to_string(i);
      radios += "<input class=\"f\" type=\"radio\" name=\"" + p + "\" id=\"" + id + "\">\n";
      labels += "<label for=\"" + id + "\">" + Html(filter.values[i - 1]) + "</label>";
      style += ", #" + id + ":checked ~ .filters label[for=" + id + "]";
    }
    style += " { background: #333; color: #fff; }\n";
    // Starts at 1: "all" has no hiding rule and so leaves every row to the other filters.
    for (size_t i = 1; i <= filter.values.size(); ++i) {
      const std::string id = p + std::to_string(i);
      style += "#" + id + ":checked ~ table.fleet tbody tr:not(." + id + ") { display: none; }\n";
    }
    labels += "</div>\n";
  }
  return FilterParts{style, radios + labels + "</div>\n"};
}

// Opens a row and writes its six machine columns, which must match the first six of HeaderRow. The
// row is left open for the caller to add its cells and the closing tag. A machine with the second
// model, first OS and third language gets the classes "fm2 fo1 fl3".
std::string RowStart(const FleetMachineResult& m, const std::vector<Filter>& filters) {
  const std::string classes = "fm" + std::to_string(IndexOf(filters[0].values, ModelOf(m))) + " fo" +
                              std::to_string(IndexOf(filters[1].values, OsOf(m))) + " fl" +
                              std::to_string(IndexOf(filters[2].values, LangOf(m)));
  const FleetRun& run = m.run;
  const std::string gate = GateWord(run);
  std::string gateTitle = run.ran ? run.gate : run.error;
  // The link target must be the same "log-" and index that Logs gives the section as its id.
  std::string row = "<tr class=\"" + classes + "\"><th><a href=\"#log-" + std::to_string(m.machine.index) + "\">" +
                    Html(m.machine.name) + "</a></th><td>" + Html(run.model) + "</td><td>" + Html(run.osVersion) +
                    "</td><td>" + BitsWord(run) + "</td><td>" + Html(run.language) + "</td>";
  // The style has g-error in small letters and class names are case-sensitive, so ERROR is mapped;
  // "pass" and "refused" fit as they are. The tooltip holds the full answer behind the short word.
  row += "<td class=\"g-" + std::string(gate == "ERROR" ? "error" : gate) + "\" title=\"" + Html(gateTitle) + "\">" +
         Html(gate) + "</td>";
  return row;
}

// The cell's colour class: by what it shows.
std::string CellClass(const FleetCell& cell) {
  // Words with a leading dash share one colour: "-model" gives c-hidden, while "ticked" gives
  // c-ticked.
  const std::string word = CellWord(cell);
  if (!word.empty() && word[0] == '-') return "c-hidden";
  return "c-" + word;
}

std::string CellTitle(const FleetCell& cell) {
  std::string title = cell.state;
  if (!cell.reason.empty()) title += ": " + cell.reason;
  if (!cell.version.empty()) title += "; version " + cell.version;
  if (!cell.versionStatus.empty()) title += " (" + cell.versionStatus + ")";
  if (!cell.outcome.empty()) title += "; ended " + cell.outcome;
  // The outer test asks whether the report says anything at all, so an unknown result adds no
  // words and is not shown as "not verified".
  if (cell.verified) title += *cell.verified ? ", verified" : ", not verified";
  if (cell.installedAtEnd) title += *cell.installedAtEnd ? "; on the machine at the end" : "; not on the machine at the end";
  return title;
}

// The six fixed columns belong to RowStart, and ChangesTable counts on six as well for its
// colspan. With restarts set, two more columns follow the items, which MatrixBody fills when the
// report has an installation.
std::string HeaderRow(const std::vector<FleetItem>& items, bool restarts) {
  std::string row = "<thead><tr><th>machine (log)</th><th>model</th><th>OS</th><th>bits</th><th>lang</th><th>gate</th>";
  for (const auto& item : items) {
    row += "<th class=\"item\" title=\"" + Html(item.title + " (" + item.type + ")") + "\"><span>" + Html(item.title) +
           "</span><b>#" + std::to_string(item.number) + "</b></th>";
  }
  if (restarts) row += "<th>restarts</th><th>installation</th>";
  return row + "</tr></thead>\n";
}

std::string MatrixBody(const FleetReport& report, const std::vector<Filter>& filters) {
  std::string body = "<tbody>\n";
  for (const auto& m : report.machines) {
    body += RowStart(m, filters);
    // Goes by the report's columns and not by the machine's own cells, so that an item the machine
    // lacks still takes its place as a dot and the later cells stay in line.
    for (const auto& item : report.items) {
      const auto found = m.run.cells.find(item.number);
      if (found == m.run.cells.end()) {
        body += "<td class=\"c-none\">.</td>";
        continue;
      }
      body += "<td class=\"" + CellClass(found->second) + "\" title=\"" + Html(CellTitle(found->second)) + "\">" +
              Html(CellWord(found->second)) + "</td>";
    }
    if (report.install) {
      const std::string end = InstallEndWord(m.run);
      // Restarts stay blank for a machine that did not run, as a 0 would look like a result. The
      // reason goes into the tooltip only for "stopped"; "ended" needs none.
      body += "<td>" + (m.run.ran ? std::to_string(m.run.restarts) : std::string()) + "</td><td class=\"" +
              (end == "stopped" ? "c-failed" : "c-none") + "\" title=\"" + Html(end == "stopped" ? m.run.installEnd : "") +
              "\">" + Html(end) + "</td>";
    }
    body += "</tr>\n";
  }
  return body + "</tbody>\n";
}

// The text may join several changes, so it is searched and not compared. A change in what is
// offered decides the colour before a change of version or outcome: "newly offered, version
// changed" gives c-new.
std::string ChangeClass(const std::string& what) {
  if (what.find("newly offered") != std::string::npos) return "c-new";
  if (what.find("no longer offered") != std::string::npos) return "c-gone";
  return "c-changed";
}

// Needs two passes: the columns are the items that changed on some machine, and these are known
// only after every machine has been compared. Machines without a change get no row and are added
// to unchanged, which the caller must set to 0 first.
std::string ChangesTable(const FleetReport& report, const std::vector<Filter>& filters, int& unchanged) {
  std::vector<std::pair<const FleetMachineResult*, FleetMachineChanges>> changed;
  std::set<int> numbers;
  for (const auto& m : report.machines) {
    FleetMachineChanges changes = CompareWithBaseline(m);
    if (changes.Empty()) {
      ++unchanged;
      continue;
    }
    for (const auto& change : changes.items) numbers.insert(change.number);
    // Keeps a pointer into report.machines, which outlives this table; m must stay a reference in
    // the loop, since a pointer to a copy would dangle.
    changed.emplace_back(&m, std::move(changes));
  }
  std::vector<FleetItem> items;
  // Filtering the report's own list keeps its column order and brings the titles along.
  for (const auto& item : report.items) {
    if (numbers.count(item.number) > 0) items.push_back(item);
  }
  std::string table = "<table class=\"fleet\">\n" + HeaderRow(items, false) + "<tbody>\n";
  for (const auto& [m, changes] : changed) {
    table += RowStart(*m, filters);
    for (const auto& item : items) {
      const FleetChange* change = nullptr;
      for (const auto& c : changes.items) {
        if (c.number == item.number) change = &c;
      }
      // Left empty and without the matrix's dot, because here it means that this item did not
      // change on this machine.
      if (change == nullptr) {
        table += "<td class=\"c-none\"></td>";
        continue;
      }
      table += "<td class=\"" + ChangeClass(change->what) + "\" title=\"" + Html(change->before + " -> " + change->after) +
               "\">" + Html(change->what) + "<br><small>" + Html(change->before + " \u2192 " + change->after) +
               "</small></td>";
    }
    table += "</tr>\n";
    if (!changes.gate.empty()) {
      table += "<tr class=\"" + std::string("note") + "\"><td colspan=\"" + std::to_string(6 + items.size()) +
               "\">gate: " + Html(changes.gate) + "</td></tr>\n";
    }
  }
  return table + "</tbody></table>\n";
}

std::string Legend() {
  std::string legend = "<div class=\"legend\">\n";
  for (const auto& [word, meaning] : CellWordMeanings()) {
    FleetCell cell;
    cell.state = word[0] == '-' ? "hidden" : word;
    // Takes the colour by the same rule as CellClass, so a legend entry looks like the cells it
    // explains.
    legend += "<div><span class=\"" + std::string(word[0] == '-' ? "c-hidden" : "c-" + word) + "\">" + Html(word) +
              "</span>" + Html(meaning) + "</div>\n";
  }
  return legend + "</div>\n";
}

// Every machine gets a section, which the style hides until a link makes its id the page's target.
std::string Logs(const FleetReport& report) {
  std::string logs;
  for (const auto& m : report.machines) {
    logs += "<section class=\"log\" id=\"log-" + std::to_string(m.machine.index) + "\"><h2>" + Html(m.machine.name) +
            "</h2>\n<p>profile: " + Html(m.machine.profile) + "</p>\n";
    if (!m.run.ran) logs += "<p><b>did not run:</b> " + Html(m.run.error) + "</p>\n";
    else if (m.run.gate != "pass") logs += "<p><b>refused:</b> " + Html(m.run.gate) + "</p>\n";
    // Stands apart from the two lines before it, because the baseline run can fail when the
    // machine's run on the medium did not.
    if (m.baseline && !m.baseline->ran) logs += "<p><b>on the baseline medium, did not run:</b> " + Html(m.baseline->error) + "</p>\n";
    logs += "<pre>" + Html(m.run.log) + "</pre></section>\n";
  }
  return logs;
}

}  // namespace

// The filters are worked out once and handed to both the controls and the rows, so that a number
// means the same value in each. The generated rules follow kStyle in the head, and the body then
// holds warnings, controls, table, notes and logs in that order.
std::string FleetReportHtml(const FleetReport& report) {
  const std::vector<Filter> filters = Filters(report);
  const FilterParts parts = RadiosAndStyle(filters);
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     Html(ReportTitle(report)) + "</title>\n<style>" + kStyle + parts.style + "</style>\n</head>\n<body>\n<h1>" +
                     Html(ReportTitle(report)) + "</h1>\n";
  for (const auto& [warning, machines] : CollectWarnings(report.machines)) {
    page += "<p class=\"warning\"><b>Warning</b> (" + std::to_string(machines) + " machine" + (machines == 1 ? "" : "s") +
            "): " + Html(warning) + "</p>\n";
  }
  page += parts.controls;
  // With a baseline the page shows the changes alone; the full matrix and its legend are left out.
  if (!report.baselineMedium.empty()) {
    int unchanged = 0;
    page += ChangesTable(report, filters, unchanged);
    page += "<p class=\"note\">" + std::to_string(unchanged) + " machine" + (unchanged == 1 ? "" : "s") +
            " without a change.</p>\n";
  } else {
    // HeaderRow is told of the two installation columns by report.install, the same flag
    // MatrixBody reads for their cells; if the two differed, the header would not fit the rows.
    page += "<table class=\"fleet\">\n" + HeaderRow(report.items, report.install) + MatrixBody(report, filters) +
            "</table>\n";
    page += "<p class=\"note\">A machine's name opens its log. A dot: the machine shows no list.</p>\n";
    page += Legend();
  }
  // Also counts machines that failed on the baseline medium alone, whose reason stands in their
  // log section.
  const int failed = FailedMachines(report);
  if (failed > 0) page += "<p><b>" + std::to_string(failed) + " machine(s) did not run</b> (gate ERROR).</p>\n";
  page += Logs(report);
  return page + "</body>\n</html>\n";
}

}  // namespace quorvel::sim_tool
