// Runs the fleet's machines, a given number at a time. Each machine is one
// process of its own (the program keeps process-wide state, as on Windows),
// which runs the machine's commands one after another: starting a process
// costs more than many a small machine's whole evaluation, and on a virtual
// machine the kernel starts processes on few cores at once.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvel::sim_tool {

// One command of a machine, such as its evaluate or its install.
struct FleetStep {
  std::vector<std::string> args;     // the command and its arguments, after the program's name
  std::filesystem::path out, err;    // files that get its standard output and error
  // After it ended: its exit code, or -1 when it did not run or a signal
  // ended it (signal then says which, startError why it did not run).
  int exitCode = -1;
  int signal = 0;
  std::string startError;
};

struct FleetMachineProcess {
  std::vector<FleetStep> steps;
  std::filesystem::path status;  // where the process notes each step's exit code as it ends
};

// The file of the program that runs this very process.
std::filesystem::path OwnProgramFile();

// Runs every machine's process, at most jobs at a time, each as
// `program fleet-steps ...`, in the order given. prepare(i) is called just
// before machine i's process starts and says why it cannot (empty: it can;
// else every step gets that as its startError); done(i) once the process has
// ended and its steps' results are filled in. Both are called from the
// thread that runs the machine: calls for different machines may come at the
// same time.
void RunMachineProcesses(const std::filesystem::path& program, std::vector<FleetMachineProcess>& machines, int jobs,
                         const std::function<std::string(size_t)>& prepare, const std::function<void(size_t)>& done);

// The machine's side: `quorvel-sim fleet-steps STATUS (OUT ERR COUNT WORD...)...`
// runs each command through run with its output in OUT and ERR, and appends
// its exit code to STATUS. Exit code 0 when every step ran, 2 for words it
// cannot read.
int RunFleetSteps(const std::vector<std::string>& args,
                  const std::function<int(const std::vector<std::string>&)>& run);

}  // namespace quorvel::sim_tool
