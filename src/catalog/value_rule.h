// How every catalog value is read: up to 65,535 characters, cut at the first
// ";", trimmed; list values split on ",".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ini/ini_document.h"

namespace quorvel {

inline constexpr size_t kCatalogValueBufferChars = 65535 + 1;

// Removes spaces, carriage returns and line feeds (not tabs) from both ends.
// True when text remains.
bool TrimSpacesAndBreaks(std::wstring& text);

// Appends the pieces of text between delimiters, each trimmed of white space;
// empty pieces between two delimiters are dropped, a blank one after the last
// delimiter is kept.
void SplitByDelimiter(std::vector<std::wstring>& out, const std::wstring& text, wchar_t delimiter);
// The same pieces as views of text, for a reader that only looks at them (a
// version compared with a driver's, part by part, for every entry).
void SplitByDelimiter(std::vector<std::wstring_view>& out, std::wstring_view text, wchar_t delimiter);

// The value rule applied to a raw profile value.
std::wstring ApplyCatalogValueRule(std::wstring value);
// The same, in place.
void ApplyCatalogValueRuleInPlace(std::wstring& value);

// A value of the document under the value rule; missing keys and sections give
// the empty text.
std::wstring ReadCatalogValue(const IniDocument* document, std::wstring_view section, std::wstring_view key);
// The same in a section already found.
std::wstring ReadCatalogValue(const IniDocument::SectionRef& section, std::wstring_view key);
// The same into value, whose room is kept for the next value read into it.
void ReadCatalogValueInto(const IniDocument::SectionRef& section, std::wstring_view key, std::wstring& value);

}  // namespace quorvel
