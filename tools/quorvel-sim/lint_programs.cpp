// The medium's own programs: the starters and the shell through which every
// installer, uninstaller and check program of an item runs, and the Windows XP
// update KB938596 in each system language the medium names.
#include <algorithm>

#include "catalog/value_rule.h"
#include "ini/profile.h"
#include "lint_context.h"
#include "lint_served.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

// Both paths are relative to the medium's root, which is how FileExists and ReadIni take them.
const wchar_t kCatalogFile[] = L"Lib\\Omnirun.ini";
const wchar_t kHotfixLanguages[] = L"I386\\Hotfix\\Lang.ini";
constexpr size_t kLanguageCodeBufferChars = 33;  // as the program reads a code: 32 characters

// System_Type decides which starters are needed: a list that names only 64BIT asks for
// MvStar64.exe alone, an empty list asks for both, and a list of unknown names asks for neither.
// MvShell.exe is needed in all these cases, so one medium can give up to three errors.
void LintStarters(LintContext& context, const IniDocument& catalog) {
  const WordSizes served = ReadWordSizes(ReadCatalogValue(&catalog, L"Driver_CD", L"System_Type"));
  // The shared end of the three messages below. It starts with a colon because each call puts its
  // own beginning straight before it.
  const wchar_t* const failure =
      L": no installer, uninstaller, pre-check or post-check of any item runs, so each item's five install "
      L"attempts fail and its row shows FAILED";
  if (served.bits32 && !context.FileExists(L"I386\\MvStart.exe")) {
    context.Error("missing-medium-program", L"I386\\MvStart.exe", L"", L"",
                  std::wstring(L"missing: on 32-bit Windows the program starts every item's programs through it") +
                      failure);
  }
  if (served.bits64 && !context.FileExists(L"I386\\MvStar64.exe")) {
    context.Error("missing-medium-program", L"I386\\MvStar64.exe", L"", L"",
                  std::wstring(L"missing: on 64-bit Windows the program starts every item's programs through it") +
                      failure);
  }
  if (!context.FileExists(L"I386\\MvShell.exe")) {
    context.Error("missing-medium-program", L"I386\\MvShell.exe", L"", L"",
                  std::wstring(L"missing: the starter runs every item's programs through it") + failure);
  }
}

// The code goes into the name unchanged: ENU gives I386\Hotfix\WindowsXP-KB938596-x86-ENU.exe.
std::wstring PackagePath(const std::wstring& code) { return L"I386\\Hotfix\\WindowsXP-KB938596-x86-" + code + L".exe"; }

// What a missing package costs, on systems described by "with ...".
std::wstring Consequence(const std::wstring& systems) {
  // The systems text lands directly after "Service Pack 3", so it must be empty or begin with a
  // space.
  return L"on Windows XP before Service Pack 3" + systems +
         L" the program cannot install update KB938596, which it installs before any item";
}

// One name stands alone, two give "a or b", three give "a, b or c", and an empty list gives the
// empty text.
std::wstring Joined(const std::vector<std::wstring>& names) {
  std::wstring text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? L" or " : L", ";
    text += names[i];
  }
  return text;
}

void LintWindowsXPUpdate(LintContext& context, const IniDocument& catalog) {
  if (!ServesWindowsXP(catalog)) return;
  const auto languages = context.ReadIni(kHotfixLanguages);
  // Without a readable Lang.ini no code is known, so ENU is the one package to look for, and the
  // function ends here with or without a warning.
  if (!languages) {
    if (!context.FileExists(PackagePath(L"ENU"))) {
      context.Warning("missing-xp-update", kHotfixLanguages, L"", L"",
                      L"missing, and so is " + PackagePath(L"ENU") + L", which the program then takes for every "
                      L"system language: " + Consequence(L""));
    }
    return;
  }
  // The codes in order, each with the system languages that take it.
  std::vector<std::pair<std::wstring, std::vector<std::wstring>>> codes;
  // Languages are grouped by code so that an absent package is reported once: 0x0409 and 0x0809
  // that both give ENU make one entry with two keys.
  for (const std::wstring& key : languages->KeyNames(L"Language")) {
    const std::wstring code = GetProfileValue(languages.get(), L"Language", key, L"", kLanguageCodeBufferChars);
    if (code.empty()) continue;
    auto found = std::find_if(codes.begin(), codes.end(), [&](const auto& c) { return c.first == code; });
    if (found == codes.end()) {
      codes.push_back({code, {}});
      // push_back may move the elements to new storage and invalidate found, so the iterator is
      // taken again before it is used.
      found = codes.end() - 1;
    }
    found->second.push_back(key);
  }
  const std::wstring fallback =
      GetProfileValue(languages.get(), L"Language", L"0x0409", L"", kLanguageCodeBufferChars);
  // ENU matters here only when 0x0409 has no code of its own, and the warning is about languages
  // the section does not list.
  if (fallback.empty() && !context.FileExists(PackagePath(L"ENU"))) {
    context.Warning("missing-xp-update", kHotfixLanguages, L"Language", L"0x0409",
                    L"no code for 0x0409: a system language this section does not list takes " +
                        PackagePath(L"ENU") + L", which is not on the medium: " +
                        Consequence(L" with such a language"));
  }
  for (const auto& [code, keys] : codes) {
    if (context.FileExists(PackagePath(code))) continue;
    // An entry gets its first key in the same pass that creates it, so keys is not empty and
    // front() has a value.
    context.Warning("missing-xp-update", kHotfixLanguages, L"Language", keys.front(),
                    PackagePath(code) + L" is not on the medium: " +
                        Consequence(L" with the system language " + Joined(keys)));
  }
}

}  // namespace

void LintMediumPrograms(LintContext& context) {
  const auto catalog = context.ReadIni(kCatalogFile);
  // Without the catalog neither the word sizes nor the systems are known, so nothing is checked
  // and no finding is added.
  if (!catalog) return;
  LintStarters(context, *catalog);
  LintWindowsXPUpdate(context, *catalog);
}

}  // namespace quorvel::sim_tool
