#include "report/log_text.h"

#include "text/wide_text.h"

namespace quorvel::report {
namespace {

// Without the mark, a text whose odd bytes are mostly zero is UTF-16LE
// (what a copy that lost its first two bytes looks like); else 8-bit text.
bool LooksLikeUtf16(std::string_view bytes) {
  size_t zeros = 0;
  size_t pairs = 0;
  for (size_t i = 1; i < bytes.size() && pairs < 4096; i += 2, ++pairs) {
    if (bytes[i] == '\0') ++zeros;
  }
  return pairs > 0 && zeros * 2 >= pairs;
}

std::wstring Decode8Bit(std::string_view bytes) {
  // UTF-8 when it decodes without replacement, else the Windows code page.
  const std::wstring utf8 = FromUtf8(bytes);
  if (utf8.find(L'\xFFFD') == std::wstring::npos) return utf8;
  return DecodeWindows1252(bytes);
}

}  // namespace

LogText ReadLogText(std::string_view bytes, const std::wstring& name) {
  LogText log;
  log.info.name = name;
  log.info.found = true;
  std::wstring text;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    log.info.hasMark = true;
    log.info.utf16 = true;
    std::string_view body = bytes.substr(2);
    if (body.size() % 2 != 0) {
      log.info.cutAtEnd = true;  // half a character at the end
      body.remove_suffix(1);
    }
    text = FromUtf16LE(body);
  } else if (LooksLikeUtf16(bytes)) {
    log.info.utf16 = true;
    std::string_view body = bytes;
    if (body.size() % 2 != 0) body.remove_suffix(1);
    text = FromUtf16LE(body);
  } else {
    text = Decode8Bit(bytes);
  }

  size_t number = 0;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find(L'\n', begin);
    const bool hasEnd = end != std::wstring::npos;
    if (!hasEnd) end = text.size();
    std::wstring_view line(text.data() + begin, end - begin);
    if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
    ++number;
    if (!hasEnd) log.info.cutAtEnd = true;
    // NULs come from a file cut and zero-filled by a power cut.
    std::wstring clean;
    clean.reserve(line.size());
    for (wchar_t c : line) {
      if (c != L'\0') clean += c;
    }
    if (TrimWhiteView(clean).empty()) {
      ++log.info.blankLines;
    } else {
      LogLine entry;
      entry.number = number;
      // A time prefix of 15 characters and a text at the limit of one write.
      entry.cutAtLimit = clean.size() >= kLongestWrittenText - 2;
      if (entry.cutAtLimit) ++log.info.longLines;
      entry.text = std::move(clean);
      log.lines.push_back(std::move(entry));
    }
    begin = end + 1;
  }
  log.info.lines = log.lines.size();
  return log;
}

}  // namespace quorvel::report
