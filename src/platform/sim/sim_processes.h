// Programs of a simulated machine: what each does when started is looked up in
// a table by its full Windows path. Waiting costs virtual time only.
//
// The medium's starter and shell programs (MvStart.exe, MvStar64.exe,
// MvShell.exe) behave as on Windows: the starter runs the shell with the rest
// of its command line, the shell runs its quoted program with the parameters
// that follow and waits; the chain ends as the program at its end does.
//
// A program named without an application name is found as CreateProcess
// finds it: a name without a folder in the starting program's own folder,
// the current folder, the system folder, the Windows folder, then the PATH.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/processes.h"
#include "platform/sim/sim_basics.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_file_system.h"
#include "platform/system_errors.h"

namespace quorvel::sim {

struct SimProgram {
  uint32_t exitCode = 0;
  uint32_t durationMs = 0;
  // CreateProcess fails with this error instead of starting (0: it starts).
  uint32_t startError = 0;
  // Runs when the program starts, with the command line it was given; lets an
  // installer change the machine.
  std::function<void(const std::wstring& commandLine)> onRun;
  // When set, runs after onRun and its result is the exit code: a program
  // whose answer depends on the machine at the moment it runs.
  std::function<uint32_t(const std::wstring& commandLine)> run = nullptr;
  // A program that starts although no file exists at its path (the running
  // installer's own file, which a simulated medium need not carry).
  bool startsWithoutFile = false;
};

class SimProcesses final : public Processes {
 public:
  // The folders come from system: its Windows and system folders, and the
  // folder of its program file (the program that starts what Create is asked).
  SimProcesses(SimFileSystem& files, SimClock& clock, SystemErrors& errors, const SimSystemInfo& system);

  bool Create(const ProcessStart& start, ProcessHandle* process, uint32_t* processId) override;
  uint32_t Wait(ProcessHandle process, uint32_t milliseconds) override;
  bool ExitCode(ProcessHandle process, uint32_t* code) override;
  void Close(ProcessHandle process) override;

  // Describes the program at a Windows path (relative paths resolve against
  // the current folder, as CreateProcess does).
  void SetProgram(const std::wstring& windowsPath, SimProgram program);

  // Behaviours known by their file rather than described one by one (the
  // medium's own programs): asked with the full path of a program that no
  // SetProgram entry describes; nothing when the path is not one of them.
  using Resolver = std::function<std::optional<SimProgram>(const std::wstring& fullPath)>;
  void SetResolver(Resolver resolver);

  // Receives the lines the starter and the shell write into their logs
  // (name: "MvStart", "MvStar64" or "MvShell"); nothing is written without one.
  using ProgramLog = std::function<void(const std::wstring& name, const std::wstring& text)>;
  void SetProgramLog(ProgramLog log);

  // The folders searched after the system and Windows folders (PATH).
  void SetPathFolders(std::vector<std::wstring> folders);

  // The program a command line names when no application name is given, as
  // CreateProcess finds it: the quoted first word, or else the shortest run
  // of words up to a blank that names a program (".exe" added to a name
  // without extension); a name without a folder is searched for, beginning
  // with callerFolder. The first word, made full, when nothing is found.
  std::wstring ProgramOfCommandLine(const std::wstring& commandLine, const std::wstring& callerFolder);

  // Every successful start, in order, as the program received it.
  struct Run {
    std::wstring program;      // full Windows path
    std::wstring commandLine;  // as passed to CreateProcess (or by the shell)
    uint32_t creationFlags = 0;
  };
  std::vector<Run> Runs() const;
  // How many programs were started, and those started since the first'th:
  // a rehearsal of thousands of items starts hundreds of thousands.
  size_t RunCount() const;
  std::vector<Run> RunsSince(size_t first) const;
  // Hands each run since the first'th to visit, copying none of them.
  void VisitRunsSince(size_t first, const std::function<void(const Run&)>& visit) const;
  size_t OpenHandles() const;

 private:
  struct Running {
    uint32_t processId;
    uint32_t remainingMs;
    uint32_t exitCode;
  };
  // Resolves what starting this program means; false with the CreateProcess error.
  bool Launch(const std::wstring& program, const std::wstring& commandLine, uint32_t flags, uint32_t depth,
              uint32_t& exitCode, uint32_t& durationMs, uint32_t& error);
  // The starter or the shell: what it passes on, its log lines, its exit
  // code; the time of what it waits for passes while it runs.
  uint32_t RunChain(const std::wstring& fullPath, bool starter, const std::wstring& commandLine, uint32_t depth);
  // The full path a word names as a program: as given with a folder, else
  // searched for; nothing when no such program is there.
  std::optional<std::wstring> FindProgram(const std::wstring& word, const std::wstring& callerFolder);
  bool Startable(const std::wstring& fullPath);
  void WriteLog(const std::wstring& name, const std::wstring& text);

  SimFileSystem& files_;
  SimClock& clock_;
  SystemErrors& errors_;
  const SimSystemInfo& system_;
  mutable std::mutex mutex_;
  std::map<std::wstring, SimProgram> programs_;  // by upper-cased full path
  Resolver resolver_;
  ProgramLog log_;
  std::vector<std::wstring> pathFolders_;
  std::map<ProcessHandle, Running> running_;
  std::vector<Run> runs_;
  ProcessHandle nextHandle_ = 0x400;
  uint32_t nextProcessId_ = 0x1000;
};

// The first token of a command line (quoted or up to the first blank) and the
// rest after the blanks that follow it.
void SplitFirstToken(const std::wstring& commandLine, std::wstring& first, std::wstring& rest);

}  // namespace quorvel::sim
