// The process port starting our own child program: the exact command line,
// exit codes, and the wait results told apart.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <thread>

#include "platform/system_errors.h"
#include "platform/win32/win32_processes.h"
#include "port_test_support.h"
#include "text/wide_text.h"

namespace quorvel::wine_tests {
namespace {

class Win32ProcessesTest : public ::testing::Test {
 protected:
  // Starts the child with the command line; fails the test when it cannot.
  ProcessHandle Start(const std::wstring& commandLine, uint32_t flags = kCreateNoWindow,
                      const std::wstring& folder = L"") {
    ProcessHandle process = 0;
    uint32_t id = 0;
    EXPECT_TRUE(processes_.Create(ProcessStart{ChildProgramPath(), commandLine, flags, folder}, &process, &id))
        << "error " << ::GetLastError() << " starting " << ToUtf8(ChildProgramPath());
    EXPECT_NE(id, 0u);
    return process;
  }

  win32::Win32Processes processes_;
};

TEST_F(Win32ProcessesTest, TheExitCodeIsTheOneTheProgramEndedWith) {
  for (const uint32_t code : {0u, 1u, 3010u, 0xC0000005u}) {
    const ProcessHandle process = Start(L" exit " + std::to_wstring(code));
    ASSERT_NE(process, 0u);
    EXPECT_EQ(processes_.Wait(process, 60000), kWaitObject0) << code;
    uint32_t exitCode = 12345;
    EXPECT_TRUE(processes_.ExitCode(process, &exitCode));
    EXPECT_EQ(exitCode, code);
    processes_.Close(process);
  }
}

TEST_F(Win32ProcessesTest, TheCommandLineAndFolderReachTheProgramExactly) {
  const TempFile record(L".txt");
  ASSERT_TRUE(::SetEnvironmentVariableW(L"QUORVEL_CHILD_RECORD", record.Path().c_str()));
  const std::wstring folder = ProgramFolder();
  // As the launchers build them: no program path in front, a leading blank,
  // quotes kept, blanks inside kept.
  const std::wstring commandLines[] = {L" /check 977165", L" \"D:\\I386\\MvShell.exe\" \"D:\\a b\\setup.exe\"  -s"};
  for (const std::wstring& commandLine : commandLines) {
    const ProcessHandle process = Start(commandLine, kCreateNoWindow, folder);
    ASSERT_NE(process, 0u);
    EXPECT_EQ(processes_.Wait(process, 60000), kWaitObject0);
    processes_.Close(process);
    EXPECT_EQ(FromUtf16LE(ReadFileBytes(record.Path())), commandLine + L"\n" + folder + L"\n");
  }
  ::SetEnvironmentVariableW(L"QUORVEL_CHILD_RECORD", nullptr);
}

// Resumes every thread of the process: the port closed the thread handle, so
// the threads are found through a snapshot of the system's threads.
void ResumeThreadsOf(DWORD processId) {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != processId) continue;
    if (HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
      ::ResumeThread(thread);
      ::CloseHandle(thread);
    }
  }
  ::CloseHandle(snapshot);
}

TEST_F(Win32ProcessesTest, CreationFlagsAreTheCallersOwn) {
  // CREATE_SUSPENDED shows that the flags arrive: the program does not run
  // until its thread is resumed.
  ProcessHandle process = 0;
  uint32_t id = 0;
  ASSERT_TRUE(processes_.Create(ProcessStart{ChildProgramPath(), L" exit 5", CREATE_SUSPENDED | kCreateNoWindow, L""},
                                &process, &id));
  EXPECT_EQ(processes_.Wait(process, 500), kWaitTimeout);
  ResumeThreadsOf(id);
  EXPECT_EQ(processes_.Wait(process, 60000), kWaitObject0);
  uint32_t exitCode = 0;
  EXPECT_TRUE(processes_.ExitCode(process, &exitCode));
  EXPECT_EQ(exitCode, 5u);
  processes_.Close(process);
}

TEST_F(Win32ProcessesTest, AWaitThatRunsOutSaysTimeOutAndTheProgramIsStillActive) {
  const ProcessHandle process = Start(L" sleep 60000");
  ASSERT_NE(process, 0u);
  const DWORD start = ::GetTickCount();
  EXPECT_EQ(processes_.Wait(process, 300), kWaitTimeout);
  EXPECT_GE(::GetTickCount() - start, 250u);
  uint32_t exitCode = 0;
  EXPECT_TRUE(processes_.ExitCode(process, &exitCode));
  EXPECT_EQ(exitCode, kStillActive);
  // The port never ends a program; the test does, so nothing is left running.
  ASSERT_TRUE(::TerminateProcess(reinterpret_cast<HANDLE>(process), 7));
  EXPECT_EQ(processes_.Wait(process, 60000), kWaitObject0);
  EXPECT_TRUE(processes_.ExitCode(process, &exitCode));
  EXPECT_EQ(exitCode, 7u);
  processes_.Close(process);
}

TEST_F(Win32ProcessesTest, AbandonedAndFailedWaitsAreToldApart) {
  // An object that ends abandoned: a mutex whose owning thread ended holding it.
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, nullptr);
  ASSERT_NE(mutex, nullptr);
  std::thread([mutex] { ::WaitForSingleObject(mutex, INFINITE); }).join();
  EXPECT_EQ(processes_.Wait(reinterpret_cast<ProcessHandle>(mutex), 1000), kWaitAbandoned);
  ::ReleaseMutex(mutex);
  processes_.Close(reinterpret_cast<ProcessHandle>(mutex));

  ::SetLastError(0);
  EXPECT_EQ(processes_.Wait(0, 1000), kWaitFailed);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Win32ProcessesTest, AMissingProgramIsNotStartedAndTheErrorSaysWhy) {
  ProcessHandle process = 0;
  uint32_t id = 0;
  const std::wstring missing = ProgramFolder() + L"\\no_such_program.exe";
  EXPECT_FALSE(processes_.Create(ProcessStart{missing, L" /delete", kCreateNoWindow, L""}, &process, &id));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(process, 0u);
}

}  // namespace
}  // namespace quorvel::wine_tests
