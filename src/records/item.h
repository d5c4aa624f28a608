// The catalog's records: one CItem per accepted catalog item, with its chains
// of hardware identifiers, versions, dates and language identifiers.
//
// Records are chained through m_pNext in catalog order. Each record owns what
// follows it in its chain and each item owns its four entry chains; chains are
// torn down iteratively, so a chain of any length is freed without recursion.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "records/item_number_list.h"
#include "text/packed_text.h"

namespace quorvel {

// Frees a singly linked chain of unique_ptr links one record at a time.
template <typename T>
void ReleaseChain(std::unique_ptr<T>& head) {
  while (head) head = std::move(head->m_pNext);
}

// Appends at the tail of a chain; tail is the last record (nullptr when empty).
template <typename T>
T* AppendToChain(std::unique_ptr<T>& head, T* tail, std::unique_ptr<T> record) {
  T* added = record.get();
  if (tail == nullptr) {
    head = std::move(record);
  } else {
    tail->m_pNext = std::move(record);
  }
  return added;
}

template <typename T>
size_t ChainLength(const T* head) {
  size_t n = 0;
  for (; head != nullptr; head = head->m_pNext.get()) ++n;
  return n;
}

enum ItemType : int {
  kTypeWrong = 0,
  kTypeDriver = 1,
  kTypeRecommendedApplication = 2,
  kTypeOptionalApplication = 3,
  kTypeHotfix = 4,
};

enum HwidCheckRule : int {
  kCheckRuleUnset = 0,
  kCheckRuleOr = 5,
  kCheckRuleAnd = 6,
};

// Comparison of a catalog version with the installed one.
enum VersionStatus : int {
  VER_COMPARE_ERROR = 0,
  VER_COMPARE_SAME = 1,
  VER_COMPARE_INI_NEWER = 2,
  VER_COMPARE_REGISTRY_NEWER = 3,
};

class CHW_ID {
 public:
  CHW_ID(int index, std::wstring_view hwid) : m_sHWID(hwid), m_nIndex(index) {}
  ~CHW_ID() { ReleaseChain(m_pNext); }
  CHW_ID(const CHW_ID&) = delete;
  CHW_ID& operator=(const CHW_ID&) = delete;

  // Members ordered for size, not as listed elsewhere: a catalog holds tens of
  // thousands of these, and the order leaves no padding.
  std::unique_ptr<CHW_ID> m_pNext;
  PackedText m_sHWID;
  int m_nIndex;
  bool m_bIsExist = false;
};

class CVersion {
 public:
  CVersion(int index, std::wstring_view version) : m_sVersion(version), m_nIndex(index) {}
  ~CVersion() { ReleaseChain(m_pNext); }
  CVersion(const CVersion&) = delete;
  CVersion& operator=(const CVersion&) = delete;

  // Ordered for size, as CHW_ID is.
  std::unique_ptr<CVersion> m_pNext;
  PackedText m_sVersion;
  int m_nIndex;
  int m_nStatus = VER_COMPARE_ERROR;
};

class CDate {
 public:
  CDate(int index, std::wstring_view date) : m_nIndex(index), m_sDate(date) {}
  ~CDate() { ReleaseChain(m_pNext); }
  CDate(const CDate&) = delete;
  CDate& operator=(const CDate&) = delete;

  int m_nIndex;
  PackedText m_sDate;
  std::unique_ptr<CDate> m_pNext;
};

class CLanguage_ID {
 public:
  CLanguage_ID(int index, std::wstring languageId) : m_nIndex(index), m_sLanguageID(std::move(languageId)) {}
  ~CLanguage_ID() { ReleaseChain(m_pNext); }
  CLanguage_ID(const CLanguage_ID&) = delete;
  CLanguage_ID& operator=(const CLanguage_ID&) = delete;

  int m_nIndex;
  PackedText m_sLanguageID;
  std::unique_ptr<CLanguage_ID> m_pNext;
};

// What few items have: the items an item depends on, and its visibility rules,
// each a list of item numbers with its check rule. A record keeps them apart,
// made when the first of them is set: a catalog of tens of thousands of items
// has them on a few, and in the record they would take a third of its size.
struct CItemRules {
  ItemNumberList m_DependenceList;
  ItemNumberList m_VisibleIfItemExistList;
  PackedText m_sVisibleIfItemExistCheckrule;
  ItemNumberList m_InvisibleIfItemExistList;
  PackedText m_sInvisibleIfItemExistCheckrule;
  ItemNumberList m_VisibleIfItemNotExistList;
  PackedText m_sVisibleIfItemNotExistCheckrule;
  ItemNumberList m_InvisibleIfItemNotExistList;
  PackedText m_sInvisibleIfItemNotExistCheckrule;
};

class CItem {
 public:
  CItem() = default;
  ~CItem();
  CItem(const CItem&) = delete;
  CItem& operator=(const CItem&) = delete;

  // Text fields.
  std::wstring GetTitle() const { return m_sTitle.str(); }
  void SetTitle(std::wstring v) { m_sTitle = std::move(v); }
  std::wstring GetSlientInstallCmd() const { return m_sSlientInstallCmd.str(); }
  void SetSlientInstallCmd(std::wstring v) { m_sSlientInstallCmd = std::move(v); }
  std::wstring GetSlientUninstallCmd() const { return m_sSlientUninstallCmd.str(); }
  void SetSlientUninstallCmd(std::wstring v) { m_sSlientUninstallCmd = std::move(v); }
  std::wstring GetFileSize() const { return m_sFileSize.str(); }
  void SetFileSize(std::wstring v) { m_sFileSize = std::move(v); }
  std::wstring GetTime() const { return m_sTime.str(); }
  void SetTime(std::wstring v) { m_sTime = std::move(v); }
  std::wstring GetCatalog() const { return m_sCatalog.str(); }
  void SetCatalog(std::wstring v) { m_sCatalog = std::move(v); }
  std::wstring GetDescription() const { return m_sDescription.str(); }
  void SetDescription(std::wstring v) { m_sDescription = std::move(v); }
  std::wstring GetVersionPath() const { return m_sVersionPath.str(); }
  void SetVersionPath(std::wstring v) { m_sVersionPath = std::move(v); }
  std::wstring GetGUID() const { return m_sGUID.str(); }
  void SetGUID(std::wstring v) { m_sGUID = std::move(v); }
  std::wstring GetOSVersion() const { return m_sOSVersion.str(); }
  void SetOSVersion(std::wstring v) { m_sOSVersion = std::move(v); }
  std::wstring GetDisplayVersion() const { return m_sDisplayVersion.str(); }
  void SetDisplayVersion(std::wstring v) { m_sDisplayVersion = std::move(v); }
  std::wstring GetVisibleIfItemExistCheckrule() const { return Rules().m_sVisibleIfItemExistCheckrule.str(); }
  void SetVisibleIfItemExistCheckrule(std::wstring v) { RulesToSet().m_sVisibleIfItemExistCheckrule = std::move(v); }
  std::wstring GetInvisibleIfItemExistCheckrule() const { return Rules().m_sInvisibleIfItemExistCheckrule.str(); }
  void SetInvisibleIfItemExistCheckrule(std::wstring v) { RulesToSet().m_sInvisibleIfItemExistCheckrule = std::move(v); }
  std::wstring GetVisibleIfItemNotExistCheckrule() const { return Rules().m_sVisibleIfItemNotExistCheckrule.str(); }
  void SetVisibleIfItemNotExistCheckrule(std::wstring v) { RulesToSet().m_sVisibleIfItemNotExistCheckrule = std::move(v); }
  std::wstring GetInvisibleIfItemNotExistCheckrule() const { return Rules().m_sInvisibleIfItemNotExistCheckrule.str(); }
  void SetInvisibleIfItemNotExistCheckrule(std::wstring v) { RulesToSet().m_sInvisibleIfItemNotExistCheckrule = std::move(v); }

  // Numbers.
  int GetItemNo() const { return m_nItemNo; }
  void SetItemNo(int v) { m_nItemNo = v; }
  int GetListRow() const { return m_nListRow; }
  void SetListRow(int v) { m_nListRow = v; }
  int GetType() const { return m_nType; }
  void SetType(int v) { m_nType = v; }
  int GetHWIDQuantity() const { return m_nHWIDQuantity; }
  void SetHWIDQuantity(int v) { m_nHWIDQuantity = v; }
  uint32_t GetWaitTime() const { return m_dwWaitTime; }
  void SetWaitTime(uint32_t v) { m_dwWaitTime = v; }
  int GetHWIDCheckRule() const { return m_nHWIDCheckRule; }
  void SetHWIDCheckRule(int v) { m_nHWIDCheckRule = v; }

  // Flags.
  bool GetChecked() const { return m_bChecked; }
  void SetChecked(bool v) { m_bChecked = v; }
  bool GetIsDeviceExist() const { return m_bIsDeviceExist; }
  void SetIsDeviceExist(bool v) { m_bIsDeviceExist = v; }
  bool GetIsIniNewer() const { return m_bIsIniNewer; }
  void SetIsIniNewer(bool v) { m_bIsIniNewer = v; }
  bool GetIsInstalledOnMachine() const { return m_bIsInstalledOnMachine; }
  void SetIsInstalledOnMachine(bool v) { m_bIsInstalledOnMachine = v; }
  bool GetIsIgnoreHWChecking() const { return m_bIsIgnoreHWChecking; }
  void SetIsIgnoreHWChecking(bool v) { m_bIsIgnoreHWChecking = v; }
  bool GetIsIgnoreVersionChecking() const { return m_bIsIgnoreVersionChecking; }
  void SetIsIgnoreVersionChecking(bool v) { m_bIsIgnoreVersionChecking = v; }
  bool GetIsOSVersionAppropriate() const { return m_bIsOSVersionAppropriate; }
  void SetIsOSVersionAppropriate(bool v) { m_bIsOSVersionAppropriate = v; }
  bool GetIsLanguageIDAppropriate() const { return m_bIsLanguageIDAppropriate; }
  void SetIsLanguageIDAppropriate(bool v) { m_bIsLanguageIDAppropriate = v; }
  bool GetIsRescan() const { return m_bIsRescan; }
  void SetIsRescan(bool v) { m_bIsRescan = v; }
  bool GetIsMicrosoftDriver() const { return m_bIsMicrosoftDriver; }
  void SetIsMicrosoftDriver(bool v) { m_bIsMicrosoftDriver = v; }
  bool GetIsRestart() const { return m_bIsRestart; }
  void SetIsRestart(bool v) { m_bIsRestart = v; }

  // The item's rules; none (all empty) until RulesToSet makes them.
  const CItemRules& Rules() const;
  CItemRules& RulesToSet();

  // Entry chains and the chain of items.
  CHW_ID* GetHWIDList() const { return m_pHWIDList.get(); }
  CVersion* GetVersionList() const { return m_pVersionList.get(); }
  CDate* GetDateList() const { return m_pDateList.get(); }
  CLanguage_ID* GetLanguageIDList() const { return m_pLanguageIDList.get(); }
  CItem* GetNext() const { return m_pNext.get(); }

  // Ordered for size, as CHW_ID is: no padding between the members.
  int m_nItemNo = 0;
  int m_nListRow = -1;
  int m_nType = kTypeWrong;
  int m_nHWIDQuantity = 0;
  uint32_t m_dwWaitTime = 0;
  int m_nHWIDCheckRule = kCheckRuleUnset;
  PackedText m_sTitle;
  PackedText m_sSlientInstallCmd;
  PackedText m_sSlientUninstallCmd;
  PackedText m_sFileSize;
  PackedText m_sTime;
  PackedText m_sCatalog;
  PackedText m_sDescription;
  PackedText m_sVersionPath;
  PackedText m_sGUID;
  PackedText m_sOSVersion;
  PackedText m_sDisplayVersion;
  std::unique_ptr<CHW_ID> m_pHWIDList;
  std::unique_ptr<CVersion> m_pVersionList;
  std::unique_ptr<CDate> m_pDateList;
  std::unique_ptr<CLanguage_ID> m_pLanguageIDList;
  std::unique_ptr<CItem> m_pNext;
  std::unique_ptr<CItemRules> m_pRules;  // nullptr: no rules
  bool m_bChecked = false;
  bool m_bIsDeviceExist = true;
  bool m_bIsIniNewer = false;
  bool m_bIsInstalledOnMachine = false;
  bool m_bIsIgnoreHWChecking = false;
  bool m_bIsIgnoreVersionChecking = false;
  bool m_bIsOSVersionAppropriate = false;
  bool m_bIsLanguageIDAppropriate = false;
  bool m_bIsRescan = false;
  bool m_bIsMicrosoftDriver = false;
  bool m_bIsRestart = false;
};

// The item chain of the main window: head, tail for appending, and the walk.
class CItemChain {
 public:
  CItemChain() = default;
  ~CItemChain() { Clear(); }
  CItemChain(const CItemChain&) = delete;
  CItemChain& operator=(const CItemChain&) = delete;

  CItem* Head() const { return head_.get(); }
  bool Empty() const { return head_ == nullptr; }
  size_t Size() const { return ChainLength(head_.get()); }
  CItem* Append(std::unique_ptr<CItem> item);
  // The item of section Item_N, or nullptr.
  CItem* FindByNumber(int itemNo) const;
  void Clear();

 private:
  std::unique_ptr<CItem> head_;
  CItem* tail_ = nullptr;
};

// One software catalog name, chained in display order.
class CCatalog {
 public:
  explicit CCatalog(std::wstring name) : m_sName(std::move(name)) {}
  ~CCatalog() { ReleaseChain(m_pNext); }
  CCatalog(const CCatalog&) = delete;
  CCatalog& operator=(const CCatalog&) = delete;

  std::wstring GetName() const { return m_sName.str(); }
  CCatalog* GetNext() const { return m_pNext.get(); }

  std::unique_ptr<CCatalog> m_pNext;
  PackedText m_sName;
};

}  // namespace quorvel
