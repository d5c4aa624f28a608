// Lib\Language.ini: a section for each of the twelve interface languages,
// each with every text the window shows.
#include <algorithm>

#include "closest_name.h"
#include "lint_context.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

const wchar_t kFile[] = L"Lib\\Language.ini";

// The order matters: LintLanguageTexts uses a tag's index to pick its entry in kLanguageOfTag, as
// index 3 pairs ENG with "0409 English". A tag added or moved here needs the same change there,
// since nothing checks that the two lengths match.
const std::vector<std::wstring>& LanguageTags() {
  static const std::vector<std::wstring> tags = {L"ARA", L"CHT", L"GER", L"ENG", L"FRN", L"ITN",
                                                 L"JPN", L"KOR", L"RUS", L"CHS", L"POR", L"SPA"};
  return tags;
}

// The interface language that reads each section, in the order of LanguageTags.
const wchar_t* const kLanguageOfTag[] = {
    L"0401 Arabic",   L"0404 Chinese (Traditional)", L"0407 German",  L"0409 English",
    L"040c French",   L"0410 Italian",               L"0411 Japanese", L"0412 Korean",
    L"0419 Russian",  L"0804 Chinese (Simplified)",  L"0816 Portuguese", L"0c0a Spanish"};

// Texts whose absence is an error. A key belongs either here or in TextKeysWithFallback, which
// decides how severe its absence is.
const std::vector<std::wstring>& TextKeys() {
  static const std::vector<std::wstring> keys = {
      L"INSTALLING", L"DONE",      L"FAILED",    L"NOTSUITABLE", L"INSTALLNOW",  L"CHOOSEONE", L"REBOOT",
      L"WRONGTYPE",  L"CANCELINSTALL", L"APNAME", L"TITLE",      L"DESCRIPTION", L"NAME",      L"VERSION",
      L"STATUS",     L"SIZE1",     L"SIZE2",     L"SELECT1",     L"SELECT2",     L"SELECT3",   L"SELECT3S",
      L"INSTALL",    L"CANCEL",    L"CATALOG_1", L"CATALOG_2",   L"CATALOG_3",   L"CATALOG_4", L"CATALOG_5",
      L"CATALOG_6",  L"SELECTALL", L"DRIVER",    L"APPLICATION", L"NOITEMS"};
  return keys;
}

// Texts the program has an English one of its own for.
const std::vector<std::wstring>& TextKeysWithFallback() {
  static const std::vector<std::wstring> keys = {L"NORESUME"};
  return keys;
}

std::vector<std::wstring> KnownTextKeys() {
  std::vector<std::wstring> keys = TextKeys();
  // Taking begin and end from two calls is valid only because the function returns a reference to
  // one static vector; returned by value, they would belong to different temporaries.
  keys.insert(keys.end(), TextKeysWithFallback().begin(), TextKeysWithFallback().end());
  return keys;
}

// Case is ignored, so a section written [eng] counts as ENG.
bool Contains(const std::vector<std::wstring>& names, const std::wstring& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::wstring& n) { return EqualsNoCase(n, name); });
}

}  // namespace

// Compares in both directions: first that each expected section and key is in the file, then that
// the file holds nothing unknown. A misspelt name therefore shows up twice: [GRE] in place of
// [GER] gives an error for the missing GER and a warning for the unknown GRE.
void LintLanguageTexts(LintContext& context) {
  const auto document = context.ReadIni(kFile);
  if (!document) {
    context.Error("missing-file", kFile, L"", L"", L"no interface texts: the window shows empty labels and buttons");
    return;
  }
  const std::vector<std::wstring> sections = document->SectionNames();
  for (size_t i = 0; i < LanguageTags().size(); ++i) {
    const std::wstring& tag = LanguageTags()[i];
    if (!Contains(sections, tag)) {
      context.Error("missing-language-section", kFile, tag, L"",
                    std::wstring(L"no section for the interface language ") + kLanguageOfTag[i] +
                        L": on such a machine the window shows empty labels and buttons, and its message boxes "
                        L"are empty");
      // One finding stands for the whole section; going on would add 33 errors and a warning for
      // its keys.
      continue;
    }
    for (const std::wstring& key : TextKeys()) {
      // Only presence is tested: a key that Find returns passes, whatever its text.
      if (!document->Find(tag, key)) {
        context.Error("missing-language-key", kFile, tag, key, L"missing: the window shows an empty text here");
      }
    }
    for (const std::wstring& key : TextKeysWithFallback()) {
      if (!document->Find(tag, key)) {
        context.Warning("missing-language-key", kFile, tag, key, L"missing: its users read the English text here");
      }
    }
  }
  // Includes the fallback keys, so NORESUME is not reported as unknown, and serves as the
  // candidates for suggestions too. Built once, because each call copies both lists.
  const std::vector<std::wstring> known = KnownTextKeys();
  for (const std::wstring& section : sections) {
    if (!Contains(LanguageTags(), section)) {
      context.Warning("unknown-section", kFile, section, L"", L"not an interface language: never read",
                      ClosestName(section, LanguageTags()));
      // The keys of an unknown section are skipped, as the warning already covers them.
      continue;
    }
    for (const std::wstring& key : document->KeyNames(section)) {
      if (!Contains(known, key)) {
        context.Warning("unknown-key", kFile, section, key, L"not a text of the window: never read",
                        ClosestName(key, known));
      }
    }
  }
}

}  // namespace quorvel::sim_tool
