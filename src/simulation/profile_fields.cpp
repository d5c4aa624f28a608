/*
 * Reads the small value forms of a profile: numbers, exit codes, separated fields and drive paths.
 * ParseExitCode rests on ParseNumber, and both write their output only on success, so a caller's
 * default survives a refused text.
 */
#include "simulation/profile_fields.h"

#include "text/wide_text.h"

namespace quorvel::sim {

bool ParseNumber(const std::wstring& raw, uint64_t max, uint64_t& out) {
  std::wstring text = TrimWhite(raw);
  int base = 10;
  // A bare "0x" is too short for this test, stays decimal and is refused at the x.
  if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    base = 16;
    text.erase(0, 2);
  }
  if (text.empty()) return false;
  uint64_t value = 0;
  for (wchar_t c : text) {
    int digit = -1;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    if (base == 16 && c >= L'a' && c <= L'f') digit = c - L'a' + 10;
    if (base == 16 && c >= L'A' && c <= L'F') digit = c - L'A' + 10;
    if (digit < 0) return false;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checked after each digit: with a 32-bit max the value stays below 2^36 here and cannot wrap.
    if (value > max) return false;
  }
  out = value;
  return true;
}

bool ParseExitCode(const std::wstring& raw, uint32_t& out) {
  const std::wstring text = TrimWhite(raw);
  uint64_t value = 0;
  if (!text.empty() && text[0] == L'-') {
    // 0x80000000 is the size of the lowest 32-bit number. "-5" becomes 0x100000000 - 5 =
    // 0xFFFFFFFB; "-0" is refused.
    if (!ParseNumber(text.substr(1), 0x80000000ull, value) || value == 0) return false;
    out = static_cast<uint32_t>(0x100000000ull - value);
    return true;
  }
  if (!ParseNumber(text, 0xFFFFFFFFull, value)) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

std::vector<std::wstring> SplitFields(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> fields;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    // Empty fields are kept, and empty text gives one empty field, so callers may read fields[0]
    // unchecked.
    fields.push_back(TrimWhite(text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start)));
    if (at == std::wstring::npos) return fields;
    start = at + 1;
  }
}

bool HasDrive(const std::wstring& path) {
  return path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/') &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

}  // namespace quorvel::sim
