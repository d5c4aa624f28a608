#include "report/tool_log_reader.h"

#include "report/line_fields.h"
#include "report/main_log_reader.h"
#include "text/wide_text.h"

namespace quorvel::report {
namespace {

using std::wstring;
using std::wstring_view;

void Unknown(const LogText& log, const LogLine& line, ToolLogResult& into) {
  ++into.unknownCount;
  if (into.unknown.size() < kUnknownLinesKept) into.unknown.push_back({log.info.name, line.number, line.text});
}

// A line of a medium program's log: "[YYYY/MM/DD hh:mm:ss]<TAB>[Source]<TAB>text".
struct ToolLine {
  Stamp stamp;
  wstring_view source;
  wstring_view text;
};

// False for a line of another shape, which the caller counts as unknown.
bool SplitToolLine(const LogLine& line, ToolLine& out) {
  const PrefixedLine split = SplitYearPrefix(line.text);
  const wstring_view rest = split.rest;
  if (!split.stamp.known() || rest.empty() || rest.front() != L'[') return false;
  const size_t close = rest.find(L"]\t");
  if (close == wstring_view::npos) return false;
  out = {split.stamp, rest.substr(1, close - 1), rest.substr(close + 2)};
  return true;
}

void ReadStarterOrShell(const LogText& log, const wstring& tool, ToolLogResult& into) {
  ToolRun* open = nullptr;
  for (const LogLine& line : log.lines) {
    ToolLine split;
    if (!SplitToolLine(line, split)) {
      Unknown(log, line, into);
      continue;
    }
    const wstring_view text = split.text;
    if (const auto v = After(text, L"Command line: ")) {
      into.runs.push_back({tool, split.stamp, wstring(*v), false, 0, L"", false});
      open = &into.runs.back();
    } else if (open == nullptr) {
      Unknown(log, line, into);
    } else if (const auto code = After(text, L"Ended, exit code : ")) {
      open->ended = true;
      open->exitCode = LeadingNumber(*code).value_or(0);
      open = nullptr;
    } else if (StartsWith(text, L"Error: ") || StartsWith(text, L"Cannot start ") || StartsWith(text, L"Lost track")) {
      open->error = text;
    } else if (StartsWith(text, L"Started, but the system gave no process")) {
      open->ended = true;
      open->error = text;
    } else if (!StartsWith(text, L"Run: ") && !StartsWith(text, L"Open: ")) {
      Unknown(log, line, into);
    }
  }
}

void ReadResumeProgram(const LogText& log, const wstring& tool, ToolLogResult& into) {
  ResumeRun* open = nullptr;
  for (const LogLine& line : log.lines) {
    ToolLine split;
    if (!SplitToolLine(line, split)) {
      Unknown(log, line, into);
      continue;
    }
    const wstring_view source = split.source;
    const wstring_view text = split.text;
    const bool own = EqualsNoCase(source, tool);
    if (own && text == L"Read Registry") {
      into.resumes.push_back({tool, split.stamp, false, false, L"", false});
      open = &into.resumes.back();
    } else if (open != nullptr && own && StartsWith(text, L"Return : ")) {
      open->ended = true;
      open->started = LeadingNumber(text.substr(9)).value_or(1) == 0;
      open = nullptr;
    } else if (open != nullptr && own && text.size() > 2 && text[1] == L':' && text[2] == L'\\') {
      open->program = text;
    } else if (own || EqualsNoCase(source, L"ReadRegistryWCHAR") || EqualsNoCase(source, L"CreateNormalProcess")) {
      // the stub's own steps
    } else {
      Unknown(log, line, into);
    }
  }
}

}  // namespace

void ReadToolLog(const LogText& log, const std::wstring& tool, ToolLogResult& into) {
  if (EqualsNoCase(tool, L"VuDidIvi") || EqualsNoCase(tool, L"Pickup")) {
    ReadResumeProgram(log, tool, into);
  } else {
    ReadStarterOrShell(log, tool, into);
  }
}

}  // namespace quorvel::report
