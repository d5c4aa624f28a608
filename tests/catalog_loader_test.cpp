/*
 * Checks how the text of an INI catalog becomes item records: first the rules for single values on
 * plain strings, then whole catalogs read by GetAllItem, and last the raw reads of runtime keys.
 * The loader tests share one path: the machine's facts are set in window_, a catalog is written to
 * D:\Lib, GetAllItem fills window_.m_items, and the test walks the list from Head(). The facts
 * must be in place before the load, because they decide which items are kept and which title they
 * get. Items belong to that list, so each test is done with one item before it loads the next.
 */
#include <gtest/gtest.h>

#include <optional>

#include "catalog/catalog_loader.h"
#include "catalog/runtime_keys.h"
#include "catalog/value_rule.h"
#include "ini/ini_cache.h"
#include "support/record_printers.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;

// The rows pin down an order of steps. A piece with nothing in it is dropped, but one holding only
// a blank is kept and then trimmed, so "a, " gives "a" and an empty piece. Trimming happens only
// where a delimiter was found: " a " keeps its blanks, while " a , b\t" loses them. An empty text
// still gives one empty piece.
TEST(ValueRuleTest, SplitByDelimiterDropsEmptyPiecesBetweenDelimiters) {
  const struct {
    const wchar_t* text;
    std::vector<std::wstring> expected;
  } cases[] = {
      {L"a,,b", {L"a", L"b"}},   {L"a,b,", {L"a", L"b"}}, {L",a", {L"a"}},
      {L"a, ", {L"a", L""}},     {L" a ", {L" a "}},      {L" a , b\t", {L"a", L"b"}},
      {L"", {L""}},
  };
  for (const auto& c : cases) {
    std::vector<std::wstring> out;
    SplitByDelimiter(out, c.text, L',');
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(ValueRuleTest, TrimSpacesAndBreaksKeepsTabs) {
  std::wstring text = L" \r\n\tx\t \n";
  // Trimming from the end takes the line feed and the blank and then stops at the tab, so the tab
  // protects whatever lies inside it.
  EXPECT_TRUE(TrimSpacesAndBreaks(text));
  EXPECT_EQ(text, L"\tx\t");
  text = L" \r\n ";
  // The result tells whether any text is left: false goes with a string that is now empty.
  EXPECT_FALSE(TrimSpacesAndBreaks(text));
  EXPECT_EQ(text, L"");
}

// The cut comes before the trim, so the blank in front of the semicolon goes too. Unlike
// TrimSpacesAndBreaks, this rule also removes tabs at the ends.
TEST(ValueRuleTest, ValueIsCutAtTheFirstSemicolonAndTrimmed) {
  EXPECT_EQ(ApplyCatalogValueRule(L"setup.exe /s ;silent"), L"setup.exe /s");
  EXPECT_EQ(ApplyCatalogValueRule(L"\t a \t"), L"a");
  EXPECT_EQ(ApplyCatalogValueRule(L";all comment"), L"");
}

// A loader reads an item's values one after another into one string: each
// value read so must be what a read of its own gives, whatever the value
// before it left in the string (longer, quoted, or none at all), in a short
// section and in a long one.
TEST(ValueRuleTest, ValuesReadIntoOneStringAreThoseReadEachOnItsOwn) {
  std::wstring text = L"[Short]\r\n";
  const wchar_t* lines[] = {L"long=a value longer than any after it ;comment", L"quoted=\"q\"", L"empty=",
                            L"bare", L"semi=;only comment", L"blank=  \t x \t  ", L"nul=v\u0001"};
  for (const wchar_t* line : lines) text += std::wstring(line) + L"\r\n";
  text += L"[Long]\r\n";
  for (const wchar_t* line : lines) text += std::wstring(line) + L"\r\n";
  // Forty more keys give the second section 47 lines against 7 in the first. K39 exists only
  // there, so in the short section it is one more missing key.
  for (int k = 0; k < 40; ++k) text += L"K" + std::to_wstring(k) + L"=" + std::to_wstring(k) + L"\r\n";
  const IniDocument doc = IniDocument::Parse(text);
  // The longest value comes back just before a missing, an empty and a bare key, where leftovers
  // in the string would show. " QUOTED " differs from the catalog's key in case and outer blanks,
  // and both ways of reading must treat it alike.
  const wchar_t* keys[] = {L"long", L"missing", L"quoted", L"long", L"empty", L"long", L"bare", L"semi",
                           L"blank", L"long", L" QUOTED ", L"nul", L"K39", L"missing", L"long"};
  for (const wchar_t* section : {L"Short", L"Long"}) {
    const IniDocument::SectionRef found = doc.SectionNamed(section);
    // Declared outside the key loop on purpose: it must still hold the previous key's value when
    // the next one is read. A fresh string per key would leave nothing to test.
    std::wstring value;
    for (const wchar_t* key : keys) {
      ReadCatalogValueInto(found, key, value);
      EXPECT_EQ(value, ReadCatalogValue(&doc, section, key)) << section << " " << key;
    }
  }
}

// A piece that is no reference becomes 0 so that the later ones keep their places, as in {3, 0,
// 5}. With no valid reference after it, no 0 is kept: "Item_3,x" gives just {3}.
TEST(ValueRuleTest, ReferenceListsKeepPositions) {
  EXPECT_EQ(ParseItemReferences(L"Item_3, Item_7"), (std::vector<uint32_t>{3, 7}));
  EXPECT_EQ(ParseItemReferences(L"Item_3,x,Item_5"), (std::vector<uint32_t>{3, 0, 5}));
  EXPECT_EQ(ParseItemReferences(L"Item_3,x"), (std::vector<uint32_t>{3}));
  EXPECT_EQ(ParseItemReferences(L"item_3"), (std::vector<uint32_t>{}));  // the prefix is case-sensitive
}

TEST(ValueRuleTest, TypeWordsGiveTheirCodes) {
  EXPECT_EQ(ItemTypeFromWord(L"DRIVER"), kTypeDriver);
  EXPECT_EQ(ItemTypeFromWord(L"RECOMMENDED_APPLICATION"), kTypeRecommendedApplication);
  EXPECT_EQ(ItemTypeFromWord(L"OPTIONAL_APPLICATION"), kTypeOptionalApplication);
  EXPECT_EQ(ItemTypeFromWord(L"HOTFIX"), kTypeHotfix);
  // An unknown word gets a code of its own instead of failing. Lower-case words are tried through
  // the loader tests below, as in Type=driver.
  EXPECT_EQ(ItemTypeFromWord(L"TOOL"), kTypeWrong);
}

// Gives each test the same machine to start from: a 64-bit system, MODEL-A, language 0409. Tests
// that need another one change window_ before they load.
class CatalogLoaderTest : public SimTest {
 protected:
  CatalogLoaderTest() : window_(ChooseDisplayVariant(96, 96, 1366, 768)) {
    // The case differs from the Omnirun.ini that WriteCatalog writes, so the tests also rely on
    // file names being found whatever their case, as on Windows.
    window_.m_szCatalogFilePath = L"D:\\Lib\\OMNIRUN.INI";
    window_.m_strDMIModel = L"MODEL-A";
    window_.m_bIs64BitOS = true;
    // This code and the OS version below are both keys of the catalog's [OS_Language_Tag] section,
    // which turns them into the tags ENG and W7.
    window_.m_szUILanguageCode = L"0409";
    window_.m_szOSVersion = L"WNT_6.1_PROFESSIONAL";
  }

  // A catalog whose Item_1 section holds the given lines.
  void WriteCatalog(const std::wstring& itemLines, const std::wstring& header = L"") {
    // The header goes in before [Items], so any lines in it without a section heading of their own
    // would join [OS_Language_Tag]. The item lines come last and all fall under [Item_1], the one
    // section that the quantity of 1 allows.
    WriteUtf16File(L"D:\\Lib\\Omnirun.ini",
                   L"[OS_Language_Tag]\r\n0409=ENG\r\n0407=GER\r\nWNT_6.1_PROFESSIONAL=W7\r\n" + header +
                       L"[Items]\r\nItem_Quantity=1\r\n[Item_1]\r\n" + itemLines);
  }

  // Clearing the list first means that Head() can only be the item of this call, or null when the
  // loader refused it. The pointer leads into the list, so use it before the next call.
  CItem* LoadSingle(const std::wstring& itemLines) {
    window_.m_items.Clear();
    WriteCatalog(itemLines);
    GetAllItem(window_);
    return window_.m_items.Head();
  }

  MainWindowState window_;
};

// One matching entry in a comma-separated list is enough, case does not count, and an empty or
// absent key sets no limit. Entries are compared whole: MODEL-AB does not match MODEL-A. A
// System_Type that names neither width, such as WIN64, shuts the item out on both.
TEST_F(CatalogLoaderTest, ModelAndSystemTypeDecideWhetherAnItemIsLoaded) {
  const struct {
    const wchar_t* lines;
    bool is64;
    bool loaded;
  } cases[] = {
      {L"Model=MODEL-A, MODEL-B\r\n", true, true},
      {L"Model=model-a\r\n", true, true},
      {L"Model=\r\n", true, true},
      {L"Model=MODEL-C\r\n", true, false},
      {L"Model=MODEL-AB\r\n", true, false},
      {L"System_Type=64BIT\r\n", false, false},
      {L"System_Type=64bit\r\n", true, true},
      {L"System_Type=WIN64\r\n", true, false},
      {L"System_Type=WIN64\r\n", false, false},
      {L"System_Type=32bit,64bit\r\n", false, true},
      {L"System_Type=32bit,64bit\r\n", true, true},
      {L"System_Type=x, 32BIT\r\n", false, true},
  };
  for (const auto& c : cases) {
    window_.m_bIs64BitOS = c.is64;
    // The English title is needed in every row: an item without a usable title is refused too,
    // which would hide the reason under test.
    CItem* item = LoadSingle(std::wstring(c.lines) + L"Title_ENG=T\r\n");
    EXPECT_EQ(item != nullptr, c.loaded) << c.lines << L" on " << (c.is64 ? 64 : 32);
  }
}

// The code 0407 leads to the tag GER, so Title_GER wins over Title_ENG. The fall-back works key by
// key: the description has no German text and takes the English one, although the title is German.
TEST_F(CatalogLoaderTest, TitleFollowsTheLanguageTagWithEnglishFallBack) {
  window_.m_szUILanguageCode = L"0407";
  CItem* item = LoadSingle(L"Title_ENG=English\r\nTitle_GER=Deutsch\r\nDescription_ENG=About\r\n");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(window_.m_szOSLanguageTag, L"GER");
  EXPECT_EQ(window_.m_szOSTag, L"W7");
  EXPECT_EQ(item->GetTitle(), L"Deutsch");
  EXPECT_EQ(item->GetDescription(), L"About");

  item = LoadSingle(L"Title_Eng=English only\r\n");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetTitle(), L"English only");
  EXPECT_EQ(item->m_pRules, nullptr);  // an item without dependences or visibility rules keeps none

  // A title in neither the system's language nor English counts as no title, and the item is left
  // out.
  EXPECT_EQ(LoadSingle(L"Type=DRIVER\r\nTitle_FRA=Seulement\r\n"), nullptr);
}

TEST_F(CatalogLoaderTest, CommonKeysFillTheRecord) {
  CItem* item = LoadSingle(
      L"Type=optional_application\r\nTitle_ENG=Tool ; comment\r\n"
      L"Slient_Install_Cmd=setup.exe /s ;silent\r\nSlient_Uninstall_Cmd=\"\\I386\\un.exe /u\"\r\n"
      L"FileSize=2048\r\nTime=60\r\nCatalog=Utility\r\nDependence=Item_3, Item_7\r\nWait_Time=5s\r\n"
      L"Ignore_Version_Checking=1\r\nOS_Version=W7, W8\r\nLanguage_ID=0409, 0407\r\nRescan=1\r\n"
      L"DisplayVersion=1.2.3\r\nRestart=1\r\n"
      L"Visible_If_Item_Exist=Item_2\r\n"
      L"Invisible_If_Item_Exist=Item_3,x,Item_5\r\nInvisible_If_Item_Exist_Checkrule=AND\r\n"
      L"Visible_If_Item_Not_Exist_Checkrule=AND\r\n");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetItemNo(), 1);
  EXPECT_EQ(item->GetType(), kTypeOptionalApplication);
  EXPECT_EQ(item->GetTitle(), L"Tool");
  EXPECT_EQ(item->GetSlientInstallCmd(), L"setup.exe /s");
  // The quotes around the whole value are taken off, while the leading backslash of the path
  // stays.
  EXPECT_EQ(item->GetSlientUninstallCmd(), L"\\I386\\un.exe /u");
  EXPECT_EQ(item->GetFileSize(), L"2048");
  EXPECT_EQ(item->GetTime(), L"60");
  EXPECT_EQ(item->GetCatalog(), L"Utility");
  EXPECT_EQ(item->Rules().m_DependenceList, (std::vector<uint32_t>{3, 7}));
  EXPECT_EQ(item->GetWaitTime(), 5000u);
  EXPECT_TRUE(item->GetIsIgnoreVersionChecking());
  EXPECT_EQ(item->GetOSVersion(), L"W7, W8");
  ASSERT_NE(item->GetLanguageIDList(), nullptr);
  // Language entries are numbered from 0, whereas hardware ID entries are numbered from 1 as in
  // their keys. OS_Version, also a comma-separated list, stays one text.
  EXPECT_EQ(item->GetLanguageIDList()->m_nIndex, 0);
  EXPECT_EQ(item->GetLanguageIDList()->m_sLanguageID, L"0409");
  ASSERT_NE(item->GetLanguageIDList()->m_pNext, nullptr);
  EXPECT_EQ(item->GetLanguageIDList()->m_pNext->m_nIndex, 1);
  EXPECT_EQ(item->GetLanguageIDList()->m_pNext->m_sLanguageID, L"0407");
  EXPECT_TRUE(item->GetIsRescan());
  EXPECT_EQ(item->GetDisplayVersion(), L"1.2.3");
  EXPECT_TRUE(item->GetIsRestart());
  EXPECT_EQ(item->Rules().m_VisibleIfItemExistList, (std::vector<uint32_t>{2}));
  // The catalog gives this list no check rule, so OR is filled in.
  EXPECT_EQ(item->GetVisibleIfItemExistCheckrule(), L"OR");
  EXPECT_EQ(item->Rules().m_InvisibleIfItemExistList, (std::vector<uint32_t>{3, 0, 5}));
  EXPECT_EQ(item->GetInvisibleIfItemExistCheckrule(), L"AND");
  EXPECT_TRUE(item->Rules().m_VisibleIfItemNotExistList.empty());
  EXPECT_EQ(item->GetVisibleIfItemNotExistCheckrule(), L"");  // no list, no rule
  // None of the keys above sets the row or the check mark; these are the values a newly loaded
  // item starts with.
  EXPECT_EQ(item->GetListRow(), -1);
  EXPECT_FALSE(item->GetChecked());
}

// The limit is the largest number of whole seconds that fits 32 bits in milliseconds: 4294967
// gives 4294967000, while 4294968 would give 4294968000, above the maximum of 4294967295. Larger
// numbers stay at that limit instead of wrapping round to a short wait. Negative numbers and texts
// without a leading number give 0.
TEST_F(CatalogLoaderTest, WaitTimeIsMillisecondsOfTheLeadingNumber) {
  const struct {
    const wchar_t* value;
    uint32_t expected;
  } cases[] = {{L"5", 5000}, {L"5s", 5000}, {L"abc", 0}, {L"", 0}, {L"-5", 0}, {L"4294967", 4294967000u},
               {L"4294968", 4294967000u}, {L"99999999", 4294967000u}, {L"2147483647", 4294967000u}};
  for (const auto& c : cases) {
    CItem* item = LoadSingle(L"Title_ENG=T\r\nWait_Time=" + std::wstring(c.value) + L"\r\n");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetWaitTime(), c.expected) << c.value;
    // Windows wait functions take 0xFFFFFFFF as INFINITE, so the limit has to stay below it and
    // not merely fit the type.
    EXPECT_LT(item->GetWaitTime(), 0xFFFFFFFFu) << c.value << " would wait forever";
  }
}

// The three chains run in parallel: the entries with the same number in each describe one device.
// That is why number 2, which has no keys at all, still gets an empty entry in every chain. IDs
// are stored in upper case.
TEST_F(CatalogLoaderTest, DriverHasOneEntryPerHardwareIdInEachChain) {
  CItem* item = LoadSingle(
      L"Type=driver\r\nTitle_ENG=Audio\r\nHW_ID_Quantity=2\r\nHW_ID_CheckRule=and\r\nIgnore_HW_Checking=1\r\n"
      L"MicrosoftDriver=1\r\nHW_ID_1=pci\\ven_10ec&dev_0269\r\nVersion_1=6.0.1.6\r\nDate_1=01/02/2012\r\n");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetType(), kTypeDriver);
  EXPECT_EQ(item->GetHWIDQuantity(), 2);
  EXPECT_EQ(item->GetHWIDCheckRule(), kCheckRuleAnd);
  EXPECT_TRUE(item->GetIsIgnoreHWChecking());
  EXPECT_TRUE(item->GetIsMicrosoftDriver());
  ASSERT_EQ(ChainLength(item->GetHWIDList()), 2u);
  ASSERT_EQ(ChainLength(item->GetVersionList()), 2u);
  ASSERT_EQ(ChainLength(item->GetDateList()), 2u);
  EXPECT_EQ(item->GetHWIDList()->m_sHWID, L"PCI\\VEN_10EC&DEV_0269");
  EXPECT_EQ(item->GetVersionList()->m_sVersion, L"6.0.1.6");
  EXPECT_EQ(item->GetDateList()->m_sDate, L"01/02/2012");
  EXPECT_EQ(item->GetHWIDList()->m_pNext->m_nIndex, 2);
  EXPECT_EQ(item->GetHWIDList()->m_pNext->m_sHWID, L"");
  EXPECT_EQ(item->GetVersionList()->m_pNext->m_sVersion, L"");
  EXPECT_EQ(item->GetDateList()->m_pNext->m_nIndex, 2);
}

// A driver always ends up with a rule, OR when the word is missing or unknown. Applications and
// hotfixes stay unset in that case, and an unknown type such as TOOL ignores even a valid AND.
TEST_F(CatalogLoaderTest, HardwareRuleDefaultsDependOnType) {
  const struct {
    const wchar_t* type;
    const wchar_t* rule;
    int expected;
  } cases[] = {
      {L"DRIVER", L"or", kCheckRuleOr},          {L"DRIVER", L"XOR", kCheckRuleOr},
      {L"DRIVER", L"", kCheckRuleOr},            {L"HOTFIX", L"XOR", kCheckRuleUnset},
      {L"RECOMMENDED_APPLICATION", L"", kCheckRuleUnset},
      {L"OPTIONAL_APPLICATION", L"AND", kCheckRuleAnd},
      {L"TOOL", L"AND", kCheckRuleUnset},
  };
  for (const auto& c : cases) {
    CItem* item = LoadSingle(L"Title_ENG=T\r\nType=" + std::wstring(c.type) + L"\r\nHW_ID_CheckRule=" + c.rule + L"\r\n");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetHWIDCheckRule(), c.expected) << c.type << L" " << c.rule;
  }
}

// HW_ID_1 is present in each row, so it is the quantity alone that keeps it from being read. A
// negative quantity is reported as 0, not as the number in the catalog.
TEST_F(CatalogLoaderTest, HardwareQuantityThatIsNoPositiveNumberReadsNoEntries) {
  for (const wchar_t* quantity : {L"0", L"-2", L"x", L""}) {
    CItem* item = LoadSingle(L"Title_ENG=T\r\nType=DRIVER\r\nHW_ID_1=A\r\nHW_ID_Quantity=" + std::wstring(quantity) + L"\r\n");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetHWIDQuantity(), 0) << quantity;
    EXPECT_EQ(item->GetHWIDList(), nullptr) << quantity;
  }
}

// The numbers of a chain's entries, in order.
template <typename T>
std::vector<int> EntryIndexes(const T* head) {
  std::vector<int> indexes;
  // Each entry owns the next through a smart pointer, so the walk only borrows raw pointers. A
  // null head gives an empty result.
  for (; head != nullptr; head = head->m_pNext.get()) indexes.push_back(head->m_nIndex);
  return indexes;
}

// A run of numbers without keys shrinks to one empty entry that carries the run's first number.
// With quantity 9 and keys for 1 and 4, the run 2 to 3 becomes entry 2 and the run 5 to 9 becomes
// entry 5, hence {1, 2, 4, 5}. A key at 2147483647 leaves no run after it, and stepping past that
// number would overflow an int.
TEST_F(CatalogLoaderTest, NumbersWithoutKeysReadAsOneEmptyEntryPerRun) {
  const struct {
    const wchar_t* quantity;
    const wchar_t* keys;
    std::vector<int> entries;
  } cases[] = {
      {L"2", L"HW_ID_1=A\r\n", {1, 2}},
      {L"3", L"HW_ID_1=A\r\nHW_ID_3=C\r\n", {1, 2, 3}},
      {L"9", L"HW_ID_1=A\r\nDate_4=1-1-2012\r\n", {1, 2, 4, 5}},
      {L"3", L"HW_ID_5=E\r\n", {1}},  // keys beyond the quantity are not read
      {L"2147483647", L"HW_ID_1=A\r\nVersion_2=1.0\r\n", {1, 2, 3}},
      {L"2147483647", L"HW_ID_2147483647=Z\r\n", {1, 2147483647}},
      {L"1000000", L"", {1}},
  };
  for (const auto& c : cases) {
    CItem* item =
        LoadSingle(L"Title_ENG=T\r\nType=DRIVER\r\nHW_ID_Quantity=" + std::wstring(c.quantity) + L"\r\n" + c.keys);
    ASSERT_NE(item, nullptr);
    // For a driver any of the three keys makes a number count, so all three chains must show the
    // same numbers: Date_4 alone also brings an entry 4 into the hardware ID and version chains.
    EXPECT_EQ(EntryIndexes(item->GetHWIDList()), c.entries) << c.quantity << L" " << c.keys;
    EXPECT_EQ(EntryIndexes(item->GetVersionList()), c.entries) << c.quantity << L" " << c.keys;
    EXPECT_EQ(EntryIndexes(item->GetDateList()), c.entries) << c.quantity << L" " << c.keys;
    // The item reports how many entries it holds after the runs have shrunk, not the quantity
    // written in the catalog.
    EXPECT_EQ(item->GetHWIDQuantity(), static_cast<int>(c.entries.size())) << c.quantity << L" " << c.keys;
  }
}

TEST_F(CatalogLoaderTest, HugeHardwareQuantityKeepsTheKeysAndTheirEmptyRemainder) {
  CItem* driver = LoadSingle(
      L"Title_ENG=T\r\nType=DRIVER\r\nHW_ID_Quantity=2147483647\r\nHW_ID_1=pci\\ven_1\r\nVersion_1=1.0\r\n"
      L"Date_1=1-2-2012\r\n");
  ASSERT_NE(driver, nullptr);
  // One entry for the keys of number 1 and one for the two thousand million numbers after it. An
  // entry for each number would exhaust memory.
  ASSERT_EQ(ChainLength(driver->GetHWIDList()), 2u);
  EXPECT_EQ(driver->GetHWIDList()->m_sHWID, L"PCI\\VEN_1");
  EXPECT_EQ(driver->GetVersionList()->m_sVersion, L"1.0");
  EXPECT_EQ(driver->GetDateList()->m_sDate, L"1-2-2012");
  EXPECT_EQ(driver->GetHWIDList()->m_pNext->m_sHWID, L"");
  EXPECT_EQ(driver->GetVersionList()->m_pNext->m_sVersion, L"");
  EXPECT_EQ(driver->GetDateList()->m_pNext->m_sDate, L"");

  // An application or hotfix counts only its HW_ID_k keys.
  CItem* app = LoadSingle(L"Title_ENG=T\r\nType=OPTIONAL_APPLICATION\r\nHW_ID_Quantity=2147483647\r\nHW_ID_2=B\r\n"
                          L"Version_7=x\r\n");
  ASSERT_NE(app, nullptr);
  // Entry 1 is the empty run before HW_ID_2 and entry 3 the run after it. If Version_7 counted as
  // it does for a driver, entries 7 and 8 would follow.
  EXPECT_EQ(EntryIndexes(app->GetHWIDList()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(app->GetHWIDQuantity(), 3);
  CItem* hotfix = LoadSingle(L"Title_ENG=T\r\nType=HOTFIX\r\nHW_ID_Quantity=2147483647\r\n");
  ASSERT_NE(hotfix, nullptr);
  EXPECT_EQ(EntryIndexes(hotfix->GetHWIDList()), (std::vector<int>{1}));
}

TEST_F(CatalogLoaderTest, ApplicationAndHotfixKeys) {
  CItem* app = LoadSingle(
      L"Type=RECOMMENDED_APPLICATION\r\nTitle_ENG=App\r\nVersion=1.0a\r\nDate=2012/01/01\r\n"
      L"Version_Path=\\\\SOFTWARE\\Vendor\\App\r\nGUID={1234}\r\nHW_ID_Quantity=1\r\nHW_ID_1=acpi\\x\r\n");
  ASSERT_NE(app, nullptr);
  // An application has a single Version and Date key without a number, and each becomes a chain of
  // one entry. The version is put in upper case, as the hardware ID is.
  ASSERT_EQ(ChainLength(app->GetVersionList()), 1u);
  EXPECT_EQ(app->GetVersionList()->m_sVersion, L"1.0A");
  ASSERT_EQ(ChainLength(app->GetDateList()), 1u);
  // The catalog value starts with two backslashes, written as four in the literal; an
  // application's path loses them.
  EXPECT_EQ(app->GetVersionPath(), L"SOFTWARE\\Vendor\\App");
  EXPECT_EQ(app->GetGUID(), L"{1234}");
  ASSERT_EQ(ChainLength(app->GetHWIDList()), 1u);
  EXPECT_EQ(app->GetHWIDList()->m_sHWID, L"ACPI\\X");

  CItem* hotfix = LoadSingle(
      L"Type=HOTFIX\r\nTitle_ENG=KB\r\nHW_ID_Quantity=1\r\nHW_ID_1=kb2533623\r\nVersion=1\r\n"
      L"Version_Path=\\I386\\KB.exe\r\n");
  ASSERT_NE(hotfix, nullptr);
  EXPECT_EQ(hotfix->GetHWIDList()->m_sHWID, L"KB2533623");
  ASSERT_EQ(ChainLength(hotfix->GetVersionList()), 1u);
  EXPECT_EQ(hotfix->GetDateList(), nullptr);
  EXPECT_EQ(hotfix->GetVersionPath(), L"\\I386\\KB.exe");  // only white space is trimmed for a hotfix

  CItem* other = LoadSingle(L"Type=Tool\r\nTitle_ENG=Other\r\nHW_ID_Quantity=1\r\nHW_ID_1=X\r\nVersion=1\r\n");
  ASSERT_NE(other, nullptr);
  // An unknown type does not keep an item out of the list, but its hardware and version keys are
  // not read.
  EXPECT_EQ(other->GetType(), kTypeWrong);
  EXPECT_EQ(other->GetHWIDList(), nullptr);
  EXPECT_EQ(other->GetVersionList(), nullptr);
}

// The quantity is the highest section number looked at, not a count of items: 3 gives items 1 and
// 3, skipping the absent Item_2 and leaving out Item_4. The greatest int must work as well, ending
// with the sections that exist.
TEST_F(CatalogLoaderTest, ItemQuantityBoundsTheSectionsRead) {
  const std::wstring items = L"[Item_1]\r\nTitle_ENG=one\r\n[Item_3]\r\nTitle_ENG=three\r\n[Item_4]\r\nTitle_ENG=four\r\n";
  const struct {
    const wchar_t* quantity;
    std::vector<int> numbers;
  } cases[] = {{L"", {}}, {L"0", {}}, {L"3", {1, 3}}, {L"2147483647", {1, 3, 4}}};
  for (const auto& c : cases) {
    window_.m_items.Clear();
    // This catalog has no [OS_Language_Tag] section, so the items are kept through the English
    // fall-back for titles.
    WriteUtf16File(L"D:\\Lib\\Omnirun.ini", L"[Items]\r\nItem_Quantity=" + std::wstring(c.quantity) + L"\r\n" + items);
    GetAllItem(window_);
    std::vector<int> numbers;
    for (CItem* i = window_.m_items.Head(); i != nullptr; i = i->GetNext()) numbers.push_back(i->GetItemNo());
    EXPECT_EQ(numbers, c.numbers) << c.quantity;
  }
}

// The hotfix the start-up may check ahead must be the one the version check
// asks first, for any model and language: where the catalog cannot settle it
// without them, none.
TEST_F(CatalogLoaderTest, FirstHotfixSurelyCheckedIsTheChainsFirstHotfixWhateverTheModelAndLanguage) {
  const std::wstring driver = L"[Item_1]\r\nType=DRIVER\r\nTitle_ENG=Driver\r\n";
  // Each hotfix has its own number as Version_Path, which lets the checks below tell which one was
  // picked.
  const std::wstring xpOnly = L"[Item_2]\r\nType=HOTFIX\r\nTitle_ENG=XP\r\nSystem_Type=32BIT\r\nVersion_Path=111\r\n";
  const std::wstring plain = L"[Item_3]\r\nType=hotfix\r\nTitle_ENG=Any\r\nVersion_Path=222\r\n";
  // Whether this hotfix and the German-only one are loaded depends on the model or the language.
  // On some machines the later hotfix would come first, so naming either would be a guess and the
  // expected answer is none.
  const std::wstring forModel = L"[Item_3]\r\nType=HOTFIX\r\nTitle_ENG=M\r\nModel=MODEL-A\r\nVersion_Path=333\r\n";
  const std::wstring germanOnly = L"[Item_3]\r\nType=HOTFIX\r\nTitle_GER=Nur\r\nVersion_Path=444\r\n";
  const std::wstring later = L"[Item_4]\r\nType=HOTFIX\r\nTitle_ENG=Later\r\nVersion_Path=555\r\n";
  const struct {
    const char* name;
    const wchar_t* quantity;
    std::wstring items;
    bool is64BitOS;
    std::optional<std::wstring> expected;
  } cases[] = {
      {"after a driver and a hotfix refused for the width", L"4", driver + xpOnly + plain + later, true, L"222"},
      {"the first hotfix on a 32-bit machine", L"4", driver + xpOnly + plain + later, false, L"111"},
      {"an earlier hotfix that names a model", L"4", driver + forModel + later, true, std::nullopt},
      {"an earlier hotfix without an English title", L"4", driver + germanOnly + later, true, std::nullopt},
      {"hotfixes beyond the item quantity", L"2", driver + plain + later, true, std::nullopt},
      {"no hotfix", L"1", driver, true, std::nullopt},
  };
  const struct {
    const wchar_t* model;
    const wchar_t* language;
  } machines[] = {{L"MODEL-A", L"0409"}, {L"MODEL-A", L"0407"}, {L"MODEL-B", L"0409"}};
  for (const auto& c : cases) {
    WriteUtf16File(L"D:\\Lib\\Omnirun.ini", L"[OS_Language_Tag]\r\n0409=ENG\r\n0407=GER\r\n[Items]\r\nItem_Quantity=" +
                                                std::wstring(c.quantity) + L"\r\n" + c.items);
    // It is given only the catalog's path and the system's width, never the model or language, so
    // its answer has to hold for every machine tried below.
    const auto surely = FirstHotfixSurelyChecked(L"D:\\Lib\\OMNIRUN.INI", c.is64BitOS);
    EXPECT_EQ(surely, c.expected) << c.name;
    // No answer promises nothing, so there is no chain to compare with.
    if (!surely) continue;
    for (const auto& m : machines) {
      window_.m_items.Clear();
      window_.m_bIs64BitOS = c.is64BitOS;
      window_.m_strDMIModel = m.model;
      window_.m_szUILanguageCode = m.language;
      GetAllItem(window_);
      // Drivers may stand before the first hotfix in the list, so the walk passes over the other
      // types.
      const CItem* first = window_.m_items.Head();
      while (first != nullptr && first->GetType() != kTypeHotfix) first = first->GetNext();
      ASSERT_NE(first, nullptr) << c.name;
      EXPECT_EQ(first->m_sVersionPath.str(), *surely) << c.name << " on " << ToUtf8(m.model);
    }
  }
  EXPECT_EQ(FirstHotfixSurelyChecked(L"D:\\Lib\\MISSING.INI", true), std::nullopt);
}

TEST_F(CatalogLoaderTest, MissingCatalogGivesAnEmptyList) {
  GetAllItem(window_);
  EXPECT_TRUE(window_.m_items.Empty());
  EXPECT_EQ(window_.m_nItemQuantity, 0);
  // The fixture does set an OS version, but without a catalog there is no section to turn it into
  // a tag.
  EXPECT_EQ(window_.m_szOSTag, L"");
}

TEST_F(CatalogLoaderTest, TheCatalogIsParsedOnceForAllItsKeys) {
  std::wstring text = L"[Items]\r\nItem_Quantity=200\r\n";
  for (int n = 1; n <= 200; ++n) {
    text += FormatW(L"[Item_%d]\r\nType=DRIVER\r\nTitle_ENG=Driver %d\r\nHW_ID_Quantity=3\r\n", n, n);
  }
  WriteUtf16File(L"D:\\Lib\\Omnirun.ini", text);
  // The counter keeps running, so only its growth during the load is compared. The catalog is
  // written before this point to keep that step out of the count.
  const size_t before = IniParseCount();
  GetAllItem(window_);
  EXPECT_EQ(window_.m_items.Size(), 200u);
  EXPECT_EQ(IniParseCount() - before, 1u);
}

// These reads do not go through the catalog value rule: the semicolon and the text after it stay
// in the value. They take a drive and an item number, and find the catalog in that drive's Lib
// folder.
TEST_F(CatalogLoaderTest, RuntimeKeysAreReadRawIntoTheSmallBuffer) {
  WriteCatalog(L"Title_ENG=T\r\nMoreCheckIfRun=\\I386\\Check.exe /q ; kept\r\nRBTAFTINST=1\r\nPostCheck=" +
               std::wstring(300, L'p') + L"\r\n");
  EXPECT_EQ(ReadRuntimeItemKey(L"D:", 1, L"MoreCheckIfRun"), L"\\I386\\Check.exe /q ; kept");
  EXPECT_EQ(ReadRuntimeItemNumber(L"D:", 1, L"RBTAFTINST"), 1);
  EXPECT_EQ(ReadRuntimeItemNumber(L"D:", 1, L"RBTAFTPRE"), 0);
  // The value has 300 characters in the catalog and comes back cut to 253, with no error. An
  // absent number reads as 0, and an absent section or catalog as an empty text.
  EXPECT_EQ(ReadRuntimeItemKey(L"D:", 1, L"PostCheck").size(), 253u);
  EXPECT_EQ(ReadRuntimeItemKey(L"D:", 2, L"PreCheck"), L"");
  EXPECT_EQ(ReadRuntimeItemKey(L"E:", 1, L"MoreCheckIfRun"), L"");  // no catalog there
}

}  // namespace
}  // namespace quorvel
