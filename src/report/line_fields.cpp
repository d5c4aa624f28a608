/*
 * Reads the small pieces of a log line. The views it returns point into the caller's text, which
 * must outlive them. Time prefixes are read at fixed columns by Digits and Clock and then checked
 * by Sane; a line that fails keeps its whole text and an unknown stamp. Stamp turns its own fields
 * into seconds or text.
 */
#include "report/line_fields.h"

#include "text/wide_text.h"

namespace quorvel::report {
namespace {

// On failure value may hold part of a number, so callers read into a local Stamp and pass it on
// only when the whole prefix fits.
bool Digits(std::wstring_view text, size_t at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    value = value * 10 + (text[i] - L'0');
  }
  return true;
}

bool Sane(const Stamp& s) {
  return s.month >= 1 && s.month <= 12 && s.day >= 1 && s.day <= 31 && s.hour <= 23 && s.minute <= 59 &&
         s.second <= 60;
}

// "hh:mm:ss" at text[at].
bool Clock(std::wstring_view text, size_t at, Stamp& s) {
  return Digits(text, at, 2, s.hour) && at + 8 <= text.size() && text[at + 2] == L':' &&
         Digits(text, at + 3, 2, s.minute) && text[at + 5] == L':' && Digits(text, at + 6, 2, s.second);
}

}  // namespace

// Years are counted from March, which puts the leap day last. Year 400, month 3, day 1 gives y0
// 400, era 1, yoe 0, mp 0 and doy 0, so day 146097. Day 0 is 1 March of year 0, not the Unix
// epoch, so use the results for differences. An unknown year counts as 2000.
long long Stamp::Seconds() const {
  // Days from the civil calendar (proleptic Gregorian), any year.
  const int y0 = (year < 0 ? 2000 : year) - (month <= 2 ? 1 : 0);
  const long long era = (y0 >= 0 ? y0 : y0 - 399) / 400;
  const long long yoe = y0 - era * 400;
  const long long mp = (month + 9) % 12;
  const long long doy = (153 * mp + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = era * 146097 + doe;
  return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

std::wstring Stamp::Text() const {
  if (!known()) return std::wstring();
  if (year < 0) return FormatW(L"%02d/%02d %02d:%02d:%02d", month, day, hour, minute, second);
  return FormatW(L"%04d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
}

PrefixedLine SplitMainLogPrefix(std::wstring_view line) {
  PrefixedLine result{Stamp{}, line};
  Stamp s;
  if (line.size() >= 15 && Digits(line, 0, 2, s.month) && line[2] == L'/' && Digits(line, 3, 2, s.day) &&
      line[5] == L' ' && Clock(line, 6, s) && line[14] == L'\t' && Sane(s)) {
    result.stamp = s;
    result.rest = line.substr(15);
  }
  return result;
}

std::optional<Stamp> ParseFullStamp(std::wstring_view text) {
  Stamp s;
  if (text.size() >= 19 && Digits(text, 0, 4, s.year) && text[4] == L'/' && Digits(text, 5, 2, s.month) &&
      text[7] == L'/' && Digits(text, 8, 2, s.day) && text[10] == L' ' && Clock(text, 11, s) && Sane(s)) {
    return s;
  }
  return std::nullopt;
}

PrefixedLine SplitYearPrefix(std::wstring_view line) {
  PrefixedLine result{Stamp{}, line};
  // The bracketed stamp takes 21 characters, so at least one more must follow it, be it the tab or
  // text.
  if (line.size() >= 22 && line[0] == L'[' && line[20] == L']') {
    if (const auto s = ParseFullStamp(line.substr(1, 19))) {
      result.stamp = *s;
      result.rest = line.substr(21);
      if (!result.rest.empty() && result.rest.front() == L'\t') result.rest.remove_prefix(1);
    }
  }
  return result;
}

std::optional<std::wstring_view> After(std::wstring_view line, std::wstring_view prefix) {
  // substr stops at the end of the line, so a line shorter than the prefix just compares unequal.
  if (line.substr(0, prefix.size()) != prefix) return std::nullopt;
  return line.substr(prefix.size());
}

std::optional<std::wstring_view> Between(std::wstring_view text, std::wstring_view open, std::wstring_view close) {
  const size_t start = text.find(open);
  if (start == std::wstring_view::npos) return std::nullopt;
  const size_t from = start + open.size();
  if (close.empty()) return text.substr(from);
  const size_t end = text.find(close, from);
  if (end == std::wstring_view::npos) return std::nullopt;
  return text.substr(from, end - from);
}

std::optional<long long> LeadingNumber(std::wstring_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  bool negative = false;
  if (i < text.size() && text[i] == L'-') {
    negative = true;
    ++i;
  }
  long long value = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i, ++digits) {
    // From 100000000000000 on, further digits are passed over but not added, so a long run of
    // digits cannot overflow.
    if (value < 100000000000000LL) value = value * 10 + (text[i] - L'0');
  }
  if (digits == 0) return std::nullopt;
  return negative ? -value : value;
}

std::optional<long long> HexNumber(std::wstring_view text) {
  if (text.size() < 3 || text[0] != L'0' || (text[1] != L'x' && text[1] != L'X')) return std::nullopt;
  long long value = 0;
  size_t digits = 0;
  // Fifteen hex digits are 60 bits and fit a long long; digits after them are not read.
  for (size_t i = 2; i < text.size() && digits < 15; ++i, ++digits) {
    const wchar_t c = text[i];
    int d = 0;
    if (c >= L'0' && c <= L'9') d = c - L'0';
    else if (c >= L'a' && c <= L'f') d = c - L'a' + 10;
    else if (c >= L'A' && c <= L'F') d = c - L'A' + 10;
    else break;
    value = value * 16 + d;
  }
  if (digits == 0) return std::nullopt;
  return value;
}

bool Contains(std::wstring_view text, std::wstring_view part) { return text.find(part) != std::wstring_view::npos; }

}  // namespace quorvel::report
