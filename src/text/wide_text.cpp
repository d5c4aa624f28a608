#include "text/wide_text.h"

#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <vector>

namespace quorvel {

bool IsWideSpace(wchar_t c) {
  const auto u = static_cast<uint32_t>(c);
  if ((u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0) return true;
  if (u == 0x1680 || (u >= 0x2000 && u <= 0x200A)) return true;
  return u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000;
}

wchar_t ToUpperChar(wchar_t c) {
  const auto u = static_cast<uint32_t>(c);
  if (u >= 'a' && u <= 'z') return static_cast<wchar_t>(u - 32);
  if (u < 0x80) return c;
  // Latin-1 letters, except the division sign.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<wchar_t>(u - 32);
  if (u == 0xFF) return static_cast<wchar_t>(0x178);
  // Latin Extended-A: upper and lower case alternate in pairs.
  if (u >= 0x100 && u <= 0x17F) {
    const bool evenIsUpper = (u < 0x138) || (u >= 0x14A && u < 0x178);
    if (u == 0x130 || u == 0x131 || u == 0x138 || u == 0x149 || u == 0x178 || u == 0x17F) return c;
    if (evenIsUpper) return (u % 2 == 1) ? static_cast<wchar_t>(u - 1) : c;
    return (u % 2 == 0) ? static_cast<wchar_t>(u - 1) : c;
  }
  // Greek and Cyrillic basic letters.
  if (u >= 0x3B1 && u <= 0x3CB && u != 0x3C2) return static_cast<wchar_t>(u - 32);
  if (u >= 0x430 && u <= 0x44F) return static_cast<wchar_t>(u - 32);
  if (u >= 0x450 && u <= 0x45F) return static_cast<wchar_t>(u - 80);
  return c;
}

std::wstring ToUpper(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = ToUpperChar(c);
  return out;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToUpperChar(a[i]) != ToUpperChar(b[i])) return false;
  }
  return true;
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::wstring TrimWhite(std::wstring_view text) { return std::wstring(TrimWhiteView(text)); }

std::wstring_view TrimWhiteView(std::wstring_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsWideSpace(text[begin])) ++begin;
  while (end > begin && IsWideSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::wstring DecimalText(long long value) {
  // The magnitude as unsigned, so that the most negative number has one too.
  unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  wchar_t digits[24];
  wchar_t* const end = digits + std::size(digits);
  wchar_t* first = end;
  do {
    *--first = static_cast<wchar_t>(L'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--first = L'-';
  return std::wstring(first, end);
}

int ParseDecimalInt(std::wstring_view text) {
  size_t i = 0;
  while (i < text.size() && IsWideSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::wstring JoinText(std::initializer_list<std::wstring_view> pieces) {
  const auto untilNul = [](std::wstring_view piece) { return piece.substr(0, piece.find(L'\0')); };
  size_t size = 0;
  for (const std::wstring_view piece : pieces) size += untilNul(piece).size();
  std::wstring text;
  text.reserve(size);
  for (const std::wstring_view piece : pieces) text += untilNul(piece);
  return text;
}

namespace {

void AppendUnit(std::string& out, uint32_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

}  // namespace

std::string ToUtf16LE(std::wstring_view text) {
  std::string out;
  AppendUtf16LE(out, text);
  return out;
}

void AppendUtf16LE(std::string& out, std::wstring_view text) {
  // Every log line passes here: the common text, all in the basic plane, is
  // written straight into its place in the string, sized once.
  const size_t at = out.size();
  out.resize(at + text.size() * 2);
  char* const bytes = out.data() + at;
  // Block by block, each looked at whole before it is written: the look or-s
  // the block's characters together, one operation a character (the or is
  // below U+10000 only when each of them is), and a block with any other
  // character is left to the loops after this one.
  // On a little-endian host a block's units are its bytes as they lie in
  // memory: the block is narrowed into units and copied whole, which the
  // compiler does with vector operations.
  constexpr size_t kBlock = 8;
  size_t i = 0;
  for (; i + kBlock <= text.size(); i += kBlock) {
    uint32_t bits = 0;
    for (size_t k = 0; k < kBlock; ++k) bits |= static_cast<uint32_t>(text[i + k]);
    if (bits >= 0x10000) break;
    if constexpr (std::endian::native == std::endian::little) {
      uint16_t units[kBlock];
      for (size_t k = 0; k < kBlock; ++k) units[k] = static_cast<uint16_t>(text[i + k]);
      std::memcpy(bytes + 2 * i, units, sizeof(units));
    } else {
      for (size_t k = 0; k < kBlock; ++k) {
        const auto u = static_cast<uint32_t>(text[i + k]);
        bytes[2 * (i + k)] = static_cast<char>(u & 0xFF);
        bytes[2 * (i + k) + 1] = static_cast<char>((u >> 8) & 0xFF);
      }
    }
  }
  for (; i < text.size(); ++i) {
    const auto u = static_cast<uint32_t>(text[i]);
    if (u >= 0x10000 && u <= 0x10FFFF) break;
    bytes[2 * i] = static_cast<char>(u & 0xFF);
    bytes[2 * i + 1] = static_cast<char>((u >> 8) & 0xFF);
  }
  if (i == text.size()) return;
  out.resize(at + 2 * i);
  for (; i < text.size(); ++i) {
    const auto u = static_cast<uint32_t>(text[i]);
    if (u >= 0x10000 && u <= 0x10FFFF) {
      const uint32_t v = u - 0x10000;
      AppendUnit(out, 0xD800 + (v >> 10));
      AppendUnit(out, 0xDC00 + (v & 0x3FF));
    } else {
      AppendUnit(out, u & 0xFFFF);
    }
  }
}

std::wstring FromUtf16LE(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint32_t unit = static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8);
    if constexpr (sizeof(wchar_t) == 2) {
      out.push_back(static_cast<wchar_t>(unit));
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const uint32_t low = static_cast<uint8_t>(bytes[i + 2]) | (static_cast<uint8_t>(bytes[i + 3]) << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        i += 2;
      } else {
        out.push_back(static_cast<wchar_t>(unit));
      }
    } else {
      out.push_back(static_cast<wchar_t>(unit));
    }
  }
  return out;
}

std::string ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t u = static_cast<uint32_t>(text[i]);
    if constexpr (sizeof(wchar_t) == 2) {
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) {
        const auto low = static_cast<uint32_t>(text[i + 1]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
    }
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (u >> 18)));
      out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

std::wstring FromUtf8(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    uint32_t u = 0xFFFD;
    size_t extra = 0;
    if (b < 0x80) {
      u = b;
    } else if ((b & 0xE0) == 0xC0) {
      u = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      u = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      u = b & 0x07;
      extra = 3;
    }
    ++i;
    for (size_t k = 0; k < extra; ++k, ++i) {
      if (i >= bytes.size() || (static_cast<uint8_t>(bytes[i]) & 0xC0) != 0x80) {
        u = 0xFFFD;
        break;
      }
      u = (u << 6) | (static_cast<uint8_t>(bytes[i]) & 0x3F);
    }
    if constexpr (sizeof(wchar_t) == 2) {
      if (u >= 0x10000) {
        out.push_back(static_cast<wchar_t>(0xD800 + ((u - 0x10000) >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + ((u - 0x10000) & 0x3FF)));
        continue;
      }
    }
    out.push_back(static_cast<wchar_t>(u));
  }
  return out;
}

std::wstring DecodeWindows1252(std::string_view bytes) {
  // 0x80..0x9F differ from Latin-1; unassigned positions map to themselves, as
  // MultiByteToWideChar does for code page 1252.
  static const uint16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // One look-up per byte in a table of all 256, made once.
  static const auto kAll = [] {
    std::array<wchar_t, 256> all{};
    for (size_t b = 0; b < all.size(); ++b) {
      all[b] = static_cast<wchar_t>(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
    }
    return all;
  }();
  // Sized once and filled in place: a catalog is megabytes of text. A block
  // of ASCII (nearly all of a catalog) is widened as it is, which the
  // compiler does many bytes at a time; a block with any other byte goes
  // through the table.
  std::wstring out(bytes.size(), L'\0');
  wchar_t* const chars = out.data();
  const auto* const in = reinterpret_cast<const uint8_t*>(bytes.data());
  constexpr size_t kBlock = 32;
  size_t i = 0;
  for (; i + kBlock <= bytes.size(); i += kBlock) {
    uint8_t bits = 0;
    for (size_t k = 0; k < kBlock; ++k) bits |= in[i + k];
    if (bits < 0x80) {
      for (size_t k = 0; k < kBlock; ++k) chars[i + k] = static_cast<wchar_t>(in[i + k]);
    } else {
      for (size_t k = 0; k < kBlock; ++k) chars[i + k] = kAll[in[i + k]];
    }
  }
  for (; i < bytes.size(); ++i) chars[i] = kAll[in[i]];
  return out;
}

std::wstring FormatWV(const wchar_t* format, va_list args) {
  // Nearly every text formatted here is a short log line or key name: it is
  // written on the stack, so that the only allocation is the result's. A
  // longer one goes to a buffer that grows until it fits (vswprintf only says
  // that the text did not fit, never how long it is).
  wchar_t onStack[512];
  va_list copy;
  va_copy(copy, args);
  const int n = std::vswprintf(onStack, std::size(onStack), format, copy);
  va_end(copy);
  if (n >= 0 && static_cast<size_t>(n) < std::size(onStack)) return std::wstring(onStack, static_cast<size_t>(n));
  std::vector<wchar_t> buffer(std::size(onStack) * 4);
  for (;;) {
    va_copy(copy, args);
    const int m = std::vswprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    if (m >= 0 && static_cast<size_t>(m) < buffer.size()) return std::wstring(buffer.data(), static_cast<size_t>(m));
    if (buffer.size() >= (1u << 22)) return std::wstring();  // a malformed format, not a long text
    buffer.resize(buffer.size() * 4);
  }
}

std::wstring FormatW(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring out = FormatWV(format, args);
  va_end(args);
  return out;
}

}  // namespace quorvel
