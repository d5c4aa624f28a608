// The two ways the program starts other programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvel {

// Exit code of the last program CreateNormalProcess started.
extern uint32_t g_dwLastExitCode;

// Runs a tool hidden and waits at most ten minutes; true when it ran to its
// end, with its exit code in g_dwLastExitCode (259 after a time-out, the tool
// left running). The command text is the whole command line and holds at most
// 259 characters: a longer one is refused, not cut, and nothing is started.
// Null pointers are missing arguments.
bool CreateNormalProcess(const wchar_t* commandText, const wchar_t* programPath);

// CreateNormalProcess in two halves, for a caller with other work to do on
// its own thread while the tool runs: StartNormalProcess is false when the
// tool was refused or could not be started (traced as CreateNormalProcess
// traces it); FinishNormalProcess then waits for it and answers what
// CreateNormalProcess would have, with the same traces and exit code.
class NormalProcessRun {
 public:
  NormalProcessRun();
  ~NormalProcessRun();
  NormalProcessRun(const NormalProcessRun&) = delete;
  NormalProcessRun& operator=(const NormalProcessRun&) = delete;

 private:
  friend bool StartNormalProcess(const wchar_t*, const wchar_t*, NormalProcessRun*);
  friend bool FinishNormalProcess(NormalProcessRun&);
  struct State;
  std::unique_ptr<State> state_;
};
bool StartNormalProcess(const wchar_t* commandText, const wchar_t* programPath, NormalProcessRun* run);
bool FinishNormalProcess(NormalProcessRun& run);
// Runs an item's program through the medium's starter and shell, waiting
// without limit; true when the starter ran to its end. The command line built
// for the starter holds at most 1023 characters: a longer one is refused (and
// logged), not cut. Null pointers are missing arguments.
bool CreateStartsProcess(const wchar_t* programPath, const wchar_t* parameters);

// The longest command line CreateStartsProcess passes to the starter: its
// buffer holds 1024 characters with the terminator.
inline constexpr size_t kMaxStartsCommandChars = 1023;
// The command line CreateStartsProcess builds for the starter: the shell of
// the medium whose drive and folder (ending in a backslash) is root, the
// program and its parameters, without trailing blanks.
std::wstring StartsCommandLine(const std::wstring& root, const std::wstring& programPath,
                               const std::wstring& parameters);

}  // namespace quorvel
