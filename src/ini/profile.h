// Reading one value as GetPrivateProfileStringW does: the default (less its
// trailing spaces) when the section or key is missing, one pair of enclosing
// quotes removed from either, the text cut to the buffer (bufferChars includes
// the terminator). docs/ini-reading.md has the details as measured.
#pragma once

#include <string>
#include <string_view>

#include "ini/ini_document.h"

namespace quorvel {

std::wstring GetProfileValue(const IniDocument* document, std::wstring_view section, std::wstring_view key,
                             std::wstring_view defaultValue, size_t bufferChars);
// The same in a section already found.
std::wstring GetProfileValue(const IniDocument::SectionRef& section, std::wstring_view key,
                             std::wstring_view defaultValue, size_t bufferChars);
// The same into value, whose room is kept: a reader of many values reuses one
// string instead of making one per value.
void GetProfileValueInto(const IniDocument::SectionRef& section, std::wstring_view key,
                         std::wstring_view defaultValue, size_t bufferChars, std::wstring& value);

// The same, from the file at path (parsed once, see LoadIniFile).
std::wstring ReadProfileString(const std::wstring& path, std::wstring_view section, std::wstring_view key,
                               std::wstring_view defaultValue, size_t bufferChars);

}  // namespace quorvel
