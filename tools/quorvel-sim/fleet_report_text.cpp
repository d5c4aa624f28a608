/*
 * Renders a fleet report as text for people, plain or as Markdown. With a baseline medium,
 * FleetReportText gives the changes per machine; without one, it gives a table of machines against
 * items, followed by notes that explain its columns and words. Both forms end with the warnings.
 * The markdown flag is passed down through the helpers, which use it to choose headings, bullets,
 * escaping and table borders.
 */
#include <algorithm>

#include "fleet_report.h"
#include "fleet_report_common.h"

namespace quorvel::sim_tool {
namespace {

// Display width of UTF-8 text, counting characters (titles may hold any).
size_t Width(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx; leaving them out counts each character once.
  // "é" is the two bytes C3 A9 and counts as 1.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The min keeps the unsigned subtraction from wrapping when the text is wider than width; such
// text is returned uncut. "gate" padded to 6 gets two spaces.
std::string Pad(const std::string& text, size_t width) { return text + std::string(width - std::min(width, Width(text)), ' '); }

// In a Markdown table a bare bar would end the cell and a line break would end the row, so "a|b"
// becomes "a\|b" and breaks become spaces. Plain text passes through unchanged.
std::string Escaped(std::string text, bool markdown) {
  if (!markdown) return text;
  std::string out;
  for (char c : text) {
    if (c == '|') out += "\\|";
    else if (c == '\n' || c == '\r') out += ' ';
    else out += c;
  }
  return out;
}

std::string ItemColumn(int number) {
  std::string column = "#";
  column += std::to_string(number);
  return column;
}

// A box's text with line breaks, on one line of the notes.
std::string OneLine(const std::string& text, bool markdown) {
  // Dropping the carriage return makes a CR LF pair give one separator: "a\r\nb" becomes "a / b".
  // Escaping comes last, when no line breaks are left for it to turn into spaces.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    if (text[i] == '\n') {
      out += " / ";
      continue;
    }
    out += text[i];
  }
  return Escaped(out, markdown);
}

// Lays out rows in two passes, first the widest cell of each column, then the lines. The first row
// is the header, and rows may differ in length.
std::string Table(const std::vector<std::vector<std::string>>& rows, bool markdown) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()));
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
  }
  std::string out;
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string line;
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (markdown) line += "| " + Pad(rows[r][c], widths[c]) + " ";
      else line += (c == 0 ? "" : "  ") + Pad(rows[r][c], widths[c]);
    }
    // The closing bar goes on before trailing spaces are trimmed, so Markdown rows keep their
    // padding and only plain lines lose that of their last column.
    if (markdown) line += "|";
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
    if (markdown && r == 0) {
      for (size_t c = 0; c < rows[r].size(); ++c) {
        // Two dashes more than the column's width cover the space on either side of the cell: for
        // width 4, "| gate |" stands over "|------|".
        out += '|';
        out.append(widths[c] + 2, '-');
      }
      out += "|\n";
    }
  }
  return out;
}

// Header and rows are built separately and must add their columns in the same order: the fixed
// six, one per report item, then the two for the installation if report.install is set.
std::string MachineTable(const FleetReport& report, bool markdown) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header{"machine", "model", "OS", "bits", "lang", "gate"};
  for (const auto& item : report.items) header.push_back(ItemColumn(item.number));
  if (report.install) header.insert(header.end(), {"restarts", "installation"});
  rows.push_back(header);
  for (const auto& m : report.machines) {
    const FleetRun& run = m.run;
    std::vector<std::string> row{Escaped(m.machine.name, markdown), Escaped(run.model, markdown), run.osVersion,
                                 BitsWord(run), run.language, GateWord(run)};
    for (const auto& item : report.items) {
      const auto cell = run.cells.find(item.number);
      // A machine without a cell for the item gets a dot, which Notes explains below the table.
      row.push_back(cell == run.cells.end() ? "." : CellWord(cell->second));
    }
    // A machine that did not run shows no restart count, since a 0 would read as a run without
    // restarts.
    if (report.install) row.insert(row.end(), {run.ran ? std::to_string(run.restarts) : "", InstallEndWord(run)});
    rows.push_back(row);
  }
  return Table(rows, markdown);
}

// What the runs warned of, each once: a warning can make a whole column wrong
// (a medium without its device tool shows every driver's hardware absent).
std::string WarningsText(const FleetReport& report, bool markdown) {
  const auto warnings = CollectWarnings(report.machines);
  // Returning nothing here also leaves out the heading.
  if (warnings.empty()) return std::string();
  std::string out = markdown ? "\n**Warnings**\n\n" : "warnings:\n";
  for (const auto& [warning, machines] : warnings) {
    out += (markdown ? "- " : "  ") + Escaped(warning, markdown) + " (" + std::to_string(machines) + " machine" +
           (machines == 1 ? "" : "s") + ")\n";
  }
  return out;
}

std::string Notes(const FleetReport& report, bool markdown) {
  const std::string bullet = markdown ? "- " : "  ";
  std::string out = markdown ? "\n**Items**\n\n" : "\nitems:\n";
  for (const auto& item : report.items) {
    out += bullet + "#" + std::to_string(item.number) + " " + Escaped(item.title, markdown) + " (" + item.type + ")\n";
  }
  out += std::string(markdown ? "\n**Words**\n\n" : "words:\n");
  for (const auto& [word, meaning] : CellWordMeanings()) out += bullet + (markdown ? "`" + word + "`" : word) + ": " + meaning + "\n";
  out += bullet + (markdown ? "`.`" : ".") + ": the machine shows no list (refused, or it did not run)\n";
  // Gathered before anything is written, so that the heading appears only if some machine has
  // something to tell.
  std::string machines;
  for (const auto& m : report.machines) {
    // Asked before the gate: ReadFleetRun returns early for a run that failed, before it has read
    // a gate, and such a machine was not refused.
    if (!m.run.ran) machines += bullet + m.machine.name + ": did not run: " + m.run.error + "\n";
    else if (m.run.gate != "pass") {
      machines += bullet + m.machine.name + ": refused with the box \"" + OneLine(m.run.gate, markdown) + "\"\n";
    }
    // Stands apart from the chain above, so a machine can get this line as well as one of the
    // others.
    if (report.install && InstallEndWord(m.run) == "stopped") {
      machines += bullet + m.machine.name + ": the installation stopped: " + Escaped(m.run.installEnd, markdown) + "\n";
    }
  }
  if (!machines.empty()) out += std::string(markdown ? "\n**Machines**\n\n" : "machines:\n") + machines;
  out += WarningsText(report, markdown);
  return out;
}

// Writes a block for each machine that differs from its baseline and only counts the rest, so a
// long fleet with few changes stays short.
std::string ChangesText(const FleetReport& report, bool markdown) {
  const std::string bullet = markdown ? "- " : "  ";
  std::string out;
  int unchanged = 0;
  for (const auto& m : report.machines) {
    const FleetMachineChanges changes = CompareWithBaseline(m);
    if (changes.Empty()) {
      ++unchanged;
      continue;
    }
    out += markdown ? "\n**" : "\n";
    out += Escaped(m.machine.name, markdown) + (markdown ? "**" : "") + " (" + m.run.model + ", " + m.run.osVersion + ", " + BitsWord(m.run) + ", " + m.run.language + ")\n" +
           (markdown ? "\n" : "");
    if (!changes.gate.empty()) out += bullet + "gate: " + Escaped(changes.gate, markdown) + "\n";
    for (const auto& change : changes.items) {
      std::string title;
      for (const auto& item : report.items) {
        if (item.number == change.number) title = item.title;
      }
      out += bullet + "#" + std::to_string(change.number) + " " + Escaped(title, markdown) + ": " + change.what + " (" +
             change.before + " -> " + change.after + ")\n";
    }
  }
  out += '\n';
  out += std::to_string(unchanged) + " machine" + (unchanged == 1 ? "" : "s") + " without a change\n";
  return out + WarningsText(report, markdown);
}

}  // namespace

std::string FleetReportText(const FleetReport& report, bool markdown) {
  std::string out = (markdown ? "## " : "") + ReportTitle(report) + "\n";
  // A named baseline medium selects the comparison, which replaces the table and its notes.
  if (!report.baselineMedium.empty()) return out + ChangesText(report, markdown);
  out += '\n';
  out += MachineTable(report, markdown);
  return out + Notes(report, markdown);
}

}  // namespace quorvel::sim_tool
