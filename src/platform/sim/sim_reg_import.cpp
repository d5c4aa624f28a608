// Reading regedit's export format into the simulated registry.
#include <cwctype>

#include "platform/sim/sim_registry.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

bool StartsWithNoCase(std::wstring_view text, std::wstring_view upperPrefix) {
  if (text.size() < upperPrefix.size()) return false;
  for (size_t i = 0; i < upperPrefix.size(); ++i) {
    if (ToUpperChar(text[i]) != upperPrefix[i]) return false;
  }
  return true;
}

// Hands every logical line to take, in order, until take says no: a line
// ending in "\" continues on the next one (hex data). A line that does not
// continue goes as it stands in the text; only a continued one is gathered.
// Whether the text gathered so far holds "=" and "=\"" is kept up to date as
// pieces are added, so a value continued over many lines is read in linear time.
template <typename Take>
bool ForEachLogicalLine(std::wstring_view all, Take&& take) {
  std::wstring current;
  bool hasEquals = false;
  bool hasEqualsQuote = false;
  const auto add = [&](std::wstring_view piece) {
    if (piece.empty()) return;
    hasEquals = hasEquals || piece.find(L'=') != std::wstring_view::npos;
    hasEqualsQuote = hasEqualsQuote || piece.find(L"=\"") != std::wstring_view::npos ||
                     (!current.empty() && current.back() == L'=' && piece.front() == L'"');
    current += piece;
  };
  size_t pos = 0;
  while (pos <= all.size()) {
    // A plain scan: find_first_of looks each character up in the set with a call.
    size_t end = pos;
    while (end < all.size() && all[end] != L'\r' && all[end] != L'\n') ++end;
    const std::wstring_view line = all.substr(pos, end - pos);
    pos = end + 1;
    if (end < all.size() && all[end] == L'\r' && pos < all.size() && all[pos] == L'\n') ++pos;
    if (current.empty()) {
      const bool continues = !line.empty() && line.back() == L'\\' && line.find(L'=') != std::wstring_view::npos &&
                             line.find(L"=\"") == std::wstring_view::npos;
      if (!continues) {
        if (!take(line)) return false;
        if (end >= all.size()) break;
        continue;
      }
      add(line);
    } else {
      add(TrimWhiteView(line));
    }
    if (!current.empty() && current.back() == L'\\' && hasEquals && !hasEqualsQuote) {
      current.pop_back();
      continue;
    }
    if (!take(std::wstring_view(current))) return false;
    current.clear();
    hasEquals = hasEqualsQuote = false;
    if (end >= all.size()) break;
  }
  if (!current.empty()) return take(std::wstring_view(current));
  return true;
}

bool ParseRoot(std::wstring_view fullPath, RegRoot& root, std::wstring& path) {
  const size_t slash = fullPath.find(L'\\');
  const std::wstring rootName = ToUpper(std::wstring(fullPath.substr(0, slash)));
  path = slash == std::wstring_view::npos ? std::wstring() : std::wstring(fullPath.substr(slash + 1));
  if (rootName == L"HKEY_LOCAL_MACHINE" || rootName == L"HKLM") {
    root = RegRoot::LocalMachine;
    return true;
  }
  if (rootName == L"HKEY_CURRENT_USER" || rootName == L"HKCU") {
    root = RegRoot::CurrentUser;
    return true;
  }
  return false;
}

// A quoted string starting at text[pos] (the opening quote); pos ends after the closing quote.
bool ParseQuoted(std::wstring_view text, size_t& pos, std::wstring& out) {
  if (pos >= text.size() || text[pos] != L'"') return false;
  ++pos;
  out.clear();
  while (pos < text.size()) {
    const wchar_t c = text[pos++];
    if (c == L'"') return true;
    if (c == L'\\' && pos < text.size()) {
      out.push_back(text[pos++]);
    } else {
      out.push_back(c);
    }
  }
  return false;
}

bool ParseHexBytes(std::wstring_view text, std::string& bytes) {
  bytes.clear();
  std::wstring digits;
  const auto flush = [&] {
    const std::wstring byte = TrimWhite(digits);
    digits.clear();
    if (byte.empty()) return true;
    if (byte.size() > 2) return false;
    unsigned value = 0;
    for (wchar_t d : byte) {
      if (!std::iswxdigit(static_cast<wint_t>(d))) return false;
      value = value * 16 + static_cast<unsigned>(std::iswdigit(static_cast<wint_t>(d)) ? d - L'0' : (ToUpperChar(d) - L'A' + 10));
    }
    bytes.push_back(static_cast<char>(value));
    return true;
  };
  for (wchar_t c : text) {
    if (c == L',') {
      if (!flush()) return false;
    } else if (!IsWideSpace(c)) {
      digits.push_back(c);
    }
  }
  return flush();
}

bool ParseData(std::wstring_view data, uint32_t& type, std::string& bytes) {
  if (!data.empty() && data[0] == L'"') {
    size_t pos = 0;
    std::wstring text;
    if (!ParseQuoted(data, pos, text)) return false;
    type = kRegSz;
    bytes = ToUtf16LE(text) + std::string(2, '\0');
    return true;
  }
  if (StartsWithNoCase(data, L"DWORD:")) {
    const std::wstring_view hex = data.substr(6);
    if (hex.empty() || hex.size() > 8) return false;
    uint32_t value = 0;
    for (wchar_t d : hex) {
      if (!std::iswxdigit(static_cast<wint_t>(d))) return false;
      value = value * 16 + static_cast<uint32_t>(std::iswdigit(static_cast<wint_t>(d)) ? d - L'0' : (ToUpperChar(d) - L'A' + 10));
    }
    type = kRegDword;
    bytes.assign(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return true;
  }
  if (StartsWithNoCase(data, L"HEX:")) {
    type = kRegBinary;
    return ParseHexBytes(data.substr(4), bytes);
  }
  if (StartsWithNoCase(data, L"HEX(")) {
    const size_t close = data.find(L"):");
    if (close == std::wstring_view::npos) return false;
    type = static_cast<uint32_t>(std::wcstoul(std::wstring(data.substr(4, close - 4)).c_str(), nullptr, 16));
    return ParseHexBytes(data.substr(close + 2), bytes);
  }
  return false;
}

}  // namespace

bool SimRegistry::ImportRegText(const std::wstring& text, std::wstring* error) {
  const auto fail = [&](size_t lineNo, const std::wstring& why) {
    if (error != nullptr) *error = FormatW(L"line %zu: %ls", lineNo, why.c_str());
    return false;
  };
  // One import is one change of the registry; and the key a value line
  // belongs to is the node its key line made, found once for all its values.
  std::lock_guard lock(mutex_);
  bool sawHeader = false;
  Node* key = nullptr;  // the key of the value lines that follow; none after a deletion
  std::wstring keyPath;
  std::wstring name;
  // The parent of the last key made, by its root and path as written: an
  // export lists the subkeys of one key one after the other, and each of
  // them is then one step from there.
  Node* parent = nullptr;
  RegRoot parentRoot = RegRoot::LocalMachine;
  std::wstring parentPath;
  size_t lineNo = 0;
  const bool read = ForEachLogicalLine(text, [&](std::wstring_view logical) {
    const std::wstring_view line = TrimWhiteView(logical);
    ++lineNo;
    if (line.empty() || line[0] == L';') return true;
    if (!sawHeader) {
      if (line != L"Windows Registry Editor Version 5.00" && line != L"REGEDIT4") {
        return fail(lineNo, L"not a registry export (first line must be \"Windows Registry Editor Version 5.00\")");
      }
      sawHeader = true;
      return true;
    }
    if (line[0] == L'[') {
      if (line.back() != L']') return fail(lineNo, L"key line without \"]\"");
      const bool remove = line.size() > 1 && line[1] == L'-';
      const std::wstring_view full = line.substr(remove ? 2 : 1, line.size() - (remove ? 3 : 2));
      RegRoot root = RegRoot::LocalMachine;
      if (!ParseRoot(full, root, keyPath)) return fail(lineNo, L"unknown root key in " + std::wstring(full));
      // regedit refuses to delete a whole root key; so does the import.
      if (remove && TrimWhite(keyPath).empty()) {
        return fail(lineNo, L"a root key cannot be deleted: " + std::wstring(full));
      }
      if (remove) {
        RemovePath(root, keyPath);
        key = nullptr;
        parent = nullptr;
        return true;
      }
      const size_t cut = keyPath.rfind(L'\\');
      const std::wstring_view leaf = cut == std::wstring::npos ? std::wstring_view(keyPath)
                                                               : std::wstring_view(keyPath).substr(cut + 1);
      const std::wstring_view above = std::wstring_view(keyPath).substr(0, cut == std::wstring::npos ? 0 : cut);
      if (parent != nullptr && root == parentRoot && !leaf.empty() && cut != std::wstring::npos && above == parentPath) {
        key = &MakeChild(*parent, leaf);
        return true;
      }
      Node* node = &RootNode(root);
      parent = nullptr;
      for (const auto& part : SplitRegistryPath(keyPath)) {
        parent = node;
        node = &MakeChild(*node, part);
      }
      key = node;
      // Only a path whose last step is its last component has its parent
      // written before that backslash.
      if (leaf.empty() || cut == std::wstring::npos) parent = nullptr;
      parentRoot = root;
      parentPath.assign(above);
      return true;
    }
    if (key == nullptr) return fail(lineNo, L"value outside a key");
    size_t pos = 0;
    name.clear();
    if (line[0] == L'@') {
      pos = 1;
    } else if (!ParseQuoted(line, pos, name)) {
      return fail(lineNo, L"value name is not quoted");
    }
    while (pos < line.size() && IsWideSpace(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] != L'=') return fail(lineNo, L"\"=\" missing after the value name");
    const std::wstring_view data = TrimWhiteView(line.substr(pos + 1));
    if (data == L"-") {
      EraseValue(*key, name);
      return true;
    }
    uint32_t type = 0;
    std::string bytes;
    if (!ParseData(data, type, bytes)) return fail(lineNo, L"cannot read the data " + std::wstring(data));
    StoreValue(*key, name, Value{type, std::move(bytes)});
    return true;
  });
  if (!read) return false;
  if (!sawHeader) return fail(1, L"empty registry file");
  return true;
}

}  // namespace quorvel::sim
