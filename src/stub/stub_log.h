// The resume stub's own log (and the log of the medium's programs, which
// write the same way): UTF-16LE lines, each with the local time including the
// year, one open-append-close per line.
#pragma once

#include <string>

#include "stub/resume_machine.h"

namespace quorvel::stub {

// Longest line, time prefix and line end included.
inline constexpr size_t kMaxStubLogLineChars = 1024;

// "[YYYY/MM/DD hh:mm:ss]\t"
std::wstring FormatStubTimePrefix(const LocalTime& time);

class StubLog {
 public:
  StubLog(ResumeMachine& machine, std::wstring path) : machine_(machine), path_(std::move(path)) {}

  // "[source]\ttext"
  void Text(const std::wstring& source, const std::wstring& text);
  // "text"
  void Text(const std::wstring& text);
  // "[source]\ttext : number"
  void Number(const std::wstring& source, const std::wstring& text, long long number);
  // "text : number"
  void Number(const std::wstring& text, long long number);

  const std::wstring& path() const { return path_; }

 private:
  // Writes prefix and body with "\r\n": creates a missing file, gives an empty
  // file its byte-order mark, and writes nothing into a file that does not
  // begin with the mark (someone else's file, or one in another encoding).
  // Failures are silent: a log must never stop the program.
  void Write(const std::wstring& body);
  // The time prefix and body with "\r\n", cut to the limit, as UTF-16LE.
  std::string LineBytes(const std::wstring& body);

  ResumeMachine& machine_;
  std::wstring path_;
};

}  // namespace quorvel::stub
