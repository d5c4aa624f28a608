#include "ini/ini_document.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

// Names and values end at a NUL, as the system's copy of them does: a NUL in
// the file (an ANSI file with a stray zero byte) cuts the text there.
std::wstring_view UpToNul(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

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

// ToUpperChar, with the ASCII letters (nearly every character of a name)
// done here: names are compared and hashed tens of thousands of times.
inline wchar_t Upper(wchar_t c) {
  if (static_cast<uint32_t>(c) < 0x80) return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
  return ToUpperChar(c);
}

// EqualsNoCase, through Upper.
bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

// A section of at most this many lines is searched line by line: its names
// lie together in the text, which is quicker to read than a table spread over
// the whole catalog, and such sections (an item's) are nearly all of them.
constexpr uint32_t kScannedEntries = 32;

// Names are hashed as EqualsNoCase compares them, letter case aside; an entry's
// name is hashed together with its section's number.
uint64_t NoCaseHash(std::wstring_view name, uint64_t seed) {
  uint64_t hash = 0xcbf29ce484222325ull ^ (seed * 0x9E3779B97F4A7C15ull);
  for (const wchar_t c : name) hash = (hash ^ static_cast<uint32_t>(Upper(c))) * 0x100000001b3ull;
  // The slots take the low bits, which the multiplications above leave weak:
  // names alike but for their last letters, in many sections, must still spread.
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ull;
  return hash ^ (hash >> 33);
}

// Slots for n names: at least twice as many, so that probes stay short.
size_t SlotCount(size_t n) {
  size_t slots = 8;
  while (slots < 2 * n) slots <<= 1;
  return slots;
}

}  // namespace

bool IsIniBlank(wchar_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x1A; }

std::wstring_view TrimIniBlanks(std::wstring_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsIniBlank(text[begin])) ++begin;
  while (end > begin && IsIniBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

IniDocument IniDocument::Parse(std::wstring_view text) { return Parse(std::wstring(text)); }

IniDocument IniDocument::Parse(const wchar_t* text) { return Parse(std::wstring(text)); }

IniDocument IniDocument::Parse(std::wstring&& text) {
  IniDocument doc;
  doc.text_ = std::move(text);
  std::wstring_view all(doc.text_);
  // Pieces count in 32 bits; no INI file comes near four billion characters.
  if (all.size() >= kNoValue) all = all.substr(0, kNoValue - 1);
  const auto pieceOf = [&all](std::wstring_view part) {
    Piece piece;
    piece.offset = static_cast<uint32_t>(part.data() - all.data());
    piece.length = static_cast<uint32_t>(UpToNul(part).size());
    return piece;
  };
  bool inSection = false;  // keys before the first section header belong to none
  size_t pos = 0;
  while (pos < all.size()) {
    // A line ends at CR, LF or any run of them.
    size_t end = pos;
    while (end < all.size() && all[end] != L'\r' && all[end] != L'\n') ++end;
    const std::wstring_view line = TrimIniBlanks(all.substr(pos, end - pos));
    pos = end;
    while (pos < all.size() && (all[pos] == L'\r' || all[pos] == L'\n')) ++pos;

    if (line.empty()) continue;
    // A "[" without a closing "]" is no header; the line is read as a key.
    const size_t close = line[0] == L'[' ? line.rfind(L']') : std::wstring_view::npos;
    if (close != std::wstring_view::npos) {
      Section section;
      section.name = pieceOf(TrimIniBlanks(line.substr(1, close - 1)));
      section.firstEntry = static_cast<uint32_t>(doc.entries_.size());
      doc.sections_.push_back(section);
      inSection = true;
      continue;
    }
    if (!inSection) continue;
    // Comment lines (";...") are kept as entries too: the system finds them
    // by their full name and leaves them out of key lists, and so do we.
    const size_t equals = line.find(L'=');
    Entry entry;
    entry.name = pieceOf(TrimIniBlanks(line.substr(0, equals)));
    if (equals != std::wstring_view::npos) {
      entry.value = pieceOf(TrimIniBlanks(line.substr(equals + 1)));
    } else {
      entry.value.length = kNoValue;
    }
    doc.entries_.push_back(entry);
    ++doc.sections_.back().entryCount;
  }
  doc.sections_.shrink_to_fit();
  doc.entries_.shrink_to_fit();
  doc.Index();
  return doc;
}

namespace {

uint64_t Tag(uint64_t hash) { return hash & 0xFFFFFFFF00000000ull; }
uint32_t Held(uint64_t slot) { return static_cast<uint32_t>(slot) - 1; }

}  // namespace

void IniDocument::Index() {
  sectionSlots_.assign(SlotCount(sections_.size()), 0);
  size_t mask = sectionSlots_.size() - 1;
  size_t indexedEntries = 0;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const std::wstring_view name = View(sections_[i].name);
    const uint64_t hash = NoCaseHash(name, 0);
    size_t slot = static_cast<size_t>(hash) & mask;
    bool known = false;
    for (; sectionSlots_[slot] != 0; slot = (slot + 1) & mask) {
      if (Tag(sectionSlots_[slot]) == Tag(hash) &&
          SameName(View(sections_[Held(sectionSlots_[slot])].name), name)) {
        known = true;
        break;
      }
    }
    if (known) continue;
    sectionSlots_[slot] = Tag(hash) | (i + 1);
    if (sections_[i].entryCount > kScannedEntries) indexedEntries += sections_[i].entryCount;
  }
  // Only the first section of a name is ever looked in.
  entrySlots_.assign(SlotCount(indexedEntries), 0);
  mask = entrySlots_.size() - 1;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i].entryCount <= kScannedEntries) continue;
    if (FindSection(View(sections_[i].name)) != static_cast<int64_t>(i)) continue;
    const Section& section = sections_[i];
    for (uint32_t e = section.firstEntry; e < section.firstEntry + section.entryCount; ++e) {
      const std::wstring_view name = View(entries_[e].name);
      const uint64_t hash = NoCaseHash(name, i + 1);
      size_t slot = static_cast<size_t>(hash) & mask;
      bool known = false;
      for (; entrySlots_[slot] != 0; slot = (slot + 1) & mask) {
        const uint32_t other = Held(entrySlots_[slot]);
        if (Tag(entrySlots_[slot]) == Tag(hash) && other >= section.firstEntry && other < e &&
            SameName(View(entries_[other].name), name)) {
          known = true;
          break;
        }
      }
      if (!known) entrySlots_[slot] = Tag(hash) | (uint64_t{e} + 1);
    }
  }
}

int64_t IniDocument::FindSection(std::wstring_view name) const {
  if (sectionSlots_.empty()) return -1;  // a document never parsed
  const size_t mask = sectionSlots_.size() - 1;
  const uint64_t hash = NoCaseHash(name, 0);
  for (size_t slot = static_cast<size_t>(hash) & mask; sectionSlots_[slot] != 0; slot = (slot + 1) & mask) {
    if (Tag(sectionSlots_[slot]) != Tag(hash)) continue;
    const uint32_t i = Held(sectionSlots_[slot]);
    if (SameName(View(sections_[i].name), name)) return i;
  }
  return -1;
}

int64_t IniDocument::FindEntry(size_t section, std::wstring_view name) const {
  const Section& s = sections_[section];
  if (s.entryCount <= kScannedEntries) {
    for (uint32_t e = s.firstEntry; e < s.firstEntry + s.entryCount; ++e) {
      if (SameName(View(entries_[e].name), name)) return e;
    }
    return -1;
  }
  const size_t mask = entrySlots_.size() - 1;
  const uint64_t hash = NoCaseHash(name, section + 1);
  for (size_t slot = static_cast<size_t>(hash) & mask; entrySlots_[slot] != 0; slot = (slot + 1) & mask) {
    if (Tag(entrySlots_[slot]) != Tag(hash)) continue;
    const uint32_t e = Held(entrySlots_[slot]);
    if (e >= s.firstEntry && e < s.firstEntry + s.entryCount && SameName(View(entries_[e].name), name)) return e;
  }
  return -1;
}

std::optional<std::wstring_view> IniDocument::Find(std::wstring_view section, std::wstring_view key) const {
  const int64_t s = FindSection(TrimIniBlanks(section));
  if (s < 0) return std::nullopt;
  const int64_t e = FindEntry(static_cast<size_t>(s), TrimIniBlanks(key));
  if (e < 0 || entries_[static_cast<size_t>(e)].value.length == kNoValue) return std::nullopt;
  return View(entries_[static_cast<size_t>(e)].value);
}

std::vector<std::wstring> IniDocument::KeyNames(std::wstring_view section) const {
  std::vector<std::wstring> names;
  // Unlike a lookup of one value, the listing takes the name as given: a
  // blank around it finds no section.
  const int64_t s = FindSection(section);
  if (s < 0) return names;
  const Section& found = sections_[static_cast<size_t>(s)];
  for (uint32_t e = found.firstEntry; e < found.firstEntry + found.entryCount; ++e) {
    const std::wstring_view name = View(entries_[e].name);
    if (entries_[e].value.length != kNoValue && !StartsWith(name, L";")) names.emplace_back(name);
  }
  return names;
}

std::vector<std::wstring> IniDocument::SectionNames() const {
  std::vector<std::wstring> names;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const std::wstring_view name = View(sections_[i].name);
    if (FindSection(name) == static_cast<int64_t>(i)) names.emplace_back(name);
  }
  return names;
}

// Names equal without regard to case give the same number, and only they do
// (a number has one spelling), so the numbers of all sections or entries,
// without repeats, are those of the first of each name.
std::vector<int> IniDocument::ItemSectionNumbers() const {
  std::vector<int> numbers;
  for (const Section& section : sections_) {
    if (const auto n = NumberAfter(View(section.name), L"ITEM_")) numbers.push_back(*n);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::vector<int> IniDocument::KeyNumbers(std::wstring_view section, std::wstring_view prefix) const {
  std::vector<int> numbers;
  const int64_t s = FindSection(TrimIniBlanks(section));
  if (s < 0) return numbers;
  const Section& found = sections_[static_cast<size_t>(s)];
  for (uint32_t e = found.firstEntry; e < found.firstEntry + found.entryCount; ++e) {
    if (const auto n = NumberAfter(View(entries_[e].name), prefix)) numbers.push_back(*n);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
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
