/*
 * Walks a catalog INI file and sends each key lookup through one KeyReader, which counts the
 * calls. Most values are read and dropped, since the lookups themselves are the work being
 * measured; the few that are kept choose the language keys, filter items by model and word size,
 * or steer which keys follow. The item and title totals let the result be compared with another
 * load.
 */
#include "per_key_loader.h"

#include <windows.h>

#include <vector>

#include "catalog/value_rule.h"
#include "text/wide_text.h"

namespace quorvel::bench {
namespace {

class KeyReader {
 public:
  explicit KeyReader(const std::wstring& path) : path_(path), buffer_(kCatalogValueBufferChars) {}

  // One key under the catalog's value rule.
  std::wstring Text(const std::wstring& section, const std::wstring& key) {
    ++calls;
    // A missing key reads as the empty default, and a value too long for the buffer is cut to fit
    // with its terminator. The buffer is reused, so the text must be taken out before the next
    // call.
    GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer_.data(), static_cast<DWORD>(buffer_.size()),
                             path_.c_str());
    return ApplyCatalogValueRule(buffer_.data());
  }
  size_t calls = 0;

 private:
  // Should be a full path: Windows looks for a bare file name in its own folder.
  std::wstring path_;
  std::vector<wchar_t> buffer_;
};

bool Listed(const std::wstring& list, const std::wstring& wanted) {
  std::vector<std::wstring> parts;
  SplitByDelimiter(parts, list, L',');
  for (const auto& part : parts) {
    if (EqualsNoCase(part, wanted)) return true;
  }
  return false;
}

// Makes 2 calls plus one per entry, or three per entry with versions: a quantity of 2 costs 4 or 8
// calls. A quantity below 1 reads no entries.
void ReadEntries(KeyReader& keys, const std::wstring& section, bool withVersions) {
  const int quantity = ParseDecimalInt(keys.Text(section, L"HW_ID_Quantity"));
  keys.Text(section, L"HW_ID_CheckRule");
  for (int k = 1; k <= quantity; ++k) {
    keys.Text(section, FormatW(L"HW_ID_%d", k));
    if (!withVersions) continue;
    keys.Text(section, FormatW(L"Version_%d", k));
    keys.Text(section, FormatW(L"Date_%d", k));
  }
}

}  // namespace

PerKeyLoad LoadCatalogKeyByKey(const std::wstring& path, const std::wstring& upperModel, bool is64Bit,
                               const std::wstring& languageCode, const std::wstring& osVersion) {
  KeyReader keys(path);
  PerKeyLoad load;
  const std::wstring tag = keys.Text(L"OS_Language_Tag", languageCode);
  keys.Text(L"OS_Language_Tag", osVersion);
  // The language code's tag names the keys; without a tag, the title is sought under Title_ENG.
  const std::wstring titleKey = L"Title_" + (tag.empty() ? std::wstring(L"ENG") : tag);
  const std::wstring descriptionKey = L"Description_" + (tag.empty() ? std::wstring(L"ENG") : tag);
  const int quantity = ParseDecimalInt(keys.Text(L"Items", L"Item_Quantity"));
  for (int n = 1; n <= quantity; ++n) {
    const std::wstring section = FormatW(L"Item_%d", n);
    const std::wstring models = ToUpper(keys.Text(section, L"Model"));
    // An empty list admits every machine. A rejected item costs no further reads, so the call
    // count depends on the machine.
    if (!models.empty() && !Listed(models, upperModel)) continue;
    const std::wstring types = keys.Text(section, L"System_Type");
    if (!types.empty() && !Listed(types, is64Bit ? L"64BIT" : L"32BIT")) continue;
    const std::wstring type = ToUpper(keys.Text(section, L"Type"));
    std::wstring title = keys.Text(section, titleKey);
    if (title.empty()) title = keys.Text(section, L"Title_Eng");
    // An item with no title in either language is left out of the totals, after five calls.
    if (title.empty()) continue;
    ++load.items;
    load.titleChars += title.size();
    for (const wchar_t* key : {L"Slient_Install_Cmd", L"Slient_Uninstall_Cmd", L"FileSize", L"Time", L"Catalog"}) {
      keys.Text(section, key);
    }
    // The English text costs a call only when the first description is empty.
    if (keys.Text(section, descriptionKey).empty()) keys.Text(section, L"Description_ENG");
    for (const wchar_t* key : {L"Dependence", L"Wait_Time", L"Ignore_Version_Checking", L"OS_Version",
                               L"Language_ID", L"Rescan", L"DisplayVersion"}) {
      keys.Text(section, key);
    }
    for (const wchar_t* list : {L"Visible_If_Item_Exist", L"Invisible_If_Item_Exist", L"Visible_If_Item_Not_Exist",
                                L"Invisible_If_Item_Not_Exist"}) {
      keys.Text(section, list);
      keys.Text(section, std::wstring(list) + L"_Checkrule");
    }
    keys.Text(section, L"Restart");
    // Type was upper-cased above, so its letter case in the catalog doesn't matter; other types
    // read nothing more.
    if (type == L"DRIVER") {
      keys.Text(section, L"Ignore_HW_Checking");
      keys.Text(section, L"MicrosoftDriver");
      ReadEntries(keys, section, true);
    } else if (type == L"RECOMMENDED_APPLICATION" || type == L"OPTIONAL_APPLICATION") {
      for (const wchar_t* key : {L"Version", L"Date", L"Version_Path", L"GUID"}) keys.Text(section, key);
      ReadEntries(keys, section, false);
    } else if (type == L"HOTFIX") {
      ReadEntries(keys, section, false);
      keys.Text(section, L"Version");
      keys.Text(section, L"Version_Path");
    }
  }
  load.calls = keys.calls;
  return load;
}

}  // namespace quorvel::bench
