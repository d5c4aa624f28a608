/*
 * Turns a command's words into a simulated machine in two steps. ParseMachineOptions sorts the
 * words into paths, the command's own values and the program's words, then has CheckPaths test the
 * paths. SetUpMachine takes the filled options and prepares clock, drive and program path before
 * it loads the profile. Failures go through FailOption, whose false result lets a caller report
 * and leave in one statement.
 */
#include "machine_options.h"

#include <cstdio>
#include <ctime>

#include "medium_check.h"
#include "simulation/machine_profile.h"
#include "text/wide_text.h"

namespace fs = std::filesystem;

namespace quorvel::sim_tool {
namespace {

bool CheckPaths(const std::string& command, MachineOptions& options) {
  if (options.medium.empty() || options.machine.empty() || options.root.empty()) {
    return FailOption(command, "--medium DIR, --machine FILE and --root DIR are all required");
  }
  std::error_code ec;
  if (!fs::is_directory(options.medium, ec)) {
    return FailOption(command, "medium " + options.medium.string() + " is not a folder");
  }
  // Whether the profile can be read is the profile reader's to say.
  if (!fs::exists(fs::symlink_status(options.machine, ec))) {
    // symlink_status does not follow a link, so a link with a lost target counts as found and
    // passes on to the profile reader.
    return FailOption(command, "machine profile " + options.machine.string() + " not found");
  }
  const fs::path windows = options.root / "C" / "Windows";
  // This comes after the other tests so that a wrong medium or profile path creates no folders. A
  // folder that already exists is no error, so a root can be used again.
  fs::create_directories(windows, ec);
  if (ec) return FailOption(command, "cannot create " + windows.string() + ": " + ec.message());
  return true;
}

}  // namespace

LocalTime HostLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // A tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
}

bool FailOption(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "quorvel-sim %s: %s\n", command.c_str(), message.c_str());
  return false;
}

bool ParseMachineOptions(const std::string& command, const std::vector<std::string>& args, MachineOptions& options,
                         const std::map<std::string, OptionValue>& own) {
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--") {
      // The "--" itself is skipped; words after it go to the program even when they look like
      // options.
      ++i;
      break;
    }
    fs::path* target = name == "--medium" ? &options.medium
                       : name == "--machine" ? &options.machine
                       : name == "--root"    ? &options.root
                                             : nullptr;
    const auto handler = own.find(name);
    if (target == nullptr && handler == own.end()) {
      if (StartsWith(FromUtf8(name), L"--")) return FailOption(command, "unknown option " + name);
      // i stays on this word, so the loop after this one copies it and everything behind it: after
      // --root r, the words ShowOS --x both go to the program.
      break;  // the program's own command-line words start here
    }
    if (i + 1 >= args.size()) return FailOption(command, name + " needs a value");
    const std::string& value = args[++i];
    if (target != nullptr) {
      *target = value;
    } else if (!handler->second(value)) {
      return FailOption(command, "bad value for " + name + ": " + value);
    }
  }
  for (; i < args.size(); ++i) options.programWords.push_back(FromUtf8(args[i]));
  return CheckPaths(command, options);
}

bool SetUpMachine(const std::string& command, const MachineOptions& options, sim::SimMachine& machine) {
  machine.clock.Set(HostLocalTime());
  // Drive D: must be mapped before CatalogProblem, which looks for the catalog there.
  machine.files.MapDrive(L'D', fs::absolute(options.medium));
  machine.system.moduleFileName = kProgramPath;
  // The catalog is looked for on drive D: as the program looks for it.
  if (const std::string problem = CatalogProblem(machine.files); !problem.empty()) {
    return FailOption(command, "medium " + options.medium.string() + " " + problem);
  }
  std::wstring error;
  if (!sim::LoadMachineProfile(options.machine, machine, &error)) return FailOption(command, ToUtf8(error));
  return true;
}

}  // namespace quorvel::sim_tool
