#include "launch/launchers.h"

#include <string>

#include "launch/process_handle.h"
#include "platform/program_folder.h"
#include "log/log.h"
#include "session/process_globals.h"
#include "text/wide_text.h"

namespace quorvel {

uint32_t g_dwLastExitCode = 0;

namespace {

// The command buffer of CreateNormalProcess holds 260 characters with its
// terminator. A longer command text is refused rather than cut: a cut command
// line would run the tool with arguments nobody wrote.
constexpr size_t kMaxNormalCommandChars = 259;
// A command line of CreateStartsProcess longer than kMaxStartsCommandChars is
// refused for the same reason.
constexpr uint32_t kNormalWaitMs = 600000;

constexpr wchar_t kNormalSource[] = L"CreateNormalProcess";
constexpr wchar_t kStartsSource[] = L"CreateStartsProcess";

template <typename T>
int AsInt(T value) {
  return static_cast<int>(value);
}

// The trace of a finished CreateNormalProcess wait; true when the program ended.
bool TraceNormalOutcome(const ProcessOutcome& run, const std::wstring& path, const std::wstring& command) {
  switch (run.waitResult) {
    case kWaitObject0:
      DebugTrace(0,
                 FormatW(L"WaitForSingleObject succeed, PID: 0x%.8X, it takes %d ms (%ls%ls)", run.processId,
                         AsInt(run.elapsedMs), path.c_str(), command.c_str()),
                 kNormalSource, true);
      return true;
    case kWaitTimeout:
      DebugTrace(0,
                 FormatW(L"WaitForSingleObject WAIT_TIMEOUT, PID: 0x%.8X, it takes %d ms (%ls)", run.processId,
                         AsInt(run.elapsedMs), path.c_str()),
                 kNormalSource, true);
      return false;
    case kWaitAbandoned:
      DebugTrace(0,
                 FormatW(L"WaitForSingleObject WAIT_ABANDONED, PID: 0x%.8X, it takes %d ms (%ls)", run.processId,
                         AsInt(run.elapsedMs), path.c_str()),
                 kNormalSource, true);
      return false;
    default:
      DebugTrace(run.waitError,
                 FormatW(L"WaitForSingleObject failed! (ErrCode: 0x%08X) - PID: 0x%.8X, it takes %d ms (%ls)",
                         run.waitError, run.processId, AsInt(run.elapsedMs), path.c_str()),
                 kNormalSource, false);
      return false;
  }
}

// The trace and main-log line of a finished CreateStartsProcess wait; true
// when the starter ended.
bool ReportStartsOutcome(const ProcessOutcome& run, const std::wstring& starter, const std::wstring& commandLine) {
  const wchar_t* label = nullptr;
  switch (run.waitResult) {
    case kWaitObject0: label = L"succeed"; break;
    case kWaitTimeout: label = L"WAIT_TIMEOUT"; break;
    case kWaitAbandoned: label = L"WAIT_ABANDONED"; break;
    default: break;
  }
  if (label != nullptr) {
    LogEvent(kStartsSource, FormatW(L"WaitForSingleObject %ls, PID: 0x%.8X, it takes %d ms (%ls%ls)", label,
                                    run.processId, AsInt(run.elapsedMs), starter.c_str(), commandLine.c_str()));
    return run.waitResult == kWaitObject0;
  }
  const std::wstring text =
      FormatW(L"WaitForSingleObject failed (ErrCode: 0x%08X) - PID: 0x%.8X, it takes %d ms (%ls%ls)", run.waitError,
              run.processId, AsInt(run.elapsedMs), starter.c_str(), commandLine.c_str());
  DebugTrace(run.waitError, text, kStartsSource, false);
  LogLine(text);
  return false;
}

}  // namespace

struct NormalProcessRun::State {
  std::wstring path;
  std::wstring command;
  PendingProcess process;
};

NormalProcessRun::NormalProcessRun() : state_(std::make_unique<State>()) {}
NormalProcessRun::~NormalProcessRun() = default;

bool StartNormalProcess(const wchar_t* commandText, const wchar_t* programPath, NormalProcessRun* run) {
  if (programPath == nullptr || commandText == nullptr) {
    DebugTrace(0, L"!lpctszExePath || !lpctszExeCmd", kNormalSource, true);
    return false;
  }
  NormalProcessRun::State& state = *run->state_;
  state.path = programPath;
  state.command = commandText;
  if (state.command.size() > kMaxNormalCommandChars) {
    DebugTrace(0,
               FormatW(L"Command text of %d characters is longer than %d, not started: %ls", AsInt(state.command.size()),
                       AsInt(kMaxNormalCommandChars), state.path.c_str()),
               kNormalSource, true);
    return false;
  }

  ProcessStart start;
  start.applicationName = state.path;
  start.commandLine = state.command;  // the whole command line; the program's path is not put in front
  start.creationFlags = kCreateNoWindow;
  if (!state.process.Start(start)) {
    DebugTrace(state.process.outcome().startError,
               FormatW(L"(%ls%ls) CreateProcess failed!", state.path.c_str(), state.command.c_str()), kNormalSource,
               false);
    return false;
  }
  return true;
}

bool FinishNormalProcess(NormalProcessRun& run) {
  NormalProcessRun::State& state = *run.state_;
  if (!state.process.IsRunning()) return false;
  const ProcessOutcome& outcome = state.process.Wait(kNormalWaitMs);
  g_dwLastExitCode = outcome.exitCode;  // STILL_ACTIVE (259) after a time-out
  return TraceNormalOutcome(outcome, state.path, state.command);
}

bool CreateNormalProcess(const wchar_t* commandText, const wchar_t* programPath) {
  NormalProcessRun run;
  return StartNormalProcess(commandText, programPath, &run) && FinishNormalProcess(run);
}

std::wstring StartsCommandLine(const std::wstring& root, const std::wstring& programPath,
                               const std::wstring& parameters) {
  std::wstring commandLine =
      FormatW(L" \"%lsI386\\MvShell.exe\" \"%ls\" %ls", root.c_str(), programPath.c_str(), parameters.c_str());
  while (!commandLine.empty() && commandLine.back() == L' ') commandLine.pop_back();
  return commandLine;
}

bool CreateStartsProcess(const wchar_t* programPath, const wchar_t* parameters) {
  if (programPath == nullptr || parameters == nullptr) {
    DebugTrace(0, L"!lpctszExePath || !lpctszExeCmd", kStartsSource, true);
    return false;
  }
  const auto root = ProgramDriveAndFolder();
  if (!root) {
    DebugTrace(0, programPath, L"GetModuleFileName failed @ CreateStartsProcess", false);
    return false;
  }

  const std::wstring commandLine = StartsCommandLine(*root, programPath, parameters);
  if (commandLine.size() > kMaxStartsCommandChars) {
    LogEvent(kStartsSource, FormatW(L"[CreateStartsProcess] Command line of %d characters is longer than %d, "
                                    L"not started: %ls",
                                    AsInt(commandLine.size()), AsInt(kMaxStartsCommandChars), programPath));
    return false;
  }
  const std::wstring starter = *root + (g_bIs64BitOS ? L"I386\\MvStar64.exe" : L"I386\\MvStart.exe");

  ProcessStart start;
  start.applicationName = starter;
  start.commandLine = commandLine;
  start.creationFlags = 0;  // the starter may show windows
  const ProcessOutcome run = StartAndWait(start, kInfinite);
  if (!run.started) {
    const std::wstring text = FormatW(L"(%ls%ls) CreateProcess failed (ErrCode: 0x%08X)", starter.c_str(),
                                      commandLine.c_str(), run.startError);
    DebugTrace(run.startError, text, kStartsSource, false);
    LogLine(text);
    return false;
  }
  return ReportStartsOutcome(run, starter, commandLine);
}

}  // namespace quorvel
