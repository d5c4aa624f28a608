// One INI file parsed as the Windows profile functions read it: sections and
// keys found without regard to case, the first occurrence wins, blanks trimmed
// around key and value, only lines that begin with ";" are comments.
#pragma once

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
  // first section of that name; nullptr when either is missing.
  const std::wstring* Find(std::wstring_view section, std::wstring_view key) const;

  // The numbers N, ascending, for which a section named "Item_N" exists
  // (N written without leading zeros, as "Item_%d" formats it).
  std::vector<int> ItemSectionNumbers() const;

  // Key names of the first section of that name, in file order.
  std::vector<std::wstring> KeyNames(std::wstring_view section) const;

 private:
  struct Section {
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> entries;  // key, value in file order
    std::unordered_map<std::wstring, size_t> firstByUpperKey;
  };
  const Section* FindSection(std::wstring_view name) const;

  std::vector<Section> sections_;
  std::unordered_map<std::wstring, size_t> firstByUpperSection_;
};

// Bytes of an INI file as text: UTF-16LE or UTF-16BE with byte-order mark,
// UTF-8 with mark, otherwise the system's ANSI code page.
std::wstring DecodeIniBytes(std::string_view bytes);

}  // namespace quorvel
