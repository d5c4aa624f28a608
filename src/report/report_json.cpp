/*
 * Writes the Report as one JSON object, built from the inside out. Each inner object is collected
 * by a Fields, closed into a string, gathered in a vector, joined by Array and then set into its
 * parent with Raw. Fields appear in the order of the calls. Unknown stamps, exit codes and
 * durations become null, while unknown texts stay empty strings. Indents are passed down by hand
 * and affect only the layout, not the meaning.
 */
#include "report/json_text.h"
#include "report/report_writers.h"
#include "text/wide_text.h"

namespace quorvel::report {
namespace {

using std::string;
using std::wstring;

// Fields of one JSON object, written in order.
class Fields {
 public:
  // The indent is that of the closing brace; the fields sit two spaces deeper. Fields(4) puts its
  // fields at column 6.
  explicit Fields(int indent) : pad_(static_cast<size_t>(indent), ' ') {}
  Fields& Text(const char* key, const wstring& value) { return Raw(key, JsonQuoted(value)); }
  Fields& Number(const char* key, long long value) { return Raw(key, ToUtf8(DecimalText(value))); }
  Fields& Bool(const char* key, bool value) { return Raw(key, value ? "true" : "false"); }
  // The type is written report::Stamp because inside this class the plain name means this method.
  // A stamp without a year still counts as known and is written as "01/02 07:52:12"; only month 0
  // gives null.
  Fields& Stamp(const char* key, const report::Stamp& s) {
    return s.known() ? Text(key, s.Text()) : Raw(key, "null");
  }
  // The other adders all end here. The value must already be valid JSON and the key must need no
  // escaping, as both are inserted unchanged. An empty out_ marks the first field, which opens the
  // brace; later ones put a comma before themselves.
  Fields& Raw(const char* key, const string& json) {
    out_ += out_.empty() ? "{\n" : ",\n";
    out_ += pad_ + "  \"" + key + "\": " + json;
    return *this;
  }
  // The opening brace carries no padding, because the caller places the object after a key or
  // after Array's own padding. Nothing is changed, so the object could still take more fields.
  string Close() const { return out_.empty() ? "{}" : out_ + "\n" + pad_ + "}"; }

 private:
  string pad_;
  string out_;
};

// The items must be finished JSON. The indent is that of the closing bracket and elements go two
// deeper, so objects meant for Array(items, 2) are built with Fields(4).
string Array(const std::vector<string>& items, int indent) {
  if (items.empty()) return "[]";
  const string pad(static_cast<size_t>(indent), ' ');
  string out = "[\n";
  // JSON allows no comma after the last element, hence the test for a following one.
  for (size_t i = 0; i < items.size(); ++i) out += pad + "  " + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
  return out + pad + "]";
}

string Texts(const std::vector<wstring>& items, int indent) {
  std::vector<string> quoted;
  for (const wstring& item : items) quoted.push_back(JsonQuoted(item));
  return Array(quoted, indent);
}

string StepJson(const StepRecord& step, int indent) {
  Fields f(indent);
  f.Text("kind", step.kind).Number("attempt", step.attempt).Text("program", step.program);
  f.Text("parameters", step.parameters).Bool("ran", step.ran).Stamp("started", step.started).Stamp("ended", step.ended);
  // Only a negative duration means unknown; a step of 0 ms is written as 0.
  f.Raw("durationMs", step.durationMs >= 0 ? ToUtf8(DecimalText(step.durationMs)) : "null");
  // The shell's exit code wins over the starter's, and both are also written separately below.
  // With only a starter code of 5 known, exitCode is 5, shellExitCode null and starterExitCode 5.
  f.Raw("exitCode", step.shellExitKnown     ? ToUtf8(DecimalText(step.shellExitCode))
                    : step.starterExitKnown ? ToUtf8(DecimalText(step.starterExitCode))
                                            : "null");
  f.Raw("shellExitCode", step.shellExitKnown ? ToUtf8(DecimalText(step.shellExitCode)) : "null");
  f.Raw("starterExitCode", step.starterExitKnown ? ToUtf8(DecimalText(step.starterExitCode)) : "null");
  f.Text("exitNote", TrimWhite(step.exitNote)).Text("verification", step.verification).Text("finding", step.finding);
  f.Text("note", step.note);
  return f.Close();
}

string ItemJson(const ItemRecord& item, int indent) {
  Fields f(indent);
  f.Number("number", item.number).Text("title", item.title).Text("type", item.type).Text("verdict", item.verdict);
  f.Text("verdictText", item.verdictText).Text("restartAfter", item.restartAfter).Text("resumedAt", item.resumedAt);
  f.Number("attempts", item.attempts).Text("snapshot", item.snapshot).Stamp("first", item.first).Stamp("last", item.last);
  std::vector<string> steps;
  // Steps lie two levels down: for an item at indent 8 the array closes at 10 and the step objects
  // start at 12.
  for (const StepRecord& step : item.steps) steps.push_back(StepJson(step, indent + 4));
  f.Raw("steps", Array(steps, indent + 2));
  return f.Close();
}

string StartJson(const StartRecord& start, int indent) {
  Fields f(indent);
  f.Stamp("started", start.banner).Bool("bannerSeen", start.bannerSeen).Text("log", start.sourceLog);
  f.Text("variant", start.variant).Text("os", start.os).Text("osDisplay", start.osDisplay).Text("model", start.model);
  f.Text("mediumModels", start.mediumModels).Text("language", start.language).Text("gate", start.gate);
  f.Text("startedBy", start.startedBy).Bool("resumed", start.resumed).Text("waitingList", start.waitingList);
  // Step 0 would be a real value, so the test is for a negative number, which stands for no
  // resumed step.
  f.Raw("contFlag", start.contFlag >= 0 ? ToUtf8(DecimalText(start.contFlag)) : "null");
  f.Raw("offered", Texts(start.offered, indent + 2)).Raw("ticked", Texts(start.ticked, indent + 2));
  f.Raw("messageBoxes", Texts(start.messageBoxes, indent + 2)).Bool("installPressed", start.installPressed);
  f.Text("preparation", start.preparation);
  std::vector<string> items;
  // Items must be closed strings before the array is set, since Raw copies the text in and later
  // changes would not reach it.
  for (const ItemRecord& item : start.items) items.push_back(ItemJson(item, indent + 4));
  f.Raw("items", Array(items, indent + 2));
  f.Bool("restart", start.restart).Text("restartAfter", start.restartAfter).Text("restartList", start.restartList);
  f.Text("resumeHook", start.resumeHook).Stamp("restartTime", start.restartTime);
  f.Raw("comeBackSeconds", start.comeBackSeconds >= 0 ? ToUtf8(DecimalText(start.comeBackSeconds)) : "null");
  f.Text("end", start.end).Text("endText", start.endText).Text("finalQuestion", start.finalQuestion);
  f.Stamp("lastLine", start.lastLine).Raw("notes", Texts(start.notes, indent + 2));
  return f.Close();
}

}  // namespace

// Each list is built completely and then added, so the order of the Raw calls fixes the order of
// the sections.
std::string WriteJsonReport(const Report& report) {
  Fields f(0);
  std::vector<string> installations;
  for (const Installation& inst : report.installations) {
    Fields i(4);
    // firstStart is an index from 0 into the "starts" array further down, and "starts" here is a
    // count.
    i.Number("firstStart", static_cast<long long>(inst.firstStart)).Number("starts", static_cast<long long>(inst.startCount));
    i.Number("offered", static_cast<long long>(inst.offered)).Number("installed", static_cast<long long>(inst.installed));
    i.Number("failed", static_cast<long long>(inst.failed)).Raw("failures", Texts(inst.failures, 4));
    i.Number("restarts", static_cast<long long>(inst.restarts));
    i.Raw("totalSeconds", inst.totalSeconds >= 0 ? ToUtf8(DecimalText(inst.totalSeconds)) : "null").Text("end", inst.end);
    installations.push_back(i.Close());
  }
  f.Raw("installations", Array(installations, 2));
  f.Text("uac", report.uacLeft).Text("newHardwarePopups", report.newHardwareLeft);
  // This is the full count; the "unknown" array at the end holds just the lines that were kept.
  f.Raw("missing", Texts(report.missing, 2)).Number("unknownLines", static_cast<long long>(report.unknownCount));
  std::vector<string> starts;
  for (const StartRecord& start : report.starts) starts.push_back(StartJson(start, 4));
  f.Raw("starts", Array(starts, 2));
  std::vector<string> files;
  for (const LogFileInfo& file : report.files) {
    Fields g(4);
    g.Text("name", file.name).Text("path", file.path).Bool("byteOrderMark", file.hasMark).Bool("utf16", file.utf16);
    g.Number("lines", static_cast<long long>(file.lines)).Number("blankLines", static_cast<long long>(file.blankLines));
    g.Number("longLines", static_cast<long long>(file.longLines)).Bool("cutAtEnd", file.cutAtEnd);
    g.Number("unknownLines", static_cast<long long>(file.unknownLines));
    files.push_back(g.Close());
  }
  f.Raw("files", Array(files, 2));
  std::vector<string> shots;
  for (const Report::Snapshot& shot : report.snapshots) {
    Fields g(4);
    // Only the size of a picture is written, not its bytes. The name is what links it to the
    // "snapshot" field of an item.
    g.Text("name", shot.name).Number("item", shot.item).Number("bytes", static_cast<long long>(shot.bytes.size()));
    shots.push_back(g.Close());
  }
  f.Raw("snapshots", Array(shots, 2));
  std::vector<string> unknown;
  for (const UnknownLine& line : report.unknown) {
    Fields g(4);
    // The line's text is written in full here, while the HTML page cuts it at 300 characters.
    g.Text("file", line.file).Number("line", static_cast<long long>(line.lineNumber)).Text("text", line.text);
    unknown.push_back(g.Close());
  }
  f.Raw("unknown", Array(unknown, 2));
  // The newline ends the file's last line and lies outside the JSON object.
  return f.Close() + "\n";
}

}  // namespace quorvel::report
