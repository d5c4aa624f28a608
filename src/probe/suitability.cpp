#include "probe/suitability.h"

#include <vector>

#include "catalog/value_rule.h"
#include "session/process_globals.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

bool SuitsOsTag(const std::wstring& osVersionList, const std::wstring& osTag) {
  const std::wstring text = TrimWhite(osVersionList);
  if (text.empty()) return true;
  std::vector<std::wstring> entries;
  SplitByDelimiter(entries, text, L',');
  bool anyEntry = false;
  for (const std::wstring& entry : entries) {
    if (entry.empty()) continue;
    anyEntry = true;
    // A machine whose OS has no tag in the catalog matches nothing.
    if (!osTag.empty() && EqualsNoCase(entry, osTag)) return true;
  }
  return !anyEntry;
}

bool SuitsLanguageTag(const CLanguage_ID* entries, const std::wstring& languageTag) {
  if (entries == nullptr) return true;
  // A language without a tag in the catalog matches no entry, not even a blank
  // one left between two commas.
  if (languageTag.empty()) return false;
  for (; entries != nullptr; entries = entries->m_pNext.get()) {
    if (EqualsNoCase(entries->m_sLanguageID.str(), languageTag)) return true;
  }
  return false;
}

}  // namespace

void VerifyAllItemsOSVersionAppropriate(MainWindowState& window) {
  for (CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    item->m_bIsOSVersionAppropriate = g_bIgnoreOSChecking || SuitsOsTag(item->m_sOSVersion, window.m_szOSTag);
  }
}

void VerifyAllItemsLanguageIDAppropriate(MainWindowState& window) {
  for (CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    item->m_bIsLanguageIDAppropriate = SuitsLanguageTag(item->GetLanguageIDList(), window.m_szOSLanguageTag);
  }
}

}  // namespace quorvel
