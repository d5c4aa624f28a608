/*
 * Turns wide text into UTF-8 for JSON strings and for HTML, and turns bytes into Base64. Both text
 * writers go through ToUtf8 and share one test for codes that UTF-8 cannot carry: JSON writes such
 * a code as an escape, HTML as U+FFFD. Nothing is kept between calls.
 */
#include "report/json_text.h"

#include <cstdio>

#include "text/wide_text.h"

namespace quorvel::report {
namespace {

bool Unencodable(uint32_t code) { return (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF; }

}  // namespace

std::string JsonQuoted(std::wstring_view text) {
  std::string out = "\"";
  size_t run = 0;
  // The loop goes one step past the last character so that the final plain run is written by the
  // same code. For a"b it writes a and \" at i = 1, then b at i = 3.
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size();
    const uint32_t code = end ? 0 : static_cast<uint32_t>(text[i]);
    std::string escape;
    if (!end) {
      switch (text[i]) {
        case L'"': escape = "\\\""; break;
        case L'\\': escape = "\\\\"; break;
        case L'\n': escape = "\\n"; break;
        case L'\r': escape = "\\r"; break;
        case L'\t': escape = "\\t"; break;
        default:
          if (code < 0x20 || Unencodable(code)) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", code > 0xFFFF ? 0xFFFDu : code);
            escape = buffer;
          }
      }
      if (escape.empty()) continue;
    }
    if (i > run) out += ToUtf8(text.substr(run, i - run));
    out += escape;
    run = i + 1;
  }
  out += '"';
  return out;
}

std::string HtmlEscaped(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    const auto code = static_cast<uint32_t>(c);
    switch (c) {
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'&': out += L"&amp;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'': out += L"&#39;"; break;
      default:
        if ((code < 0x20 && c != L'\n' && c != L'\t') || Unencodable(code)) out += L'\xFFFD';
        else out += c;
    }
  }
  return ToUtf8(out);
}

std::string Base64(std::string_view bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                       static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One byte left gives two digits and ==, two bytes give three digits and =. The single byte M
  // (77) becomes TQ==.
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (two ? static_cast<uint8_t>(bytes[i + 1]) << 8 : 0);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += two ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace quorvel::report
