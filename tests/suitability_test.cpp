#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "probe/suitability.h"
#include "session/display_variant.h"
#include "session/process_globals.h"
#include "shell/process_reset.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

class SuitabilityTest : public ::testing::Test {
 protected:
  SuitabilityTest() : window_(ChooseDisplayVariant(96, 96, 1024, 768)) { ResetProcessGlobals(); }
  ~SuitabilityTest() override { ResetProcessGlobals(); }

  CItem* AddItem(const std::wstring& osVersion, const std::vector<std::wstring>& languages) {
    auto item = std::make_unique<CItem>();
    item->m_sOSVersion = osVersion;
    CLanguage_ID* tail = nullptr;
    int index = 0;
    for (const auto& id : languages) {
      tail = AppendToChain(item->m_pLanguageIDList, tail, std::make_unique<CLanguage_ID>(index++, id));
    }
    return window_.m_items.Append(std::move(item));
  }

  MainWindowState window_;
};

TEST_F(SuitabilityTest, ItemSuitsTheOsWhenItsListIsEmptyOrNamesTheOsTag) {
  const struct {
    const wchar_t* osVersion;
    const wchar_t* osTag;
    bool expected;
  } cases[] = {
      {L"", L"WIN7", true},
      {L" \t ", L"", true},          // Windows 2000 has no OS tag at all
      {L"VISTA, win7", L"WIN7", true},
      {L"WIN7", L"win7", true},
      {L"VISTA,WIN8", L"WIN7", false},
      {L"WIN7", L"", false},         // the machine's OS has no tag in the catalog
      {L", ,", L"", true},           // separators only: no entry
      {L"WIN", L"WIN7", false},      // whole tags only
  };
  for (const auto& c : cases) {
    window_.m_items.Clear();
    CItem* item = AddItem(c.osVersion, {});
    window_.m_szOSTag = c.osTag;
    VerifyAllItemsOSVersionAppropriate(window_);
    EXPECT_EQ(item->m_bIsOSVersionAppropriate, c.expected) << "'" << ToUtf8(c.osVersion) << "'";
  }
}

TEST_F(SuitabilityTest, IgnoreOsMarkerMakesEveryItemSuitTheOsButNotTheLanguage) {
  CItem* item = AddItem(L"XP", {L"GER"});
  window_.m_szOSTag = L"WIN7";
  window_.m_szOSLanguageTag = L"ENG";
  g_bIgnoreOSChecking = true;
  VerifyAllItemsOSVersionAppropriate(window_);
  VerifyAllItemsLanguageIDAppropriate(window_);
  EXPECT_TRUE(item->m_bIsOSVersionAppropriate);
  EXPECT_FALSE(item->m_bIsLanguageIDAppropriate);
}

TEST_F(SuitabilityTest, ItemSuitsTheLanguageWhenItNamesNoneOrTheLanguageTag) {
  const struct {
    std::vector<std::wstring> languages;
    const wchar_t* languageTag;
    bool expected;
  } cases[] = {
      {{}, L"ENG", true},
      {{}, L"", true},
      {{L"GER", L"eng"}, L"ENG", true},
      {{L"GER", L"FRA"}, L"ENG", false},
      {{L"ENG"}, L"", false},      // the UI language has no tag in the catalog
      {{L"ENG", L""}, L"", false},  // a blank entry does not stand for "no tag"
  };
  for (const auto& c : cases) {
    window_.m_items.Clear();
    CItem* item = AddItem(L"", c.languages);
    window_.m_szOSLanguageTag = c.languageTag;
    VerifyAllItemsLanguageIDAppropriate(window_);
    EXPECT_EQ(item->m_bIsLanguageIDAppropriate, c.expected) << c.languages.size() << " entries";
  }
}

TEST_F(SuitabilityTest, EveryItemOfTheChainIsJudged) {
  CItem* first = AddItem(L"XP", {L"GER"});
  CItem* second = AddItem(L"WIN7", {L"ENG"});
  first->m_bIsOSVersionAppropriate = true;
  first->m_bIsLanguageIDAppropriate = true;
  window_.m_szOSTag = L"WIN7";
  window_.m_szOSLanguageTag = L"ENG";
  VerifyAllItemsOSVersionAppropriate(window_);
  VerifyAllItemsLanguageIDAppropriate(window_);
  EXPECT_FALSE(first->m_bIsOSVersionAppropriate);
  EXPECT_FALSE(first->m_bIsLanguageIDAppropriate);
  EXPECT_TRUE(second->m_bIsOSVersionAppropriate);
  EXPECT_TRUE(second->m_bIsLanguageIDAppropriate);
}

}  // namespace
}  // namespace quorvel
