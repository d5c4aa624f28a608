#include "probe/version_number_rule.h"

#include <optional>
#include <vector>

#include "catalog/value_rule.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

// Reads back a text written as "0x..." the way "0x%X" does, but refusing what
// would not fit 32 bits instead of overflowing.
std::optional<uint32_t> ReadHexNumber(const std::wstring& text) {
  if (text.size() < 3 || text.compare(0, 2, L"0x") != 0) return std::nullopt;
  uint64_t value = 0;
  size_t digits = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    const wchar_t c = text[i];
    uint32_t digit = 0;
    if (c >= L'0' && c <= L'9') {
      digit = static_cast<uint32_t>(c - L'0');
    } else if (c >= L'A' && c <= L'F') {
      digit = static_cast<uint32_t>(c - L'A' + 10);
    } else if (c >= L'a' && c <= L'f') {
      digit = static_cast<uint32_t>(c - L'a' + 10);
    } else {
      break;
    }
    value = value * 16 + digit;
    if (value > UINT32_MAX) return std::nullopt;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return static_cast<uint32_t>(value);
}

}  // namespace

bool MatchesVersionNumberRule(const std::wstring& catalogVersion, uint32_t value) {
  std::vector<std::wstring> parts;
  SplitByDelimiter(parts, catalogVersion, L'.');
  if (parts.size() != 3) return false;
  const int a = ParseDecimalInt(parts[0]);
  const int b = ParseDecimalInt(parts[1]);
  const int c = ParseDecimalInt(parts[2]);
  const auto hex = ReadHexNumber(FormatW(L"0x%02X%02X%04X", static_cast<unsigned>(a), static_cast<unsigned>(b),
                                         static_cast<unsigned>(c)));
  const auto dec = ReadHexNumber(FormatW(L"0x%02d%02d%04d", a, b, c));
  return (hex && *hex == value) || (dec && *dec == value);
}

}  // namespace quorvel
