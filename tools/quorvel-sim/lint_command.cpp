/*
 * Turns a command line into a lint report and an exit code. The options choose the folder and the
 * format, LintMedium gathers the findings, and one of the two report functions builds the whole
 * text before it is written to stdout. Both reports and the exit code count through CountOf on the
 * same list, so the totals shown and the code returned agree. Complaints about the options go to
 * stderr, apart from the report.
 */
#include "lint_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "json_writer.h"
#include "medium_lint.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

size_t CountOf(const LintFindings& findings, LintSeverity severity) {
  return static_cast<size_t>(std::count_if(findings.begin(), findings.end(),
                                           [&](const LintFinding& f) { return f.severity == severity; }));
}

// Only appends an "s", so the word must form its plural that way: 0 gives "0 errors", 1 gives "1
// error".
std::string Plural(size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

std::string LintReportText(const LintFindings& findings, const std::string& medium) {
  std::string text;
  for (const LintFinding& f : findings) {
    std::wstring line = f.severity == LintSeverity::kError ? L"error: " : L"warning: ";
    line += f.file;
    if (!f.section.empty()) line += L" [" + f.section + L"]";
    if (!f.key.empty()) line += L" " + f.key;
    line += L": " + f.message;
    if (!f.suggestion.empty()) line += L" (did you mean " + f.suggestion + L"?)";
    text += ToUtf8(line) + "\n";
  }
  const size_t errors = CountOf(findings, LintSeverity::kError);
  const size_t warnings = CountOf(findings, LintSeverity::kWarning);
  text += "lint: " + medium + ": " + Plural(errors, "error") + ", " + Plural(warnings, "warning") + "\n";
  return text;
}

std::string LintReportJson(const LintFindings& findings, const std::string& medium) {
  JsonWriter json;
  json.BeginObject();
  json.String("medium", FromUtf8(medium));
  json.Int("errors", static_cast<long long>(CountOf(findings, LintSeverity::kError)));
  json.Int("warnings", static_cast<long long>(CountOf(findings, LintSeverity::kWarning)));
  json.BeginArray("findings");
  for (const LintFinding& f : findings) {
    json.BeginObject();
    json.String("severity", f.severity == LintSeverity::kError ? L"error" : L"warning");
    json.String("kind", FromUtf8(f.kind));
    json.String("file", f.file);
    json.String("section", f.section);
    json.String("key", f.key);
    json.String("message", f.message);
    // An explicit null keeps the same members in each finding; an empty section or key stays an
    // empty string instead.
    if (f.suggestion.empty()) {
      json.Null("suggestion");
    } else {
      json.String("suggestion", f.suggestion);
    }
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.Text() + "\n";
}

int RunLintCommand(const std::vector<std::string>& args) {
  std::string medium;
  bool asJson = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      asJson = true;
    } else if (args[i] == "--medium" && i + 1 < args.size()) {
      medium = args[++i];
    } else {
      std::fprintf(stderr, "quorvel-sim lint: unknown option or missing value: %s\n", args[i].c_str());
      return 2;
    }
  }
  // With an error_code, is_directory returns false instead of throwing when the path cannot be
  // examined, so that case also ends in 2.
  std::error_code ec;
  if (medium.empty() || !std::filesystem::is_directory(medium, ec)) {
    std::fprintf(stderr, "quorvel-sim lint: --medium needs the folder of a medium\n");
    return 2;
  }
  const LintFindings findings = LintMedium(medium);
  const std::string report = asJson ? LintReportJson(findings, medium) : LintReportText(findings, medium);
  std::fputs(report.c_str(), stdout);
  return CountOf(findings, LintSeverity::kError) > 0 ? 1 : 0;
}

}  // namespace quorvel::sim_tool
