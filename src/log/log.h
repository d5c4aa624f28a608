// The main log and the optional debug log: UTF-16LE files in the Windows
// folder, one open-write-close per call so that every line is on disk before
// the call returns (also just before the machine restarts).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// Longest text one write carries; a longer text is cut to this length, and when
// it ended in "\r\n" the cut text ends in "\r\n" too, so the next line still
// starts on a line of its own.
inline constexpr size_t kMaxLogTextChars = 1023;
// Longest trace line; longer ones are cut the same way.
inline constexpr size_t kMaxTraceChars = 4095;

bool InitLogPaths();
bool InitDebugLog();
bool QueryFileExistence(const std::wstring& path);
bool CreateEmptyFile(const std::wstring& path);
bool EnsureUnicodeLog(const std::wstring& path);
bool WriteLogLine(const std::wstring& path, std::wstring_view text);
bool AppendLogText(std::wstring_view text);
void DebugTrace(uint32_t errorCode, const std::wstring& subject, const std::wstring& source, bool notify);

const std::wstring& MainLogPath();
const std::wstring& DebugLogPath();
bool IsDebugLogOn();

// The usual way to record an event: a notify trace with the text as subject and
// the routine as source, then the text with "\r\n" as a main-log line.
void LogEvent(std::wstring_view source, std::wstring_view text);
// A main-log line with "\r\n" appended, and nothing else.
void LogLine(std::wstring_view text);

// Log start-up as the main window's construction does it; className is the
// running display variant's window class. Returns the start banner, which the
// window keeps to close the run with.
std::wstring StartLog(const std::wstring& className);

// The start banner for the given local time.
std::wstring FormatStartBanner(int year, int month, int day, int hour, int minute, int second);

// Main-log writes refused since the facility was reset (the file could not be
// checked, marked or opened): the lines a reader of the log will miss.
uint64_t RefusedMainLogWrites();

// Forgets the paths, the debug switch and the refused count, as a new process
// starts without them.
void ResetLogFacility();

// Receives the bytes a timed line or a piece would have appended to a log
// file, in place of the file. Lets a measurement separate the program's own
// work from the cost of its log writes; nothing in the program sets one.
class LogDiversion {
 public:
  virtual ~LogDiversion() = default;
  virtual void Written(const std::wstring& path, std::string_view bytes) = 0;
};
// Sends every later write to diversion (nullptr: to the files again).
void DivertLogWrites(LogDiversion* diversion);

}  // namespace quorvel
