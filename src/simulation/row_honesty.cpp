#include "simulation/row_honesty.h"

#include <map>

#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

bool InstallerRan(const RehearsalReport& report, int runIndex, const std::wstring& installer) {
  if (installer.empty()) return false;
  for (const RehearsalProgram& program : report.programs) {
    if (program.run && *program.run == runIndex && EqualsNoCase(program.path, installer)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::wstring> UnearnedDoneRows(const std::vector<const RehearsalReport*>& reports) {
  std::vector<std::wstring> problems;
  // How each item's row ended in the last start that ran its installer or
  // verified its install. A row that ended at REBOOT there had its install
  // verified (a failed one ends at FAILED, and the restarts before the
  // install come before its installer).
  std::map<int, RowOutcome> lastInstall;
  int start = 0;
  for (const RehearsalReport* report : reports) {
    for (size_t r = 0; r < report->runs.size(); ++r, ++start) {
      for (const RehearsalRow& row : report->runs[r].rows) {
        const bool ran = InstallerRan(*report, static_cast<int>(r), row.installer) || row.verified.value_or(false);
        if (row.outcome == RowOutcome::Done && !ran) {
          const auto before = lastInstall.find(row.number);
          if (before == lastInstall.end() || before->second != RowOutcome::Reboot) {
            problems.push_back(FormatW(L"start %d: item %d (%ls) shows DONE, but neither ran its installer nor "
                                       L"verified its install in that start, and no verified install before a "
                                       L"restart led to it",
                                       start, row.number, row.title.c_str()));
          }
        }
        if (ran) lastInstall[row.number] = row.outcome;
      }
    }
  }
  return problems;
}

}  // namespace quorvel::sim
