/*
 * Turns matrix words into axes, axes into machines, and one machine into the text of a profile.
 * ParseMatrixAxes splits and checks the words, and ExpandMatrix relies on that check, because
 * OsKeys follows the result of FindOs without testing it. MatrixProfileText then rewrites the base
 * profile with the keys a machine carries. The steps pass plain data along and share only the
 * constant table of Windows versions. ParseMatrixAxes does not set baseIs64, so the caller's value
 * or the default of true counts in the expansion.
 */
#include "fleet_matrix.h"

#include <algorithm>
#include <optional>
#include <set>

#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

// One Windows of the OS axis: its version keys as GetVersionEx reports them,
// per word size; a word size it never shipped in has no entry.
struct OsChoice {
  const char* name;
  struct Keys {
    const char* version;
    const char* servicePack;
  };
  // An empty entry makes OsKeys return false, and ExpandMatrix then leaves that combination out.
  std::optional<Keys> bits32, bits64;
  bool wow64Missing;   // IsWow64Process and GetNativeSystemInfo do not exist yet
  bool hasEdition;     // the OS version string names the edition
};

// Built once and never changed, so the pointers FindOs returns stay valid. Its order is also the
// order of MatrixOsNames.
const std::vector<OsChoice>& OsChoices() {
  static const std::vector<OsChoice> choices = {
      {"2000", OsChoice::Keys{"5.0.2195", "4.0"}, std::nullopt, true, false},
      // XP x64 never had a Service Pack 3: a 64-bit XP is the SP2 one.
      {"xp", OsChoice::Keys{"5.1.2600", "3.0"}, std::nullopt, false, false},
      {"xp-sp2", OsChoice::Keys{"5.1.2600", "2.0"}, OsChoice::Keys{"5.2.3790", "2.0"}, false, false},
      {"vista", OsChoice::Keys{"6.0.6002", "2.0"}, OsChoice::Keys{"6.0.6002", "2.0"}, false, false},
      {"7", OsChoice::Keys{"6.1.7601", "1.0"}, OsChoice::Keys{"6.1.7601", "1.0"}, false, true},
      {"8", OsChoice::Keys{"6.2.9200", "0.0"}, OsChoice::Keys{"6.2.9200", "0.0"}, false, false},
  };
  return choices;
}

const OsChoice* FindOs(const std::string& name) {
  for (const auto& choice : OsChoices()) {
    if (name == choice.name) return &choice;
  }
  return nullptr;
}

// Cuts at commas and trims spaces. Empty parts are kept so that CheckValues can refuse them: "xp,
// 7," gives "xp", "7" and "". The result has at least one part, even for empty text.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t first = part.find_first_not_of(' ');
    const size_t last = part.find_last_not_of(' ');
    parts.push_back(first == std::string::npos ? std::string() : part.substr(first, last - first + 1));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// Exactly four digits without a prefix: "0409" passes, "0x0409" does not.
bool IsHexLanguage(const std::string& text) {
  return text.size() == 4 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// Stops at the first bad value. The returns use the comma operator: the message is assigned, then
// false is returned. A repeated value is refused because it would give the same machine twice.
bool CheckValues(const std::string& axis, const std::vector<std::string>& values, std::string& error) {
  std::set<std::string> seen;
  for (const auto& value : values) {
    if (value.empty()) return error = "matrix axis " + axis + " has an empty value", false;
    if (!seen.insert(value).second) return error = "matrix axis " + axis + " names " + value + " twice", false;
    if (axis == "os" && FindOs(value) == nullptr) {
      std::string known;
      for (const auto& name : MatrixOsNames()) known += (known.empty() ? "" : ", ") + name;
      return error = "matrix axis os: unknown Windows " + value + " (known: " + known + ")", false;
    }
    if (axis == "bits" && value != "32" && value != "64") {
      return error = "matrix axis bits: " + value + " is neither 32 nor 64", false;
    }
    if (axis == "lang" && !IsHexLanguage(value)) {
      return error = "matrix axis lang: " + value + " is not a language identifier of four hexadecimal digits", false;
    }
  }
  return true;
}

// Changes ASCII letters only and so does not depend on the locale.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The [OS] keys for one Windows in one word size (bits "32" or "64"); false
// when it never existed so.
bool OsKeys(const std::string& os, const std::string& bits, std::vector<std::pair<std::string, std::string>>& keys) {
  const bool is64 = bits == "64";
  if (!os.empty()) {
    // Needs a name that CheckValues has accepted; for an unknown one FindOs gives a null pointer.
    const OsChoice& choice = *FindOs(os);
    const auto& version = is64 ? choice.bits64 : choice.bits32;
    // Leaves before adding a key, so keys is untouched when the combination does not exist.
    if (!version) return false;
    keys.emplace_back("Version", version->version);
    keys.emplace_back("ServicePack", version->servicePack);
    // Without an Edition key a machine described by its version has none.
    if (choice.hasEdition) keys.emplace_back("Edition", "0x30");
    // The two keys are written with empty values, and the early return keeps the usual values
    // below from being added as well. The empty keys also displace the base's own lines.
    if (choice.wow64Missing) {
      keys.emplace_back("Wow64", "");
      keys.emplace_back("NativeArch", "");
      return true;
    }
  }
  // Reached without an OS name too, when only a word size is set; the base's version keys then
  // stay. For "7" in 64 bits the keys are Version 6.1.7601, ServicePack 1.0, Edition 0x30, Wow64 1
  // and NativeArch 9.
  keys.emplace_back("Wow64", is64 ? "1" : "0");
  keys.emplace_back("NativeArch", is64 ? "9" : "0");
  return true;
}

}  // namespace

const std::vector<std::string>& MatrixOsNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const auto& choice : OsChoices()) list.push_back(choice.name);
    return list;
  }();
  return names;
}

// Fills axes word by word, so after a failure it may hold the words accepted before the bad one.
bool ParseMatrixAxes(const std::vector<std::string>& words, MatrixAxes& axes, std::string& error) {
  std::set<std::string> given;
  for (const auto& word : words) {
    // Cuts at the first "=", so a base path may contain further ones.
    const size_t equals = word.find('=');
    if (equals == std::string::npos) return error = "matrix word " + word + " is not NAME=VALUE", false;
    const std::string name = word.substr(0, equals);
    const std::string value = word.substr(equals + 1);
    // Without this test a second word for the same axis would silently replace the first.
    if (!given.insert(name).second) return error = "matrix names " + name + " twice", false;
    if (name == "base") {
      if (value.empty()) return error = "matrix base= names no profile", false;
      axes.base = value;
      continue;
    }
    std::vector<std::string>* axis = name == "model" ? &axes.models
                                     : name == "os"  ? &axes.oses
                                     : name == "bits" ? &axes.bits
                                     : name == "lang" ? &axes.langs
                                                      : nullptr;
    if (axis == nullptr) return error = "unknown matrix axis " + name + " (axes: model, os, bits, lang; and base)", false;
    *axis = SplitList(value);
    // Done before CheckValues, so that 040C and 040c count as the same language and are refused as
    // a repeat.
    if (name == "lang") {
      for (auto& lang : *axis) lang = Lower(lang);
    }
    if (!CheckValues(name, *axis, error)) return false;
  }
  if (axes.base.empty()) return error = "matrix needs base=PROFILE", false;
  return true;
}

// Crosses the four axes and skips what never existed: os=2000,7 with bits=32,64 gives three
// machines, 2000 in 32 bits and 7 in both sizes.
std::vector<MatrixMachine> ExpandMatrix(const MatrixAxes& axes) {
  // An axis left out is one value: the base's own.
  const auto axis = [](const std::vector<std::string>& values) {
    // One empty string, not an empty list: with no value at all the loop would not run and no
    // machine would come out.
    return values.empty() ? std::vector<std::string>{std::string()} : values;
  };
  std::vector<MatrixMachine> machines;
  for (const auto& model : axis(axes.models)) {
    for (const auto& os : axis(axes.oses)) {
      for (const auto& bits : axis(axes.bits)) {
        for (const auto& lang : axis(axes.langs)) {
          MatrixMachine machine;
          // Without a bits axis, the base's word size.
          const std::string wordSize = !bits.empty() ? bits : axes.baseIs64 ? "64" : "32";
          // With neither an OS nor a word size given, OsKeys is not called and the base's [OS]
          // lines stay as they are.
          if ((!os.empty() || !bits.empty()) && !OsKeys(os, wordSize, machine.osKeys)) continue;
          if (!lang.empty()) {
            // All three language keys are set together, so that none of them keeps the base's
            // language.
            machine.osKeys.emplace_back("UILanguage", lang);
            machine.osKeys.emplace_back("SystemUILanguage", lang);
            machine.osKeys.emplace_back("SystemLanguage", lang);
          }
          machine.product = model;
          std::string name;
          // This list fixes the order of the words in the name; the axes map sorts by key and
          // could not. Axes left out are skipped, so an entry in machine.axes means the axis was
          // given, which MatrixProfileText tests for "os".
          for (const auto& [key, value] : {std::pair<const char*, std::string>{"model", model}, {"os", os},
                                           {"bits", bits}, {"lang", lang}}) {
            if (value.empty()) continue;
            machine.axes[key] = value;
            name += (name.empty() ? "" : " ") + (std::string(key) == "bits" ? value + "-bit" : value);
          }
          machine.name = name.empty() ? axes.base.stem().string() : name;
          machines.push_back(std::move(machine));
        }
      }
    }
  }
  return machines;
}

namespace {

// "Name" of a line "Name=value", trimmed; empty when the line has no "=".
std::wstring KeyOf(const std::wstring& line) {
  const size_t equals = line.find(L'=');
  return equals == std::wstring::npos ? std::wstring() : TrimWhite(line.substr(0, equals));
}

// Call it only for a line with "=". One pair of surrounding quotes is removed, and blanks inside
// the quotes stay.
std::wstring ValueOf(const std::wstring& line) {
  std::wstring value = TrimWhite(line.substr(line.find(L'=') + 1));
  if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') value = value.substr(1, value.size() - 2);
  return value;
}

// A .reg file named relative to the base's folder, by its full path.
std::wstring Anchored(const std::wstring& line, const std::filesystem::path& folder) {
  // Backslashes become slashes, since only Windows takes a backslash as a path separator. With the
  // folder /base, "Import1=regs\a.reg" becomes "Import1=/base/regs/a.reg". Empty and absolute
  // names return the line unchanged. The result is a full path only if folder is one.
  std::wstring name = ValueOf(line);
  std::replace(name.begin(), name.end(), L'\\', L'/');
  if (name.empty() || std::filesystem::path(ToUtf8(name)).is_absolute()) return line;
  return KeyOf(line) + L"=" + FromUtf8((folder / ToUtf8(name)).lexically_normal().string());
}

// The prefix in either case, followed by at least one digit and nothing else: "import12" fits
// Import, "Import" and "ImportX" do not.
bool IsNumbered(const std::wstring& key, const wchar_t* prefix) {
  const std::wstring upper = ToUpper(key);
  const std::wstring p = ToUpper(prefix);
  return upper.size() > p.size() && StartsWith(upper, p) &&
         upper.find_first_not_of(L"0123456789", p.size()) == std::wstring::npos;
}

}  // namespace

// Goes over the lines twice: first to find the base's Edition, then to write the text, dropping
// the lines this machine replaces and putting its keys right below the section header.
std::wstring MatrixProfileText(const std::wstring& baseText, const std::filesystem::path& baseFolder,
                               const MatrixMachine& machine) {
  std::vector<std::wstring> lines;
  for (size_t start = 0; start <= baseText.size();) {
    size_t end = baseText.find(L'\n', start);
    if (end == std::wstring::npos) end = baseText.size();
    std::wstring line = baseText.substr(start, end - start);
    // Line ends are taken off here and written as CR LF below, so a base with either kind of line
    // end comes out uniform.
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  // The keys this machine sets, by section; an Edition of the base's own stays
  // for Windows 7 (Home Premium stays Home Premium).
  std::wstring baseEdition;
  std::wstring section;
  for (const auto& line : lines) {
    const std::wstring trimmed = TrimWhite(line);
    // Section names are compared in upper case throughout; the header itself is written as the
    // base spells it.
    if (StartsWith(trimmed, L"[")) section = ToUpper(trimmed.substr(1, trimmed.find(L']') - 1));
    else if (section == L"OS" && EqualsNoCase(KeyOf(line), L"Edition") && baseEdition.empty()) baseEdition = ValueOf(line);
  }
  std::vector<std::pair<std::wstring, std::wstring>> osKeys;
  for (const auto& [key, value] : machine.osKeys) {
    std::wstring v = FromUtf8(value);
    // Applies only if OsKeys set an Edition, so the base's edition is not carried to a Windows
    // without that key.
    if (key == "Edition" && !baseEdition.empty()) v = baseEdition;
    osKeys.emplace_back(FromUtf8(key), v);
  }
  // An OS axis replaces the whole description of the Windows: an edition or a
  // missing IsWow64Process of the base would not fit another one.
  const bool osAxis = machine.axes.count("os") > 0;
  // True for a base line that must go. With an OS axis the Edition goes even if the machine has
  // none to put in its place, as for xp.
  const auto replaced = [&](const std::wstring& sectionName, const std::wstring& key) {
    if (sectionName == L"OS") {
      if (osAxis && (EqualsNoCase(key, L"Edition") || EqualsNoCase(key, L"Version") ||
                     EqualsNoCase(key, L"ServicePack"))) {
        return true;
      }
      for (const auto& [k, v] : osKeys) {
        if (EqualsNoCase(k, key)) return true;
      }
    }
    return sectionName == L"BOARD" && !machine.product.empty() && EqualsNoCase(key, L"Product");
  };
  const auto added = [&](const std::wstring& sectionName, std::wstring& out) {
    if (sectionName == L"OS") {
      for (const auto& [k, v] : osKeys) out += k + L"=" + v + L"\r\n";
    } else if (sectionName == L"BOARD" && !machine.product.empty()) {
      // Quoted, so that blanks the axis names are kept as the board reports them.
      out += L"Product=\"" + FromUtf8(machine.product) + L"\"\r\n";
    }
  };

  std::wstring out;
  std::set<std::wstring> seen;
  section.clear();
  for (const auto& line : lines) {
    const std::wstring trimmed = TrimWhite(line);
    if (StartsWith(trimmed, L"[")) {
      section = ToUpper(trimmed.substr(1, trimmed.find(L']') - 1));
      out += line + L"\r\n";
      // A section may be opened more than once; the keys go below its first header only, while
      // replaced lines are dropped from every part of it.
      if (seen.insert(section).second) added(section, out);
      continue;
    }
    const std::wstring key = KeyOf(line);
    // A comment line may contain "=" and would look like a key, so it is passed through first.
    if (!StartsWith(trimmed, L";") && !key.empty()) {
      if (replaced(section, key)) continue;
      const bool regFile = (section == L"REGISTRY" && IsNumbered(key, L"Import")) ||
                           (StartsWith(section, L"PROGRAM:") && EqualsNoCase(key, L"Reg"));
      if (regFile) {
        out += Anchored(line, baseFolder) + L"\r\n";
        continue;
      }
    }
    out += line + L"\r\n";
  }
  // A section the base lacks is added at the end, but only if the machine has keys for it.
  for (const wchar_t* name : {L"OS", L"BOARD"}) {
    if (seen.count(name) > 0) continue;
    std::wstring keys;
    added(name, keys);
    if (!keys.empty()) out += std::wstring(L"[") + (std::wstring(name) == L"OS" ? L"OS" : L"Board") + L"]\r\n" + keys;
  }
  return out;
}

}  // namespace quorvel::sim_tool
