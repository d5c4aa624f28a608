#include "log/log.h"

#include <iterator>
#include <mutex>
#include <string_view>

#include "platform/platform.h"
#include "platform/program_folder.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

std::wstring g_mainLogPath;
std::wstring g_debugLogPath;
bool g_debugOn = false;
LogDiversion* g_diversion = nullptr;
uint64_t g_refusedMainLogWrites = 0;

// Held for the whole of one write (mark check and append), so lines of the
// window thread and the worker never mix within the file.
std::recursive_mutex g_writeMutex;

constexpr char kByteOrderMark[] = "\xFF\xFE";

std::wstring CutToLimit(const std::wstring& text, size_t limit) {
  if (text.size() <= limit) return text;
  std::wstring cut = text.substr(0, limit);
  if constexpr (sizeof(wchar_t) == 2) {
    // Never leave half of a surrogate pair at the end.
    if (!cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF) cut.pop_back();
  }
  const bool endedWithLineEnd = text.size() >= 2 && text.compare(text.size() - 2, 2, L"\r\n") == 0;
  if (endedWithLineEnd && cut.size() >= 2) cut.replace(cut.size() - 2, 2, L"\r\n");
  return cut;
}

// "MM/DD hh:mm:ss\t" in front of every timed line, as "%02d/%02d %02d:%02d:%02d\t"
// writes it, as UTF-16LE bytes at the end of out; built by hand, since every
// line of the log pays for it.
void AppendTimePrefix(std::string& out, const LocalTime& t) {
  const int fields[] = {t.month, t.day, t.hour, t.minute, t.second};
  for (const int field : fields) {
    if (field < 0 || field > 99) {
      AppendUtf16LE(out, FormatW(L"%02d/%02d %02d:%02d:%02d\t", t.month, t.day, t.hour, t.minute, t.second));
      return;
    }
  }
  // Written as its UTF-16LE bytes at once: every character is ASCII, its
  // second byte zero.
  char prefix[] = {'0', 0, '0', 0, '/', 0, '0', 0, '0', 0, ' ', 0, '0', 0, '0', 0,
                   ':', 0, '0', 0, '0', 0, ':', 0, '0', 0, '0', 0, '\t', 0};
  const size_t at[] = {0, 3, 6, 9, 12};
  for (size_t i = 0; i < 5; ++i) {
    prefix[2 * at[i]] = static_cast<char>('0' + fields[i] / 10);
    prefix[2 * (at[i] + 1)] = static_cast<char>('0' + fields[i] % 10);
  }
  out.append(prefix, sizeof(prefix));
}

// The bytes of a timed line into bytes (emptied first): the time prefix, then
// text followed by ending, cut to the limit as one text. A line within the
// limit (nearly every one) is converted piece by piece into the bytes, with no
// wide copy of it on the way.
void TimedLineBytes(std::wstring_view text, std::wstring_view ending, std::string& bytes) {
  const LocalTime now = Sys().clock->Now();
  bytes.clear();
  if (text.size() + ending.size() <= kMaxLogTextChars) {
    bytes.reserve(2 * (16 + text.size() + ending.size()));
    AppendTimePrefix(bytes, now);
    AppendUtf16LE(bytes, text);
    AppendUtf16LE(bytes, ending);
  } else {
    AppendTimePrefix(bytes, now);
    std::wstring whole(text);
    whole += ending;
    AppendUtf16LE(bytes, CutToLimit(whole, kMaxLogTextChars));
  }
}

// Every line of the log is made in the buffer of its thread, kept from line to
// line, where each line made and freed a string of its own. A line written
// while the thread's buffer is in use (the lock lets a write call another)
// gets a string of its own.
class LineBuffer {
 public:
  LineBuffer() : taken_(!inUse_) { inUse_ = true; }
  ~LineBuffer() {
    if (taken_) inUse_ = false;
  }
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  std::string& Bytes() { return taken_ ? shared_ : own_; }

 private:
  static thread_local std::string shared_;
  static thread_local bool inUse_;
  const bool taken_;  // the thread's buffer is this line's
  std::string own_;
};

thread_local std::string LineBuffer::shared_;
thread_local bool LineBuffer::inUse_ = false;

// A timed line of text and ending (see TimedLineBytes) for the log at path.
bool WriteTimedLine(const std::wstring& path, std::wstring_view text, std::wstring_view ending) {
  if (path.empty()) return false;
  std::lock_guard lock(g_writeMutex);
  LineBuffer line;
  TimedLineBytes(text, ending, line.Bytes());
  if (g_diversion != nullptr) {
    g_diversion->Written(path, line.Bytes());
    return true;
  }
  // One call: where the file system can, it opens the file once for the
  // check of the mark and the append.
  const bool written = Sys().files->AppendMarked(path, std::string_view(kByteOrderMark, 2), line.Bytes(),
                                                 Files::Unmarked::kRefuse);
  if (!written && path == g_mainLogPath) ++g_refusedMainLogWrites;
  return written;
}

std::wstring SwitchFilePath() {
  const auto folder = ProgramDriveAndFolder();
  return folder ? *folder + L"MvLog.ini" : std::wstring();
}

}  // namespace

bool InitLogPaths() {
  g_mainLogPath = std::wstring(L"C:\\Windows") + L"\\" + L"MvCDProc.log";
  g_debugLogPath = std::wstring(L"C:\\Windows") + L"\\" + L"MvDebug.log";
  return true;
}

bool InitDebugLog() {
  if (!QueryFileExistence(g_debugLogPath)) {
    const std::wstring switchFile = SwitchFilePath();
    if (switchFile.empty() || !QueryFileExistence(switchFile)) return false;
  }
  g_debugOn = true;
  if (!QueryFileExistence(g_debugLogPath)) CreateEmptyFile(g_debugLogPath);
  EnsureUnicodeLog(g_debugLogPath);
  return true;
}

bool QueryFileExistence(const std::wstring& path) { return !path.empty() && Sys().files->Exists(path); }

// Creates the file when it is missing and never empties one that is there: a
// log spans every restart of an installation, and an existence check that
// failed (the file was there all along) must not cost the lines of the runs
// before.
bool CreateEmptyFile(const std::wstring& path) { return !path.empty() && Sys().files->Append(path, std::string_view()); }

bool EnsureUnicodeLog(const std::wstring& path) {
  std::lock_guard lock(g_writeMutex);
  Files& files = *Sys().files;
  std::string head;
  if (!QueryFileExistence(path) || !files.ReadHead(path, 2, head)) return false;
  if (head.empty()) return files.Append(path, std::string_view(kByteOrderMark, 2));
  return head == std::string_view(kByteOrderMark, 2);
}

bool WriteLogLine(const std::wstring& path, std::wstring_view text) { return WriteTimedLine(path, text, L""); }

bool AppendLogText(std::wstring_view text) {
  if (g_mainLogPath.empty()) return false;
  std::lock_guard lock(g_writeMutex);
  const std::string bytes = text.size() <= kMaxLogTextChars
                                ? ToUtf16LE(text)
                                : ToUtf16LE(CutToLimit(std::wstring(text), kMaxLogTextChars));
  if (g_diversion != nullptr) {
    g_diversion->Written(g_mainLogPath, bytes);
    return true;
  }
  // A piece must never be the first thing in the file: without the mark in
  // front, the log would refuse every timed line from then on, in every run.
  const bool written = Sys().files->AppendMarked(g_mainLogPath, std::string_view(kByteOrderMark, 2), bytes,
                                                 Files::Unmarked::kAppend);
  if (!written) ++g_refusedMainLogWrites;
  return written;
}

void DebugTrace(uint32_t errorCode, const std::wstring& subject, const std::wstring& source, bool notify) {
  std::wstring line;
  if (notify) {
    // Nothing else happens for a notice when the debug log is off, and the
    // program traces one with nearly every line of its main log.
    if (!g_debugOn) return;
    line = FormatW(L"[Quorvel][Notify]%ls -> %ls\r\n", source.c_str(), subject.c_str());
  } else {
    SystemErrors& errors = *Sys().errors;
    const uint32_t code = errorCode == 0 ? errors.LastError() : errorCode;
    line = FormatW(L"[Quorvel]%ls -> %ls error: %u (0x%08X) - %ls", source.c_str(), subject.c_str(), code, code,
                   errors.MessageText(code).c_str());
    // The system's text normally ends the line; a code it has no text for
    // (many COM results) must not make the next trace run on.
    if (line.size() < 2 || line.compare(line.size() - 2, 2, L"\r\n") != 0) line += L"\r\n";
  }
  if (!g_debugOn) return;
  line = CutToLimit(line, kMaxTraceChars);
  Sys().debug->Write(line);
  WriteLogLine(g_debugLogPath, line);
}

const std::wstring& MainLogPath() { return g_mainLogPath; }
const std::wstring& DebugLogPath() { return g_debugLogPath; }
bool IsDebugLogOn() { return g_debugOn; }

uint64_t RefusedMainLogWrites() {
  std::lock_guard lock(g_writeMutex);
  return g_refusedMainLogWrites;
}

void LogEvent(std::wstring_view source, std::wstring_view text) {
  // A notice is traced only while the debug log is on (see DebugTrace): only
  // then do the texts become strings of their own for it.
  if (g_debugOn) DebugTrace(0, std::wstring(text), std::wstring(source), true);
  LogLine(text);
}

void LogLine(std::wstring_view text) { WriteTimedLine(g_mainLogPath, text, L"\r\n"); }

std::wstring FormatStartBanner(int year, int month, int day, int hour, int minute, int second) {
  return FormatW(L"=======================Quorvel(%04d/%02d/%02d %02d:%02d:%02d)=======================\r\n",
                 year, month, day, hour, minute, second);
}

std::wstring StartLog(const std::wstring& className) {
  InitLogPaths();
  g_debugOn = InitDebugLog();
  if (!QueryFileExistence(g_mainLogPath)) {
    DebugTrace(0, g_mainLogPath, L"[" + className + L"] QueryFileExistence failed, create file!\r\n", true);
    if (CreateEmptyFile(g_mainLogPath)) {
      EnsureUnicodeLog(g_mainLogPath);
    } else {
      DebugTrace(0, g_mainLogPath, L"[" + className + L"] CreateEmptyFile failed!\r\n", true);
    }
  }
  AppendLogText(L"\r\n");
  const LocalTime t = Sys().clock->Now();
  std::wstring banner = FormatStartBanner(t.year, t.month, t.day, t.hour, t.minute, t.second);
  WriteLogLine(g_mainLogPath, banner);
  return banner;
}

void DivertLogWrites(LogDiversion* diversion) {
  std::lock_guard lock(g_writeMutex);
  g_diversion = diversion;
}

void ResetLogFacility() {
  g_mainLogPath.clear();
  g_debugLogPath.clear();
  g_debugOn = false;
  std::lock_guard lock(g_writeMutex);
  g_refusedMainLogWrites = 0;
}

}  // namespace quorvel
