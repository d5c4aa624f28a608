#include "ini/profile.h"

#include "ini/ini_cache.h"

namespace quorvel {

std::wstring GetProfileValue(const IniDocument* document, std::wstring_view section, std::wstring_view key,
                             std::wstring_view defaultValue, size_t bufferChars) {
  if (bufferChars == 0) return std::wstring();
  const std::wstring* raw = document == nullptr ? nullptr : document->Find(section, key);
  std::wstring_view value = raw == nullptr ? defaultValue : std::wstring_view(*raw);
  if (raw != nullptr && value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::wstring(value.substr(0, bufferChars - 1));
}

std::wstring ReadProfileString(const std::wstring& path, std::wstring_view section, std::wstring_view key,
                               std::wstring_view defaultValue, size_t bufferChars) {
  const auto document = LoadIniFile(path);
  return GetProfileValue(document.get(), section, key, defaultValue, bufferChars);
}

}  // namespace quorvel
