// One INI file parsed as the Windows profile functions read it (measured
// against GetPrivateProfileStringW; docs/ini-reading.md): sections and keys
// found without regard to case, the first occurrence wins, blanks trimmed
// around names and values and around the names asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class IniDocument {
  // A piece of the kept text (see the members below).
  struct Piece {
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  static constexpr uint32_t kNoValue = UINT32_MAX;  // a Piece length: the line has no "="
  struct Entry {
    Piece name;
    Piece value;  // length kNoValue when the line has no "="
  };

 public:
  // text is the whole file, already decoded.
  static IniDocument Parse(std::wstring_view text);
  // The file's bytes, read as DecodeIniBytes reads them, with the same values
  // as Parse(DecodeIniBytes(bytes)); the bytes are decoded a piece at a time,
  // so that the whole file is never held as wide text beside its bytes.
  static IniDocument ParseBytes(std::string_view bytes);
  // As ParseBytes(bytes), emptying bytes as soon as they are decoded: the
  // file's bytes and the document's tables are never held at the same time.
  static IniDocument ParseBytes(std::string&& bytes);

  // The raw value (trimmed, quotes kept) of the first key of that name in the
  // first section of that name; nothing when either is missing, and when the
  // first line of that name has no "=" (such a line hides later ones).
  std::optional<std::wstring> Find(std::wstring_view section, std::wstring_view key) const;

  // One section looked up once, for a reader that asks it for many keys (the
  // loader reads some twenty values of each item's section).
  class SectionRef {
   public:
    // As Find(section, key) with the section this was found by.
    std::optional<std::wstring> Find(std::wstring_view key) const;
    // As Find(key), the value put into value, whose room is kept (a reader of
    // many values reuses one string); false, value untouched, for nothing.
    bool FindInto(std::wstring_view key, std::wstring& value) const;
    // As KeyNumbers(section, prefix) with the section this was found by.
    std::vector<int> KeyNumbers(std::wstring_view prefix) const;
    // The numbers of all the prefixes together, ascending, without repeats:
    // the section's keys read once, not once per prefix.
    std::vector<int> KeyNumbers(std::span<const std::wstring_view> prefixes) const;

   private:
    friend class IniDocument;
    SectionRef(const IniDocument* document, int64_t index);
    // The section's entries: those kept of a long one, else scanned_.
    std::span<const Entry> Entries() const;
    const IniDocument* document_;
    int64_t index_;  // -1: no such section
    // A short section's entries, read from its lines once for all the
    // lookups made through this.
    std::vector<Entry> scanned_;
    // Bit (n % 64) set for every length n of a name in scanned_: a name of
    // any other length is not there, which spares a look at each entry (most
    // keys a reader asks an item's section for are missing).
    uint64_t scannedLengths_ = 0;
  };
  SectionRef SectionNamed(std::wstring_view section) const;

  // The numbers N, ascending, for which a section named "Item_N" exists
  // (N written without leading zeros, as "Item_%d" formats it).
  std::vector<int> ItemSectionNumbers() const;

  // The numbers N, ascending, for which the first section of that name holds
  // a key named prefix followed by N (written as "%d" formats it, compared
  // without regard to case), such as the k of "HW_ID_k".
  std::vector<int> KeyNumbers(std::wstring_view section, std::wstring_view prefix) const;

  // Key names of the first section of that name (not trimmed), in file order,
  // as the profile functions list them: lines without "=" and lines that begin
  // with ";" are not keys there.
  std::vector<std::wstring> KeyNames(std::wstring_view section) const;

  // Section names (trimmed) in file order; a name that comes again names the
  // same section, so it is listed once, where it first stands.
  std::vector<std::wstring> SectionNames() const;

 private:
  // A catalog has tens of thousands of keys: each name and value is a piece of
  // the kept text, not a string of its own, and the names are found through
  // two flat hash tables (sections, and the entries of long sections), so
  // that parsing costs no allocation per line and the parse takes little more
  // memory than the text. The text itself is kept in the narrowest units that
  // hold all of its characters (a catalog is nearly always one byte a
  // character, where a wchar_t takes four natively), and a value becomes wide
  // text only when it is read.
  //
  // Pieces count in 32 bits; no INI file comes near four billion characters.
  static constexpr size_t kMostChars = kNoValue - 1;
  // A section of at most this many entries (an item's: nearly every section
  // of a catalog) keeps none in the parse: its lines are read again when it
  // is looked up, once for all the lookups made through one SectionRef, which
  // costs about as much as those lookups; kept, the entries of a catalog's
  // item sections would take half as much memory again as its text. Such a
  // section is searched line by line: its names lie together in the text. A
  // longer one (a language table) keeps its entries, found through a hash
  // table.
  static constexpr uint32_t kScannedEntries = 32;
  struct Section {
    Piece name;
    uint32_t body = 0;        // where the line after its header starts
    uint32_t entryCount = 0;  // its lines that are entries
    uint32_t firstEntry = 0;  // a long section's: entries_[firstEntry, firstEntry + entryCount)
  };
  // The document of the bytes' text, without its tables yet.
  static IniDocument DecodedText(std::string_view bytes);
  void ParseDecodedText();
  // Adds decoded text at the end, widening the kept units when a character
  // does not fit them.
  void Append(std::wstring_view text);
  void Widen(int width);
  // Calls visit with the kept text's first unit, of the units in use.
  template <typename Visit>
  decltype(auto) WithText(Visit&& visit) const;
  template <typename Char>
  void ParseText(const Char* all, size_t size);
  template <typename Char>
  void IndexText(const Char* all);
  // The kept text's size, as far as it is parsed.
  size_t TextSize() const;
  // The text from begin to end, trimmed of blanks and cut at a NUL (when
  // mayHoldNul: the line holds one).
  template <typename Char>
  static Piece Trimmed(const Char* all, size_t begin, size_t end, bool mayHoldNul);
  // The piece as wide text.
  std::wstring Wide(Piece piece) const;
  // The piece as wide text, into text (its room kept).
  void WideInto(Piece piece, std::wstring& text) const;
  // The first section of that name (index into sections_), or -1; all is the
  // kept text.
  int64_t FindSection(std::wstring_view name) const;
  template <typename Char>
  int64_t FindSection(const Char* all, std::wstring_view name) const;
  // Appends the entries of the section's lines, in file order.
  template <typename Char>
  void AppendEntries(const Char* all, const Section& section, std::vector<Entry>& entries) const;
  // The first entry of that name in the section, or nullptr; entries are the
  // section's (SectionRef::Entries).
  template <typename Char>
  const Entry* FindEntry(const Char* all, size_t section, std::span<const Entry> entries,
                         std::wstring_view name) const;
  template <typename Char>
  std::vector<int> KeyNumbers(const Char* all, std::span<const Entry> entries,
                              std::span<const std::wstring_view> prefixes) const;

  int width_ = 1;             // the units in use: 1 narrow_, 2 middle_, 4 wide_
  std::string narrow_;        // every character below U+0100, one byte each
  std::u16string middle_;     // every character below U+10000
  std::wstring wide_;         // any character (only where wchar_t has 32 bits)
  std::vector<Section> sections_;
  std::vector<Entry> entries_;  // of the long sections, section by section, in file order
  // Open addressing, a power of two long; a slot holds index + 1 in its low
  // half, 0 when free, and the high half of the name's hash in its high half,
  // so that a probe rarely has to look at a name that is not the one sought.
  std::vector<uint64_t> sectionSlots_;  // the first section of each name
  std::vector<uint64_t> entrySlots_;    // the first entry of each name within its section
};

// The white space the profile functions trim: the ASCII blanks and control
// characters 0x09 to 0x0D, and 0x1A (the old end-of-file mark some files carry).
// Unicode spaces such as U+00A0 and U+3000 are text.
bool IsIniBlank(wchar_t c);
std::wstring_view TrimIniBlanks(std::wstring_view text);

// Bytes of an INI file as text: UTF-16LE or UTF-16BE with byte-order mark,
// UTF-8 with mark, otherwise the system's ANSI code page.
std::wstring DecodeIniBytes(std::string_view bytes);

}  // namespace quorvel
