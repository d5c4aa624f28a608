// What the resume stub does at logon: read the main program's path from the
// resume key and start the program without waiting for it, trying again every
// retry period until the start succeeds. The medium's Pickup.exe does the same
// on Windows 2000 and XP with its own log and registry view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stub/resume_machine.h"
#include "stub/stub_log.h"

namespace quorvel::stub {

inline constexpr wchar_t kStubLogPath[] = L"C:\\Windows\\VuDidIvi.log";
inline constexpr wchar_t kResumeKeyPath[] = L"SOFTWARE\\Omnirun";
inline constexpr wchar_t kFullPathNameValue[] = L"FullPathName";

// Registry access masks with their Windows values.
inline constexpr uint32_t kStubKeyAllAccess = 0xF003F;
inline constexpr uint32_t kStubKeyQueryValue = 0x0001;
inline constexpr uint32_t kStubWow64_64Key = 0x0100;
inline constexpr uint32_t kStubWow64_32Key = 0x0200;
inline constexpr uint32_t kStubRegSz = 1;

// Path buffer of the read, terminating null included.
inline constexpr size_t kPathBufferChars = 260;

// Results of ReadRegistryWCHAR.
inline constexpr int kReadDone = 0;
inline constexpr int kKeyNotOpened = 1;
inline constexpr int kValueNotRead = 3;

struct ResumeOptions {
  // Source of the entry's log lines.
  std::wstring source = L"VuDidIvi";
  // The reads in the order tried. The stub tries the 64-bit view first, then
  // the 32-bit one: on 64-bit Windows the main program, a 32-bit process,
  // writes the key in the 32-bit view; on 32-bit Windows the first read finds it.
  std::vector<uint32_t> accessMasks = {kStubKeyAllAccess | kStubWow64_64Key, kStubKeyAllAccess | kStubWow64_32Key};
  uint32_t retryMilliseconds = 2000;
  // Attempts before giving up (exit code 1); 0 keeps trying for as long as the
  // program runs, as at a real logon. A simulated logon must end.
  uint64_t maxAttempts = 0;
};

// Reads FullPathName with the given access into path. A value that is not a
// REG_SZ text of 1 to 259 characters is not read (kValueNotRead): a cut path
// would start the wrong program, and an empty one none at all.
int ReadRegistryWCHAR(ResumeMachine& machine, StubLog& log, uint32_t access, std::wstring* path);

// Starts the program; log is null for an attempt that is not written.
bool CreateNormalProcess(ResumeMachine& machine, StubLog* log, const std::wstring& path, uint32_t* error);

// The whole run; returns the exit code: 0 when the program was started, 1
// when no read found its path (or the attempts ran out).
int RunResume(ResumeMachine& machine, StubLog& log, const ResumeOptions& options);

// True when no view of the options holds the resume key (each open answers
// "not found"; a key that cannot be opened for another reason may be there).
bool ResumeKeyIsGone(ResumeMachine& machine, const ResumeOptions& options);

// Whether a Run value's text names the program at ownPath: one pair of
// enclosing quotes and the blanks around it dropped, doubled separators read
// as one, without regard to case.
bool RunValueNamesProgram(const std::wstring& value, const std::wstring& ownPath);

// The resume stub at a logon: RunResume, and when the resume key is gone the
// installation it was placed for has ended, so its own Run value (when it
// names this very stub) is removed: it would only start the stub again at
// every logon. The stub's file stays; the next installation replaces it.
int RunStub(ResumeMachine& machine, StubLog& log, const ResumeOptions& options);

}  // namespace quorvel::stub
