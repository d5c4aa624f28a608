#include "catalog/catalog_loader.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "catalog/value_rule.h"
#include "ini/ini_cache.h"
#include "text/wide_text.h"

namespace quorvel {

using namespace std::string_view_literals;

namespace {

// A value read is a copy already: upper-cased where it is, with no second copy.
std::wstring UpperInPlace(std::wstring text) {
  for (wchar_t& c : text) c = ToUpperChar(c);
  return text;
}

// The catalog values of one Item_N section, found once.
class SectionReader {
 public:
  SectionReader(const IniDocument* document, std::wstring section)
      : section_(std::move(section)), found_(FoundSection(document, section_)) {}
  std::wstring Text(std::wstring_view key) const {
    return found_ ? ReadCatalogValue(*found_, key) : ReadCatalogValue(nullptr, section_, key);
  }
  // As Text(key), held by the reader until its next View: most values go
  // straight into a packed field, and one string serves them all, where a
  // string of its own for each would be made and freed again at once.
  std::wstring_view View(std::wstring_view key) const {
    if (found_) {
      ReadCatalogValueInto(*found_, key, scratch_);
    } else {
      scratch_ = ReadCatalogValue(nullptr, section_, key);
    }
    return scratch_;
  }
  std::wstring Upper(std::wstring_view key) const { return UpperInPlace(Text(key)); }
  // As Upper(key), held as View holds it.
  std::wstring_view UpperView(std::wstring_view key) const {
    View(key);
    for (wchar_t& c : scratch_) c = ToUpperChar(c);
    return scratch_;
  }
  bool Flag(std::wstring_view key) const { return UpperView(key) == L"1"sv; }
  // The key prefix followed by k, as "%d" writes it, upper-cased, held as
  // View holds it; the name is put together on the stack, as a driver's three
  // lists ask for one of each per entry.
  std::wstring_view IndexedUpper(std::wstring_view prefix, int k) const {
    wchar_t name[64];
    const std::wstring number = DecimalText(k);
    if (prefix.size() + number.size() > std::size(name)) return UpperView(std::wstring(prefix) + number);
    std::copy(prefix.begin(), prefix.end(), name);
    std::copy(number.begin(), number.end(), name + prefix.size());
    return UpperView(std::wstring_view(name, prefix.size() + number.size()));
  }
  std::vector<int> KeyNumbers(std::span<const std::wstring_view> prefixes) const {
    return found_ ? found_->KeyNumbers(prefixes) : std::vector<int>();
  }

 private:
  static std::optional<IniDocument::SectionRef> FoundSection(const IniDocument* document, std::wstring_view section) {
    if (document == nullptr) return std::nullopt;
    return document->SectionNamed(section);
  }

  std::wstring section_;
  std::optional<IniDocument::SectionRef> found_;  // nothing when there is no document
  mutable std::wstring scratch_;                   // the last value View gave
};

// The numbers k, from 1 to the quantity, whose entries are read: every k that
// has one of the keys, and the first k of every run of numbers without keys.
// Such a run's entries would all be empty, and an empty entry names no device
// and has no version, so one of them gives the item the same presence, the
// same need and the same verification as the whole run; reading them all would
// let one catalog number (HW_ID_Quantity=2147483647) exhaust the memory.
std::vector<int> EntryNumbers(const SectionReader& s, int quantity, std::span<const std::wstring_view> prefixes) {
  // Ascending and without repeats already: the numbers of every prefix at once.
  std::vector<int> present = s.KeyNumbers(prefixes);
  present.erase(std::upper_bound(present.begin(), present.end(), quantity), present.end());
  std::vector<int> numbers;
  int64_t next = 1;  // the first number not yet covered
  for (int k : present) {
    if (k > next) numbers.push_back(static_cast<int>(next));
    numbers.push_back(k);
    next = int64_t{k} + 1;
  }
  if (quantity >= next) numbers.push_back(static_cast<int>(next));
  return numbers;
}

std::vector<std::wstring> Split(const std::wstring& text) {
  std::vector<std::wstring> parts;
  SplitByDelimiter(parts, text, L',');
  return parts;
}

bool ModelAccepted(const std::wstring& upperModels, const std::wstring& machineModel) {
  if (upperModels.empty()) return true;
  for (const auto& model : Split(upperModels)) {
    if (model == machineModel) return true;
  }
  return false;
}

bool SystemTypeAccepted(const std::wstring& systemTypes, bool is64Bit) {
  if (systemTypes.empty()) return true;
  for (const auto& type : Split(systemTypes)) {
    if (EqualsNoCase(type, L"32BIT") && !is64Bit) return true;
    if (EqualsNoCase(type, L"64BIT") && is64Bit) return true;
  }
  return false;
}

int HwidQuantity(const SectionReader& s) {
  const int n = ParseDecimalInt(s.View(L"HW_ID_Quantity"sv));
  return n > 0 ? n : 0;
}

int CheckRuleOf(std::wstring_view upperRule, bool isDriver) {
  if (upperRule == L"OR"sv) return kCheckRuleOr;
  if (upperRule == L"AND"sv) return kCheckRuleAnd;
  return isDriver ? kCheckRuleOr : kCheckRuleUnset;
}

// The hardware-ID list of an application or hotfix; the quantity becomes the
// number of entries read (see EntryNumbers).
void ReadHardwareIds(const SectionReader& s, CItem& item) {
  CHW_ID* tail = nullptr;
  const std::wstring_view prefixes[] = {L"HW_ID_"sv};
  const auto numbers = EntryNumbers(s, item.m_nHWIDQuantity, prefixes);
  for (int k : numbers) {
    tail = AppendToChain(item.m_pHWIDList, tail, std::make_unique<CHW_ID>(k, s.IndexedUpper(L"HW_ID_"sv, k)));
  }
  item.m_nHWIDQuantity = static_cast<int>(numbers.size());
}

void ReadDriverKeys(const SectionReader& s, CItem& item) {
  item.m_nHWIDQuantity = HwidQuantity(s);
  item.m_nHWIDCheckRule = CheckRuleOf(s.UpperView(L"HW_ID_CheckRule"sv), true);
  item.m_bIsIgnoreHWChecking = s.Flag(L"Ignore_HW_Checking"sv);
  item.m_bIsMicrosoftDriver = s.Flag(L"MicrosoftDriver"sv);
  CHW_ID* hwidTail = nullptr;
  CVersion* versionTail = nullptr;
  CDate* dateTail = nullptr;
  // The three lists keep the same length, entry k of each belonging together.
  const std::wstring_view prefixes[] = {L"HW_ID_"sv, L"Version_"sv, L"Date_"sv};
  const auto numbers = EntryNumbers(s, item.m_nHWIDQuantity, prefixes);
  for (int k : numbers) {
    hwidTail = AppendToChain(item.m_pHWIDList, hwidTail,
                             std::make_unique<CHW_ID>(k, s.IndexedUpper(L"HW_ID_"sv, k)));
    versionTail = AppendToChain(item.m_pVersionList, versionTail,
                                std::make_unique<CVersion>(k, s.IndexedUpper(L"Version_"sv, k)));
    dateTail = AppendToChain(item.m_pDateList, dateTail,
                             std::make_unique<CDate>(k, s.IndexedUpper(L"Date_"sv, k)));
  }
  item.m_nHWIDQuantity = static_cast<int>(numbers.size());
}

std::wstring_view WithoutLeadingBackslashes(std::wstring_view text) {
  const size_t first = text.find_first_not_of(L'\\');
  return first == std::wstring_view::npos ? std::wstring_view() : text.substr(first);
}

void ReadApplicationKeys(const SectionReader& s, CItem& item) {
  item.m_pVersionList = std::make_unique<CVersion>(1, s.UpperView(L"Version"sv));
  item.m_pDateList = std::make_unique<CDate>(1, s.UpperView(L"Date"sv));
  item.m_sVersionPath = WithoutLeadingBackslashes(s.View(L"Version_Path"sv));
  item.m_sGUID = s.View(L"GUID"sv);
  item.m_nHWIDQuantity = HwidQuantity(s);
  item.m_nHWIDCheckRule = CheckRuleOf(s.UpperView(L"HW_ID_CheckRule"sv), false);
  ReadHardwareIds(s, item);
}

void ReadHotfixKeys(const SectionReader& s, CItem& item) {
  item.m_nHWIDQuantity = HwidQuantity(s);
  item.m_nHWIDCheckRule = CheckRuleOf(s.UpperView(L"HW_ID_CheckRule"sv), false);
  ReadHardwareIds(s, item);
  item.m_pVersionList = std::make_unique<CVersion>(1, s.UpperView(L"Version"sv));
  item.m_sVersionPath = s.View(L"Version_Path"sv);
}

void ReadLanguageIds(const std::wstring& text, CItem& item) {
  if (text.empty()) return;
  CLanguage_ID* tail = nullptr;
  int index = 0;
  for (auto& id : Split(text)) tail = AppendToChain(item.m_pLanguageIDList, tail, std::make_unique<CLanguage_ID>(index++, id));
}

// A visibility list with its rule, into the item's rules: the rule as read,
// "OR" when that is empty; no rule at all for an empty list.
void ReadVisibilityRule(const SectionReader& s, const wchar_t* listKey, CItem& item,
                        ItemNumberList CItemRules::*list, PackedText CItemRules::*rule) {
  const std::wstring listText = s.Text(listKey);
  // Few items have a list: the rule is looked up only for those.
  if (listText.empty()) return;
  const std::wstring ruleText = s.Text(std::wstring(listKey) + L"_Checkrule");
  CItemRules& rules = item.RulesToSet();
  rules.*list = ParseItemReferences(listText);
  rules.*rule = ruleText.empty() ? std::wstring(L"OR") : ruleText;
}

// A negative wait would wrap to weeks and a huge one would overflow. The
// longest wait kept is the largest whole number of seconds below 0xFFFFFFFF
// milliseconds, which a Windows sleep takes as "forever": a typo in the
// catalog must not hang the installation.
constexpr uint32_t kMaxWaitSeconds = UINT32_MAX / 1000u;  // 4294967 s, 49.7 days

uint32_t WaitMilliseconds(int seconds) {
  if (seconds <= 0) return 0;
  return std::min(static_cast<uint32_t>(seconds), kMaxWaitSeconds) * 1000u;
}

// Reads one Item_N section; nullptr when the item is rejected for this machine.
std::unique_ptr<CItem> LoadItem(const IniDocument* document, int n, const MainWindowState& window,
                                const std::wstring& titleKey, const std::wstring& descriptionKey) {
  const SectionReader s(document, L"Item_" + DecimalText(n));
  if (!ModelAccepted(s.Upper(L"Model"sv), window.m_strDMIModel)) return nullptr;
  if (!SystemTypeAccepted(s.Text(L"System_Type"sv), window.m_bIs64BitOS)) return nullptr;
  const int type = ItemTypeFromWord(s.UpperView(L"Type"sv));
  // A view holds its value only until the next read: each goes into its
  // field before another is read.
  std::wstring_view title = s.View(titleKey);
  if (title.empty()) title = s.View(L"Title_Eng"sv);
  if (title.empty()) return nullptr;

  auto item = std::make_unique<CItem>();
  item->m_nItemNo = n;
  item->m_nType = type;
  item->m_sTitle = title;
  item->m_sSlientInstallCmd = s.View(L"Slient_Install_Cmd"sv);
  item->m_sSlientUninstallCmd = s.View(L"Slient_Uninstall_Cmd"sv);
  item->m_sFileSize = s.View(L"FileSize"sv);
  item->m_sTime = s.View(L"Time"sv);
  item->m_sCatalog = s.View(L"Catalog"sv);
  item->m_sDescription = s.View(descriptionKey);
  if (item->m_sDescription.empty()) item->m_sDescription = s.View(L"Description_ENG"sv);
  const std::wstring dependence = s.Text(L"Dependence"sv);
  item->m_dwWaitTime = WaitMilliseconds(ParseDecimalInt(s.View(L"Wait_Time"sv)));
  item->m_bIsIgnoreVersionChecking = s.Flag(L"Ignore_Version_Checking"sv);
  item->m_sOSVersion = s.View(L"OS_Version"sv);
  ReadLanguageIds(s.Text(L"Language_ID"sv), *item);
  item->m_bIsRescan = EqualsNoCase(s.View(L"Rescan"sv), L"1");
  item->m_sDisplayVersion = s.View(L"DisplayVersion"sv);
  ReadVisibilityRule(s, L"Visible_If_Item_Exist", *item, &CItemRules::m_VisibleIfItemExistList,
                     &CItemRules::m_sVisibleIfItemExistCheckrule);
  ReadVisibilityRule(s, L"Invisible_If_Item_Exist", *item, &CItemRules::m_InvisibleIfItemExistList,
                     &CItemRules::m_sInvisibleIfItemExistCheckrule);
  ReadVisibilityRule(s, L"Visible_If_Item_Not_Exist", *item, &CItemRules::m_VisibleIfItemNotExistList,
                     &CItemRules::m_sVisibleIfItemNotExistCheckrule);
  ReadVisibilityRule(s, L"Invisible_If_Item_Not_Exist", *item, &CItemRules::m_InvisibleIfItemNotExistList,
                     &CItemRules::m_sInvisibleIfItemNotExistCheckrule);
  item->m_bIsRestart = s.Flag(L"Restart"sv);

  switch (type) {
    case kTypeDriver:
      ReadDriverKeys(s, *item);
      break;
    case kTypeRecommendedApplication:
    case kTypeOptionalApplication:
      ReadApplicationKeys(s, *item);
      break;
    case kTypeHotfix:
      ReadHotfixKeys(s, *item);
      break;
    default:
      break;
  }
  if (!dependence.empty()) item->RulesToSet().m_DependenceList = ParseItemReferences(dependence);
  return item;
}

}  // namespace

int ItemTypeFromWord(std::wstring_view upperWord) {
  if (upperWord == L"DRIVER"sv) return kTypeDriver;
  if (upperWord == L"RECOMMENDED_APPLICATION"sv) return kTypeRecommendedApplication;
  if (upperWord == L"OPTIONAL_APPLICATION"sv) return kTypeOptionalApplication;
  if (upperWord == L"HOTFIX"sv) return kTypeHotfix;
  return kTypeWrong;
}

std::vector<uint32_t> ParseItemReferences(const std::wstring& listText) {
  std::vector<uint32_t> numbers;
  const auto elements = Split(listText);
  for (size_t j = 0; j < elements.size(); ++j) {
    if (!StartsWith(elements[j], L"Item_")) continue;
    if (numbers.size() <= j) numbers.resize(j + 1, 0);
    numbers[j] = static_cast<uint32_t>(ParseDecimalInt(std::wstring_view(elements[j]).substr(5)));
  }
  return numbers;
}

void GetAllItem(MainWindowState& window) {
  // One parse serves every key of every item.
  const auto catalog = LoadIniFile(window.m_szCatalogFilePath);
  const IniDocument* document = catalog.get();

  window.m_szOSLanguageTag = ReadCatalogValue(document, L"OS_Language_Tag", window.m_szUILanguageCode);
  window.m_szOSTag = ReadCatalogValue(document, L"OS_Language_Tag", window.m_szOSVersion);
  const bool noTag = window.m_szOSLanguageTag.empty();
  const std::wstring titleKey = noTag ? L"Title_ENG" : L"Title_" + window.m_szOSLanguageTag;
  const std::wstring descriptionKey = noTag ? L"Description_ENG" : L"Description_" + window.m_szOSLanguageTag;

  window.m_nItemQuantity = ParseDecimalInt(ReadCatalogValue(document, L"Items", L"Item_Quantity"));
  if (document == nullptr) return;
  // A number without a section has no title and would be rejected anyway; walking
  // only the sections that exist keeps a huge Item_Quantity from stalling start-up.
  for (int n : document->ItemSectionNumbers()) {
    if (n > window.m_nItemQuantity) break;
    if (auto item = LoadItem(document, n, window, titleKey, descriptionKey)) window.m_items.Append(std::move(item));
  }
}

std::optional<std::wstring> FirstHotfixSurelyChecked(const std::wstring& catalogPath, bool is64BitOS) {
  const auto catalog = LoadIniFile(catalogPath);
  const IniDocument* document = catalog.get();
  if (document == nullptr) return std::nullopt;
  const int quantity = ParseDecimalInt(ReadCatalogValue(document, L"Items", L"Item_Quantity"));
  // The same walk and the same tests as GetAllItem's, as far as they can be
  // made without the machine's model and the catalog's language tag.
  for (int n : document->ItemSectionNumbers()) {
    if (n > quantity) break;
    const SectionReader s(document, L"Item_" + DecimalText(n));
    if (ItemTypeFromWord(s.UpperView(L"Type"sv)) != kTypeHotfix) continue;
    if (!SystemTypeAccepted(s.Text(L"System_Type"sv), is64BitOS)) continue;
    if (!s.Upper(L"Model"sv).empty() || s.View(L"Title_Eng"sv).empty()) return std::nullopt;
    return s.Text(L"Version_Path"sv);
  }
  return std::nullopt;
}

}  // namespace quorvel
