/*
 * Runs a simulated machine's programs synchronously: a start carries out the program's whole
 * effect at once, and its handle keeps only the exit code and the virtual time still to pass.
 * Create picks the program, Launch looks up its behaviour and runs it, and for the starter and the
 * shell RunChain calls Launch again one level deeper. Wait then moves the clock. mutex_ guards the
 * tables and is not recursive, so the resolver, the log and a program's callbacks are copied out
 * under it and called after its release.
 */
#include "platform/sim/sim_processes.h"

#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Bounds the recursion between Launch and RunChain: Create starts at depth 0, so depths 0 to 8 run
// and a start at depth 9 fails with kErrorPathNotFound.
constexpr uint32_t kMaxChainDepth = 8;

}  // namespace

// Only the blank separates tokens, and an opening quote without its partner takes the whole
// remaining line. For "C:\a b\x.exe" /s, first becomes C:\a b\x.exe and rest /s. commandLine must
// not be the same string as first, which is cleared before the line is read.
void SplitFirstToken(const std::wstring& commandLine, std::wstring& first, std::wstring& rest) {
  size_t pos = 0;
  while (pos < commandLine.size() && commandLine[pos] == L' ') ++pos;
  first.clear();
  if (pos < commandLine.size() && commandLine[pos] == L'"') {
    const size_t close = commandLine.find(L'"', pos + 1);
    first = commandLine.substr(pos + 1, close == std::wstring::npos ? std::wstring::npos : close - pos - 1);
    pos = close == std::wstring::npos ? commandLine.size() : close + 1;
  } else {
    const size_t end = commandLine.find(L' ', pos);
    first = commandLine.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos);
    pos = end == std::wstring::npos ? commandLine.size() : end;
  }
  while (pos < commandLine.size() && commandLine[pos] == L' ') ++pos;
  rest = commandLine.substr(pos);
}

SimProcesses::SimProcesses(SimFileSystem& files, SimClock& clock, SystemErrors& errors, const SimSystemInfo& system)
    : files_(files), clock_(clock), errors_(errors), system_(system) {}

void SimProcesses::SetResolver(Resolver resolver) {
  std::lock_guard lock(mutex_);
  resolver_ = std::move(resolver);
}

void SimProcesses::SetProgramLog(ProgramLog log) {
  std::lock_guard lock(mutex_);
  log_ = std::move(log);
}

void SimProcesses::SetPathFolders(std::vector<std::wstring> folders) {
  std::lock_guard lock(mutex_);
  pathFolders_ = std::move(folders);
}

// The path is made full now, so a later change of the current folder does not move the entry. A
// second call for the same path, in whatever letter case, replaces the first.
void SimProcesses::SetProgram(const std::wstring& windowsPath, SimProgram program) {
  const std::wstring full = files_.FullPath(windowsPath).value_or(windowsPath);
  std::lock_guard lock(mutex_);
  programs_[ToUpper(full)] = std::move(program);
}

void SimProcesses::WriteLog(const std::wstring& name, const std::wstring& text) {
  ProgramLog log;
  {
    std::lock_guard lock(mutex_);
    log = log_;
  }
  if (log) log(name, text);
}

// Applies the same test of presence as Launch, so that a search does not settle on a path Launch
// would report as missing. A resolver's answer counts here only with startsWithoutFile; otherwise
// the file must exist.
bool SimProcesses::Startable(const std::wstring& fullPath) {
  Resolver resolver;
  {
    std::lock_guard lock(mutex_);
    if (programs_.count(ToUpper(fullPath)) != 0) return true;
    resolver = resolver_;
  }
  if (resolver) {
    if (const auto resolved = resolver(fullPath); resolved && resolved->startsWithoutFile) return true;
  }
  return files_.Exists(fullPath);
}

std::optional<std::wstring> SimProcesses::FindProgram(const std::wstring& word, const std::wstring& callerFolder) {
  if (word.empty()) return std::nullopt;
  std::wstring name = word;
  const size_t slash = name.find_last_of(L"\\/");
  // The dot is looked for only after the last slash, so one in a folder name does not pass for an
  // extension: C:\v1.2\setup becomes C:\v1.2\setup.exe.
  if (name.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos) name += L".exe";
  // A slash or a drive colon means the word says where it lies, so the folders below are not
  // searched for it.
  if (name.find_first_of(L"\\/:") != std::wstring::npos) {
    const auto full = files_.FullPath(name);
    if (full && Startable(*full)) return full;
    return std::nullopt;
  }
  std::vector<std::wstring> folders{callerFolder, files_.CurrentFolder(), system_.systemFolder, system_.windowsFolder};
  {
    std::lock_guard lock(mutex_);
    folders.insert(folders.end(), pathFolders_.begin(), pathFolders_.end());
  }
  for (std::wstring folder : folders) {
    // An empty folder would turn into "\" below and name a root instead of nothing.
    if (folder.empty()) continue;
    if (folder.back() != L'\\') folder += L'\\';
    const auto full = files_.FullPath(folder + name);
    if (full && Startable(*full)) return full;
  }
  return std::nullopt;
}

std::wstring SimProcesses::ProgramOfCommandLine(const std::wstring& commandLine, const std::wstring& callerFolder) {
  const std::wstring line = TrimWhite(commandLine);
  if (line.empty()) return std::wstring();
  if (line[0] == L'"') {
    const size_t close = line.find(L'"', 1);
    const std::wstring quoted = line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    // An unfound program still yields a path, so that Launch fails on it and supplies the error.
    return FindProgram(quoted, callerFolder).value_or(files_.FullPath(quoted).value_or(quoted));
  }
  // Tries ever longer beginnings of the line: C:\My Tools\a.exe /s is tried as C:\My, then as
  // C:\My Tools\a.exe. The last round has end at npos and takes the whole line.
  for (size_t end = line.find(L' ');; end = line.find(L' ', end + 1)) {
    if (const auto found = FindProgram(line.substr(0, end), callerFolder)) return *found;
    if (end == std::wstring::npos) break;
  }
  const std::wstring first = line.substr(0, line.find(L' '));
  return files_.FullPath(first).value_or(first);
}

uint32_t SimProcesses::RunChain(const std::wstring& fullPath, bool starter, const std::wstring& commandLine,
                                uint32_t depth) {
  const std::wstring own = FileNameOf(fullPath);
  // Launch comes here only for names ending in .exe, so dropping four characters leaves the log's
  // name, such as MvShell.
  const std::wstring name = own.size() > 4 ? own.substr(0, own.size() - 4) : own;
  WriteLog(name, L"Command line: " + commandLine);
  // The installer's line has no program path in front; one started from a
  // console or Explorer has, and it is dropped.
  std::wstring next;
  std::wstring rest;
  SplitFirstToken(commandLine, next, rest);
  const std::wstring ownName = ToUpper(FileNameOf(next));
  // Compares file names alone, with or without .exe. For MvShell.exe "D:\setup.exe" /s the first
  // token is dropped and the second split leaves D:\setup.exe in next and /s in rest.
  if (ownName == ToUpper(own) || ownName + L".EXE" == ToUpper(own)) {
    const std::wstring line = rest;
    SplitFirstToken(line, next, rest);
  }
  if (next.empty()) {
    WriteLog(name, starter ? L"Error: the command line is empty; expected the quoted path of MvShell.exe, "
                             L"then the quoted program and its parameters"
                           : L"Error: the command line is empty; expected the quoted path of a program, then "
                             L"its parameters");
    return kErrorInvalidParameter;
  }
  // The program is quoted again even if it came bare, so the next reader of the line takes it as
  // one token.
  const std::wstring line = L"\"" + next + L"\"" + (rest.empty() ? L"" : L" " + rest);
  std::wstring program;
  if (starter) {
    // The shell is started by its path, as an application name.
    program = files_.FullPath(next).value_or(next);
    WriteLog(name, L"Run: " + line);
  } else {
    // The shell's program is found as CreateProcess finds it, from the shell's
    // own folder on, and runs in its own folder.
    const std::wstring shellFolder = fullPath.substr(0, fullPath.find_last_of(L'\\'));
    program = ProgramOfCommandLine(line, shellFolder);
    const size_t slash = program.find_last_of(L'\\');
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : program.substr(0, slash);
    // For D:\setup.exe the cut leaves "D:", which without its backslash would not mean the root of
    // the drive.
    if (folder.size() == 2) folder += L'\\';
    // A dot before the last slash belongs to a folder and is no extension. The choice below
    // affects only the log line; both kinds go through Launch.
    const size_t dot = program.find_last_of(L'.');
    const std::wstring extension = dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)
                                       ? std::wstring()
                                       : ToUpper(program.substr(dot));
    if (extension.empty() || extension == L".EXE" || extension == L".COM") {
      WriteLog(name, L"Run: " + line + L" in " + (folder.empty() ? std::wstring(L"the current folder") : folder));
    } else {
      // Opened through its file association; here the file's own description runs.
      WriteLog(name, L"Open: " + program + L" with parameters: " + rest);
    }
  }
  uint32_t childExit = 0;
  uint32_t childDuration = 0;
  uint32_t childError = 0;
  if (!Launch(program, line, 0, depth + 1, childExit, childDuration, childError)) {
    std::wstring text = errors_.MessageText(childError);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
    WriteLog(name, FormatW(L"Cannot start %ls: error %u (%ls)", next.c_str(), childError, text.c_str()));
    // A failed start becomes this program's own exit code, so the error number travels up the
    // chain to whoever asked for it.
    return childError;
  }
  // The program's time passes before its end is written, as on Windows.
  clock_.Advance(childDuration);
  // Shown as a signed number: 0xFFFFFFFF is logged as -1.
  WriteLog(name, FormatW(L"Ended, exit code : %d", static_cast<int32_t>(childExit)));
  return childExit;
}

// A SetProgram entry wins over the resolver, which is asked only without one. On success exitCode
// and durationMs are set, on failure only error. No run is recorded for a failed start.
bool SimProcesses::Launch(const std::wstring& program, const std::wstring& commandLine, uint32_t flags,
                          uint32_t depth, uint32_t& exitCode, uint32_t& durationMs, uint32_t& error) {
  const auto full = files_.FullPath(program);
  if (!full || depth > kMaxChainDepth) {
    error = kErrorPathNotFound;
    return false;
  }
  SimProgram behaviour;
  bool described = false;
  Resolver resolver;
  {
    std::lock_guard lock(mutex_);
    const auto found = programs_.find(ToUpper(*full));
    if (found != programs_.end()) {
      behaviour = found->second;
      described = true;
    }
    resolver = resolver_;
  }
  bool known = described;
  if (!described && resolver) {
    if (auto resolved = resolver(*full)) {
      behaviour = std::move(*resolved);
      known = behaviour.startsWithoutFile;
    }
  }
  if (!known && !files_.Exists(*full)) {
    error = errors_.LastError();  // file or path not found, as the file system said
    return false;
  }
  if (behaviour.startError != 0) {
    error = behaviour.startError;
    return false;
  }
  {
    // Recorded before the callbacks and the chain run, so a starter stands in runs_ ahead of the
    // shell, and the shell ahead of its program.
    std::lock_guard lock(mutex_);
    runs_.push_back(Run{*full, commandLine, flags});
  }
  if (behaviour.onRun) behaviour.onRun(commandLine);
  exitCode = behaviour.run ? behaviour.run(commandLine) : behaviour.exitCode;
  durationMs = behaviour.durationMs;

  const std::wstring name = ToUpper(FileNameOf(*full));
  const bool starter = name == L"MVSTART.EXE" || name == L"MVSTAR64.EXE";
  // A starter or shell described with SetProgram keeps its described behaviour. Otherwise the
  // chain's exit code replaces the one set above, while durationMs stays the program's own, since
  // RunChain has already advanced the clock for the child.
  if (!described && (starter || name == L"MVSHELL.EXE")) exitCode = RunChain(*full, starter, commandLine, depth);
  return true;
}

bool SimProcesses::Create(const ProcessStart& start, ProcessHandle* process, uint32_t* processId) {
  std::wstring program = start.applicationName;
  if (program.empty()) {
    // The program that asks is the machine's program file.
    const std::wstring& caller = system_.moduleFileName;
    program = ProgramOfCommandLine(start.commandLine, caller.substr(0, caller.find_last_of(L'\\')));
  }
  uint32_t exitCode = 0;
  uint32_t durationMs = 0;
  uint32_t error = 0;
  if (program.empty() || !Launch(program, start.commandLine, start.creationFlags, 0, exitCode, durationMs, error)) {
    errors_.SetLastError(program.empty() ? kErrorInvalidParameter : error);
    return false;
  }
  // Taken only now, because Launch locks the same mutex itself.
  std::lock_guard lock(mutex_);
  *process = nextHandle_++;
  *processId = nextProcessId_;
  nextProcessId_ += 4;
  running_[*process] = Running{*processId, durationMs, exitCode};
  return true;
}

// Only waiting on a handle uses up its remaining time. With 5000 ms left, a wait of 2000 advances
// the clock by 2000, returns kWaitTimeout and leaves 3000; an infinite wait then advances 3000 and
// succeeds. Once nothing remains, further waits succeed at once.
uint32_t SimProcesses::Wait(ProcessHandle process, uint32_t milliseconds) {
  uint32_t advance = 0;
  uint32_t result = kWaitObject0;
  {
    std::lock_guard lock(mutex_);
    const auto it = running_.find(process);
    if (it == running_.end()) {
      errors_.SetLastError(kErrorInvalidHandle);
      return kWaitFailed;
    }
    Running& p = it->second;
    if (milliseconds == kInfinite || p.remainingMs <= milliseconds) {
      advance = p.remainingMs;
      p.remainingMs = 0;
    } else {
      advance = milliseconds;
      p.remainingMs -= milliseconds;
      result = kWaitTimeout;
    }
  }
  clock_.Advance(advance);
  return result;
}

bool SimProcesses::ExitCode(ProcessHandle process, uint32_t* code) {
  std::lock_guard lock(mutex_);
  const auto it = running_.find(process);
  if (it == running_.end()) {
    errors_.SetLastError(kErrorInvalidHandle);
    return false;
  }
  *code = it->second.remainingMs > 0 ? kStillActive : it->second.exitCode;
  return true;
}

// An unknown handle is ignored, and the entry in runs_ stays.
void SimProcesses::Close(ProcessHandle process) {
  std::lock_guard lock(mutex_);
  running_.erase(process);
}

std::vector<SimProcesses::Run> SimProcesses::Runs() const {
  std::lock_guard lock(mutex_);
  return runs_;
}

size_t SimProcesses::RunCount() const {
  std::lock_guard lock(mutex_);
  return runs_.size();
}

// Pass an earlier RunCount as first to get what started after it; a first at or past the end gives
// an empty list.
std::vector<SimProcesses::Run> SimProcesses::RunsSince(size_t first) const {
  std::lock_guard lock(mutex_);
  if (first >= runs_.size()) return {};
  return std::vector<Run>(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.end());
}

// visit is called with mutex_ held, so it must not call back into methods of this object that lock
// it, such as RunCount.
void SimProcesses::VisitRunsSince(size_t first, const std::function<void(const Run&)>& visit) const {
  std::lock_guard lock(mutex_);
  for (size_t i = first; i < runs_.size(); ++i) visit(runs_[i]);
}

// Counts handles not yet closed, those of ended programs included.
size_t SimProcesses::OpenHandles() const {
  std::lock_guard lock(mutex_);
  return running_.size();
}

}  // namespace quorvel::sim
