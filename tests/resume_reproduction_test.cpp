// Machines whose registry holds what an earlier start (or a power cut in it)
// left: a resume key whose first item is gone, a key that lists nothing the
// machine offers, a key an older writer left with another list's step, and
// Windows XP before SP3 with a hotfix package that does not take. Each rehearsal must end
// with every row's status true to what ran, no resume key, no logon hook,
// UAC as it was, and within a restart or two.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <unistd.h>

#include "simulation/fault_matrix.h"
#include "simulation/logon.h"
#include "simulation/rehearsal_registry.h"
#include "simulation/row_honesty.h"
#include "support/sample_medium.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using sim::RowOutcome;

struct Reproduction {
  const char* name;
  const char* profile;
  std::optional<std::set<int>> tick;  // what the user ticks when the list waits for it
  size_t starts;
  std::map<int, RowOutcome> rows;  // item: how its row ends in the last start that shows it ticked
  std::optional<uint32_t> enableLUA;
};

class ResumeReproduction : public ::testing::TestWithParam<Reproduction> {};

TEST_P(ResumeReproduction, EndsTrueToWhatRanWithNothingLeftToResume) {
  const Reproduction& c = GetParam();
  sim::FaultScenario scenario;
  scenario.medium = testing::SampleMediumFolder();
  scenario.profile = testing::DocumentedProfile(c.profile);
  scenario.root = std::filesystem::temp_directory_path() /
                  ("quorvel-reproduction-" + std::to_string(getpid()) + "-" + std::string(c.name));
  std::wstring error;
  auto machine = sim::PrepareScenarioMachine(scenario, &error);
  ASSERT_NE(machine, nullptr) << ToUtf8(error);
  ScopedPlatform scope(machine->platform());
  sim::RehearsalOptions options;
  options.tick = c.tick;
  options.maxRestarts = 50;
  options.logon = [](sim::SimMachine& m) { sim::RunLogon(m); };

  const sim::RehearsalReport report = sim::RunRehearsal(*machine, options);

  ASSERT_FALSE(report.runs.empty());
  EXPECT_EQ(report.runs.size(), c.starts);
  EXPECT_NE(report.runs.back().end, sim::RunEnd::RestartLimit);
  for (const auto& problem : sim::UnearnedDoneRows({&report})) ADD_FAILURE() << ToUtf8(problem);
  std::map<int, RowOutcome> rows;
  for (const auto& run : report.runs) {
    for (const auto& row : run.rows) {
      if (row.checked) rows[row.number] = row.outcome;
    }
  }
  for (const auto& [number, outcome] : c.rows) {
    ASSERT_TRUE(rows.count(number) > 0) << "item " << number << " was never ticked";
    EXPECT_EQ(ToUtf8(sim::RowOutcomeWord(rows[number])), ToUtf8(sim::RowOutcomeWord(outcome))) << "item " << number;
  }
  EXPECT_FALSE(report.final.omnirunKey);
  EXPECT_FALSE(report.final.runValue);
  EXPECT_FALSE(report.final.stubFile);
  EXPECT_FALSE(report.final.showDesktopFile);
  EXPECT_EQ(report.final.enableLUA, c.enableLUA);
  EXPECT_FALSE(report.final.savedEnableLUA.has_value());

  // Pickup.exe, left in the machine's Run key on Windows XP, finds no key at
  // the next logon and removes its own value.
  sim::RunLogon(*machine);
  EXPECT_FALSE(sim::ReadFinalState(*machine).pickupRunValue);
  EXPECT_FALSE(sim::ResumeKeyExists(*machine));
  std::error_code ec;
  std::filesystem::remove_all(scenario.root, ec);
}

const Reproduction kReproductions[] = {
    // The fingerprint reader (17) was unplugged after its restart: the DVD
    // player was sent to 17's post-check and shown DONE unrun.
    {"FirstItemOfTheListGone", "resume/resume-reader-unplugged-win7-x64.ini", std::nullopt, 1,
     {{8, RowOutcome::Done}, {6, RowOutcome::Done}}, 1u},
    // Nothing listed is offered: CHOOSEONE, then the LAN driver the user ticks
    // went to the post-check.
    {"NothingListedThenTheUserTicksAnItem", "resume/resume-nothing-listed-win7-x64.ini", std::set<int>{3}, 1,
     {{3, RowOutcome::Done}}, 1u},
    {"NothingListedOnWindows7", "resume/resume-nothing-listed-win7-x64.ini", std::set<int>{}, 1, {}, 1u},
    {"NothingListedOnWindowsXp", "resume/resume-nothing-listed-xp-x86.ini", std::set<int>{}, 1, {}, std::nullopt},
    // An older writer's key: the failed Bluetooth driver's list with the
    // fingerprint driver's post-check step.
    {"AnOlderWritersKeyWithAnotherListsStep", "resume/resume-old-pair-win7-x64.ini", std::nullopt, 2,
     {{14, RowOutcome::Failed}, {17, RowOutcome::Done}}, 1u},
    // XP SP2 with a hotfix package that never takes: one restart for the
    // preparation, then the items and their own restarts.
    {"WindowsXpBeforeSp3WithoutTheHotfixPackage", "resume/m560-rehearsal-xp-sp2-x86.ini", std::nullopt, 4,
     {{1, RowOutcome::Done}, {4, RowOutcome::Done}, {17, RowOutcome::Done}, {15, RowOutcome::Done},
      {16, RowOutcome::Done}},
     std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Profiles, ResumeReproduction, ::testing::ValuesIn(kReproductions),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvel
