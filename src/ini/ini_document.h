// One INI file parsed as the Windows profile functions read it (measured
// against GetPrivateProfileStringW; docs/ini-reading.md): sections and keys
// found without regard to case, the first occurrence wins, blanks trimmed
// around names and values and around the names asked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel {

class IniDocument {
 public:
  // text is the whole file, already decoded.
  static IniDocument Parse(std::wstring_view text);

  // The raw value (trimmed, quotes kept) of the first key of that name in the
  // first section of that name; nullptr when either is missing, and when the
  // first line of that name has no "=" (such a line hides later ones).
  const std::wstring* Find(std::wstring_view section, std::wstring_view key) const;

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
  // Names are found without regard to case, and without an upper-cased copy
  // of the name asked for.
  struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::wstring_view name) const;
  };
  struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const;
  };
  using FirstByName = std::unordered_map<std::wstring, size_t, NoCaseHash, NoCaseEqual>;

  struct Entry {
    std::wstring name;
    std::optional<std::wstring> value;  // none when the line has no "="
  };
  struct Section {
    std::wstring name;
    std::vector<Entry> entries;  // in file order
    FirstByName firstByName;
  };
  const Section* FindSection(std::wstring_view name) const;

  std::vector<Section> sections_;
  FirstByName firstBySection_;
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
