#include "ini/ini_document.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

// Blanks around names and values: the white space the profile functions skip.
std::wstring_view TrimView(std::wstring_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsWideSpace(text[begin])) ++begin;
  while (end > begin && IsWideSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

IniDocument IniDocument::Parse(std::wstring_view text) {
  IniDocument doc;
  Section* current = nullptr;  // keys before the first section header belong to none
  size_t pos = 0;
  while (pos < text.size()) {
    // A line ends at CR, LF or any run of them.
    size_t end = pos;
    while (end < text.size() && text[end] != L'\r' && text[end] != L'\n') ++end;
    const std::wstring_view line = TrimView(text.substr(pos, end - pos));
    pos = end;
    while (pos < text.size() && (text[pos] == L'\r' || text[pos] == L'\n')) ++pos;

    if (line.empty() || line[0] == L';') continue;
    if (line[0] == L'[') {
      const size_t close = line.rfind(L']');
      if (close == std::wstring_view::npos) continue;  // not a header, and not a key either
      Section section;
      section.name = std::wstring(TrimView(line.substr(1, close - 1)));
      doc.sections_.push_back(std::move(section));
      doc.firstByUpperSection_.try_emplace(ToUpper(doc.sections_.back().name), doc.sections_.size() - 1);
      current = &doc.sections_.back();
      continue;
    }
    if (current == nullptr) continue;
    const size_t equals = line.find(L'=');
    std::wstring key(TrimView(line.substr(0, equals)));
    std::wstring value = equals == std::wstring_view::npos ? std::wstring()
                                                           : std::wstring(TrimView(line.substr(equals + 1)));
    current->firstByUpperKey.try_emplace(ToUpper(key), current->entries.size());
    current->entries.emplace_back(std::move(key), std::move(value));
  }
  return doc;
}

const IniDocument::Section* IniDocument::FindSection(std::wstring_view name) const {
  const auto found = firstByUpperSection_.find(ToUpper(name));
  return found == firstByUpperSection_.end() ? nullptr : &sections_[found->second];
}

const std::wstring* IniDocument::Find(std::wstring_view section, std::wstring_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return nullptr;
  const auto found = s->firstByUpperKey.find(ToUpper(key));
  return found == s->firstByUpperKey.end() ? nullptr : &s->entries[found->second].second;
}

std::vector<std::wstring> IniDocument::KeyNames(std::wstring_view section) const {
  std::vector<std::wstring> names;
  if (const Section* s = FindSection(section)) {
    for (const auto& entry : s->entries) names.push_back(entry.first);
  }
  return names;
}

std::vector<int> IniDocument::ItemSectionNumbers() const {
  std::vector<int> numbers;
  for (const auto& [upperName, index] : firstByUpperSection_) {
    if (upperName.size() < 6 || upperName.compare(0, 5, L"ITEM_") != 0 || upperName[5] == L'0') continue;
    if (upperName.size() > 15) continue;  // beyond any int
    long long n = 0;
    bool digits = true;
    for (size_t i = 5; i < upperName.size() && digits; ++i) {
      digits = upperName[i] >= L'0' && upperName[i] <= L'9';
      n = n * 10 + (upperName[i] - L'0');
    }
    if (digits && n <= INT32_MAX) numbers.push_back(static_cast<int>(n));
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::wstring DecodeIniBytes(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
    return FromUtf16LE(bytes.substr(2));
  }
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE && static_cast<uint8_t>(bytes[1]) == 0xFF) {
    std::string swapped(bytes.substr(2));
    for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    return FromUtf16LE(swapped);
  }
  if (bytes.size() >= 3 && static_cast<uint8_t>(bytes[0]) == 0xEF && static_cast<uint8_t>(bytes[1]) == 0xBB &&
      static_cast<uint8_t>(bytes[2]) == 0xBF) {
    return FromUtf8(bytes.substr(3));
  }
  return Sys().system->DecodeAnsi(bytes);
}

}  // namespace quorvel
