// MvReport.exe: the support engineer's report on the customer's machine. Run
// from the medium, it reads the logs of the Windows folder (or of the folders
// and files named), writes the report as one HTML page beside the logs
// (MvReport.html) and prints the text report.
//
//   MvReport.exe [--format text|html|json] [--out FILE] [FOLDER|FILE...]
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "report/machine_logs.h"
#include "report/report_builder.h"
#include "report/report_writers.h"
#include "text/wide_text.h"

namespace {

namespace fs = std::filesystem;
using namespace quorvel;

fs::path WindowsFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const UINT length = ::GetWindowsDirectoryW(buffer, MAX_PATH);
  return length > 0 && length <= MAX_PATH ? fs::path(std::wstring(buffer, length)) : fs::path(L"C:\\Windows");
}

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

bool WriteWhole(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(file);
}

int Run(const std::vector<std::wstring>& args) {
  std::wstring format = L"text";
  std::wstring out;
  std::vector<fs::path> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == L"--format" || args[i] == L"--out") && i + 1 < args.size()) {
      (args[i] == L"--format" ? format : out) = args[i + 1];
      ++i;
    } else if (StartsWith(args[i], L"--") || StartsWith(args[i], L"/?")) {
      std::fputs("usage: MvReport.exe [--format text|html|json] [--out FILE] [FOLDER|FILE...]\n"
                 "  reads the logs of the Windows folder (or of the folders and files named), writes\n"
                 "  MvReport.html beside them and prints the report\n",
                 stderr);
      return 2;
    } else {
      paths.emplace_back(args[i]);
    }
  }
  if (format != L"text" && format != L"html" && format != L"json") {
    std::fputs("MvReport: --format is text, html or json\n", stderr);
    return 2;
  }
  if (paths.empty()) paths.push_back(WindowsFolder());
  const report::CollectedLogs logs = report::CollectLogs(paths);
  for (const std::wstring& problem : logs.problems) std::fprintf(stderr, "MvReport: %s\n", ToUtf8(problem).c_str());
  if (logs.files.empty()) {
    std::fputs("MvReport: no log files found\n", stderr);
    return 1;
  }
  const report::Report built = report::BuildReport(logs.files);

  // The page goes beside the logs, where the engineer finds it with them; a
  // folder that cannot be written (no administrator rights) sends it to the
  // temporary folder instead.
  const std::string html = report::WriteHtmlReport(built);
  fs::path page = logs.folder / L"MvReport.html";
  if (!WriteWhole(page, html)) {
    std::error_code error;
    const fs::path fallback = fs::temp_directory_path(error) / L"MvReport.html";
    std::fprintf(stderr, "MvReport: cannot write %s; writing %s\n", ToUtf8(page.wstring()).c_str(),
                 ToUtf8(fallback.wstring()).c_str());
    page = fallback;
    if (!WriteWhole(page, html)) {
      std::fputs("MvReport: cannot write the HTML page\n", stderr);
      return 1;
    }
  }
  const std::string text = format == L"json"   ? report::WriteJsonReport(built)
                           : format == L"html" ? html
                                               : report::WriteTextReport(built);
  if (!out.empty()) {
    if (!WriteWhole(fs::path(out), text)) {
      std::fprintf(stderr, "MvReport: cannot write %s\n", ToUtf8(out).c_str());
      return 1;
    }
  } else {
    Print(text);
  }
  std::fprintf(stderr, "MvReport: the report is in %s\n", ToUtf8(page.wstring()).c_str());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  ::SetConsoleOutputCP(CP_UTF8);
  std::vector<std::wstring> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Run(args);
}
