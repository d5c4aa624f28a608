// The rows of a rehearsal against what ran: DONE only for an item installed in
// that start, or one whose verified install a restart interrupted.
#include <gtest/gtest.h>

#include "simulation/row_honesty.h"

namespace quorvel {
namespace {

using sim::RehearsalReport;
using sim::RowOutcome;

constexpr wchar_t kInstaller[] = L"D:\\I386\\DVD\\Setup.exe";

// One start: item 8's row ends with outcome; ran says whether its installer
// was started in it, verified whether its log says the install was verified.
struct Start {
  RowOutcome outcome;
  bool ran;
  bool verified;
};

RehearsalReport ReportOf(const std::vector<Start>& starts) {
  RehearsalReport report;
  for (size_t i = 0; i < starts.size(); ++i) {
    sim::RehearsalRun run;
    sim::RehearsalRow row;
    row.number = 8;
    row.title = L"DVD Player";
    row.checked = true;
    row.outcome = starts[i].outcome;
    row.installer = kInstaller;
    if (starts[i].verified) row.verified = true;
    run.rows.push_back(row);
    report.runs.push_back(run);
    // Another program of the same start, and the installer in another start.
    report.programs.push_back(sim::RehearsalProgram{static_cast<int>(i), L"D:\\I386\\MvInsDrv.exe", L""});
    if (starts[i].ran) report.programs.push_back(sim::RehearsalProgram{static_cast<int>(i), kInstaller, L""});
  }
  return report;
}

TEST(RowHonestyTest, ARowShowsDoneOnlyAfterItsInstallOrTheRestartItsVerifiedInstallAskedFor) {
  const struct {
    const char* name;
    std::vector<Start> starts;
    size_t problems;
  } cases[] = {
      {"installed in the start", {{RowOutcome::Done, true, true}}, 0},
      {"verified without a run of its own", {{RowOutcome::Done, false, true}}, 0},
      {"nothing ran", {{RowOutcome::Done, false, false}}, 1},
      {"post-check after the restart of a verified install",
       {{RowOutcome::Reboot, true, true}, {RowOutcome::Done, false, false}}, 0},
      {"the same post-check again after a power cut",
       {{RowOutcome::Reboot, true, true}, {RowOutcome::Done, false, false}, {RowOutcome::Done, false, false}}, 0},
      {"after a failed install", {{RowOutcome::Failed, true, false}, {RowOutcome::Done, false, false}}, 1},
      {"after a restart before its install", {{RowOutcome::Reboot, false, false}, {RowOutcome::Done, false, false}},
       1},
      {"a failed install after the restart, then DONE again",
       {{RowOutcome::Reboot, true, true}, {RowOutcome::Failed, true, false}, {RowOutcome::Done, false, false}}, 1},
  };
  for (const auto& c : cases) {
    const RehearsalReport report = ReportOf(c.starts);
    EXPECT_EQ(sim::UnearnedDoneRows({&report}).size(), c.problems) << c.name;
  }
}

TEST(RowHonestyTest, TheStartsOfAReportSplitByAPowerLossAreReadInOrder) {
  const RehearsalReport before = ReportOf({{RowOutcome::Reboot, true, true}});
  const RehearsalReport after = ReportOf({{RowOutcome::Done, false, false}});
  EXPECT_TRUE(sim::UnearnedDoneRows({&before, &after}).empty());
  const auto problems = sim::UnearnedDoneRows({&after, &before});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems.front().find(L"start 0: item 8 (DVD Player) shows DONE"), std::wstring::npos);
}

}  // namespace
}  // namespace quorvel
