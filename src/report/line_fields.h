// Small readers of the pieces of a log line: its time prefix, the text
// between two markers, a number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/report_model.h"

namespace quorvel::report {

// "MM/DD hh:mm:ss<TAB>" at the start of a main-log line: the stamp (without a
// year) and the rest. Without a valid prefix the stamp is unknown and the rest
// is the whole line (a piece appended without a prefix).
struct PrefixedLine {
  Stamp stamp;
  std::wstring_view rest;
};
PrefixedLine SplitMainLogPrefix(std::wstring_view line);

// "[YYYY/MM/DD hh:mm:ss]<TAB>" at the start of a line of the stub's and the
// medium programs' logs.
PrefixedLine SplitYearPrefix(std::wstring_view line);

// "YYYY/MM/DD hh:mm:ss" as the banner writes it.
std::optional<Stamp> ParseFullStamp(std::wstring_view text);

// The text after prefix up to the first end marker (end empty: to the end);
// nullopt when the prefix is not at the start of line or the end is missing.
std::optional<std::wstring_view> After(std::wstring_view line, std::wstring_view prefix);
std::optional<std::wstring_view> Between(std::wstring_view text, std::wstring_view open, std::wstring_view close);

// A decimal number at the start of text (after blanks); nullopt without digits.
std::optional<long long> LeadingNumber(std::wstring_view text);
// A number written "0x" and hexadecimal digits.
std::optional<long long> HexNumber(std::wstring_view text);

bool Contains(std::wstring_view text, std::wstring_view part);

}  // namespace quorvel::report
