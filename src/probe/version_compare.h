// Comparing the catalog's version and date with the machine's, by number.
#pragma once

#include <string>
#include <vector>

namespace quorvel {

// Missing arguments are null pointers, as the callers may have no text at all.
bool SplitString2IntVector(std::vector<int>& out, const wchar_t* text, const wchar_t* separators);
bool CompareVerAndDate(const wchar_t* version, const wchar_t* iniVersion, const wchar_t* date, const wchar_t* iniDate);
int CompareIniVersionOrDateNewer(const std::wstring& iniVersion, const std::wstring& iniDate,
                                 const std::wstring& machineVersion, const std::wstring& machineDate);

}  // namespace quorvel
