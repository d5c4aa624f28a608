/*
 * Decides which simulation runs when the machine starts a program. The resolver compares the full
 * path with the machine's own module file first, then the bare file name with four known names,
 * and returns a SimProgram whose closure calls the matching function. The closures keep a
 * reference to the machine, so it must stay alive and at the same address for as long as its
 * process table can call them.
 */
#include "simulation/medium_programs.h"

#include "medium/medium_command_line.h"
#include "simulation/sim_hotfix_probe.h"
#include "simulation/sim_program_log.h"
#include "simulation/sim_resume_programs.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The command line is logged before it is parsed, so a refused one can still be read in the log.
uint32_t RunSimDriverHook(SimMachine& machine, const std::wstring& commandLine) {
  SimProgramLog log(machine, L"MvInsDrv");
  log.Text(L"Command line: " + commandLine);
  const medium::DriverHookRequest request =
      medium::ParseDriverHookArguments(medium::ArgumentsOf(commandLine, L"MvInsDrv.exe"));
  if (!request.error.empty()) {
    log.Text(L"Error: " + request.error);
    return medium::kExitBadArguments;
  }
  log.Text(request.verb == medium::DriverHookVerb::kDelete
               ? L"delete: this medium has no helper driver; nothing to remove"
               : L"create: this medium has no helper driver; nothing to install");
  return 0;
}

SimProgram Running(std::function<uint32_t(const std::wstring&)> run) {
  SimProgram program;
  program.run = std::move(run);
  return program;
}

std::optional<SimProgram> MediumProgram(SimMachine& machine, const std::wstring& fullPath) {
  // Compared by full path and ahead of the names below, so a module file that is itself called
  // Pickup.exe still counts as the installer.
  if (EqualsNoCase(fullPath, machine.files.FullPath(machine.system.moduleFileName).value_or(L""))) {
    // The program that is being rehearsed: its start is what the caller
    // looks for; what it then does is the caller's to run.
    SimProgram installer;
    installer.startsWithoutFile = true;
    return installer;
  }
  const std::wstring name = ToUpper(FileNameOf(fullPath));
  if (name == L"KBPROBE.EXE") {
    return Running([&machine](const std::wstring& line) { return RunSimKbprobe(machine, line); });
  }
  if (name == L"MVINSDRV.EXE") {
    return Running([&machine](const std::wstring& line) { return RunSimDriverHook(machine, line); });
  }
  if (name == L"VUDIDIVI.EXE") {
    // fullPath is captured by copy because the closure runs after this call has returned, when the
    // reference may no longer be valid.
    return Running([&machine, fullPath](const std::wstring&) { return RunSimResumeStub(machine, fullPath); });
  }
  if (name == L"PICKUP.EXE") {
    return Running([&machine, fullPath](const std::wstring&) { return RunSimPickup(machine, fullPath); });
  }
  return std::nullopt;
}

}  // namespace

void EnableMediumPrograms(SimMachine& machine) {
  machine.processes.SetResolver([&machine](const std::wstring& fullPath) { return MediumProgram(machine, fullPath); });
  // The starter and the shell log as the real ones do.
  machine.processes.SetProgramLog(
      [&machine](const std::wstring& name, const std::wstring& text) { SimProgramLog(machine, name).Text(text); });
}

}  // namespace quorvel::sim
