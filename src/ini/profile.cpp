#include "ini/profile.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ini/ini_cache.h"

namespace quorvel {
namespace {

bool IsQuote(wchar_t c) { return c == L'"' || c == L'\''; }

// The default loses its trailing blanks (spaces only, never its first
// character), as the system does before it uses it.
std::wstring_view TrimDefault(std::wstring_view text) {
  size_t end = text.size();
  while (end > 1 && text[end - 1] == L' ') --end;
  return text.substr(0, end);
}

// What the buffer receives for the raw value found, which value holds when
// found (else the key is missing), cut in place: every catalog value passes here.
void CutProfileValue(bool found, std::wstring& value, std::wstring_view defaultValue, size_t bufferChars) {
  if (bufferChars == 0) {
    value.clear();
    return;
  }
  if (!found) value.assign(TrimDefault(defaultValue));
  value.resize(std::min(value.find(L'\0'), value.size()));

  // A value (or default) that starts and ends with the same quote loses the
  // pair. The system copies the text after the opening quote into the buffer
  // and then drops the last character copied whenever the buffer was at least
  // as long as that text, which is the closing quote only when everything fit:
  // a value whose inner text exactly fills the buffer loses its last character.
  const bool quoted = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
  if (quoted) value.erase(0, 1);
  const size_t copied = value.size();  // the text after the opening quote
  if (value.size() > bufferChars - 1) value.resize(bufferChars - 1);
  if (quoted && bufferChars >= copied && !value.empty()) value.pop_back();
}

std::wstring ProfileValueOf(std::optional<std::wstring> raw, std::wstring_view defaultValue, size_t bufferChars) {
  std::wstring value;
  if (raw) value.swap(*raw);
  CutProfileValue(raw.has_value(), value, defaultValue, bufferChars);
  return value;
}

}  // namespace

std::wstring GetProfileValue(const IniDocument* document, std::wstring_view section, std::wstring_view key,
                             std::wstring_view defaultValue, size_t bufferChars) {
  if (bufferChars == 0) return std::wstring();
  return ProfileValueOf(document == nullptr ? std::nullopt : document->Find(section, key), defaultValue, bufferChars);
}

std::wstring GetProfileValue(const IniDocument::SectionRef& section, std::wstring_view key,
                             std::wstring_view defaultValue, size_t bufferChars) {
  if (bufferChars == 0) return std::wstring();
  return ProfileValueOf(section.Find(key), defaultValue, bufferChars);
}

void GetProfileValueInto(const IniDocument::SectionRef& section, std::wstring_view key,
                         std::wstring_view defaultValue, size_t bufferChars, std::wstring& value) {
  const bool found = bufferChars != 0 && section.FindInto(key, value);
  CutProfileValue(found, value, defaultValue, bufferChars);
}

std::wstring ReadProfileString(const std::wstring& path, std::wstring_view section, std::wstring_view key,
                               std::wstring_view defaultValue, size_t bufferChars) {
  const auto document = LoadIniFile(path);
  return GetProfileValue(document.get(), section, key, defaultValue, bufferChars);
}

}  // namespace quorvel
