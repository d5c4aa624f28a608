/*
 * Checks how the results of a machine's evaluate and install commands are read back into one
 * FleetRun. No command runs here: each test writes the output and error text it wants to files,
 * sets the exit codes, and hands both steps to ReadFleetRun. A run either counts as ran, with
 * cells by item number, warnings and the way the installation ended, or carries an error that says
 * why not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "fleet_report_common.h"
#include "fleet_run_reader.h"

namespace quorvel::sim_tool {
namespace {

namespace fs = std::filesystem;

// A machine's two processes as they ended: their exit codes, what they
// printed and what they said on standard error.
class FleetRunReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("fleet-reader-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Makes folder_ itself as well, which Process needs: an ofstream creates a file but not the
    // folder it lies in.
    fs::create_directories(folder_ / "install" / "C" / "Windows");
  }
  void TearDown() override { fs::remove_all(folder_); }

  FleetStep Process(const std::string& name, int exitCode, const std::string& out, const std::string& err) {
    FleetStep process;
    process.exitCode = exitCode;
    process.out = folder_ / (name + ".json");
    process.err = folder_ / (name + ".err");
    // The unnamed streams are closed at the end of their statements, so both files are complete
    // before anything reads them.
    std::ofstream(process.out) << out;
    std::ofstream(process.err) << err;
    return process;
  }

  FleetRun Read(const FleetStep& evaluate, const FleetStep& install, bool rehearsed = true) {
    return ReadFleetRun(FleetRunFiles{&evaluate, &install, folder_ / "install", rehearsed}, {});
  }

  static constexpr char kEvaluation[] =
      R"({"model": "M-540", "osVersion": "WNT_6.1_PROFESSIONAL", "osTag": "WIN7", "languageTag": "ENG", "is64": true,
          "gate": "pass", "items": [{"number": 3, "title": "LAN", "type": "DRIVER", "deviceExist": true,
          "iniNewer": true, "installed": true, "osAppropriate": true, "languageAppropriate": true, "hwids": [],
          "versions": [{"version": "7.5", "status": "Ini newer"}, {"version": "7.5", "status": "Ini newer"}]}]})";

  fs::path folder_;
};

TEST_F(FleetRunReaderTest, AnInstallationThatDidNotRunToItsEndIsStoppedWithItsReason) {
  // Exit code 1 with a report still counts as a run. The report's "incomplete" text becomes the
  // end's reason, the one start that ended in "restart" counts as one restart, and a ticked item
  // still at "offered" has no outcome yet, so its cell shows an empty one.
  const FleetRun run = Read(Process("evaluate", 0, kEvaluation, ""),
                            Process("install", 1,
                                    R"({"runs": [{"rows": [{"number": 3, "checked": true, "outcome": "offered"}],
                                        "end": "restart"}], "final": {"items": [{"number": 3, "outcome": "offered",
                                        "installed": false}]}, "complete": false,
                                        "incomplete": "the restart brought no start of the program back"})",
                                    "quorvel-sim install: the installation did not run to its end: ...\n"));
  ASSERT_TRUE(run.ran) << run.error;
  EXPECT_EQ(run.installEnd, "the restart brought no start of the program back");
  EXPECT_EQ(InstallEndWord(run), "stopped");
  EXPECT_EQ(run.restarts, 1);
  EXPECT_EQ(run.cells.at(3).state, "ticked");
  EXPECT_EQ(run.cells.at(3).outcome, "");
  EXPECT_EQ(run.cells.at(3).installedAtEnd, false);
  EXPECT_EQ(run.cells.at(3).version, "7.5");  // each version once
  EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();  // the stop has a column of its own
}

TEST_F(FleetRunReaderTest, AnOlderInstallReportSaysItByItsLastStart) {
  // This report has neither "complete" nor "final", so the end comes from the last start's "end"
  // and the item's outcome from that start's row.
  const FleetRun run = Read(Process("evaluate", 0, kEvaluation, ""),
                            Process("install", 0,
                                    R"({"runs": [{"rows": [{"number": 3, "checked": true, "outcome": "done"}],
                                        "end": "restart-limit"}]})",
                                    ""));
  ASSERT_TRUE(run.ran) << run.error;
  EXPECT_EQ(run.installEnd, "restart-limit");
  EXPECT_EQ(InstallEndWord(run), "stopped");
  EXPECT_EQ(run.cells.at(3).outcome, "done");
}

TEST_F(FleetRunReaderTest, AProcessThatFailedMakesAMachineThatDidNotRun) {
  struct Case {
    int evaluateCode;
    const char* evaluateOut;
    const char* evaluateErr;
    int installCode;
    const char* installOut;
    const char* error;  // a part of the error
  };
  // In order: evaluate refuses its profile, and its message is the one given though install failed
  // too; evaluate ends with 0 but its JSON is cut off; install ends with 1 and prints nothing,
  // unlike the stopped installation above, which left a report; install ends with 3, which fails
  // the machine even with readable JSON.
  const Case cases[] = {
      {2, "", "quorvel-sim evaluate: bad.ini: [OS] Wow46: unknown key\n", 2, "", "[OS] Wow46: unknown key"},
      {0, "{\"model\": ", "", 0, "{}", "evaluate printed no report that can be read"},
      {0, kEvaluation, "", 1, "", "install ended with exit code 1 and printed no report"},
      {0, kEvaluation, "", 3, "{\"runs\": []}", "install ended with exit code 3"},
  };
  for (const auto& c : cases) {
    const FleetRun run =
        Read(Process("evaluate", c.evaluateCode, c.evaluateOut, c.evaluateErr), Process("install", c.installCode, c.installOut, ""));
    EXPECT_FALSE(run.ran) << c.error;
    EXPECT_NE(run.error.find(c.error), std::string::npos) << run.error;
  }
}

TEST_F(FleetRunReaderTest, WarningsOfTheRunsAreKeptOnceWithoutTheCommandsName) {
  const std::string warning = "quorvel-sim evaluate: warning: the medium has no I386\\MvInsDrv.exe: ...\n";
  // The same warning is written twice to show that it is kept once; the line from install, which
  // has no "warning:" mark, does not get into the list.
  const FleetRun run = Read(Process("evaluate", 0, kEvaluation, warning + warning),
                            Process("install", 0, R"({"runs": [], "complete": true})",
                                    "quorvel-sim install: no row of the first start shows item 9; its tick was left alone\n"),
                            false);
  ASSERT_TRUE(run.ran) << run.error;
  EXPECT_EQ(run.warnings, std::vector<std::string>{"the medium has no I386\\MvInsDrv.exe: ..."});
  EXPECT_EQ(InstallEndWord(run), "");  // no installation was rehearsed
}

TEST_F(FleetRunReaderTest, AMessageOnSeveralLinesIsOneWarning) {
  // Lines without the command's name in front belong to the message before them: they are joined
  // with " / " and the blank one is dropped. The same holds for install's message, whose further
  // lines ("32, 64 bit", "XP") must not turn up as warnings of their own.
  const FleetRun run = Read(
      Process("evaluate", 0, kEvaluation, "quorvel-sim evaluate: warning: a box said\nline two\n\nline three\n"),
      Process("install", 1, R"({"runs": [], "complete": false, "incomplete": "refused"})",
              "quorvel-sim install: the installation did not run to its end: the program refused the machine: This "
              "version\n32, 64 bit\nXP\n"));
  ASSERT_TRUE(run.ran) << run.error;
  EXPECT_EQ(run.warnings, std::vector<std::string>{"a box said / line two / line three"});
}

}  // namespace
}  // namespace quorvel::sim_tool
