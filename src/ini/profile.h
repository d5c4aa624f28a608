// Reading one value as GetPrivateProfileStringW does: one pair of enclosing
// quotes removed, the value cut to the buffer (bufferChars includes the
// terminator), the default when the section or key is missing.
#pragma once

#include <string>
#include <string_view>

#include "ini/ini_document.h"

namespace quorvel {

std::wstring GetProfileValue(const IniDocument* document, std::wstring_view section, std::wstring_view key,
                             std::wstring_view defaultValue, size_t bufferChars);

// The same, from the file at path (parsed once, see LoadIniFile).
std::wstring ReadProfileString(const std::wstring& path, std::wstring_view section, std::wstring_view key,
                               std::wstring_view defaultValue, size_t bufferChars);

}  // namespace quorvel
