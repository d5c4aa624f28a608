#include "ini/ini_document.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

// The kept text's units as characters: a narrow unit is a byte, not a signed char.
inline wchar_t Unit(char c) { return static_cast<wchar_t>(static_cast<uint8_t>(c)); }
inline wchar_t Unit(char16_t c) { return static_cast<wchar_t>(c); }
inline wchar_t Unit(wchar_t c) { return c; }

// ToUpperChar, with the ASCII letters (nearly every character of a name)
// done here: names are compared and hashed tens of thousands of times.
inline wchar_t Upper(wchar_t c) {
  if (static_cast<uint32_t>(c) < 0x80) return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
  return ToUpperChar(c);
}

// The N of a name "<prefix>N", the prefix compared without regard to case,
// with N as "%d" writes a positive int (no sign, no leading zero); nothing for
// any other name.
template <typename Char>
std::optional<int> NumberAfter(const Char* name, size_t size, std::wstring_view prefix) {
  if (size <= prefix.size()) return {};
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(Unit(name[i])) != Upper(prefix[i])) return {};
  }
  const size_t digits = size - prefix.size();
  if (Unit(name[prefix.size()]) == L'0' || digits > 10) return {};
  long long n = 0;
  for (size_t i = prefix.size(); i < size; ++i) {
    const wchar_t c = Unit(name[i]);
    if (c < L'0' || c > L'9') return {};
    n = n * 10 + (c - L'0');
  }
  if (n > INT32_MAX) return {};
  return static_cast<int>(n);
}

// EqualsNoCase, through Upper.
template <typename Char>
bool SameName(const Char* a, size_t size, std::wstring_view b) {
  if (size != b.size()) return false;
  for (size_t i = 0; i < size; ++i) {
    const wchar_t c = Unit(a[i]);
    if (c != b[i] && Upper(c) != Upper(b[i])) return false;
  }
  return true;
}

template <typename Char, typename OtherChar>
bool SameName(const Char* a, size_t size, const OtherChar* b, size_t otherSize) {
  if (size != otherSize) return false;
  for (size_t i = 0; i < size; ++i) {
    const wchar_t c = Unit(a[i]);
    const wchar_t d = Unit(b[i]);
    if (c != d && Upper(c) != Upper(d)) return false;
  }
  return true;
}

// Names are hashed as EqualsNoCase compares them, letter case aside; an entry's
// name is hashed together with its section's number.
template <typename Char>
uint64_t NoCaseHash(const Char* name, size_t size, uint64_t seed) {
  uint64_t hash = 0xcbf29ce484222325ull ^ (seed * 0x9E3779B97F4A7C15ull);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<uint32_t>(Upper(Unit(name[i])))) * 0x100000001b3ull;
  // The slots take the low bits, which the multiplications above leave weak:
  // names alike but for their last letters, in many sections, must still spread.
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ull;
  return hash ^ (hash >> 33);
}

uint64_t NoCaseHash(std::wstring_view name, uint64_t seed) { return NoCaseHash(name.data(), name.size(), seed); }

// Slots for n names: at least twice as many, so that probes stay short.
size_t SlotCount(size_t n) {
  size_t slots = 8;
  while (slots < 2 * n) slots <<= 1;
  return slots;
}

template <typename Char>
bool IsBlankUnit(Char c) {
  return IsIniBlank(Unit(c));
}

uint64_t Tag(uint64_t hash) { return hash & 0xFFFFFFFF00000000ull; }
uint32_t Held(uint64_t slot) { return static_cast<uint32_t>(slot) - 1; }

// The units every character of the text fits: 1 when all are below U+0100,
// 2 when all are below U+10000, else 4. The characters' bits are or-ed
// together, which the compiler does many characters at a time: a catalog's
// text passes here whole.
int WidthOf(std::wstring_view text) {
  uint32_t bits = 0;
  for (const wchar_t c : text) bits |= static_cast<uint32_t>(c);
  return bits < 0x100 ? 1 : bits < 0x10000 ? 2 : 4;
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

template <typename Visit>
decltype(auto) IniDocument::WithText(Visit&& visit) const {
  if (width_ == 1) return visit(narrow_.data());
  if (width_ == 2) return visit(middle_.data());
  return visit(wide_.data());
}

void IniDocument::Widen(int width) {
  if (width <= width_) return;
  const size_t size = width_ == 1 ? narrow_.size() : middle_.size();
  if (width == 2) {
    middle_.reserve(std::max(narrow_.capacity(), size));
    for (const char c : narrow_) middle_.push_back(static_cast<char16_t>(Unit(c)));
  } else {
    wide_.reserve(size);
    if (width_ == 1) {
      for (const char c : narrow_) wide_.push_back(Unit(c));
    } else {
      for (const char16_t c : middle_) wide_.push_back(Unit(c));
    }
  }
  std::string().swap(narrow_);
  if (width == 4) std::u16string().swap(middle_);
  width_ = width;
}

void IniDocument::Append(std::wstring_view text) {
  Widen(WidthOf(text));
  // Sized once and filled in place: a catalog's pieces are tens of kilobytes.
  // Through a pointer of its own, which a unit written cannot change (a write
  // through the string's operator[] might, for all the compiler knows), so
  // that the copy goes many units at a time.
  if (width_ == 1) {
    const size_t at = narrow_.size();
    narrow_.resize(at + text.size());
    char* const out = narrow_.data() + at;
    for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(static_cast<uint8_t>(text[i]));
  } else if (width_ == 2) {
    const size_t at = middle_.size();
    middle_.resize(at + text.size());
    char16_t* const out = middle_.data() + at;
    for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char16_t>(text[i]);
  } else {
    wide_.append(text);
  }
}

IniDocument IniDocument::Parse(std::wstring_view text) {
  IniDocument doc;
  const int needed = WidthOf(text);
  doc.Widen(needed);
  if (needed == 1) doc.narrow_.reserve(text.size());
  if (needed == 2) doc.middle_.reserve(text.size());
  doc.Append(text);
  doc.WithText([&doc](const auto* all) { doc.ParseText(all, doc.TextSize()); });
  return doc;
}

namespace {

// One line of the text, trimmed of blanks: [begin, last) is empty for a blank
// line; next is where the following line starts.
struct Line {
  size_t begin = 0;
  size_t last = 0;
  size_t next = 0;
  // Of a line read as an entry (kEntry), else last and true.
  size_t equals = 0;  // the first "=" in [begin, last), else last
  bool holdsNul = true;
};

// Where the first c in [begin, end) stands, else end. A narrow text (nearly
// every catalog) is searched with memchr, many units at a time: the lines of
// a catalog are read twice in the parse and a short section's again at each
// lookup, and a search a unit at a time was the most of that.
template <typename Char>
size_t FindUnit(const Char* all, size_t begin, size_t end, Char c) {
  if constexpr (sizeof(Char) == 1) {
    const void* found = std::memchr(all + begin, c, end - begin);
    return found == nullptr ? end : static_cast<size_t>(static_cast<const Char*>(found) - all);
  } else {
    return static_cast<size_t>(std::find(all + begin, all + end, c) - all);
  }
}

// A line ends at CR, LF or any run of them. A line read as an entry (kEntry)
// also has its first "=" and any NUL looked for.
template <bool kEntry, typename Char>
Line LineAt(const Char* all, size_t size, size_t pos) {
  const size_t end = FindUnit(all, pos, FindUnit(all, pos, size, Char('\n')), Char('\r'));
  const size_t equals = kEntry ? FindUnit(all, pos, end, Char('=')) : end;
  const bool holdsNul = !kEntry || FindUnit(all, pos, end, Char(0)) < end;
  Line line{pos, end, end, 0, holdsNul};
  while (line.begin < line.last && IsBlankUnit(all[line.begin])) ++line.begin;
  while (line.last > line.begin && IsBlankUnit(all[line.last - 1])) --line.last;
  while (line.next < size && (all[line.next] == Char('\r') || all[line.next] == Char('\n'))) ++line.next;
  // An "=" is no blank: the first one lies inside the trimmed line.
  line.equals = equals == end ? line.last : equals;
  return line;
}

// Where the last "]" of a header line stands; nothing for any other line. A
// "[" without a closing "]" is no header: the line is read as a key.
template <typename Char>
std::optional<size_t> HeaderClose(const Char* all, const Line& line) {
  if (line.begin == line.last || all[line.begin] != Char('[')) return std::nullopt;
  size_t close = line.last;
  while (close > line.begin && all[close - 1] != Char(']')) --close;
  if (close == line.begin) return std::nullopt;
  return close - 1;
}

// The number of lines HeaderClose finds a header in, found from each "["
// (in a catalog nearly only the headers hold one) rather than from every
// line: a "[" starts a header when only blanks stand before it on its line
// and a "]" follows it on the line.
template <typename Char>
size_t CountHeaders(const Char* all, size_t size) {
  const auto isBreak = [](Char c) { return c == Char('\r') || c == Char('\n'); };
  size_t count = 0;
  for (size_t at = FindUnit(all, 0, size, Char('[')); at < size; at = FindUnit(all, at + 1, size, Char('['))) {
    size_t before = at;
    while (before > 0 && !isBreak(all[before - 1]) && IsBlankUnit(all[before - 1])) --before;
    if (before > 0 && !isBreak(all[before - 1])) continue;
    for (size_t i = at + 1; i < size && !isBreak(all[i]); ++i) {
      if (all[i] == Char(']')) {
        ++count;
        break;
      }
    }
  }
  return count;
}

}  // namespace

template <typename Char>
IniDocument::Piece IniDocument::Trimmed(const Char* all, size_t begin, size_t end, bool mayHoldNul) {
  while (begin < end && IsBlankUnit(all[begin])) ++begin;
  while (end > begin && IsBlankUnit(all[end - 1])) --end;
  // Names and values end at a NUL, as the system's copy of them does: a NUL in
  // the file (an ANSI file with a stray zero byte) cuts the text there.
  size_t stop = end;
  if (mayHoldNul) {
    stop = begin;
    while (stop < end && all[stop] != Char(0)) ++stop;
  }
  return Piece{static_cast<uint32_t>(begin), static_cast<uint32_t>(stop - begin)};
}

template <typename Char>
void IniDocument::ParseText(const Char* all, size_t size) {
  // The sections are counted first and the lists sized once: a list grown
  // would be held twice for a moment.
  sections_.reserve(CountHeaders(all, size));
  // Keys before the first section header belong to none.
  for (size_t pos = 0; pos < size;) {
    const Line line = LineAt<false>(all, size, pos);
    pos = line.next;
    if (line.begin == line.last) continue;
    if (const auto close = HeaderClose(all, line)) {
      Section section;
      section.name = Trimmed(all, line.begin + 1, std::max(*close, line.begin + 1), line.holdsNul);
      section.body = static_cast<uint32_t>(line.next);
      sections_.push_back(section);
    } else if (!sections_.empty()) {
      ++sections_.back().entryCount;
    }
  }
  size_t kept = 0;
  for (const Section& section : sections_) {
    if (section.entryCount > kScannedEntries) kept += section.entryCount;
  }
  entries_.reserve(kept);
  for (Section& section : sections_) {
    if (section.entryCount <= kScannedEntries) continue;
    section.firstEntry = static_cast<uint32_t>(entries_.size());
    AppendEntries(all, section, entries_);
  }
  IndexText(all);
}

template <typename Char>
void IniDocument::AppendEntries(const Char* all, const Section& section, std::vector<Entry>& entries) const {
  const size_t size = TextSize();
  for (size_t pos = section.body; pos < size;) {
    const Line line = LineAt<true>(all, size, pos);
    pos = line.next;
    if (line.begin == line.last) continue;
    if (HeaderClose(all, line)) break;  // the next section's
    // Comment lines (";...") are entries too: the system finds them by their
    // full name and leaves them out of key lists, and so do we.
    Entry entry;
    entry.name = Trimmed(all, line.begin, line.equals, line.holdsNul);
    if (line.equals < line.last) {
      entry.value = Trimmed(all, line.equals + 1, line.last, line.holdsNul);
    } else {
      entry.value.length = kNoValue;
    }
    entries.push_back(entry);
  }
}

size_t IniDocument::TextSize() const {
  return std::min(width_ == 1 ? narrow_.size() : width_ == 2 ? middle_.size() : wide_.size(), kMostChars);
}

std::wstring IniDocument::Wide(Piece piece) const {
  std::wstring text;
  WideInto(piece, text);
  return text;
}

void IniDocument::WideInto(Piece piece, std::wstring& text) const {
  text.resize(piece.length);
  WithText([piece, &text](const auto* all) {
    wchar_t* const out = text.data();
    for (uint32_t i = 0; i < piece.length; ++i) out[i] = Unit(all[piece.offset + i]);
  });
}

template <typename Char>
void IniDocument::IndexText(const Char* all) {
  const auto nameOf = [all](Piece piece) { return all + piece.offset; };
  sectionSlots_.assign(SlotCount(sections_.size()), 0);
  size_t mask = sectionSlots_.size() - 1;
  size_t indexedEntries = 0;
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Piece name = sections_[i].name;
    const uint64_t hash = NoCaseHash(nameOf(name), name.length, 0);
    size_t slot = static_cast<size_t>(hash) & mask;
    bool known = false;
    for (; sectionSlots_[slot] != 0; slot = (slot + 1) & mask) {
      const Piece other = sections_[Held(sectionSlots_[slot])].name;
      if (Tag(sectionSlots_[slot]) == Tag(hash) && SameName(nameOf(other), other.length, nameOf(name), name.length)) {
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
    if (FindSection(all, Wide(sections_[i].name)) != static_cast<int64_t>(i)) continue;
    const Section& section = sections_[i];
    for (uint32_t e = section.firstEntry; e < section.firstEntry + section.entryCount; ++e) {
      const Piece name = entries_[e].name;
      const uint64_t hash = NoCaseHash(nameOf(name), name.length, i + 1);
      size_t slot = static_cast<size_t>(hash) & mask;
      bool known = false;
      for (; entrySlots_[slot] != 0; slot = (slot + 1) & mask) {
        const uint32_t other = Held(entrySlots_[slot]);
        if (Tag(entrySlots_[slot]) == Tag(hash) && other >= section.firstEntry && other < e &&
            SameName(nameOf(entries_[other].name), entries_[other].name.length, nameOf(name), name.length)) {
          known = true;
          break;
        }
      }
      if (!known) entrySlots_[slot] = Tag(hash) | (uint64_t{e} + 1);
    }
  }
}

template <typename Char>
int64_t IniDocument::FindSection(const Char* all, std::wstring_view name) const {
  if (sectionSlots_.empty()) return -1;  // a document never parsed
  const size_t mask = sectionSlots_.size() - 1;
  const uint64_t hash = NoCaseHash(name, 0);
  for (size_t slot = static_cast<size_t>(hash) & mask; sectionSlots_[slot] != 0; slot = (slot + 1) & mask) {
    if (Tag(sectionSlots_[slot]) != Tag(hash)) continue;
    const uint32_t i = Held(sectionSlots_[slot]);
    if (SameName(all + sections_[i].name.offset, sections_[i].name.length, name)) return i;
  }
  return -1;
}

template <typename Char>
const IniDocument::Entry* IniDocument::FindEntry(const Char* all, size_t section, std::span<const Entry> entries,
                                                 std::wstring_view name) const {
  const Section& s = sections_[section];
  if (s.entryCount <= kScannedEntries) {
    for (const Entry& entry : entries) {
      if (SameName(all + entry.name.offset, entry.name.length, name)) return &entry;
    }
    return nullptr;
  }
  const size_t mask = entrySlots_.size() - 1;
  const uint64_t hash = NoCaseHash(name, section + 1);
  for (size_t slot = static_cast<size_t>(hash) & mask; entrySlots_[slot] != 0; slot = (slot + 1) & mask) {
    if (Tag(entrySlots_[slot]) != Tag(hash)) continue;
    const uint32_t e = Held(entrySlots_[slot]);
    if (e >= s.firstEntry && e < s.firstEntry + s.entryCount &&
        SameName(all + entries_[e].name.offset, entries_[e].name.length, name)) {
      return &entries_[e];
    }
  }
  return nullptr;
}

template <typename Char>
std::vector<int> IniDocument::KeyNumbers(const Char* all, std::span<const Entry> entries,
                                         std::span<const std::wstring_view> prefixes) const {
  std::vector<int> numbers;
  for (const Entry& entry : entries) {
    for (const std::wstring_view prefix : prefixes) {
      if (const auto n = NumberAfter(all + entry.name.offset, entry.name.length, prefix)) numbers.push_back(*n);
    }
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

int64_t IniDocument::FindSection(std::wstring_view name) const {
  return WithText([this, name](const auto* all) { return FindSection(all, name); });
}

std::optional<std::wstring> IniDocument::Find(std::wstring_view section, std::wstring_view key) const {
  return SectionNamed(section).Find(key);
}

IniDocument::SectionRef IniDocument::SectionNamed(std::wstring_view section) const {
  return SectionRef(this, FindSection(TrimIniBlanks(section)));
}

IniDocument::SectionRef::SectionRef(const IniDocument* document, int64_t index) : document_(document), index_(index) {
  if (index_ < 0) return;
  const Section& section = document_->sections_[static_cast<size_t>(index_)];
  if (section.entryCount > kScannedEntries) return;
  scanned_.reserve(section.entryCount);
  document_->WithText([&](const auto* all) { document_->AppendEntries(all, section, scanned_); });
  for (const Entry& entry : scanned_) scannedLengths_ |= uint64_t{1} << (entry.name.length % 64);
}

std::span<const IniDocument::Entry> IniDocument::SectionRef::Entries() const {
  const Section& section = document_->sections_[static_cast<size_t>(index_)];
  if (section.entryCount <= kScannedEntries) return scanned_;
  return std::span<const Entry>(document_->entries_).subspan(section.firstEntry, section.entryCount);
}

std::optional<std::wstring> IniDocument::SectionRef::Find(std::wstring_view key) const {
  std::wstring value;
  if (!FindInto(key, value)) return std::nullopt;
  return value;
}

bool IniDocument::SectionRef::FindInto(std::wstring_view key, std::wstring& value) const {
  if (index_ < 0) return false;
  const IniDocument& doc = *document_;
  const std::wstring_view name = TrimIniBlanks(key);
  const bool scanned = doc.sections_[static_cast<size_t>(index_)].entryCount <= kScannedEntries;
  if (scanned && (scannedLengths_ >> (name.size() % 64) & 1) == 0) return false;
  const Entry* entry = doc.WithText(
      [&](const auto* all) { return doc.FindEntry(all, static_cast<size_t>(index_), Entries(), name); });
  if (entry == nullptr || entry->value.length == kNoValue) return false;
  doc.WideInto(entry->value, value);
  return true;
}

std::vector<std::wstring> IniDocument::KeyNames(std::wstring_view section) const {
  std::vector<std::wstring> names;
  // Unlike a lookup of one value, the listing takes the name as given: a
  // blank around it finds no section.
  const SectionRef found(this, FindSection(section));
  if (found.index_ < 0) return names;
  for (const Entry& entry : found.Entries()) {
    std::wstring name = Wide(entry.name);
    if (entry.value.length != kNoValue && !StartsWith(name, L";")) names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::wstring> IniDocument::SectionNames() const {
  std::vector<std::wstring> names;
  for (size_t i = 0; i < sections_.size(); ++i) {
    std::wstring name = Wide(sections_[i].name);
    if (FindSection(name) == static_cast<int64_t>(i)) names.push_back(std::move(name));
  }
  return names;
}

// Names equal without regard to case give the same number, and only they do
// (a number has one spelling), so the numbers of all sections or entries,
// without repeats, are those of the first of each name.
std::vector<int> IniDocument::ItemSectionNumbers() const {
  std::vector<int> numbers;
  WithText([&](const auto* all) {
    for (const Section& section : sections_) {
      if (const auto n = NumberAfter(all + section.name.offset, section.name.length, L"ITEM_")) numbers.push_back(*n);
    }
  });
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::vector<int> IniDocument::KeyNumbers(std::wstring_view section, std::wstring_view prefix) const {
  return SectionNamed(section).KeyNumbers(prefix);
}

std::vector<int> IniDocument::SectionRef::KeyNumbers(std::wstring_view prefix) const {
  return KeyNumbers(std::span<const std::wstring_view>(&prefix, 1));
}

std::vector<int> IniDocument::SectionRef::KeyNumbers(std::span<const std::wstring_view> prefixes) const {
  if (index_ < 0) return {};
  return document_->WithText([&](const auto* all) { return document_->KeyNumbers(all, Entries(), prefixes); });
}

namespace {

enum class Encoding { kUtf16LE, kUtf16BE, kUtf8, kAnsi };

// The encoding by the file's mark, and the bytes after the mark.
Encoding EncodingOf(std::string_view& bytes) {
  const auto at = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
    bytes.remove_prefix(2);
    return Encoding::kUtf16LE;
  }
  if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) {
    bytes.remove_prefix(2);
    return Encoding::kUtf16BE;
  }
  if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    bytes.remove_prefix(3);
    return Encoding::kUtf8;
  }
  return Encoding::kAnsi;
}

std::wstring Decode(Encoding encoding, std::string_view bytes) {
  switch (encoding) {
    case Encoding::kUtf16LE:
      return FromUtf16LE(bytes);
    case Encoding::kUtf16BE: {
      std::string swapped(bytes);
      for (size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
      return FromUtf16LE(swapped);
    }
    case Encoding::kUtf8:
      return FromUtf8(bytes);
    case Encoding::kAnsi:
      break;
  }
  return Sys().system->DecodeAnsi(bytes);
}

// About this many bytes are decoded at a time.
constexpr size_t kDecodedPiece = 64 * 1024;

// The end of the piece of bytes that starts at begin: a place where decoding
// the bytes before it and after it apart gives the same text as decoding them
// together. UTF-16 is cut between two units, never after a leading surrogate;
// UTF-8 before a byte that starts a character (an unfinished sequence before
// it becomes U+FFFD either way, and the byte is read afresh either way); the
// system's code page after a line feed, which no multi-byte character holds.
size_t PieceEnd(Encoding encoding, std::string_view bytes, size_t begin) {
  if (bytes.size() - begin <= kDecodedPiece) return bytes.size();
  const auto at = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  size_t end = begin + kDecodedPiece;
  switch (encoding) {
    case Encoding::kUtf16LE:
    case Encoding::kUtf16BE: {
      const size_t high = encoding == Encoding::kUtf16LE ? 1 : 0;  // the byte with the unit's high bits
      while (end > begin + 2 && (at(end - 2 + high) & 0xFC) == 0xD8) end -= 2;
      return (at(end - 2 + high) & 0xFC) == 0xD8 ? bytes.size() : end;
    }
    case Encoding::kUtf8:
      while (end < bytes.size() && (at(end) & 0xC0) == 0x80) ++end;
      return end;
    case Encoding::kAnsi: {
      const size_t feed = bytes.find('\n', end);
      return feed == std::string_view::npos ? bytes.size() : feed + 1;
    }
  }
  return bytes.size();
}

}  // namespace

IniDocument IniDocument::DecodedText(std::string_view bytes) {
  IniDocument doc;
  const Encoding encoding = EncodingOf(bytes);
  // No more characters than that, and as many for a text of one byte a
  // character, the usual catalog.
  const size_t most = encoding == Encoding::kUtf16LE || encoding == Encoding::kUtf16BE ? bytes.size() / 2 : bytes.size();
  doc.narrow_.reserve(most);
  // A file of up to one piece (nearly every file but a catalog) is decoded in
  // one call, as DecodeIniBytes does it, an empty one included.
  size_t begin = 0;
  do {
    const size_t end = PieceEnd(encoding, bytes, begin);
    const std::wstring text = Decode(encoding, bytes.substr(begin, end - begin));
    // Decoding fails as a whole (the system's conversion of the code page can);
    // a piece that comes back empty fails the file as one call would.
    if (text.empty() && encoding == Encoding::kAnsi) return IniDocument();
    doc.Append(text);
    begin = end;
  } while (begin < bytes.size());
  return doc;
}

void IniDocument::ParseDecodedText() {
  WithText([this](const auto* all) { ParseText(all, TextSize()); });
}

IniDocument IniDocument::ParseBytes(std::string_view bytes) {
  IniDocument doc = DecodedText(bytes);
  doc.ParseDecodedText();
  return doc;
}

IniDocument IniDocument::ParseBytes(std::string&& bytes) {
  IniDocument doc = DecodedText(bytes);
  std::string().swap(bytes);
  doc.ParseDecodedText();
  return doc;
}

std::wstring DecodeIniBytes(std::string_view bytes) {
  const Encoding encoding = EncodingOf(bytes);
  return Decode(encoding, bytes);
}

}  // namespace quorvel
