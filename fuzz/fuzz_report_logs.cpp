// The support engineer's report on any logs: the input is cut into the main
// log, the debug log, MvShell.log and VuDidIvi.log at lines of "####". A file
// that begins with the byte-order mark is taken as it is; any other is text
// written as the program writes it (UTF-16LE with the mark), so that the seeds
// stay readable. Whatever the logs hold, the report is built, every item has a
// verdict, the counts add up, and the three writers finish.
#include <cstdlib>
#include <set>

#include "fuzz_support.h"
#include "report/report_builder.h"
#include "report/report_writers.h"
#include "text/wide_text.h"

using namespace quorvel;
using namespace quorvel::report;

namespace {

std::string AsLog(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
    return std::string(bytes);
  }
  return "\xFF\xFE" + ToUtf16LE(FromUtf8(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto files = fuzz::SplitFiles(data, size, 4);
  const Report report = BuildReport({{L"MvCDProc.log", L"MvCDProc.log", AsLog(files[0])},
                                     {L"MvDebug.log", L"MvDebug.log", AsLog(files[1])},
                                     {L"MvShell.log", L"MvShell.log", AsLog(files[2])},
                                     {L"VuDidIvi.log", L"VuDidIvi.log", AsLog(files[3])}});
  size_t starts = 0;
  for (const Installation& inst : report.installations) {
    if (inst.startCount == 0 || inst.firstStart != starts) std::abort();  // installations tile the starts
    starts += inst.startCount;
    std::set<int> numbers;
    for (size_t i = inst.firstStart; i < inst.firstStart + inst.startCount; ++i) {
      for (const ItemRecord& item : report.starts[i].items) numbers.insert(item.number);
    }
    if (inst.installed + inst.failed > numbers.size() || inst.failures.size() != inst.failed) std::abort();
  }
  if (starts != report.starts.size()) std::abort();
  for (const StartRecord& start : report.starts) {
    for (const ItemRecord& item : start.items) {
      if (item.verdict != L"DONE" && item.verdict != L"FAILED" && item.verdict != L"RESTART" &&
          item.verdict != L"UNFINISHED") {
        std::abort();  // an item without a verdict would read as nothing wrong
      }
      for (const StepRecord& step : item.steps) {
        if (step.shellExitKnown && !step.ran) std::abort();
      }
    }
  }
  if (report.unknown.size() > report.unknownCount) std::abort();
  const std::string json = WriteJsonReport(report);
  if (json.empty() || json.front() != '{') std::abort();
  WriteTextReport(report);
  const std::string html = WriteHtmlReport(report);
  if (html.find("<script") != std::string::npos) std::abort();  // the logs' texts are escaped
  return 0;
}
