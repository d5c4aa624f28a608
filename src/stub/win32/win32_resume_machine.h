// The resume machine on Windows: one Win32 call per operation. The medium's
// programs use it too, for their own logs.
#pragma once

#include <windows.h>

#include "stub/resume_machine.h"

namespace quorvel::stub {

class Win32ResumeMachine : public ResumeMachine {
 public:
  Win32ResumeMachine() = default;
  ~Win32ResumeMachine() override;
  Win32ResumeMachine(const Win32ResumeMachine&) = delete;
  Win32ResumeMachine& operator=(const Win32ResumeMachine&) = delete;

  uint32_t OpenResumeKey(uint32_t access) override;
  uint32_t QueryFullPathNameSize(uint32_t* type, uint32_t* bytes) override;
  uint32_t QueryFullPathName(size_t bufferChars, std::wstring* text) override;
  void CloseResumeKey() override;
  uint32_t ReadStubRunValue(std::wstring* text) override;
  uint32_t DeleteStubRunValue() override;
  std::wstring OwnProgramPath() override;
  uint32_t StartProgram(const std::wstring& path) override;
  void Sleep(uint32_t milliseconds) override;
  LocalTime Now() override;
  bool FileExists(const std::wstring& path) override;
  bool CreateEmptyFile(const std::wstring& path) override;
  bool ReadFileHead(const std::wstring& path, size_t maxBytes, std::string* bytes) override;
  bool AppendToFile(const std::wstring& path, std::string_view bytes) override;

 private:
  HKEY key_ = nullptr;
};

// The Windows folder, without a trailing backslash ("C:\Windows" when the
// system does not say).
std::wstring WindowsFolder();

}  // namespace quorvel::stub
