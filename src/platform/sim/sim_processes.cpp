#include "platform/sim/sim_processes.h"

#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

constexpr uint32_t kMaxChainDepth = 8;

}  // namespace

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

SimProcesses::SimProcesses(SimFileSystem& files, SimClock& clock, SystemErrors& errors)
    : files_(files), clock_(clock), errors_(errors) {}

void SimProcesses::SetResolver(Resolver resolver) {
  std::lock_guard lock(mutex_);
  resolver_ = std::move(resolver);
}

void SimProcesses::SetProgram(const std::wstring& windowsPath, SimProgram program) {
  const std::wstring full = files_.FullPath(windowsPath).value_or(windowsPath);
  std::lock_guard lock(mutex_);
  programs_[ToUpper(full)] = std::move(program);
}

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
    std::lock_guard lock(mutex_);
    runs_.push_back(Run{*full, commandLine, flags});
  }
  if (behaviour.onRun) behaviour.onRun(commandLine);
  exitCode = behaviour.run ? behaviour.run(commandLine) : behaviour.exitCode;
  durationMs = behaviour.durationMs;

  const std::wstring name = ToUpper(FileNameOf(*full));
  const bool starter = name == L"MVSTART.EXE" || name == L"MVSTAR64.EXE";
  if (!described && (starter || name == L"MVSHELL.EXE")) {
    // The starter passes its whole command line on to the shell it names; the
    // shell runs the quoted program with what follows it.
    std::wstring next;
    std::wstring rest;
    SplitFirstToken(commandLine, next, rest);
    if (next.empty()) {
      exitCode = 1;
      return true;
    }
    uint32_t childExit = 0;
    uint32_t childDuration = 0;
    uint32_t childError = 0;
    const std::wstring childCommandLine = starter ? rest : L"\"" + next + L"\"" + (rest.empty() ? L"" : L" " + rest);
    if (!Launch(next, childCommandLine, 0, depth + 1, childExit, childDuration, childError)) {
      exitCode = childError;
      return true;
    }
    exitCode = childExit;
    durationMs = childDuration;
  }
  return true;
}

bool SimProcesses::Create(const ProcessStart& start, ProcessHandle* process, uint32_t* processId) {
  std::wstring program = start.applicationName;
  if (program.empty()) {
    std::wstring rest;
    SplitFirstToken(start.commandLine, program, rest);
  }
  uint32_t exitCode = 0;
  uint32_t durationMs = 0;
  uint32_t error = 0;
  if (program.empty() || !Launch(program, start.commandLine, start.creationFlags, 0, exitCode, durationMs, error)) {
    errors_.SetLastError(program.empty() ? kErrorInvalidParameter : error);
    return false;
  }
  std::lock_guard lock(mutex_);
  *process = nextHandle_++;
  *processId = nextProcessId_;
  nextProcessId_ += 4;
  running_[*process] = Running{*processId, durationMs, exitCode};
  return true;
}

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

std::vector<SimProcesses::Run> SimProcesses::RunsSince(size_t first) const {
  std::lock_guard lock(mutex_);
  if (first >= runs_.size()) return {};
  return std::vector<Run>(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.end());
}

size_t SimProcesses::OpenHandles() const {
  std::lock_guard lock(mutex_);
  return running_.size();
}

}  // namespace quorvel::sim
