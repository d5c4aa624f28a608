// The sample medium's installation with the power going off between two of the
// program's changes to the machine, at every such point from the first start
// to the end: after the boot and the logon, no ticked item may be left
// uninstalled with nothing pending that would install it, and no row of any
// start may show DONE for an item whose installer did not run (or whose
// install was not verified) in that start, save the post-check that goes on
// after a verified install's restart.
// QUORVEL_POWER_TABLE=FILE writes one line per cut point (docs/power-loss.md);
// QUORVEL_POWER_STRIDE=N cuts at every N-th point only.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <unistd.h>

#include "simulation/power_loss.h"
#include "support/sample_medium.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using sim::PowerLossRun;

sim::FaultScenario Scenario(const char* profile, std::optional<std::set<int>> tick) {
  sim::FaultScenario scenario;
  scenario.medium = testing::SampleMediumFolder();
  scenario.profile = testing::DocumentedProfile(profile);
  scenario.root = std::filesystem::temp_directory_path() /
                  ("quorvel-power-" + std::to_string(getpid()) + "-" + std::string(profile));
  scenario.options.maxRestarts = 12;
  scenario.options.tick = std::move(tick);
  return scenario;
}

std::string Numbers(const std::set<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
  return text.empty() ? "-" : text;
}

std::string FileName(const std::wstring& path) { return ToUtf8(path.substr(path.find_last_of(L'\\') + 1)); }

// One row of the table: where the power went off and what the boot brought.
std::string Describe(const PowerLossRun& run, const std::set<int>& lost) {
  std::string next = "nothing started";
  if (!run.afterBoot.runs.empty()) {
    const auto& first = run.afterBoot.runs.front();
    next = first.resumed ? "resumes " + ToUtf8(first.waitingList) + " at step " + std::to_string(first.contFlag)
                         : "starts without resuming";
  }
  std::string twice;
  for (const auto& program : run.ranMoreOften) twice += (twice.empty() ? "" : " ") + FileName(program);
  return std::to_string(run.cutBefore) + " | " + std::to_string(run.cutInStart) + " | " +
         ToUtf8(run.lostChange.operation) + " " + ToUtf8(run.lostChange.subject) + " | " + ToUtf8(run.lastLogLine) +
         " | " + next + " | " + Numbers(run.pending) + " | " + Numbers(run.stillNeeded) + " | " + Numbers(lost) + " | " + (twice.empty() ? "-" : twice);
}

uint64_t FirstResumeKeyWrite(const sim::PowerLossBaseline& baseline) {
  for (uint64_t i = 0; i < baseline.changes.size(); ++i) {
    const auto& change = baseline.changes[i];
    if (change.port == sim::FaultPort::Registry && std::wstring(change.operation) == L"SetValue" &&
        change.subject == L"SOFTWARE\\Omnirun\\InstallWaitingList") {
      return i;
    }
  }
  return baseline.changes.size();
}

uint64_t Stride() {
  const char* text = std::getenv("QUORVEL_POWER_STRIDE");
  const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
  return value > 0 ? static_cast<uint64_t>(value) : 1;
}

void CutEverywhere(const char* profile, std::optional<std::set<int>> tick = std::nullopt) {
  const sim::FaultScenario scenario = Scenario(profile, tick);
  std::string label = profile;
  if (tick) {
    label += " --tick ";
    for (int n : *tick) label += (label.back() == ' ' ? "" : ",") + std::to_string(n);
  }
  const sim::PowerLossBaseline baseline = sim::RunWithoutPowerLoss(scenario);
  ASSERT_TRUE(baseline.run.problems.empty()) << ToUtf8(baseline.run.problems.front());
  ASSERT_FALSE(baseline.run.ticked.empty());
  const char* tablePath = std::getenv("QUORVEL_POWER_TABLE");
  std::ofstream table;
  if (tablePath != nullptr) table.open(tablePath, std::ios::app);
  const auto points = sim::PowerCutPoints(baseline);
  // Before the first resume key is written the installation has recorded
  // nothing to go on with: a power loss there interrupts it, and the next
  // start offers the items again. From then on an item is installed or pending.
  const uint64_t firstKeyWrite = FirstResumeKeyWrite(baseline);
  ASSERT_LT(firstKeyWrite, baseline.changes.size());
  const uint64_t stride = Stride();
  size_t runs = 0;
  size_t interrupted = 0;
  size_t withLoss = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const uint64_t point = points[i];
    if (i % stride != 0 && i + 1 != points.size()) continue;
    const PowerLossRun run = sim::RunWithPowerCut(scenario, baseline, point);
    ++runs;
    const std::set<int> lost = sim::LostItems(run, baseline);
    if (table.is_open()) table << label << " | " << Describe(run, lost) << "\n";
    EXPECT_TRUE(run.cut) << "cut " << point;
    for (const auto& problem : run.problems) ADD_FAILURE() << Describe(run, lost) << ": " << ToUtf8(problem);
    if (lost.empty()) continue;
    if (point <= firstKeyWrite) {
      ++interrupted;
    } else {
      ++withLoss;
      ADD_FAILURE() << "items lost: " << Describe(run, lost);
    }
  }
  std::printf("%s: %zu changes, %zu cut points, %zu run (stride %llu), %zu before the first resume key, "
              "%zu with items lost\n",
              label.c_str(), baseline.changes.size(), points.size(), runs, static_cast<unsigned long long>(stride),
              interrupted, withLoss);
  std::error_code ec;
  std::filesystem::remove_all(scenario.root, ec);
}

TEST(PowerLossTest, NoItemIsLostWhereverThePowerGoesOffInAWindows7Installation) {
  CutEverywhere("m540-rehearsal-win7-x64.ini");
}

// The audio driver restarts after its install and again once it is finished,
// the Bluetooth driver fails, the fingerprint driver restarts after its
// install: each restart rewrites a key whose list and step the one before
// left, and no cut between those writes may show the failed driver DONE.
TEST(PowerLossTest, NoRowShowsDoneForAnItemThatWasNotInstalledWhenTheResumeKeyIsRewritten) {
  CutEverywhere("m540-rehearsal-win7-x64.ini", std::set<int>{2, 14, 17});
}

TEST(PowerLossTest, NoItemIsLostWhereverThePowerGoesOffInAWindowsXpInstallation) {
  CutEverywhere("m560-rehearsal-xp-x86.ini");
}

}  // namespace
}  // namespace quorvel
