// The resume stub's machine over the ports of the installed platform, so the
// stub's run can be played on the simulated machine (its registry views, its
// programs, its virtual clock and files).
#pragma once

#include <string>
#include <utility>

#include "platform/platform.h"
#include "stub/resume_machine.h"

namespace quorvel::stub {

class PortResumeMachine : public ResumeMachine {
 public:
  // Over the installed platform, or over the given one (a simulated machine
  // running the stub as one of its programs, whoever is installed).
  // ownPath is the running program's file (empty: the platform's module file).
  explicit PortResumeMachine(const Platform* platform = nullptr, std::wstring ownPath = std::wstring())
      : platform_(platform), ownPath_(std::move(ownPath)) {}
  ~PortResumeMachine() override;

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
  const Platform& P() const { return platform_ != nullptr ? *platform_ : Sys(); }

  const Platform* platform_;
  std::wstring ownPath_;
  RegHandle key_ = 0;
};

}  // namespace quorvel::stub
