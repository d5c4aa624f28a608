#include "support/log_capture.h"

#include "log/log.h"
#include "text/wide_text.h"

namespace quorvel::testing {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// "MM/DD HH:MM:SS\t"
bool HasTimePrefix(const std::wstring& line) {
  static const wchar_t kShape[] = L"00/00 00:00:00\t";
  if (line.size() < 15) return false;
  for (size_t i = 0; i < 15; ++i) {
    if (kShape[i] == L'0' ? !IsDigit(line[i]) : line[i] != kShape[i]) return false;
  }
  return true;
}

}  // namespace

LoggedSimTest::LoggedSimTest() {
  WriteFile(L"C:\\Windows\\MvCDProc.log", "");
  WriteFile(L"C:\\Windows\\MvDebug.log", "");
  InitLogPaths();
  InitDebugLog();
}

std::vector<std::wstring> LoggedSimTest::MainLogLines() {
  const std::string bytes = ReadFile(L"C:\\Windows\\MvCDProc.log");
  const std::wstring text = FromUtf16LE(bytes.size() >= 2 ? std::string_view(bytes).substr(2) : std::string_view());
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (HasTimePrefix(line)) line.erase(0, 15);
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

std::vector<std::wstring> LoggedSimTest::Traces() const { return machine_->debug.Lines(); }

}  // namespace quorvel::testing
