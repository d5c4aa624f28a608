/*
 * Builds small item chains in memory, runs the rule steps over them and checks the two flags these
 * steps write: m_bIsDeviceExist, whether an item applies, and m_bIsIniNewer, whether it is needed.
 * MakeItem turns an ItemShape into an item with its hardware and version chains, and Add puts that
 * item into the fixture's window state. CheckingRule then settles both flags from the hardware
 * rule, and CheckVisibleAndInvisible may overwrite the first from the state of other items. Where
 * a test runs both, CheckingRule comes first, because the visibility rules must have the last
 * word.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/rules.h"
#include "session/display_variant.h"

namespace quorvel {
namespace {

// One item as the evaluation steps leave it before the rules run.
struct ItemShape {
  // Visibility rules refer to items by this number. Tests name just the fields they care about,
  // and designated initializers must follow the declaration order, so moving a field here breaks
  // those calls.
  int number = 1;
  int type = kTypeDriver;
  int rule = kCheckRuleOr;
  std::vector<bool> exists = {};  // one hardware entry per element
  // Paired with exists by position: the status at index 1 belongs to the hardware entry at index
  // 1. It may be left empty when a test looks at applicability alone.
  std::vector<int> statuses = {};  // one version entry per element
  bool ignoreHardware = false;
  bool installed = false;
  bool iniNewer = false;
  bool deviceExist = true;
};

// Sets the item's flags directly, as if the detection and version steps had already run, so no
// registry or device is needed.
std::unique_ptr<CItem> MakeItem(const ItemShape& shape) {
  auto item = std::make_unique<CItem>();
  item->m_nItemNo = shape.number;
  item->m_nType = shape.type;
  item->m_nHWIDCheckRule = shape.rule;
  item->m_bIsIgnoreHWChecking = shape.ignoreHardware;
  item->m_bIsInstalledOnMachine = shape.installed;
  item->m_bIsIniNewer = shape.iniNewer;
  item->m_bIsDeviceExist = shape.deviceExist;
  // The tail is carried from one append to the next, so the chain keeps the order of the vector;
  // the OR rule depends on that order, since it looks for the first present device.
  CHW_ID* idTail = nullptr;
  for (size_t k = 0; k < shape.exists.size(); ++k) {
    auto id = std::make_unique<CHW_ID>(static_cast<int>(k + 1), L"PCI\\VEN_" + std::to_wstring(k));
    // Must be set before the move below, which leaves id empty.
    id->m_bIsExist = shape.exists[k];
    idTail = AppendToChain(item->m_pHWIDList, idTail, std::move(id));
  }
  CVersion* versionTail = nullptr;
  for (size_t k = 0; k < shape.statuses.size(); ++k) {
    auto version = std::make_unique<CVersion>(static_cast<int>(k + 1), L"1.0");
    version->m_nStatus = shape.statuses[k];
    versionTail = AppendToChain(item->m_pVersionList, versionTail, std::move(version));
  }
  return item;
}

class RulesTest : public ::testing::Test {
 protected:
  RulesTest() : window_(ChooseDisplayVariant(96, 96, 1024, 768)) {}
  // The list takes over the item; the returned pointer is for checking results and must not be
  // used once m_items is cleared.
  CItem* Add(const ItemShape& shape) { return window_.m_items.Append(MakeItem(shape)); }
  MainWindowState window_;
};

constexpr int E = VER_COMPARE_ERROR;
constexpr int S = VER_COMPARE_SAME;
constexpr int I = VER_COMPARE_INI_NEWER;
constexpr int R = VER_COMPARE_REGISTRY_NEWER;

// OR needs one present entry, so an empty list fails; AND needs every entry present, so an empty
// list passes. Applications with an unset rule behave like AND here: {true, false} gives false.
// Ignoring the hardware makes the item apply whatever the entries say.
TEST_F(RulesTest, HardwareRuleDecidesWhetherTheItemApplies) {
  const struct {
    int type, rule;
    std::vector<bool> exists;
    bool ignoreHardware;
    bool expected;
  } cases[] = {
      {kTypeDriver, kCheckRuleOr, {}, false, false},
      {kTypeDriver, kCheckRuleOr, {false, true}, false, true},
      {kTypeDriver, kCheckRuleOr, {false, false}, false, false},
      {kTypeDriver, kCheckRuleOr, {}, true, true},
      {kTypeDriver, kCheckRuleOr, {false}, true, true},
      {kTypeDriver, kCheckRuleAnd, {}, false, true},
      {kTypeDriver, kCheckRuleAnd, {true, false}, false, false},
      {kTypeDriver, kCheckRuleAnd, {true, true}, false, true},
      {kTypeRecommendedApplication, kCheckRuleUnset, {}, false, true},
      {kTypeOptionalApplication, kCheckRuleUnset, {true, false}, false, false},
      {kTypeHotfix, kCheckRuleOr, {false}, false, false},
  };
  for (const auto& c : cases) {
    window_.m_items.Clear();
    // The flag starts as the opposite of the expected result, so a case cannot pass when
    // CheckingRule leaves it untouched.
    CItem* item = Add({.type = c.type, .rule = c.rule, .exists = c.exists, .ignoreHardware = c.ignoreHardware,
                       .deviceExist = !c.expected});
    CheckingRule(window_);
    EXPECT_EQ(item->m_bIsDeviceExist, c.expected)
        << "type " << c.type << " rule " << c.rule << " entries " << c.exists.size() << " ignore " << c.ignoreHardware;
    // Ignoring the hardware also marks the entries themselves as present, which is why the need
    // test below then decides by the first pair.
    if (c.ignoreHardware) {
      for (const CHW_ID* id = item->GetHWIDList(); id != nullptr; id = id->m_pNext.get()) EXPECT_TRUE(id->m_bIsExist);
    }
  }
}

TEST_F(RulesTest, DriverIsNeededByItsHardwareRuleAndVersionStatuses) {
  const struct {
    const char* what;
    int rule;
    std::vector<bool> exists;
    std::vector<int> statuses;
    bool ignoreHardware;
    bool expected;
  } cases[] = {
      {"OR, no identifiers", kCheckRuleOr, {}, {}, false, false},
      {"OR, no identifiers, hardware ignored", kCheckRuleOr, {}, {}, true, true},
      {"OR, first present device runs the same version", kCheckRuleOr, {false, true, true}, {I, S, I}, false, false},
      {"OR, first present device runs an older one", kCheckRuleOr, {false, true}, {S, I}, false, true},
      {"OR, first present device has no driver", kCheckRuleOr, {false, true}, {S, E}, false, true},
      {"OR, no device present", kCheckRuleOr, {false, false}, {I, I}, false, false},
      {"OR, hardware ignored, first pair same", kCheckRuleOr, {false, false}, {S, I}, true, false},
      {"OR, hardware ignored, first pair newer", kCheckRuleOr, {false, false}, {I, S}, true, true},
      {"AND, same and registry newer", kCheckRuleAnd, {true, true}, {S, R}, false, false},
      {"AND, same and error", kCheckRuleAnd, {true, true}, {S, E}, false, true},
      {"AND, one device absent", kCheckRuleAnd, {true, false}, {E, I}, false, false},
  };
  for (const auto& c : cases) {
    window_.m_items.Clear();
    CItem* item = Add({.rule = c.rule, .exists = c.exists, .statuses = c.statuses, .ignoreHardware = c.ignoreHardware,
                       .iniNewer = !c.expected});
    CheckingRule(window_);
    EXPECT_EQ(item->m_bIsIniNewer, c.expected) << c.what;
  }
}

// Both items have a present device with the same version, which would clear the flag of a driver
// under OR. It stays true because the need is recomputed just for drivers that have a rule.
TEST_F(RulesTest, NeedOfApplicationsAndOfDriversWithoutARuleIsLeftAsTheVersionStepSetIt) {
  CItem* application = Add({.number = 1, .type = kTypeOptionalApplication, .rule = kCheckRuleOr, .exists = {true},
                            .statuses = {S}, .iniNewer = true});
  CItem* unsetDriver = Add({.number = 2, .rule = kCheckRuleUnset, .exists = {true}, .statuses = {S}, .iniNewer = true});
  CheckingRule(window_);
  EXPECT_TRUE(application->m_bIsIniNewer);
  EXPECT_TRUE(unsetDriver->m_bIsIniNewer);
}

class VisibilityTest : public RulesTest {
 protected:
  VisibilityTest() { Reset(); }
  // Item 5 counts as existing because it is installed, item 6 because the catalog is newer. Called
  // again before each case so that the item under test from the previous case is gone.
  void Reset() {
    window_.m_items.Clear();
    Add({.number = 5, .type = kTypeOptionalApplication, .installed = true});
    // Offered because the catalog is newer; its own applicability does not count.
    Add({.number = 6, .type = kTypeOptionalApplication, .iniNewer = true, .deviceExist = false});
    // Counts as not existing although its m_bIsDeviceExist is true by default: it is neither
    // installed nor newer in the catalog.
    Add({.number = 7, .type = kTypeOptionalApplication});
    // No item 8 was loaded.
  }
};

// A rule writes the flag both ways: {5, 7} with AND under kInvisibleIfExist fails because of 7, so
// the item is shown. Numbers without a loaded item are passed over, so {8} fails OR but satisfies
// AND. Rule words match in either case, and an unknown or empty word leaves the flag as it was.
TEST_F(VisibilityTest, EachRuleSetsApplicabilityFromWhatItsItemsAre) {
  // The values index the lists and rules arrays below, so the three orders must stay the same.
  enum Kind { kVisibleIfExist, kInvisibleIfExist, kVisibleIfNotExist, kInvisibleIfNotExist };
  const struct {
    Kind kind;
    std::vector<uint32_t> numbers;
    const wchar_t* rule;
    bool start, expected;
  } cases[] = {
      {kVisibleIfExist, {5}, L"OR", false, true},
      {kVisibleIfExist, {6}, L"OR", false, true},
      {kVisibleIfExist, {7}, L"OR", true, false},
      {kVisibleIfExist, {8}, L"OR", true, false},
      {kVisibleIfExist, {5, 7}, L"AND", true, false},
      {kVisibleIfExist, {5, 6}, L"and", false, true},
      {kVisibleIfExist, {8}, L"AND", false, true},
      {kVisibleIfExist, {0, 5}, L"AND", false, true},
      {kInvisibleIfExist, {5}, L"OR", true, false},
      {kInvisibleIfExist, {7}, L"or", false, true},
      {kInvisibleIfExist, {8}, L"AND", true, false},
      {kInvisibleIfExist, {5, 7}, L"AND", false, true},
      {kVisibleIfNotExist, {7}, L"OR", false, true},
      {kVisibleIfNotExist, {5}, L"OR", true, false},
      {kVisibleIfNotExist, {5, 7}, L"AND", true, false},
      {kVisibleIfNotExist, {7, 8}, L"AND", false, true},
      {kInvisibleIfNotExist, {7}, L"OR", true, false},
      {kInvisibleIfNotExist, {5}, L"OR", false, true},
      {kInvisibleIfNotExist, {5, 7}, L"AND", false, true},
      {kInvisibleIfNotExist, {7}, L"AND", true, false},
      {kVisibleIfExist, {7}, L"XOR", true, true},
      {kInvisibleIfExist, {5}, L"", true, true},
  };
  for (const auto& c : cases) {
    Reset();
    CItem* item = Add({.number = 1, .type = kTypeOptionalApplication, .deviceExist = c.start});
    CItemRules& set = item->RulesToSet();
    // Only the tested kind is filled in; the other lists of the new item stay empty and must not
    // affect the flag.
    ItemNumberList* lists[] = {&set.m_VisibleIfItemExistList, &set.m_InvisibleIfItemExistList,
                               &set.m_VisibleIfItemNotExistList, &set.m_InvisibleIfItemNotExistList};
    PackedText* rules[] = {&set.m_sVisibleIfItemExistCheckrule, &set.m_sInvisibleIfItemExistCheckrule,
                           &set.m_sVisibleIfItemNotExistCheckrule, &set.m_sInvisibleIfItemNotExistCheckrule};
    *lists[c.kind] = c.numbers;
    *rules[c.kind] = c.rule;
    CheckVisibleAndInvisible(window_);
    std::string numbers;
    for (uint32_t n : c.numbers) numbers += std::to_string(n) + " ";
    EXPECT_EQ(item->m_bIsDeviceExist, c.expected) << "rule kind " << c.kind << " items " << numbers;
  }
}

// Item 5 is installed, so the first rule sets true; item 7 does not exist, so the later one sets
// false, and that value remains.
TEST_F(VisibilityTest, TheLastAppliedRuleDecides) {
  CItem* item = Add({.number = 1, .type = kTypeOptionalApplication});
  item->RulesToSet().m_VisibleIfItemExistList = {5};  // alone: shown
  item->RulesToSet().m_sVisibleIfItemExistCheckrule = L"OR";
  item->RulesToSet().m_InvisibleIfItemNotExistList = {7};  // alone: hidden
  item->RulesToSet().m_sInvisibleIfItemNotExistCheckrule = L"OR";
  CheckVisibleAndInvisible(window_);
  EXPECT_FALSE(item->m_bIsDeviceExist);
}

TEST_F(VisibilityTest, RuleOverridesAMissingDevice) {
  CItem* driver = Add({.number = 1, .rule = kCheckRuleOr, .exists = {false}, .statuses = {E}});
  driver->RulesToSet().m_VisibleIfItemExistList = {5};
  driver->RulesToSet().m_sVisibleIfItemExistCheckrule = L"OR";
  CheckingRule(window_);
  EXPECT_FALSE(driver->m_bIsDeviceExist);
  // Item 5 is installed, so the visibility rule turns the false left by the hardware rule into
  // true. With the calls swapped, CheckingRule would write false last.
  CheckVisibleAndInvisible(window_);
  EXPECT_TRUE(driver->m_bIsDeviceExist);
}

// Existence is judged by the installed and newer flags, not by the applicability being written. If
// hiding the first item made it count as absent, the second would be shown.
TEST_F(RulesTest, ResultDoesNotDependOnTheOrderOfTheChain) {
  // Items 1 and 2 hide each other when the other is offered; both are offered,
  // so both end hidden whichever is evaluated first.
  CItem* first = Add({.number = 1, .type = kTypeOptionalApplication, .iniNewer = true});
  CItem* second = Add({.number = 2, .type = kTypeOptionalApplication, .iniNewer = true});
  first->RulesToSet().m_InvisibleIfItemExistList = {2};
  first->RulesToSet().m_sInvisibleIfItemExistCheckrule = L"OR";
  second->RulesToSet().m_InvisibleIfItemExistList = {1};
  second->RulesToSet().m_sInvisibleIfItemExistCheckrule = L"OR";
  CheckVisibleAndInvisible(window_);
  EXPECT_FALSE(first->m_bIsDeviceExist);
  EXPECT_FALSE(second->m_bIsDeviceExist);
}

}  // namespace
}  // namespace quorvel
