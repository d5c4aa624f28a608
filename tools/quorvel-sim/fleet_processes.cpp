#include "fleet_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace quorvel::sim_tool {
namespace {

// Starts one process; its pid, or -1 with startError set.
pid_t Start(const std::filesystem::path& program, FleetProcess& process) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, process.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, process.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), process.args.begin(), process.args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    process.startError = std::strerror(error);
    return -1;
  }
  return pid;
}

}  // namespace

std::filesystem::path OwnProgramFile() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path("quorvel-sim") : self;
}

void RunProcesses(const std::filesystem::path& program, std::vector<FleetProcess>& processes, int jobs,
                  const std::function<void(size_t)>& done) {
  std::map<pid_t, size_t> running;
  size_t next = 0;
  while (next < processes.size() || !running.empty()) {
    while (next < processes.size() && static_cast<int>(running.size()) < jobs) {
      const size_t index = next++;
      const pid_t pid = Start(program, processes[index]);
      if (pid < 0) {
        done(index);
        continue;
      }
      running[pid] = index;
    }
    if (running.empty()) continue;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break;  // no child left to wait for: nothing more will end
    }
    const auto found = running.find(pid);
    if (found == running.end()) continue;
    FleetProcess& process = processes[found->second];
    if (WIFEXITED(status)) process.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) process.signal = WTERMSIG(status);
    const size_t index = found->second;
    running.erase(found);
    done(index);
  }
}

}  // namespace quorvel::sim_tool
