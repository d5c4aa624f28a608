#include "platform/win32/win32_threads.h"

#include <windows.h>

#include <memory>

namespace quorvel::win32 {
namespace {

DWORD WINAPI RunRoutine(LPVOID parameter) {
  std::unique_ptr<std::function<void()>> routine(static_cast<std::function<void()>*>(parameter));
  (*routine)();
  return 0;
}

}  // namespace

ThreadHandle Win32Threads::Start(std::function<void()> routine) {
  auto owned = std::make_unique<std::function<void()>>(std::move(routine));
  HANDLE thread = ::CreateThread(nullptr, 0, RunRoutine, owned.get(), 0, nullptr);
  if (thread == nullptr) return 0;  // the routine is freed here; the last error stays
  owned.release();                  // the thread frees it
  // The handle is kept for the caller, as a thread that may be terminated.
  return reinterpret_cast<ThreadHandle>(thread);
}

void Win32Threads::Terminate(ThreadHandle thread, uint32_t exitCode) {
  ::TerminateThread(reinterpret_cast<HANDLE>(thread), exitCode);
}

}  // namespace quorvel::win32
