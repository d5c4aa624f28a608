// Our INI reader against the system's own GetPrivateProfileStringW, on every
// file of the corpus (ini-corpus/): every section and key name that the file
// suggests, in several spellings, with buffers of several sizes. Where the
// two disagree, our reader is wrong, except for the differences listed in
// kKeptDifferences (docs/ini-reading.md says why each one is kept).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "ini/ini_cache.h"
#include "ini/ini_document.h"
#include "ini/profile.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "text/wide_text.h"

namespace quorvel::wine_tests {
namespace {

constexpr size_t kMaxNameChars = 400;

std::wstring CorpusFolder() {
  // The corpus lies in the source tree; Wine shows the Linux root as Z:.
  const std::string unixPath = QUORVEL_INI_CORPUS;
  std::wstring path = L"Z:" + FromUtf8(unixPath);
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

std::vector<std::wstring> CorpusFiles() {
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(CorpusFolder()))) {
    if (entry.path().extension() == L".ini") names.push_back(entry.path().filename().wstring());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A readable form of any text: printable ASCII as is, the rest as \uXXXX, and
// long texts shortened.
std::string Show(std::wstring_view text) {
  std::ostringstream out;
  out << '"';
  const size_t shown = std::min<size_t>(text.size(), 60);
  for (size_t i = 0; i < shown; ++i) {
    const wchar_t c = text[i];
    if (c >= 0x20 && c < 0x7F && c != L'"' && c != L'\\') {
      out << static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
      out << code;
    }
  }
  out << '"';
  if (shown < text.size()) out << "...(" << text.size() << " chars)";
  return out.str();
}

struct Lookup {
  std::wstring section;
  std::wstring key;
  std::wstring defaultValue;
  size_t bufferChars;
};

std::wstring SystemValue(const std::wstring& path, const Lookup& q) {
  std::vector<wchar_t> buffer(q.bufferChars + 1, L'#');
  const DWORD length = ::GetPrivateProfileStringW(q.section.c_str(), q.key.c_str(), q.defaultValue.c_str(),
                                                  buffer.data(), static_cast<DWORD>(q.bufferChars), path.c_str());
  return std::wstring(buffer.data(), std::min<size_t>(length, q.bufferChars));
}

// A list of names ending in an empty one cannot carry an empty name (the
// system's list ends at two NULs in a row), so empty names are compared nowhere.
std::vector<std::wstring> WithoutEmptyNames(std::vector<std::wstring> names) {
  names.erase(std::remove(names.begin(), names.end(), std::wstring()), names.end());
  return names;
}

std::vector<std::wstring> SystemKeyNames(const std::wstring& path, const std::wstring& section) {
  std::vector<wchar_t> buffer(1 << 20, L'#');
  const DWORD length = ::GetPrivateProfileStringW(section.c_str(), nullptr, L"", buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), path.c_str());
  std::vector<std::wstring> names;
  for (size_t i = 0; i < length; i += names.back().size() + 1) names.emplace_back(buffer.data() + i);
  return WithoutEmptyNames(names);
}

// Names the file suggests: the text between "[" and the last "]" (or the
// line's end) of every line, and the text before the first "=" (or the whole
// line); each as written and trimmed, upper- and lower-cased and padded with
// blanks, as a caller might spell it.
struct Candidates {
  std::set<std::wstring> sections{L"", L"NoSuchSection"};
  std::set<std::wstring> keys{L"", L"NoSuchKey"};
};

void AddSpellings(std::set<std::wstring>& names, std::wstring name) {
  name = name.substr(0, name.find(L'\0'));  // the Windows call cannot carry a NUL
  if (name.size() > kMaxNameChars) return;
  const std::wstring trimmed = TrimWhite(name);
  std::wstring lower = trimmed;
  if (!lower.empty()) ::CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
  for (const auto& n : {name, trimmed, ToUpper(trimmed), lower, L" " + trimmed + L"\t"}) names.insert(n);
}

Candidates CandidatesOf(std::wstring_view text) {
  Candidates found;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = std::min(text.find_first_of(L"\r\n", pos), text.size());
    const std::wstring line(text.substr(pos, end - pos));
    pos = end + 1;
    if (const size_t open = line.find(L'['); open != std::wstring::npos) {
      const size_t close = line.rfind(L']');
      AddSpellings(found.sections, line.substr(open + 1, close == std::wstring::npos || close < open
                                                             ? std::wstring::npos
                                                             : close - open - 1));
    }
    AddSpellings(found.keys, line.substr(0, line.find(L'=')));
  }
  return found;
}

// A difference we keep on purpose; docs/ini-reading.md gives the reasons.
// Each one names the files where it shows and recognises its own cases, so
// that any other difference in those files still fails the test.
struct KeptDifference {
  const char* why;
  std::vector<std::wstring> files;
  std::function<bool(const Lookup&, const std::wstring& ours, const std::wstring& system)> explainsValue;
  std::function<bool(const std::wstring& section, const std::vector<std::wstring>& ours,
                     const std::vector<std::wstring>& system)>
      explainsKeyNames;
};

bool HasNonAscii(std::wstring_view text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x80; });
}

const std::vector<KeptDifference>& KeptDifferences() {
  static const std::vector<KeptDifference> kept = {
      {"Wine compares names by ASCII case only; we fold the case of non-ASCII letters too",
       {L"case.ini", L"encoding-ansi.ini", L"encoding-utf16be.ini", L"encoding-utf16le.ini", L"encoding-utf8.ini",
        L"encoding-utf8-no-mark.ini"},
       [](const Lookup& q, const std::wstring& ours, const std::wstring& system) {
         return (HasNonAscii(q.section) || HasNonAscii(q.key)) && system == q.defaultValue && ours != system;
       },
       [](const std::wstring& section, const std::vector<std::wstring>& ours, const std::vector<std::wstring>& system) {
         return HasNonAscii(section) && system.empty() && !ours.empty();
       }},
      {"Wine gives the keys above the first header to the empty section name; Windows and we do not",
       {L"before-section.ini", L"blanks.ini"},
       [](const Lookup& q, const std::wstring&, const std::wstring&) { return TrimIniBlanks(q.section).empty(); },
       [](const std::wstring& section, const std::vector<std::wstring>&, const std::vector<std::wstring>&) {
         return TrimIniBlanks(section).empty();
       }},
  };
  return kept;
}

class IniDifferentialTest : public ::testing::TestWithParam<std::wstring> {
 protected:
  IniDifferentialTest() : installed_(win32_.platform()) {}

  bool AppliesHere(const KeptDifference& kept) const {
    return std::find(kept.files.begin(), kept.files.end(), GetParam()) != kept.files.end();
  }

  win32::Win32Platform win32_;
  ScopedPlatform installed_;
};

TEST_P(IniDifferentialTest, OurReaderGivesWhatTheSystemGives) {
  const std::wstring path = CorpusFolder() + L"\\" + GetParam();
  std::string bytes;
  ASSERT_TRUE(Sys().files->ReadAll(path, bytes)) << "cannot read the corpus file";
  const Candidates names = CandidatesOf(DecodeIniBytes(bytes));

  size_t compared = 0;
  size_t answered = 0;  // lookups the system answered from the file, not with the default
  std::vector<std::string> unexplained;
  std::set<const KeptDifference*> seen;
  auto compare = [&](const Lookup& q) {
    const std::wstring system = SystemValue(path, q);
    const std::wstring ours = ReadProfileString(path, q.section, q.key, q.defaultValue, q.bufferChars);
    ++compared;
    if (ours == system) return system;
    for (const auto& kept : KeptDifferences()) {
      if (AppliesHere(kept) && kept.explainsValue(q, ours, system)) {
        seen.insert(&kept);
        return system;
      }
    }
    std::ostringstream line;
    line << "[" << Show(q.section) << "] " << Show(q.key) << " default " << Show(q.defaultValue) << " buffer "
         << q.bufferChars << ": ours " << Show(ours) << ", system " << Show(system);
    unexplained.push_back(line.str());
    return system;
  };

  for (const auto& section : names.sections) {
    for (const auto& key : names.keys) {
      const std::wstring found = compare({section, key, L"<default>", 65536});
      if (found == L"<default>") continue;
      ++answered;
      // Around the value's own length, where cutting and quote removal meet.
      std::set<size_t> sizes{1, 2, 3, 254};
      for (size_t delta = 0; delta < 4; ++delta) sizes.insert(found.size() + delta);
      for (const size_t size : sizes) {
        if (size < 65536) compare({section, key, L"<default>", size});
      }
    }
  }
  // What a missing key gives, for defaults with and without blanks.
  for (const wchar_t* defaultValue : {L"", L" ", L"dflt", L"dflt  ", L"  dflt", L"\"dflt\"", L"dflt\t"}) {
    for (const size_t size : {1u, 3u, 254u}) compare({L"NoSuchSection", L"NoSuchKey", defaultValue, size});
  }

  // The key names of a section, as the system lists them when no key is named.
  const auto document = LoadIniFile(path);
  for (const auto& section : names.sections) {
    const std::vector<std::wstring> ours =
        WithoutEmptyNames(document ? document->KeyNames(section) : std::vector<std::wstring>());
    const std::vector<std::wstring> system = SystemKeyNames(path, section);
    ++compared;
    if (ours == system) continue;
    const auto explained = std::find_if(KeptDifferences().begin(), KeptDifferences().end(), [&](const auto& kept) {
      return AppliesHere(kept) && kept.explainsKeyNames(section, ours, system);
    });
    if (explained != KeptDifferences().end()) {
      seen.insert(&*explained);
    } else {
      std::ostringstream line;
      line << "key names of [" << Show(section) << "]: ours";
      for (const auto& n : ours) line << " " << Show(n);
      line << "; system";
      for (const auto& n : system) line << " " << Show(n);
      unexplained.push_back(line.str());
    }
  }

  // Two readers that both miss the file would agree on every default.
  EXPECT_EQ(answered > 0, bytes.size() > 2) << answered << " lookups found a value";
  std::ostringstream report;
  for (const auto& line : unexplained) report << "\n  " << line;
  EXPECT_TRUE(unexplained.empty()) << unexplained.size() << " of " << compared << " lookups differ:" << report.str();
  for (const auto& kept : KeptDifferences()) {
    if (AppliesHere(kept)) {
      EXPECT_TRUE(seen.count(&kept)) << "a kept difference no longer shows; drop it from the list and the doc: "
                                     << kept.why;
    }
  }
  std::printf("%zu lookups compared\n", compared);
}

std::string TestName(const ::testing::TestParamInfo<std::wstring>& info) {
  std::string name;
  for (const wchar_t c : std::filesystem::path(info.param).stem().wstring()) {
    name += (c < 0x80 && std::isalnum(static_cast<int>(c))) ? static_cast<char>(c) : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, IniDifferentialTest, ::testing::ValuesIn(CorpusFiles()), TestName);

}  // namespace
}  // namespace quorvel::wine_tests
