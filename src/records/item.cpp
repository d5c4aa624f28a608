#include "records/item.h"

namespace quorvel {

CItem::~CItem() {
  ReleaseChain(m_pHWIDList);
  ReleaseChain(m_pVersionList);
  ReleaseChain(m_pDateList);
  ReleaseChain(m_pLanguageIDList);
  ReleaseChain(m_pNext);
}

const CItemRules& CItem::Rules() const {
  static const CItemRules kNoRules;
  return m_pRules ? *m_pRules : kNoRules;
}

CItemRules& CItem::RulesToSet() {
  if (!m_pRules) m_pRules = std::make_unique<CItemRules>();
  return *m_pRules;
}

CItem* CItemChain::Append(std::unique_ptr<CItem> item) {
  tail_ = AppendToChain(head_, tail_, std::move(item));
  return tail_;
}

CItem* CItemChain::FindByNumber(int itemNo) const {
  for (CItem* item = head_.get(); item != nullptr; item = item->GetNext()) {
    if (item->m_nItemNo == itemNo) return item;
  }
  return nullptr;
}

void CItemChain::Clear() {
  ReleaseChain(head_);
  tail_ = nullptr;
}

}  // namespace quorvel
