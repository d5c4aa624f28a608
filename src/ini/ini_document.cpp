#include "ini/ini_document.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

// Names and values end at a NUL, as the system's copy of them does: a NUL in
// the file (an ANSI file with a stray zero byte) cuts the text there.
std::wstring UpToNul(std::wstring_view text) { return std::wstring(text.substr(0, text.find(L'\0'))); }

// The N of a name "<prefix>N", the prefix compared without regard to case,
// with N as "%d" writes a positive int (no sign, no leading zero); nothing for
// any other name.
std::optional<int> NumberAfter(std::wstring_view name, std::wstring_view prefix) {
  if (name.size() <= prefix.size() || !EqualsNoCase(name.substr(0, prefix.size()), prefix)) return {};
  const std::wstring_view digits = name.substr(prefix.size());
  if (digits[0] == L'0' || digits.size() > 10) return {};
  long long n = 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return {};
    n = n * 10 + (c - L'0');
  }
  if (n > INT32_MAX) return {};
  return static_cast<int>(n);
}

}  // namespace

size_t IniDocument::NoCaseHash::operator()(std::wstring_view name) const {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const wchar_t c : name) hash = (hash ^ static_cast<uint32_t>(ToUpperChar(c))) * 0x100000001b3ull;
  return static_cast<size_t>(hash);
}

bool IniDocument::NoCaseEqual::operator()(std::wstring_view a, std::wstring_view b) const { return EqualsNoCase(a, b); }

bool IsIniBlank(wchar_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x1A; }

std::wstring_view TrimIniBlanks(std::wstring_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsIniBlank(text[begin])) ++begin;
  while (end > begin && IsIniBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

IniDocument IniDocument::Parse(std::wstring_view text) {
  IniDocument doc;
  Section* current = nullptr;  // keys before the first section header belong to none
  size_t pos = 0;
  while (pos < text.size()) {
    // A line ends at CR, LF or any run of them.
    size_t end = pos;
    while (end < text.size() && text[end] != L'\r' && text[end] != L'\n') ++end;
    const std::wstring_view line = TrimIniBlanks(text.substr(pos, end - pos));
    pos = end;
    while (pos < text.size() && (text[pos] == L'\r' || text[pos] == L'\n')) ++pos;

    if (line.empty()) continue;
    // A "[" without a closing "]" is no header; the line is read as a key.
    const size_t close = line[0] == L'[' ? line.rfind(L']') : std::wstring_view::npos;
    if (close != std::wstring_view::npos) {
      Section section;
      section.name = UpToNul(TrimIniBlanks(line.substr(1, close - 1)));
      doc.sections_.push_back(std::move(section));
      doc.firstBySection_.try_emplace(doc.sections_.back().name, doc.sections_.size() - 1);
      current = &doc.sections_.back();
      continue;
    }
    if (current == nullptr) continue;
    // Comment lines (";...") are kept as entries too: the system finds them
    // by their full name and leaves them out of key lists, and so do we.
    const size_t equals = line.find(L'=');
    Entry entry;
    entry.name = UpToNul(TrimIniBlanks(line.substr(0, equals)));
    if (equals != std::wstring_view::npos) entry.value = UpToNul(TrimIniBlanks(line.substr(equals + 1)));
    current->firstByName.try_emplace(entry.name, current->entries.size());
    current->entries.push_back(std::move(entry));
  }
  return doc;
}

const IniDocument::Section* IniDocument::FindSection(std::wstring_view name) const {
  const auto found = firstBySection_.find(name);
  return found == firstBySection_.end() ? nullptr : &sections_[found->second];
}

const std::wstring* IniDocument::Find(std::wstring_view section, std::wstring_view key) const {
  const Section* s = FindSection(TrimIniBlanks(section));
  if (s == nullptr) return nullptr;
  const auto found = s->firstByName.find(TrimIniBlanks(key));
  if (found == s->firstByName.end()) return nullptr;
  const auto& value = s->entries[found->second].value;
  return value ? &*value : nullptr;
}

std::vector<std::wstring> IniDocument::KeyNames(std::wstring_view section) const {
  std::vector<std::wstring> names;
  // Unlike a lookup of one value, the listing takes the name as given: a
  // blank around it finds no section.
  if (const Section* s = FindSection(section)) {
    for (const auto& entry : s->entries) {
      if (entry.value && !StartsWith(entry.name, L";")) names.push_back(entry.name);
    }
  }
  return names;
}

std::vector<std::wstring> IniDocument::SectionNames() const {
  std::vector<std::wstring> names;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const auto first = firstBySection_.find(sections_[i].name);
    if (first != firstBySection_.end() && first->second == i) names.push_back(sections_[i].name);
  }
  return names;
}

std::vector<int> IniDocument::ItemSectionNumbers() const {
  std::vector<int> numbers;
  for (const auto& [name, index] : firstBySection_) {
    if (const auto n = NumberAfter(name, L"ITEM_")) numbers.push_back(*n);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::vector<int> IniDocument::KeyNumbers(std::wstring_view section, std::wstring_view prefix) const {
  std::vector<int> numbers;
  const Section* s = FindSection(TrimIniBlanks(section));
  if (s == nullptr) return numbers;
  for (const auto& [name, index] : s->firstByName) {
    if (const auto n = NumberAfter(name, prefix)) numbers.push_back(*n);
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
