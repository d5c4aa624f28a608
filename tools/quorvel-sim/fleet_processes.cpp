#include "fleet_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace quorvel::sim_tool {
namespace {

constexpr char kStepsCommand[] = "fleet-steps";

// No step of the machine ran, for this reason.
void FailEveryStep(FleetMachineProcess& machine, const std::string& why) {
  for (FleetStep& step : machine.steps) step.startError = why;
}

// Starts the machine's process; its pid, or -1 with every step's startError set.
pid_t Start(const std::filesystem::path& program, FleetMachineProcess& machine) {
  std::vector<std::string> words{program.string(), kStepsCommand, machine.status.string()};
  for (const FleetStep& step : machine.steps) {
    words.insert(words.end(), {step.out.string(), step.err.string(), std::to_string(step.args.size())});
    words.insert(words.end(), step.args.begin(), step.args.end());
  }
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    FailEveryStep(machine, std::strerror(error));
    return -1;
  }
  return pid;
}

// Fills in the steps from the status file and how the process ended: the
// steps it noted ran to their exit code; the first one not noted is the one
// that ended the process; those after it never ran.
void RecordEnd(FleetMachineProcess& machine, int status) {
  std::ifstream noted(machine.status);
  size_t ran = 0;
  for (int code = 0; ran < machine.steps.size() && noted >> code; ++ran) machine.steps[ran].exitCode = code;
  if (ran == machine.steps.size()) return;
  FleetStep& last = machine.steps[ran];
  if (WIFSIGNALED(status)) last.signal = WTERMSIG(status);
  if (WIFEXITED(status)) last.exitCode = WEXITSTATUS(status);
  for (size_t i = ran + 1; i < machine.steps.size(); ++i) {
    machine.steps[i].startError = "not run: the machine's " + (last.args.empty() ? std::string("process") : last.args[0]) +
                                  " ended its process first";
  }
}

// Points the standard descriptor at file, made anew; false when it cannot be opened.
bool Redirect(int descriptor, const std::string& file) {
  const int opened = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (opened < 0) return false;
  const bool moved = dup2(opened, descriptor) >= 0;
  close(opened);
  return moved;
}

}  // namespace

std::filesystem::path OwnProgramFile() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path("quorvel-sim") : self;
}

void RunMachineProcesses(const std::filesystem::path& program, std::vector<FleetMachineProcess>& machines, int jobs,
                         const std::function<std::string(size_t)>& prepare, const std::function<void(size_t)>& done) {
  // One thread per job, each starting a process and waiting for that very
  // process: with many short processes a single thread that starts them all
  // and waits for any set the pace, and cores stood idle.
  std::atomic<size_t> next{0};
  const auto serve = [&] {
    for (size_t index = next++; index < machines.size(); index = next++) {
      FleetMachineProcess& machine = machines[index];
      const std::string unprepared = prepare ? prepare(index) : std::string();
      if (!unprepared.empty()) FailEveryStep(machine, unprepared);
      const pid_t pid = unprepared.empty() ? Start(program, machine) : -1;
      if (pid >= 0) {
        int status = 0;
        pid_t ended;
        do ended = waitpid(pid, &status, 0);
        while (ended < 0 && errno == EINTR);
        if (ended == pid) {
          RecordEnd(machine, status);
        } else {
          FailEveryStep(machine, std::string("lost its process: ") + std::strerror(errno));
        }
      }
      done(index);
    }
  };
  const size_t threads = std::min(machines.size(), static_cast<size_t>(std::max(jobs, 1)));
  std::vector<std::thread> workers;
  for (size_t i = 1; i < threads; ++i) workers.emplace_back(serve);
  serve();
  for (auto& worker : workers) worker.join();
}

int RunFleetSteps(const std::vector<std::string>& args,
                  const std::function<int(const std::vector<std::string>&)>& run) {
  if (args.empty()) return 2;
  const int status = open(args[0].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (status < 0) return 2;
  for (size_t at = 1; at < args.size();) {
    if (args.size() - at < 3) return 2;
    const std::string& out = args[at];
    const std::string& err = args[at + 1];
    const std::string& count = args[at + 2];
    if (count.empty() || count.size() > 4 || count.find_first_not_of("0123456789") != std::string::npos) return 2;
    const size_t words = std::stoul(count);
    at += 3;
    if (args.size() - at < words) return 2;
    std::fflush(stdout);
    std::fflush(stderr);
    if (!Redirect(STDOUT_FILENO, out) || !Redirect(STDERR_FILENO, err)) return 2;
    const int code = run(std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(at),
                                                  args.begin() + static_cast<std::ptrdiff_t>(at + words)));
    at += words;
    std::fflush(stdout);
    std::fflush(stderr);
    const std::string line = std::to_string(code) + "\n";
    if (write(status, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 2;
  }
  close(status);
  return 0;
}

}  // namespace quorvel::sim_tool
