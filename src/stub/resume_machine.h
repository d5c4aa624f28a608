// What the resume stub needs from the machine it runs on, and nothing more:
// the resume key, its own Run value, starting a program, sleeping, the time,
// and the four file operations of its log. The stub's decisions (resume_start.h) run against
// this interface, so they run unchanged on Windows (win32/win32_resume_machine.h)
// and on the simulated machine (port_resume_machine.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace quorvel::stub {

class ResumeMachine {
 public:
  virtual ~ResumeMachine() = default;

  // HKEY_LOCAL_MACHINE "SOFTWARE\Omnirun", opened with the given access mask
  // (which may carry a view flag). Results are the system's error codes.
  virtual uint32_t OpenResumeKey(uint32_t access) = 0;
  // Type and size in bytes of the value FullPathName of the open key.
  virtual uint32_t QueryFullPathNameSize(uint32_t* type, uint32_t* bytes) = 0;
  // Reads FullPathName into a buffer of bufferChars wide characters; the text
  // is what stands before the first null within the bytes read.
  virtual uint32_t QueryFullPathName(size_t bufferChars, std::wstring* text) = 0;
  virtual void CloseResumeKey() = 0;

  // The stub's own Run value: "VuDidIvi" under HKEY_CURRENT_USER
  // "Software\Microsoft\Windows\CurrentVersion\Run" in the 64-bit view. The
  // read gives the text of a REG_SZ or REG_EXPAND_SZ value; results are the
  // system's error codes.
  virtual uint32_t ReadStubRunValue(std::wstring* text) = 0;
  virtual uint32_t DeleteStubRunValue() = 0;
  // The full path of the running program's own file.
  virtual std::wstring OwnProgramPath() = 0;

  // Starts the program at path with an empty command line and no window,
  // without waiting for it; 0 when it was started, otherwise the error code.
  virtual uint32_t StartProgram(const std::wstring& path) = 0;

  virtual void Sleep(uint32_t milliseconds) = 0;
  virtual LocalTime Now() = 0;

  virtual bool FileExists(const std::wstring& path) = 0;
  // Creates the file empty, with any missing folders of its path.
  virtual bool CreateEmptyFile(const std::wstring& path) = 0;
  virtual bool ReadFileHead(const std::wstring& path, size_t maxBytes, std::string* bytes) = 0;
  virtual bool AppendToFile(const std::wstring& path, std::string_view bytes) = 0;
  // A shorter way to the same end as the log's four steps, for a machine
  // that has one: appends line() to the existing file at path when it begins
  // with mark, putting mark in front when it is empty, and writes nothing when
  // it begins with other bytes; true when it did either. False, with nothing
  // done and no error set, when the file could not be looked at that way: the
  // caller takes the four steps then. Windows has no shorter way.
  virtual bool AppendToMarkedFile(const std::wstring& /*path*/, std::string_view /*mark*/,
                                  const std::function<std::string()>& /*line*/) {
    return false;
  }
};

}  // namespace quorvel::stub
