// Runs many processes, a given number at a time: each machine of a fleet is
// its own process (the program keeps process-wide state, as on Windows).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvel::sim_tool {

struct FleetProcess {
  std::vector<std::string> args;     // the program's arguments, after its name
  std::filesystem::path out, err;    // files that get its standard output and error
  // After it ended: its exit code, or -1 when it could not be started or a
  // signal ended it (signal then says which).
  int exitCode = -1;
  int signal = 0;
  std::string startError;
};

// The file of the program that runs this very process.
std::filesystem::path OwnProgramFile();

// Runs every process, at most jobs at a time, each as program; done(i) is
// called as process i ends, in the order they end.
void RunProcesses(const std::filesystem::path& program, std::vector<FleetProcess>& processes, int jobs,
                  const std::function<void(size_t)>& done);

}  // namespace quorvel::sim_tool
