// Starting programs and waiting for them, as CreateProcessW and
// WaitForSingleObject do it.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

inline constexpr uint32_t kCreateNoWindow = 0x08000000;

inline constexpr uint32_t kWaitObject0 = 0;
inline constexpr uint32_t kWaitAbandoned = 0x80;
inline constexpr uint32_t kWaitTimeout = 258;
inline constexpr uint32_t kWaitFailed = 0xFFFFFFFF;
inline constexpr uint32_t kInfinite = 0xFFFFFFFF;
inline constexpr uint32_t kStillActive = 259;

using ProcessHandle = uintptr_t;

struct ProcessStart {
  std::wstring applicationName;  // passed as is; empty: taken from the command line
  std::wstring commandLine;      // the whole command line, exactly as the caller built it
  uint32_t creationFlags = 0;
  std::wstring currentFolder;    // empty: the caller's
};

class Processes {
 public:
  virtual ~Processes() = default;
  // False when the process could not be created; the thread's last error says why.
  virtual bool Create(const ProcessStart& start, ProcessHandle* process, uint32_t* processId) = 0;
  // One of kWaitObject0, kWaitAbandoned, kWaitTimeout, kWaitFailed (last error set).
  virtual uint32_t Wait(ProcessHandle process, uint32_t milliseconds) = 0;
  // kStillActive while the process runs.
  virtual bool ExitCode(ProcessHandle process, uint32_t* code) = 0;
  virtual void Close(ProcessHandle process) = 0;
};

}  // namespace quorvel
