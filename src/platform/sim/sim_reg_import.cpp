// Reading regedit's export format into the simulated registry.
#include <cwctype>

#include "platform/sim/sim_registry.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

// Logical lines: a line ending in "\" continues on the next one (hex data).
std::vector<std::wstring> LogicalLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  std::wstring current;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of(L"\r\n", pos);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(pos, end - pos);
    pos = end + 1;
    if (end < text.size() && text[end] == L'\r' && pos < text.size() && text[pos] == L'\n') ++pos;
    const std::wstring trimmed = TrimWhite(line);
    if (!current.empty()) {
      current += trimmed;
    } else {
      current = line;
    }
    if (!current.empty() && current.back() == L'\\' && current.find(L'=') != std::wstring::npos &&
        current.find(L"=\"") == std::wstring::npos) {
      current.pop_back();
      continue;
    }
    lines.push_back(current);
    current.clear();
    if (end >= text.size()) break;
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

bool ParseRoot(const std::wstring& fullPath, RegRoot& root, std::wstring& path) {
  const size_t slash = fullPath.find(L'\\');
  const std::wstring rootName = ToUpper(fullPath.substr(0, slash));
  path = slash == std::wstring::npos ? std::wstring() : fullPath.substr(slash + 1);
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
bool ParseQuoted(const std::wstring& text, size_t& pos, std::wstring& out) {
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

bool ParseHexBytes(const std::wstring& text, std::string& bytes) {
  bytes.clear();
  std::wstring digits;
  for (wchar_t c : text + L",") {
    if (c == L',') {
      const std::wstring byte = TrimWhite(digits);
      digits.clear();
      if (byte.empty()) continue;
      if (byte.size() > 2) return false;
      unsigned value = 0;
      for (wchar_t d : byte) {
        if (!std::iswxdigit(static_cast<wint_t>(d))) return false;
        value = value * 16 + static_cast<unsigned>(std::iswdigit(static_cast<wint_t>(d)) ? d - L'0' : (ToUpperChar(d) - L'A' + 10));
      }
      bytes.push_back(static_cast<char>(value));
    } else if (!IsWideSpace(c)) {
      digits.push_back(c);
    }
  }
  return true;
}

bool ParseData(const std::wstring& data, uint32_t& type, std::string& bytes) {
  if (!data.empty() && data[0] == L'"') {
    size_t pos = 0;
    std::wstring text;
    if (!ParseQuoted(data, pos, text)) return false;
    type = kRegSz;
    bytes = ToUtf16LE(text) + std::string(2, '\0');
    return true;
  }
  if (StartsWith(ToUpper(data), L"DWORD:")) {
    const std::wstring hex = data.substr(6);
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
  if (StartsWith(ToUpper(data), L"HEX:")) {
    type = kRegBinary;
    return ParseHexBytes(data.substr(4), bytes);
  }
  if (StartsWith(ToUpper(data), L"HEX(")) {
    const size_t close = data.find(L"):");
    if (close == std::wstring::npos) return false;
    type = static_cast<uint32_t>(std::wcstoul(data.substr(4, close - 4).c_str(), nullptr, 16));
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
  const auto lines = LogicalLines(text);
  bool sawHeader = false;
  bool haveKey = false;
  RegRoot root = RegRoot::LocalMachine;
  std::wstring keyPath;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::wstring line = TrimWhite(lines[i]);
    const size_t lineNo = i + 1;
    if (line.empty() || line[0] == L';') continue;
    if (!sawHeader) {
      if (line != L"Windows Registry Editor Version 5.00" && line != L"REGEDIT4") {
        return fail(lineNo, L"not a registry export (first line must be \"Windows Registry Editor Version 5.00\")");
      }
      sawHeader = true;
      continue;
    }
    if (line[0] == L'[') {
      if (line.back() != L']') return fail(lineNo, L"key line without \"]\"");
      const bool remove = line.size() > 1 && line[1] == L'-';
      const std::wstring full = line.substr(remove ? 2 : 1, line.size() - (remove ? 3 : 2));
      if (!ParseRoot(full, root, keyPath)) return fail(lineNo, L"unknown root key in " + full);
      // regedit refuses to delete a whole root key; so does the import.
      if (remove && TrimWhite(keyPath).empty()) return fail(lineNo, L"a root key cannot be deleted: " + full);
      if (remove) {
        RemovePath(root, keyPath);
        haveKey = false;
      } else {
        CreatePath(root, keyPath);
        haveKey = true;
      }
      continue;
    }
    if (!haveKey) return fail(lineNo, L"value outside a key");
    std::wstring name;
    size_t pos = 0;
    if (line[0] == L'@') {
      pos = 1;
    } else if (!ParseQuoted(line, pos, name)) {
      return fail(lineNo, L"value name is not quoted");
    }
    while (pos < line.size() && IsWideSpace(line[pos])) ++pos;
    if (pos >= line.size() || line[pos] != L'=') return fail(lineNo, L"\"=\" missing after the value name");
    const std::wstring data = TrimWhite(std::wstring_view(line).substr(pos + 1));
    if (data == L"-") {
      RemoveValue(root, keyPath, name);
      continue;
    }
    uint32_t type = 0;
    std::string bytes;
    if (!ParseData(data, type, bytes)) return fail(lineNo, L"cannot read the data " + data);
    SetRaw(root, keyPath, name, type, std::move(bytes));
  }
  if (!sawHeader) return fail(1, L"empty registry file");
  return true;
}

}  // namespace quorvel::sim
