/*
 * Turns the catalog's comma-separated lists into answers about the Windows machines a medium
 * serves. ServesWindowsXP builds on ReadWordSizes: it rules out a medium without 32-bit support
 * first, then compares the OS_VERSION elements with the tags of the WNT_5.1 keys. MeantWordSize
 * stands apart and only maps near-miss names to a known one.
 */
#include "lint_served.h"

#include <algorithm>

#include "catalog/value_rule.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {

WordSizes ReadWordSizes(const std::wstring& list) {
  WordSizes sizes;
  // Only a wholly empty list means both sizes; a list such as "x64" leaves both flags false and
  // puts x64 in unknown.
  if (list.empty()) {
    sizes.bits32 = sizes.bits64 = true;
    return sizes;
  }
  std::vector<std::wstring> elements;
  SplitByDelimiter(elements, list, L',');
  for (const std::wstring& element : elements) {
    if (EqualsNoCase(element, L"32BIT")) {
      sizes.bits32 = true;
    } else if (EqualsNoCase(element, L"64BIT")) {
      sizes.bits64 = true;
    } else if (!element.empty()) {
      sizes.unknown.push_back(element);
    }
  }
  return sizes;
}

std::wstring MeantWordSize(const std::wstring& element) {
  const std::wstring upper = ToUpper(element);
  for (const wchar_t* name : {L"X64", L"AMD64", L"WIN64", L"64", L"64-BIT", L"64BITS", L"64 BIT", L"X86_64"}) {
    if (upper == name) return L"64BIT";
  }
  for (const wchar_t* name : {L"X86", L"I386", L"WIN32", L"32", L"32-BIT", L"32BITS", L"32 BIT"}) {
    if (upper == name) return L"32BIT";
  }
  return L"";
}

bool ServesWindowsXP(const IniDocument& catalog) {
  if (!ReadWordSizes(ReadCatalogValue(&catalog, L"Driver_CD", L"System_Type")).bits32) return false;
  std::vector<std::wstring> systems;
  SplitByDelimiter(systems, ReadCatalogValue(&catalog, L"Driver_CD", L"OS_VERSION"), L',');
  // Empty elements go before the test below, so an OS_VERSION made only of commas counts as no
  // restriction.
  systems.erase(std::remove(systems.begin(), systems.end(), L""), systems.end());
  if (systems.empty()) return true;
  for (const std::wstring& key : catalog.KeyNames(L"OS_Language_Tag")) {
    if (key.size() < 7 || !EqualsNoCase(key.substr(0, 7), L"WNT_5.1")) continue;
    const std::wstring tag = ReadCatalogValue(&catalog, L"OS_Language_Tag", key);
    if (std::any_of(systems.begin(), systems.end(), [&](const std::wstring& s) { return EqualsNoCase(s, tag); })) {
      return true;
    }
  }
  return false;
}

}  // namespace quorvel::sim_tool
