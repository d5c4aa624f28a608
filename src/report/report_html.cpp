/*
 * Turns a finished Report into one HTML page, appended to a single string from top to bottom: a
 * summary with the installations, a section per start with its item table, then the unknown lines.
 * Text taken from the logs goes through E or one of its two variants, which escape it, while fixed
 * markup is appended as it stands. WriteHtmlReport drives the order and hands the step rows of an
 * item to AppendStepRows. The Report is only read, and values it marks as unknown are shown as
 * such rather than left blank.
 */
#include <initializer_list>
#include <string_view>

#include "report/json_text.h"
#include "report/report_writers.h"
#include "text/wide_text.h"

namespace quorvel::report {
namespace {

using std::string;
using std::wstring;

string E(const wstring& text) { return HtmlEscaped(text); }
// An empty field means the value is unknown, so the page shows a question mark there instead of a
// gap.
string EOr(const wstring& text) { return text.empty() ? "?" : E(text); }
string ENotLogged(const wstring& text) { return text.empty() ? "not in the log" : E(text); }

// The returned names must match the class selectors in kStyle. A verdict outside the three tested,
// such as UNFINISHED or an empty one, falls through to the grey "open".
string VerdictClass(const wstring& verdict) {
  if (verdict == L"DONE") return "done";
  if (verdict == L"FAILED") return "failed";
  if (verdict == L"RESTART") return "restart";
  return "open";
}

const char kStyle[] =
    "body{font-family:sans-serif;margin:1.5em;color:#222}h1{font-size:1.4em}h2{font-size:1.15em;margin-top:1.6em}"
    "table{border-collapse:collapse;margin:.4em 0}td,th{border:1px solid #ccc;padding:.25em .5em;text-align:left;"
    "vertical-align:top;font-size:.9em}th{background:#eee}.done{background:#e3f5e1}.failed{background:#fbe0e0}"
    ".restart{background:#fff4d6}.open{background:#eee}.summary{background:#f6f8fa;border:1px solid #ccd;"
    "padding:.6em 1em}.missing{color:#a33}img{max-width:480px;border:1px solid #999}code{font-size:.9em}";

// Appends pieces one by one (a chain of + on temporaries makes g++ 12 warn
// of overlapping copies that cannot happen).
void Append(string& out, std::initializer_list<std::string_view> pieces) {
  // The views may point into temporaries built in the caller's argument list: those live until the
  // whole call ends. A list of views stored for later use would dangle.
  for (std::string_view piece : pieces) out.append(piece.data(), piece.size());
}

// Writes one row of six cells per step, matching the header row written by WriteHtmlReport. The
// first cell stays empty because the item has its own row above.
void AppendStepRows(string& out, const ItemRecord& item) {
  for (const StepRecord& step : item.steps) {
    const string time = step.ran ? E(StepTimeText(step.durationMs)) : "not run";
    // Missing logs are named once in the summary, not on every step.
    const bool exitUnknown = step.ran && !step.shellExitKnown && !step.starterExitKnown &&
                             step.exitNote.find(L"are missing") == std::wstring::npos;
    // The test above matches the words "are missing" inside exitNote, so rewording that note where
    // it is set would make it appear under each such step.
    Append(out, {"<tr><td></td><td>", E(StepLabel(step)), "</td><td><code>", E(step.program),
                 step.parameters.empty() ? "" : " ", E(step.parameters), "</code></td><td>", time, "</td><td>",
                 E(ExitText(step))});
    if (exitUnknown) Append(out, {"<br><small>", E(TrimWhite(step.exitNote)), "</small>"});
    // An install that matched reads "match: " and then the finding; with no verification the
    // finding stands alone, without the colon.
    Append(out, {"</td><td>", step.verification.empty() ? "" : E(step.verification), step.verification.empty() ? "" : ": ",
                 E(step.finding)});
    if (!step.note.empty()) Append(out, {"<br><small>", E(step.note), "</small>"});
    out += "</td></tr>\n";
  }
}

}  // namespace

std::string WriteHtmlReport(const Report& report) {
  // The page loads nothing: its style is inline and its pictures are data.
  string out =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
      "style-src 'unsafe-inline'\"><title>Quorvel installation report</title>";
  out += string("<style>") + kStyle + "</style></head><body>\n<h1>Quorvel installation report</h1>\n";
  out += "<div class=\"summary\">\n";
  if (report.starts.empty()) out += "<p>No start of the program was found in the logs.</p>\n";
  for (size_t n = 0; n < report.installations.size(); ++n) {
    const Installation& inst = report.installations[n];
    // firstStart must be a valid index into report.starts, as operator[] does not check it.
    const StartRecord& first = report.starts[inst.firstStart];
    out += "<p><b>Installation " + ToUtf8(DecimalText(static_cast<long long>(n + 1))) + "</b>: " +
           EOr(first.banner.Text()) + ", " + EOr(first.model) + " " + EOr(first.os) + "<br>";
    // The counts are size_t while %d takes an int, so each goes through Int first.
    out += ToUtf8(FormatW(L"%d offered, %d installed, %d failed, %d restart(s), %d start(s), total time ",
                          Int(inst.offered), Int(inst.installed), Int(inst.failed), Int(inst.restarts),
                          Int(inst.startCount))) +
           E(DurationText(inst.totalSeconds)) + "<br>end: " + EOr(inst.end) + "</p>\n";
    if (!inst.failures.empty()) {
      out += "<ul>";
      for (const wstring& failure : inst.failures) out += "<li class=\"failed\">" + E(failure) + "</li>";
      out += "</ul>\n";
    }
  }
  // unknownCount also counts lines that were not kept, so it can exceed the length of the list at
  // the end of the page.
  out += "<p>UAC: " + EOr(report.uacLeft) + "<br>New-hardware pop-ups: " + EOr(report.newHardwareLeft) + "<br>" +
         "Unknown lines: " + ToUtf8(DecimalText(static_cast<long long>(report.unknownCount))) + "</p>\n";
  for (const wstring& missing : report.missing) out += "<p class=\"missing\">Missing: " + E(missing) + "</p>\n";
  out += "</div>\n";

  // Headings count from 1, whereas firstStart in the JSON report is an index from 0: "Start 3"
  // here is index 2 there.
  for (size_t i = 0; i < report.starts.size(); ++i) {
    const StartRecord& start = report.starts[i];
    out += "<h2>Start " + ToUtf8(DecimalText(static_cast<long long>(i + 1))) + ": " + EOr(start.banner.Text()) +
           ", " + E(StartedByText(start)) + "</h2>\n";
    out += "<p>" + EOr(start.model) + ", " + EOr(start.os) + " (" + EOr(start.osDisplay) + "), variant " +
           ENotLogged(start.variant) + ", language " + ENotLogged(start.language) + ", gate " + ENotLogged(start.gate) +
           "</p>\n";
    if (!start.offered.empty()) {
      out += "<p>Offered: ";
      // The separator goes before each entry but the first, so none trails.
      for (size_t k = 0; k < start.offered.size(); ++k) out += (k ? ", " : "") + E(start.offered[k]);
      out += "</p>\n";
    }
    for (const wstring& box : start.messageBoxes) out += "<p>Message box: " + E(box) + "</p>\n";
    if (!start.items.empty()) {
      out += "<table><tr><th>Item</th><th>Step</th><th>Command</th><th>Time</th><th>Exit</th><th>Finding</th></tr>\n";
      for (const ItemRecord& item : start.items) {
        // The item's row spans the six columns and takes its colour from the verdict; its steps
        // follow as rows of their own.
        Append(out, {"<tr class=\"", VerdictClass(item.verdict), "\"><td colspan=\"6\"><b>", E(ItemName(item)), "</b> ",
                     EOr(item.verdict), ": ", E(item.verdictText)});
        if (!item.resumedAt.empty()) Append(out, {" (resumed at its ", E(item.resumedAt), " step)"});
        out += "</td></tr>\n";
        AppendStepRows(out, item);
        if (!item.snapshot.empty()) {
          // Pictures are found by file name. Without a match no row is written, and the loop does
          // not stop at a match, so two snapshots of one name would both be shown.
          for (const Report::Snapshot& shot : report.snapshots) {
            if (shot.name != item.snapshot) continue;
            // The bytes travel inside the page as Base64, a third larger: 300 bytes become 400
            // characters. The page's policy admits images from data: addresses only.
            out += "<tr><td></td><td colspan=\"5\">Snapshot " + E(shot.name) + "<br><img alt=\"" + E(shot.name) +
                   "\" src=\"data:image/jpeg;base64," + Base64(shot.bytes) + "\"></td></tr>\n";
          }
        }
      }
      out += "</table>\n";
    }
    for (const wstring& note : start.notes) out += "<p>Note: " + E(note) + "</p>\n";
    if (start.restart) {
      // A negative comeBackSeconds means that no next start is known, and the phrase is dropped; 0
      // is a real value and is printed.
      out += "<p>Restart after " + EOr(start.restartAfter) + ", restart list " +
             (start.restartList.empty() ? string("(empty)") : E(start.restartList)) + ", resume by " +
             EOr(start.resumeHook) +
             (start.comeBackSeconds >= 0 ? ", next start " + E(DurationText(start.comeBackSeconds)) + " later" : string()) +
             "</p>\n";
    }
    // The wording in endText is preferred, then the short end word, then a question mark if both
    // are empty.
    out += "<p>End: " + EOr(start.endText.empty() ? start.end : start.endText) + "</p>\n";
  }
  if (!report.unknown.empty()) {
    out += "<h2>Unknown lines</h2><pre>";
    for (const UnknownLine& line : report.unknown) {
      // The text is cut to 300 characters before it is escaped; cutting afterwards could split an
      // escape sequence in the middle.
      out += E(line.file) + ":" + ToUtf8(DecimalText(static_cast<long long>(line.lineNumber))) + ": " +
             E(line.text.substr(0, 300)) + "\n";
    }
    out += "</pre>\n";
  }
  out += "</body></html>\n";
  return out;
}

}  // namespace quorvel::report
