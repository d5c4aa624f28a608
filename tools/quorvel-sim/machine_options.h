// What the commands that start the program on a described machine have in
// common: the medium, the machine profile and the root of the simulated
// drives, the program's own command-line words, and the machine set up from
// them.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sim/sim_machine.h"

namespace quorvel::sim_tool {

// The medium is drive D: and the program runs from its root.
inline constexpr wchar_t kProgramPath[] = L"D:\\Quorvel.exe";

struct MachineOptions {
  std::filesystem::path medium;
  std::filesystem::path machine;
  std::filesystem::path root;
  std::vector<std::wstring> programWords;
};

// A command's own option with a value; false when the value is not understood.
using OptionValue = std::function<bool(const std::string& value)>;

// The host's local time: a simulated clock starts there, so the log lines of
// successive runs read like those of a real machine.
LocalTime HostLocalTime();

// Prints "quorvel-sim COMMAND: message" on standard error; returns false.
bool FailOption(const std::string& command, const std::string& message);

// Reads --medium, --machine, --root and the command's own options; the first
// other word (or everything after "--") starts the program's words. Checks
// that the medium has its catalog and the profile exists, and creates the
// root's Windows folder. False after a message on standard error.
bool ParseMachineOptions(const std::string& command, const std::vector<std::string>& args, MachineOptions& options,
                         const std::map<std::string, OptionValue>& own = {});

// Sets the machine up as the options describe (clock, medium, program path,
// profile); the machine must be the process's platform already. False after
// a message on standard error.
bool SetUpMachine(const std::string& command, const MachineOptions& options, sim::SimMachine& machine);

}  // namespace quorvel::sim_tool
