// What every program of the medium shares on Windows: its own name, its
// arguments, its log, and running a program to its end.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "stub/stub_log.h"
#include "stub/win32/win32_resume_machine.h"

namespace quorvel::medium {

// The program's own file name ("MvShell.exe") and its folder with a trailing
// backslash.
std::wstring OwnFileName();
std::wstring OwnFolder();

// The program's log: "<name>.log" in the Windows folder, UTF-16LE with the
// byte-order mark, lines "[time]\t[name]\ttext". The medium is read-only, so
// the log cannot go beside the program.
class ToolLog {
 public:
  ToolLog();
  void Text(const std::wstring& text);
  void Number(const std::wstring& text, long long number);
  // "text: error N (system text)"
  void Error(const std::wstring& text, uint32_t code);
  const std::wstring& name() const { return name_; }
  const std::wstring& path() const { return log_.path(); }

 private:
  std::wstring name_;  // own file name without ".exe"
  stub::Win32ResumeMachine machine_;
  stub::StubLog log_;
};

// The command line as the program received it, and its arguments (ArgumentsOf).
std::wstring RawCommandLine();
std::wstring ProgramArguments();

// The system's text for an error code, without the line end.
std::wstring SystemErrorText(uint32_t code);

struct RunResult {
  bool started = false;
  uint32_t error = 0;     // why it did not start
  uint32_t exitCode = 0;  // when it started and ended
  bool exitKnown = true;  // false when the system handed over no process to wait for
};

// CreateProcessW with exactly this application name (may be empty) and command
// line, no handle inheritance, no creation flags, the given folder (empty: the
// caller's); waits for the process to end and reads its exit code.
RunResult RunAndWait(const std::wstring& application, const std::wstring& commandLine,
                     const std::wstring& folder);

}  // namespace quorvel::medium
