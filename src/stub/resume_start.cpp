#include "stub/resume_start.h"

#include "stub/retry_logging.h"
#include "text/wide_text.h"

namespace quorvel::stub {
namespace {

constexpr wchar_t kReadSource[] = L"ReadRegistryWCHAR";
constexpr wchar_t kStartSource[] = L"CreateNormalProcess";

long long Signed(uint32_t code) { return static_cast<int32_t>(code); }

int ReadOpenKey(ResumeMachine& machine, StubLog& log, std::wstring* path) {
  uint32_t type = 0;
  uint32_t bytes = 0;
  const uint32_t sized = machine.QueryFullPathNameSize(&type, &bytes);
  log.Number(kReadSource, L"RegQueryValueEx (buffer) return", Signed(sized));
  if (sized != 0) return kValueNotRead;
  if (type != kStubRegSz || bytes > kPathBufferChars * sizeof(uint16_t)) {
    log.Number(kReadSource, L"FullPathName is not a text that fits the path buffer, type", type);
    log.Number(kReadSource, L"FullPathName size in bytes", bytes);
    return kValueNotRead;
  }
  std::wstring text;
  const uint32_t read = machine.QueryFullPathName(kPathBufferChars, &text);
  log.Number(kReadSource, L"RegQueryValueEx return", Signed(read));
  if (read != 0) return kValueNotRead;
  if (text.empty() || text.size() >= kPathBufferChars) {
    log.Number(kReadSource, L"FullPathName is empty or longer than the path buffer, characters",
               static_cast<long long>(text.size()));
    return kValueNotRead;
  }
  *path = text;
  return kReadDone;
}

bool StartUntilStarted(ResumeMachine& machine, StubLog& log, const ResumeOptions& options,
                       const std::wstring& path) {
  for (uint64_t attempt = 1;; ++attempt) {
    if (options.maxAttempts != 0 && attempt > options.maxAttempts) {
      log.Number(options.source, L"Gave up, attempts", static_cast<long long>(options.maxAttempts));
      return false;
    }
    const AttemptLogging logging = LoggingForAttempt(attempt);
    const bool full = logging == AttemptLogging::kFull;
    if (full) log.Text(options.source, L"Create Normal Process");
    uint32_t error = 0;
    if (CreateNormalProcess(machine, full ? &log : nullptr, path, &error)) {
      if (!full) {
        log.Text(options.source, L"Create Normal Process");
        log.Text(kStartSource, L"Not wait, just return!");
      }
      if (attempt > 1) log.Number(options.source, L"Started at attempt", static_cast<long long>(attempt));
      return true;
    }
    if (full) log.Number(kStartSource, L"CreateProcess error", Signed(error));
    if (attempt == kAttemptsLoggedInFull) {
      log.Text(options.source,
               L"Still trying; from now on only attempts 10, 20, 40, 80, ... are written");
    }
    if (logging == AttemptLogging::kSummary) {
      log.Number(options.source, L"Create Normal Process failed, attempts", static_cast<long long>(attempt));
      log.Number(kStartSource, L"CreateProcess error", Signed(error));
    }
    machine.Sleep(options.retryMilliseconds);
  }
}

}  // namespace

int ReadRegistryWCHAR(ResumeMachine& machine, StubLog& log, uint32_t access, std::wstring* path) {
  path->clear();
  const uint32_t opened = machine.OpenResumeKey(access);
  log.Number(kReadSource, L"RegOpenKeyEx return: ", Signed(opened));
  int result = kKeyNotOpened;
  if (opened == 0) {
    result = ReadOpenKey(machine, log, path);
    machine.CloseResumeKey();
  }
  log.Number(kReadSource, L"Return", result);
  return result;
}

bool CreateNormalProcess(ResumeMachine& machine, StubLog* log, const std::wstring& path, uint32_t* error) {
  if (path.empty()) {
    if (log) log->Text(kStartSource, L"!lpctszExePath || !lpctszExeCmd");
    *error = 0;
    return false;
  }
  *error = machine.StartProgram(path);
  if (*error != 0) {
    if (log) log->Text(kStartSource, FormatW(L"(%ls%ls) CreateProcess failed!", path.c_str(), L""));
    return false;
  }
  if (log) log->Text(kStartSource, L"Not wait, just return!");
  return true;
}

int RunResume(ResumeMachine& machine, StubLog& log, const ResumeOptions& options) {
  log.Text(options.source, L"Read Registry");
  int exitCode = 1;
  for (size_t i = 0; i < options.accessMasks.size(); ++i) {
    std::wstring path;
    if (ReadRegistryWCHAR(machine, log, options.accessMasks[i], &path) != kReadDone) continue;
    // The path is written only when the first read finds it.
    if (i == 0) log.Text(options.source, path);
    exitCode = StartUntilStarted(machine, log, options, path) ? 0 : 1;
    break;
  }
  log.Number(options.source, L"Return", exitCode);
  return exitCode;
}

bool ResumeKeyIsGone(ResumeMachine& machine, const ResumeOptions& options) {
  constexpr uint32_t kFileNotFound = 2;
  for (const uint32_t access : options.accessMasks) {
    const uint32_t opened = machine.OpenResumeKey(access);
    machine.CloseResumeKey();
    if (opened != kFileNotFound) return false;
  }
  return true;
}

namespace {

std::wstring ComparablePath(const std::wstring& path) {
  std::wstring text = TrimWhite(path);
  if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') {
    text = TrimWhite(text.substr(1, text.size() - 2));
  }
  std::wstring single;
  for (size_t i = 0; i < text.size(); ++i) {
    // A leading pair stays: it begins a network path.
    if (text[i] == L'\\' && i > 1 && text[i - 1] == L'\\') continue;
    single += text[i];
  }
  return single;
}

void RemoveOwnRunValue(ResumeMachine& machine, StubLog& log, const std::wstring& source) {
  std::wstring value;
  const uint32_t read = machine.ReadStubRunValue(&value);
  if (read != 0) {
    log.Number(source, L"Nothing left to resume; no Run value VuDidIvi to remove, result", Signed(read));
    return;
  }
  if (!RunValueNamesProgram(value, machine.OwnProgramPath())) {
    log.Text(source, L"Nothing left to resume; the Run value VuDidIvi does not name this program, kept");
    return;
  }
  log.Number(source, L"Nothing left to resume; removed the Run value VuDidIvi, result",
             Signed(machine.DeleteStubRunValue()));
}

}  // namespace

bool RunValueNamesProgram(const std::wstring& value, const std::wstring& ownPath) {
  const std::wstring named = ComparablePath(value);
  return !named.empty() && EqualsNoCase(named, ComparablePath(ownPath));
}

int RunStub(ResumeMachine& machine, StubLog& log, const ResumeOptions& options) {
  const int exitCode = RunResume(machine, log, options);
  if (exitCode != 0 && ResumeKeyIsGone(machine, options)) RemoveOwnRunValue(machine, log, options.source);
  return exitCode;
}

}  // namespace quorvel::stub
