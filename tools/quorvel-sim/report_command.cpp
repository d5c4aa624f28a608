// quorvel-sim report [--format text|html|json] [--out FILE] PATH...: reads the
// logs of a machine's Windows folder (or of a rehearsal's root) and prints
// what was offered, installed and failed, the restarts and the times.
#include "report_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "report/machine_logs.h"
#include "report/report_builder.h"
#include "report/report_writers.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {

// Gives the tool's exit code: 2 for a bad command line, 1 when no log file is found or the output
// cannot be written, 0 otherwise. Problems met while collecting logs are printed but do not change
// the code.
int RunReportCommand(const std::vector<std::string>& args) {
  std::string format = "text";
  std::string out;
  std::vector<std::filesystem::path> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The next argument is the value whatever it looks like. With none left, the option falls
    // through to the unknown-option branch.
    if ((arg == "--format" || arg == "--out") && i + 1 < args.size()) {
      (arg == "--format" ? format : out) = args[++i];
    } else if (arg.rfind("--", 0) == 0) {
      std::fprintf(stderr, "quorvel-sim report: unknown option '%s'\n", arg.c_str());
      return 2;
    } else {
      paths.emplace_back(arg);
    }
  }
  // Checked before any log is read; the choice of writer below can then take anything but json and
  // html as text.
  if (format != "text" && format != "html" && format != "json") {
    std::fprintf(stderr, "quorvel-sim report: --format is text, html or json, not '%s'\n", format.c_str());
    return 2;
  }
  if (paths.empty()) {
    std::fprintf(stderr,
                 "quorvel-sim report: name a folder (a copy of the machine's C:\\Windows, or a rehearsal's --root) "
                 "or log files\n");
    return 2;
  }
  const report::CollectedLogs logs = report::CollectLogs(paths);
  // These go to stderr so that a report on stdout can be piped or redirected without them.
  for (const std::wstring& problem : logs.problems) {
    std::fprintf(stderr, "quorvel-sim report: %s\n", ToUtf8(problem).c_str());
  }
  if (logs.files.empty()) {
    std::fprintf(stderr, "quorvel-sim report: no log files found\n");
    return 1;
  }
  const report::Report built = report::BuildReport(logs.files);
  const std::string text = format == "json"   ? report::WriteJsonReport(built)
                           : format == "html" ? report::WriteHtmlReport(built)
                                              : report::WriteTextReport(built);
  if (out.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  // Binary mode keeps the bytes as the writer built them, without newline translation.
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // A failed open leaves the stream failed through the write, so this one test covers both.
  if (!file) {
    std::fprintf(stderr, "quorvel-sim report: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace quorvel::sim_tool
