#include "stub/stub_log.h"

#include <climits>

#include "text/wide_text.h"

namespace quorvel::stub {
namespace {

constexpr std::string_view kByteOrderMark("\xFF\xFE", 2);

int ClampToInt(long long number) {
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

}  // namespace

std::wstring FormatStubTimePrefix(const LocalTime& time) {
  return FormatW(L"[%04d/%02d/%02d %02d:%02d:%02d]\t", time.year, time.month, time.day, time.hour, time.minute,
                 time.second);
}

void StubLog::Text(const std::wstring& source, const std::wstring& text) {
  Write(FormatW(L"[%ls]\t%ls", source.c_str(), text.c_str()));
}

void StubLog::Text(const std::wstring& text) { Write(text); }

void StubLog::Number(const std::wstring& source, const std::wstring& text, long long number) {
  Write(FormatW(L"[%ls]\t%ls : %d", source.c_str(), text.c_str(), ClampToInt(number)));
}

void StubLog::Number(const std::wstring& text, long long number) {
  Write(FormatW(L"%ls : %d", text.c_str(), ClampToInt(number)));
}

std::string StubLog::LineBytes(const std::wstring& body) {
  std::wstring line = FormatStubTimePrefix(machine_.Now()) + body;
  // A line longer than the limit is cut, and still ends its line.
  if (line.size() > kMaxStubLogLineChars - 2) {
    line.resize(kMaxStubLogLineChars - 2);
    if constexpr (sizeof(wchar_t) == 2) {
      // Never leave half of a surrogate pair at the end.
      if (line.back() >= 0xD800 && line.back() <= 0xDBFF) line.pop_back();
    }
  }
  line += L"\r\n";
  return ToUtf16LE(line);
}

void StubLog::Write(const std::wstring& body) {
  if (machine_.AppendToMarkedFile(path_, kByteOrderMark, [&] { return LineBytes(body); })) return;
  if (!machine_.FileExists(path_) && !machine_.CreateEmptyFile(path_)) return;
  std::string head;
  if (!machine_.ReadFileHead(path_, kByteOrderMark.size(), &head)) return;
  if (head.empty()) {
    if (!machine_.AppendToFile(path_, kByteOrderMark)) return;
  } else if (head != kByteOrderMark) {
    return;
  }
  machine_.AppendToFile(path_, LineBytes(body));
}

}  // namespace quorvel::stub
