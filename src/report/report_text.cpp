#include "report/report_writers.h"

#include "report/line_fields.h"
#include "text/wide_text.h"

namespace quorvel::report {
namespace {

using std::wstring;

wstring OrUnknown(const wstring& text) { return text.empty() ? L"?" : text; }
wstring OrNotLogged(const wstring& text) { return text.empty() ? L"not in the log" : text; }

wstring JoinList(const std::vector<wstring>& items, const wchar_t* separator) {
  wstring out;
  for (const wstring& item : items) out += (out.empty() ? L"" : separator) + item;
  return out;
}

}  // namespace

std::wstring DurationText(long long seconds) {
  if (seconds < 0) return L"?";
  if (seconds < 60) return FormatW(L"%d s", Int(seconds));
  if (seconds < 3600) return FormatW(L"%d min %02d s", Int(seconds / 60), Int(seconds % 60));
  return FormatW(L"%d h %02d min %02d s", Int(seconds / 3600), Int(seconds / 60 % 60), Int(seconds % 60));
}

std::wstring StepTimeText(long long ms) {
  if (ms < 0) return L"?";
  if (ms < 1000) return FormatW(L"%d ms", Int(ms));
  if (ms < 10000) return FormatW(L"%d.%d s", Int(ms / 1000), Int(ms % 1000 / 100));
  return DurationText(ms / 1000);
}

std::wstring StepLabel(const StepRecord& step) {
  return step.kind == L"install" ? FormatW(L"install #%d", step.attempt) : step.kind;
}

std::wstring ExitText(const StepRecord& step) {
  if (!step.ran) return L"";
  if (step.shellExitKnown) {
    wstring text = FormatW(L"exit %d", Int(step.shellExitCode));
    if (step.starterExitKnown && step.starterExitCode != step.shellExitCode) {
      text += FormatW(L" (starter %d)", Int(step.starterExitCode));
    }
    return text;
  }
  if (step.starterExitKnown) return FormatW(L"exit %d (starter)", Int(step.starterExitCode));
  return L"exit ?";
}

std::wstring ItemName(const ItemRecord& item) {
  wstring name = item.number > 0 ? FormatW(L"Item_%d", item.number) : wstring(L"Item_?");
  if (!item.title.empty()) name += L" " + item.title;
  return name;
}

std::wstring StartedByText(const StartRecord& start) {
  wstring text = OrUnknown(start.startedBy);
  if (start.resumed) {
    text += L", list " + (start.waitingList.empty() ? wstring(L"(empty)") : start.waitingList);
    if (start.contFlag > 0) {
      static const wchar_t* const kSteps[] = {L"", L"uninstall", L"install", L"post-check"};
      text += start.contFlag <= 3 ? L", first item at its " + wstring(kSteps[start.contFlag]) + L" step"
                                  : FormatW(L", unknown step %d", start.contFlag);
    }
  }
  return text;
}

std::string WriteTextReport(const Report& report) {
  wstring out;
  // The summary first: what a support engineer asks before anything else.
  out += L"Quorvel installation report\n";
  if (report.starts.empty()) out += L"No start of the program was found in the logs.\n";
  for (size_t n = 0; n < report.installations.size(); ++n) {
    const Installation& inst = report.installations[n];
    const StartRecord& first = report.starts[inst.firstStart];
    out += FormatW(L"Installation %d: %ls, %ls %ls (%ls)\n", Int(n + 1), OrUnknown(first.banner.Text()).c_str(),
                   OrUnknown(first.model).c_str(), OrUnknown(first.os).c_str(), OrUnknown(first.osDisplay).c_str());
    out += FormatW(L"  %d offered, %d installed, %d failed, %d restart(s), %d start(s), total time %ls\n",
                   Int(inst.offered), Int(inst.installed), Int(inst.failed), Int(inst.restarts), Int(inst.startCount),
                   DurationText(inst.totalSeconds).c_str());
    for (const wstring& failure : inst.failures) out += L"  failed: " + failure + L"\n";
    out += L"  end: " + OrUnknown(inst.end) + L"\n";
  }
  out += L"UAC: " + OrUnknown(report.uacLeft) + L"\n";
  out += L"New-hardware pop-ups: " + OrUnknown(report.newHardwareLeft) + L"\n";
  for (const wstring& missing : report.missing) out += L"Missing: " + missing + L"\n";
  out += FormatW(L"Unknown lines: %d\n", Int(report.unknownCount));

  for (size_t i = 0; i < report.starts.size(); ++i) {
    const StartRecord& start = report.starts[i];
    out += FormatW(L"\nStart %d  %ls  %ls\n", Int(i + 1), OrUnknown(start.banner.Text()).c_str(),
                   StartedByText(start).c_str());
    out += L"  machine: " + OrUnknown(start.model) + L", " + OrUnknown(start.os) + L" (" + OrUnknown(start.osDisplay) +
           L"), variant " + OrNotLogged(start.variant) + L", language " + OrNotLogged(start.language) + L", gate " +
           OrNotLogged(start.gate) + L"\n";
    if (!start.offered.empty()) {
      out += FormatW(L"  offered %d: ", Int(start.offered.size())) + JoinList(start.offered, L", ") + L"\n";
    }
    if (!start.ticked.empty()) out += L"  ticked: " + JoinList(start.ticked, L" ") + L"\n";
    for (const wstring& box : start.messageBoxes) out += L"  message box: " + box + L"\n";
    if (!start.preparation.empty()) out += L"  Windows XP preparation: " + start.preparation + L"\n";
    for (const ItemRecord& item : start.items) {
      out += L"  " + ItemName(item) + L"  " + OrUnknown(item.verdict) + L": " + item.verdictText;
      if (!item.resumedAt.empty()) out += L" (resumed at its " + item.resumedAt + L" step)";
      if (!item.snapshot.empty()) out += L"; snapshot " + item.snapshot;
      out += L"\n";
      for (const StepRecord& step : item.steps) {
        // An empty uninstall command leaves only the medium's folder as its "program".
        const bool none = !step.ran && step.note == L"no uninstall command";
        out += L"    " + StepLabel(step) + L"  " +
               (none ? wstring() : step.program + (step.parameters.empty() ? L"" : L" " + step.parameters));
        if (none) {
          out += L"none";
        } else if (step.ran) {
          out += L"  " + StepTimeText(step.durationMs) + L"  " + ExitText(step);
        } else {
          out += L"  not run";
        }
        if (!step.verification.empty()) out += L"  " + step.verification + L": " + step.finding;
        if (!step.note.empty() && !none) out += L"  (" + step.note + L")";
        if (!step.exitNote.empty() && !step.shellExitKnown && !step.starterExitKnown && step.ran &&
            !Contains(step.exitNote, L"are missing")) {
          out += L"  [" + TrimWhite(step.exitNote) + L"]";
        }
        out += L"\n";
      }
    }
    for (const wstring& note : start.notes) out += L"  note: " + note + L"\n";
    if (start.restart) {
      out += L"  restart after " + OrUnknown(start.restartAfter) + L", restart list " +
             (start.restartList.empty() ? wstring(L"(empty)") : start.restartList) + L", resume by " +
             OrUnknown(start.resumeHook);
      if (start.comeBackSeconds >= 0) out += L", next start " + DurationText(start.comeBackSeconds) + L" later";
      out += L"\n";
    }
    out += L"  end: " + OrUnknown(start.endText.empty() ? start.end : start.endText);
    if (start.lastLine.known()) out += L" (last line " + start.lastLine.Text() + L")";
    out += L"\n";
  }
  if (!report.unknown.empty()) {
    out += FormatW(L"\nUnknown lines (%d, first ones kept):\n", Int(report.unknownCount));
    for (size_t i = 0; i < report.unknown.size() && i < 20; ++i) {
      const UnknownLine& line = report.unknown[i];
      out += FormatW(L"  %ls:%d: ", line.file.c_str(), Int(line.lineNumber)) + line.text.substr(0, 200) + L"\n";
    }
  }
  return ToUtf8(out);
}

}  // namespace quorvel::report
