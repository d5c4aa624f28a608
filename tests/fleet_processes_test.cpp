#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "fleet_processes.h"

namespace quorvel::sim_tool {
namespace {

namespace fs = std::filesystem;

std::string TextOf(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FleetProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("fleet-processes-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  FleetStep Step(const std::string& name, std::vector<std::string> args) {
    FleetStep step;
    step.args = std::move(args);
    step.out = folder_ / (name + ".out");
    step.err = folder_ / (name + ".err");
    return step;
  }

  fs::path folder_;
};

// The machine's side: every step's output in its own files, its exit code
// noted as it ends, in order.
TEST_F(FleetProcessesTest, EachStepGetsItsOwnOutputAndItsExitCodeIsNoted) {
  std::vector<std::string> args{(folder_ / "status").string()};
  for (const auto& [name, word] : {std::pair{"evaluate", "0"}, std::pair{"install", "1"}}) {
    args.insert(args.end(), {(folder_ / (std::string(name) + ".out")).string(),
                             (folder_ / (std::string(name) + ".err")).string(), "2", name, word});
  }
  // The steps point this process's standard output and error at their files.
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedOut = dup(STDOUT_FILENO), savedErr = dup(STDERR_FILENO);
  const int code = RunFleetSteps(args, [](const std::vector<std::string>& words) {
    std::printf("out of %s\n", words[0].c_str());
    std::fprintf(stderr, "err of %s\n", words[0].c_str());
    return std::stoi(words[1]);
  });
  dup2(savedOut, STDOUT_FILENO);
  dup2(savedErr, STDERR_FILENO);
  close(savedOut);
  close(savedErr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(TextOf(folder_ / "status"), "0\n1\n");
  EXPECT_EQ(TextOf(folder_ / "evaluate.out"), "out of evaluate\n");
  EXPECT_EQ(TextOf(folder_ / "install.err"), "err of install\n");
  EXPECT_EQ(RunFleetSteps({(folder_ / "status").string(), "a.out", "a.err", "3", "evaluate"}, nullptr), 2)
      << "a step that lacks its words is refused before anything runs";
}

// The fleet's side, with a stand-in for the program: the steps it noted ran
// to their exit codes, the one it did not note is the one that ended the
// process (here by a signal), and those after it never ran.
TEST_F(FleetProcessesTest, AStepThatEndsTheProcessIsToldApartFromTheStepsAroundIt) {
  const fs::path program = folder_ / "stand-in";
  std::ofstream(program) << "#!/bin/sh\n"
                            "# fleet-steps STATUS then OUT ERR COUNT WORDS... per step\n"
                            "printf '3\\n' > \"$2\"\n"
                            "kill -SEGV $$\n";
  fs::permissions(program, fs::perms::owner_all);
  std::vector<FleetMachineProcess> machines(2);
  for (size_t m = 0; m < machines.size(); ++m) {
    machines[m].status = folder_ / ("status-" + std::to_string(m));
    machines[m].steps = {Step("evaluate", {"evaluate"}), Step("install", {"install"}), Step("baseline", {"install"})};
  }
  std::mutex mutex;  // machines end on their own threads
  std::vector<size_t> done;
  RunMachineProcesses(program, machines, 2, nullptr, [&](size_t m) {
    std::lock_guard<std::mutex> lock(mutex);
    done.push_back(m);
  });
  ASSERT_EQ(done.size(), 2u);
  for (const FleetMachineProcess& machine : machines) {
    EXPECT_EQ(machine.steps[0].exitCode, 3);
    EXPECT_EQ(machine.steps[0].signal, 0);
    EXPECT_EQ(machine.steps[1].signal, SIGSEGV);
    EXPECT_EQ(machine.steps[1].exitCode, -1);
    EXPECT_NE(machine.steps[2].startError.find("ended its process first"), std::string::npos)
        << machine.steps[2].startError;
  }
}

TEST_F(FleetProcessesTest, AProgramThatCannotBeStartedFailsEveryStepWithTheReason) {
  std::vector<FleetMachineProcess> machines(1);
  machines[0].status = folder_ / "status";
  machines[0].steps = {Step("evaluate", {"evaluate"}), Step("install", {"install"})};
  RunMachineProcesses(folder_ / "no-such-program", machines, 4, nullptr, [](size_t) {});
  for (const FleetStep& step : machines[0].steps) EXPECT_FALSE(step.startError.empty());
}

}  // namespace
}  // namespace quorvel::sim_tool
