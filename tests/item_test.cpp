#include <gtest/gtest.h>

#include "records/item.h"

namespace quorvel {
namespace {

TEST(ItemTest, FreshRecordHasItsInitialValues) {
  const CItem item;
  EXPECT_EQ(item.GetListRow(), -1);
  EXPECT_TRUE(item.GetIsDeviceExist());
  EXPECT_FALSE(item.GetIsIniNewer() || item.GetIsInstalledOnMachine() || item.GetChecked() ||
               item.GetIsIgnoreHWChecking() || item.GetIsIgnoreVersionChecking() ||
               item.GetIsOSVersionAppropriate() || item.GetIsLanguageIDAppropriate() || item.GetIsRescan() ||
               item.GetIsMicrosoftDriver() || item.GetIsRestart());
  EXPECT_EQ(item.GetType(), kTypeWrong);
  EXPECT_EQ(item.GetHWIDCheckRule(), kCheckRuleUnset);
  EXPECT_EQ(item.GetHWIDList(), nullptr);
  EXPECT_EQ(item.GetNext(), nullptr);
  const CVersion version(1, L"1.0");
  EXPECT_EQ(version.m_nStatus, VER_COMPARE_ERROR);
  EXPECT_FALSE(CHW_ID(1, L"PCI\\VEN_1").m_bIsExist);
}

TEST(ItemTest, ChainKeepsCatalogOrderAndFindsByNumber) {
  CItemChain chain;
  for (int n : {4, 1, 9}) {
    auto item = std::make_unique<CItem>();
    item->m_nItemNo = n;
    chain.Append(std::move(item));
  }
  std::vector<int> order;
  for (CItem* i = chain.Head(); i != nullptr; i = i->GetNext()) order.push_back(i->GetItemNo());
  EXPECT_EQ(order, (std::vector<int>{4, 1, 9}));
  ASSERT_NE(chain.FindByNumber(9), nullptr);
  EXPECT_EQ(chain.FindByNumber(9)->GetItemNo(), 9);
  EXPECT_EQ(chain.FindByNumber(2), nullptr);
  chain.Clear();
  EXPECT_TRUE(chain.Empty());
  chain.Append(std::make_unique<CItem>());  // the tail was reset with the chain
  EXPECT_EQ(chain.Size(), 1u);
}

// Three hundred thousand records with entries each: freeing them one by one recursively
// would overflow the stack; the sanitizer build also checks that nothing leaks.
TEST(ItemTest, LongChainsAreFreedWithoutRecursion) {
  CItemChain chain;
  for (int n = 0; n < 300000; ++n) {
    auto item = std::make_unique<CItem>();
    item->m_pHWIDList = std::make_unique<CHW_ID>(1, L"A");
    item->m_pHWIDList->m_pNext = std::make_unique<CHW_ID>(2, L"B");
    item->m_pLanguageIDList = std::make_unique<CLanguage_ID>(0, L"0409");
    chain.Append(std::move(item));
  }
  CHW_ID* longEntryChain = chain.Head()->GetHWIDList();
  for (int k = 3; k < 300000; ++k) {
    longEntryChain->m_pNext->m_pNext = std::make_unique<CHW_ID>(k, L"C");
    longEntryChain = longEntryChain->m_pNext.get();
  }
  EXPECT_EQ(chain.Size(), 300000u);
  chain.Clear();
  EXPECT_TRUE(chain.Empty());
}

}  // namespace
}  // namespace quorvel
