// The medium's text files are read as Windows reads them: UTF-16 or UTF-8
// with a byte-order mark, anything else in the system's ANSI code page. A file
// saved as UTF-8 without a mark is read as ANSI, and every character outside
// ASCII turns into two or three others.
#include "lint_context.h"
#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

bool HasMark(const std::string& bytes) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF))) return true;
  return bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF;
}

// Well-formed UTF-8 with at least one character outside ASCII: such a file
// was saved as UTF-8, not in an ANSI code page (whose text beyond ASCII is
// very rarely well-formed UTF-8).
bool IsUtf8BeyondAscii(const std::string& bytes) {
  bool beyondAscii = false;
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0x80) {
      return false;
    }
    if (length > 1) {
      if (i + length > bytes.size()) return false;
      for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
      }
      beyondAscii = true;
    }
    i += length;
  }
  return beyondAscii;
}

bool BeyondAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

std::string TrimBlanks(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

void LintEncoding(LintContext& context, const std::wstring& file) {
  std::string bytes;
  if (!context.ReadBytes(file, bytes) || HasMark(bytes) || !IsUtf8BeyondAscii(bytes)) return;
  // The first line outside a comment that the encoding changes: comments are
  // never read, so their text does no harm.
  std::string section;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = TrimBlanks(bytes.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      section = line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1);
      continue;
    }
    if (!BeyondAscii(line)) continue;
    const size_t equals = line.find('=');
    const std::string key = equals == std::string::npos ? "" : TrimBlanks(line.substr(0, equals));
    const std::string value = equals == std::string::npos ? line : TrimBlanks(line.substr(equals + 1));
    context.Error("utf8-without-mark", file, FromUtf8(section), FromUtf8(key),
                  L"the file is saved as UTF-8 without a byte-order mark, which Windows reads in the system's "
                  L"ANSI code page: \"" + FromUtf8(value) + L"\" is read as \"" + Sys().system->DecodeAnsi(value) +
                      L"\". Save it as UTF-16 (Unicode), or as UTF-8 with a byte-order mark");
    return;
  }
}

}  // namespace

void LintEncodings(LintContext& context) {
  for (const wchar_t* file : {L"Lib\\Omnirun.ini", L"Lib\\SoftwareCatalog.ini", L"Lib\\Language.ini",
                              L"I386\\Hotfix\\Lang.ini"}) {
    LintEncoding(context, file);
  }
}

}  // namespace quorvel::sim_tool
