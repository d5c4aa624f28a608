#include "catalog/rules.h"

#include <unordered_map>
#include <vector>

#include "text/wide_text.h"

namespace quorvel {
namespace {

// Error (no matching installed driver) and Ini newer both mean the catalog's
// driver should go on.
bool VersionNeedsInstalling(const CVersion& version) {
  return version.m_nStatus == VER_COMPARE_ERROR || version.m_nStatus == VER_COMPARE_INI_NEWER;
}

bool DevicePresenceByRule(const CItem& item) {
  if (item.m_nHWIDCheckRule == kCheckRuleOr) {
    for (const CHW_ID* id = item.GetHWIDList(); id != nullptr; id = id->m_pNext.get()) {
      if (id->m_bIsExist) return true;
    }
    return false;
  }
  // AND, and an unset rule, which behaves as AND.
  for (const CHW_ID* id = item.GetHWIDList(); id != nullptr; id = id->m_pNext.get()) {
    if (!id->m_bIsExist) return false;
  }
  return true;
}

bool AnyVersionNeedsInstalling(const CItem& item) {
  for (const CVersion* v = item.GetVersionList(); v != nullptr; v = v->m_pNext.get()) {
    if (VersionNeedsInstalling(*v)) return true;
  }
  return false;
}

// OR rule: the first present device decides, through the version entry that
// belongs to it; no present device means not needed. When hardware is ignored
// every entry is present by now, so the first pair decides, and an empty chain
// means the driver is wanted.
bool DriverNeededByFirstPresentDevice(const CItem& item) {
  const CHW_ID* id = item.GetHWIDList();
  const CVersion* version = item.GetVersionList();
  for (; id != nullptr && version != nullptr; id = id->m_pNext.get(), version = version->m_pNext.get()) {
    if (id->m_bIsExist) return VersionNeedsInstalling(*version);
  }
  return item.m_bIsIgnoreHWChecking;
}

void DecideDriverNeed(CItem& item) {
  if (item.m_nHWIDCheckRule == kCheckRuleAnd) {
    item.m_bIsIniNewer = item.m_bIsDeviceExist && AnyVersionNeedsInstalling(item);
  } else if (item.m_nHWIDCheckRule == kCheckRuleOr) {
    item.m_bIsIniNewer = DriverNeededByFirstPresentDevice(item);
  }
  // Any other rule value leaves the flag as the version step left it.
}

// What the chain says about one referenced item number.
enum class Presence { kPresent, kAbsent, kUnknown };

// The presence of every item number the chain carries, read once per run of
// the rules: the rules only change m_bIsDeviceExist, never the two flags read
// here, and a lookup per reference keeps a catalog whose items each list
// thousands of references from costing items x references x items.
using PresenceByNumber = std::unordered_map<uint32_t, Presence>;

PresenceByNumber PresenceOfItems(const CItemChain& items) {
  PresenceByNumber presence;
  for (const CItem* item = items.Head(); item != nullptr; item = item->GetNext()) {
    if (item->m_nItemNo <= 0) continue;
    presence.try_emplace(static_cast<uint32_t>(item->m_nItemNo),
                         item->m_bIsInstalledOnMachine || item->m_bIsIniNewer ? Presence::kPresent : Presence::kAbsent);
  }
  return presence;
}

// Rejected, never defined, or a 0 left by a skipped element: unknown.
Presence PresenceOf(const PresenceByNumber& presence, uint32_t number) {
  const auto found = presence.find(number);
  return found == presence.end() ? Presence::kUnknown : found->second;
}

struct ListSummary {
  bool somePresent = false;
  bool someAbsent = false;
};

ListSummary Summarise(const PresenceByNumber& presence, const std::vector<uint32_t>& numbers) {
  ListSummary summary;
  for (uint32_t number : numbers) {
    switch (PresenceOf(presence, number)) {
      case Presence::kPresent: summary.somePresent = true; break;
      case Presence::kAbsent: summary.someAbsent = true; break;
      case Presence::kUnknown: break;
    }
  }
  return summary;
}

enum class RuleKind { kVisibleIfExist, kInvisibleIfExist, kVisibleIfNotExist, kInvisibleIfNotExist };

// Applies one visibility rule; an empty list or a rule text other than OR and
// AND leaves the flag alone.
void ApplyVisibilityRule(CItem& item, const PresenceByNumber& presence, RuleKind kind,
                         const std::vector<uint32_t>& numbers, const std::wstring& ruleText) {
  if (numbers.empty()) return;
  const bool isOr = EqualsNoCase(ruleText, L"OR");
  if (!isOr && !EqualsNoCase(ruleText, L"AND")) return;
  const ListSummary s = Summarise(presence, numbers);
  bool visible = false;
  switch (kind) {
    case RuleKind::kVisibleIfExist: visible = isOr ? s.somePresent : !s.someAbsent; break;
    case RuleKind::kInvisibleIfExist: visible = isOr ? !s.somePresent : s.someAbsent; break;
    case RuleKind::kVisibleIfNotExist: visible = isOr ? s.someAbsent : !s.somePresent; break;
    case RuleKind::kInvisibleIfNotExist: visible = isOr ? !s.someAbsent : s.somePresent; break;
  }
  item.m_bIsDeviceExist = visible;
}

}  // namespace

void CheckingRule(MainWindowState& window) {
  for (CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    item->m_bIsDeviceExist = DevicePresenceByRule(*item);
    if (item->m_bIsIgnoreHWChecking) {
      item->m_bIsDeviceExist = true;
      for (CHW_ID* id = item->m_pHWIDList.get(); id != nullptr; id = id->m_pNext.get()) id->m_bIsExist = true;
    }
    if (item->m_nType == kTypeDriver) DecideDriverNeed(*item);
  }
}

void CheckVisibleAndInvisible(MainWindowState& window) {
  const CItemChain& items = window.m_items;
  const PresenceByNumber presence = PresenceOfItems(items);
  for (CItem* item = items.Head(); item != nullptr; item = item->GetNext()) {
    const CItemRules& rules = item->Rules();
    ApplyVisibilityRule(*item, presence, RuleKind::kVisibleIfExist, rules.m_VisibleIfItemExistList,
                        rules.m_sVisibleIfItemExistCheckrule);
    ApplyVisibilityRule(*item, presence, RuleKind::kInvisibleIfExist, rules.m_InvisibleIfItemExistList,
                        rules.m_sInvisibleIfItemExistCheckrule);
    ApplyVisibilityRule(*item, presence, RuleKind::kVisibleIfNotExist, rules.m_VisibleIfItemNotExistList,
                        rules.m_sVisibleIfItemNotExistCheckrule);
    ApplyVisibilityRule(*item, presence, RuleKind::kInvisibleIfNotExist, rules.m_InvisibleIfItemNotExistList,
                        rules.m_sInvisibleIfItemNotExistCheckrule);
  }
}

}  // namespace quorvel
