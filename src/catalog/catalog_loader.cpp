#include "catalog/catalog_loader.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>

#include "catalog/value_rule.h"
#include "ini/ini_cache.h"
#include "text/wide_text.h"

namespace quorvel {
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
  std::wstring Upper(std::wstring_view key) const { return UpperInPlace(Text(key)); }
  bool Flag(std::wstring_view key) const { return Upper(key) == L"1"; }
  // The key prefix followed by k, as "%d" writes it; the name is put together
  // on the stack, as a driver's three lists ask for one of each per entry.
  std::wstring Indexed(std::wstring_view prefix, int k) const {
    wchar_t name[64];
    const std::wstring number = DecimalText(k);
    if (prefix.size() + number.size() > std::size(name)) return Text(std::wstring(prefix) + number);
    std::copy(prefix.begin(), prefix.end(), name);
    std::copy(number.begin(), number.end(), name + prefix.size());
    return Text(std::wstring_view(name, prefix.size() + number.size()));
  }
  std::vector<int> KeyNumbers(std::wstring_view prefix) const {
    return found_ ? found_->KeyNumbers(prefix) : std::vector<int>();
  }

 private:
  static std::optional<IniDocument::SectionRef> FoundSection(const IniDocument* document, std::wstring_view section) {
    if (document == nullptr) return std::nullopt;
    return document->SectionNamed(section);
  }

  std::wstring section_;
  std::optional<IniDocument::SectionRef> found_;  // nothing when there is no document
};

// The numbers k, from 1 to the quantity, whose entries are read: every k that
// has one of the keys, and the first k of every run of numbers without keys.
// Such a run's entries would all be empty, and an empty entry names no device
// and has no version, so one of them gives the item the same presence, the
// same need and the same verification as the whole run; reading them all would
// let one catalog number (HW_ID_Quantity=2147483647) exhaust the memory.
std::vector<int> EntryNumbers(const SectionReader& s, int quantity, std::initializer_list<const wchar_t*> prefixes) {
  std::vector<int> present;
  for (const wchar_t* prefix : prefixes) {
    for (int k : s.KeyNumbers(prefix)) {
      if (k <= quantity) present.push_back(k);
    }
  }
  std::sort(present.begin(), present.end());
  present.erase(std::unique(present.begin(), present.end()), present.end());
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
  const int n = ParseDecimalInt(s.Text(L"HW_ID_Quantity"));
  return n > 0 ? n : 0;
}

int CheckRuleOf(const std::wstring& upperRule, bool isDriver) {
  if (upperRule == L"OR") return kCheckRuleOr;
  if (upperRule == L"AND") return kCheckRuleAnd;
  return isDriver ? kCheckRuleOr : kCheckRuleUnset;
}

// The hardware-ID list of an application or hotfix; the quantity becomes the
// number of entries read (see EntryNumbers).
void ReadHardwareIds(const SectionReader& s, CItem& item) {
  CHW_ID* tail = nullptr;
  const auto numbers = EntryNumbers(s, item.m_nHWIDQuantity, {L"HW_ID_"});
  for (int k : numbers) {
    tail = AppendToChain(item.m_pHWIDList, tail, std::make_unique<CHW_ID>(k, UpperInPlace(s.Indexed(L"HW_ID_", k))));
  }
  item.m_nHWIDQuantity = static_cast<int>(numbers.size());
}

void ReadDriverKeys(const SectionReader& s, CItem& item) {
  item.m_nHWIDQuantity = HwidQuantity(s);
  item.m_nHWIDCheckRule = CheckRuleOf(s.Upper(L"HW_ID_CheckRule"), true);
  item.m_bIsIgnoreHWChecking = s.Flag(L"Ignore_HW_Checking");
  item.m_bIsMicrosoftDriver = s.Flag(L"MicrosoftDriver");
  CHW_ID* hwidTail = nullptr;
  CVersion* versionTail = nullptr;
  CDate* dateTail = nullptr;
  // The three lists keep the same length, entry k of each belonging together.
  const auto numbers = EntryNumbers(s, item.m_nHWIDQuantity, {L"HW_ID_", L"Version_", L"Date_"});
  for (int k : numbers) {
    hwidTail = AppendToChain(item.m_pHWIDList, hwidTail,
                             std::make_unique<CHW_ID>(k, UpperInPlace(s.Indexed(L"HW_ID_", k))));
    versionTail = AppendToChain(item.m_pVersionList, versionTail,
                                std::make_unique<CVersion>(k, UpperInPlace(s.Indexed(L"Version_", k))));
    dateTail = AppendToChain(item.m_pDateList, dateTail,
                             std::make_unique<CDate>(k, UpperInPlace(s.Indexed(L"Date_", k))));
  }
  item.m_nHWIDQuantity = static_cast<int>(numbers.size());
}

std::wstring WithoutLeadingBackslashes(std::wstring text) {
  const size_t first = text.find_first_not_of(L'\\');
  return first == std::wstring::npos ? std::wstring() : text.substr(first);
}

void ReadApplicationKeys(const SectionReader& s, CItem& item) {
  item.m_pVersionList = std::make_unique<CVersion>(1, s.Upper(L"Version"));
  item.m_pDateList = std::make_unique<CDate>(1, s.Upper(L"Date"));
  item.m_sVersionPath = WithoutLeadingBackslashes(s.Text(L"Version_Path"));
  item.m_sGUID = s.Text(L"GUID");
  item.m_nHWIDQuantity = HwidQuantity(s);
  item.m_nHWIDCheckRule = CheckRuleOf(s.Upper(L"HW_ID_CheckRule"), false);
  ReadHardwareIds(s, item);
}

void ReadHotfixKeys(const SectionReader& s, CItem& item) {
  item.m_nHWIDQuantity = HwidQuantity(s);
  item.m_nHWIDCheckRule = CheckRuleOf(s.Upper(L"HW_ID_CheckRule"), false);
  ReadHardwareIds(s, item);
  item.m_pVersionList = std::make_unique<CVersion>(1, s.Upper(L"Version"));
  item.m_sVersionPath = s.Text(L"Version_Path");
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
  if (!ModelAccepted(s.Upper(L"Model"), window.m_strDMIModel)) return nullptr;
  if (!SystemTypeAccepted(s.Text(L"System_Type"), window.m_bIs64BitOS)) return nullptr;
  const int type = ItemTypeFromWord(s.Upper(L"Type"));
  std::wstring title = s.Text(titleKey);
  if (title.empty()) title = s.Text(L"Title_Eng");
  if (title.empty()) return nullptr;

  auto item = std::make_unique<CItem>();
  item->m_nItemNo = n;
  item->m_nType = type;
  item->m_sTitle = std::move(title);
  item->m_sSlientInstallCmd = s.Text(L"Slient_Install_Cmd");
  item->m_sSlientUninstallCmd = s.Text(L"Slient_Uninstall_Cmd");
  item->m_sFileSize = s.Text(L"FileSize");
  item->m_sTime = s.Text(L"Time");
  item->m_sCatalog = s.Text(L"Catalog");
  item->m_sDescription = s.Text(descriptionKey);
  if (item->m_sDescription.empty()) item->m_sDescription = s.Text(L"Description_ENG");
  const std::wstring dependence = s.Text(L"Dependence");
  item->m_dwWaitTime = WaitMilliseconds(ParseDecimalInt(s.Text(L"Wait_Time")));
  item->m_bIsIgnoreVersionChecking = s.Flag(L"Ignore_Version_Checking");
  item->m_sOSVersion = s.Text(L"OS_Version");
  ReadLanguageIds(s.Text(L"Language_ID"), *item);
  item->m_bIsRescan = EqualsNoCase(s.Text(L"Rescan"), L"1");
  item->m_sDisplayVersion = s.Text(L"DisplayVersion");
  ReadVisibilityRule(s, L"Visible_If_Item_Exist", *item, &CItemRules::m_VisibleIfItemExistList,
                     &CItemRules::m_sVisibleIfItemExistCheckrule);
  ReadVisibilityRule(s, L"Invisible_If_Item_Exist", *item, &CItemRules::m_InvisibleIfItemExistList,
                     &CItemRules::m_sInvisibleIfItemExistCheckrule);
  ReadVisibilityRule(s, L"Visible_If_Item_Not_Exist", *item, &CItemRules::m_VisibleIfItemNotExistList,
                     &CItemRules::m_sVisibleIfItemNotExistCheckrule);
  ReadVisibilityRule(s, L"Invisible_If_Item_Not_Exist", *item, &CItemRules::m_InvisibleIfItemNotExistList,
                     &CItemRules::m_sInvisibleIfItemNotExistCheckrule);
  item->m_bIsRestart = s.Flag(L"Restart");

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

int ItemTypeFromWord(const std::wstring& upperWord) {
  if (upperWord == L"DRIVER") return kTypeDriver;
  if (upperWord == L"RECOMMENDED_APPLICATION") return kTypeRecommendedApplication;
  if (upperWord == L"OPTIONAL_APPLICATION") return kTypeOptionalApplication;
  if (upperWord == L"HOTFIX") return kTypeHotfix;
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

}  // namespace quorvel
