#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ini/ini_cache.h"
#include "ini/profile.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;

std::wstring Read(const IniDocument& doc, const wchar_t* section, const wchar_t* key, size_t buffer = 65536) {
  return GetProfileValue(&doc, section, key, L"<default>", buffer);
}

TEST(IniDocumentTest, LookupFollowsTheProfileFunctions) {
  const IniDocument doc = IniDocument::Parse(
      L"top=ignored\r\n"
      L"  [ Items ]  \r\n"
      L"  Item_Quantity  =  3  \r\n"
      L"item_quantity=4\r\n"
      L"; Commented=1\r\n"
      L"semi=a;b\r\n"
      L"dq=\"  quoted  \"\r\n"
      L"sq='single'\r\n"
      L"mixed=\"half'\r\n"
      L"inner=a\"b\"\r\n"
      L"lone=\"\r\n"
      L"novalue\r\n"
      L"novalue=hidden by the bare line above\r\n"
      L"empty=\r\n"
      L"ctrlz=\x1a v \x1a\r\n"
      L"nbsp=\u00a0v\u00a0\r\n"
      L"[Broken\r\n"
      L"eq=a=b\r\n"
      L"[items]\r\n"
      L"Second=only in the later section\r\n"
      L"[Other]\n"
      L"lf=unix\r"
      L"cr=old mac\r\n");
  const struct {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* expected;
  } cases[] = {
      {L"ITEMS", L"ITEM_QUANTITY", L"3"},        // case ignored, first occurrence wins
      {L"Items", L"Commented", L"<default>"},    // a comment line is no key
      {L"Items", L"semi", L"a;b"},               // the profile reader keeps ";" inside a value
      {L"Items", L"dq", L"  quoted  "},          // one pair of quotes removed, inner blanks kept
      {L"Items", L"sq", L"single"},
      {L"Items", L"mixed", L"\"half'"},          // quotes must match
      {L"Items", L"inner", L"a\"b\""},
      {L"Items", L"lone", L"\""},
      {L"Items", L"novalue", L"<default>"},      // a line without "=" holds no value, and hides later ones
      {L"Items", L"; COMMENTED", L"1"},          // a comment is found by its whole name, as the system does
      {L" items\t", L"\tsemi ", L"a;b"},        // blanks around the names asked for are ignored
      {L"Items", L"ctrlz", L"v"},                // 0x1A is a blank; U+00A0 is text
      {L"Items", L"nbsp", L"\u00a0v\u00a0"},
      {L"Items", L"[Broken", L"<default>"},      // a "[" without "]" is a key line, not a header
      {L"Items", L"empty", L""},
      {L"Items", L"eq", L"a=b"},
      {L"Items", L"Second", L"<default>"},       // only the first section of a name is searched
      {L"Other", L"lf", L"unix"},
      {L"Other", L"cr", L"old mac"},
      {L"Missing", L"x", L"<default>"},
      {L"", L"top", L"<default>"},               // keys before any header belong to no section
  };
  for (const auto& c : cases) EXPECT_EQ(Read(doc, c.section, c.key), c.expected) << c.section << L"/" << c.key;
}

// A catalog repeats the same key names in thousands of sections: each name
// must resolve within its own section, the first line of a name must win in
// every one of them, and a repeated section must stay hidden behind the first.
TEST(IniDocumentTest, ManySectionsWithTheSameKeysKeepTheirOwnValues) {
  std::wstring text;
  const int kSections = 3000;
  for (int n = 1; n <= kSections; ++n) {
    const std::wstring number = std::to_wstring(n);
    text += L"[Item_" + number + L"]\r\nTitle_ENG=title " + number + L"\r\nHW_ID_" + number + L"=id\r\n" +
            L"title_eng=later " + number + L"\r\n";
  }
  text += L"[ITEM_7]\r\nTitle_ENG=repeated section\r\nExtra=1\r\n";
  // A section of many keys, as a language table is.
  text += L"[Big]\r\n";
  for (int k = 1; k <= 200; ++k) text += L"Key" + std::to_wstring(k) + L"=" + std::to_wstring(k) + L"\r\n";
  text += L"KEY50=repeated key\r\nbare\r\nBARE=hidden by the bare line\r\n";
  const IniDocument doc = IniDocument::Parse(std::move(text));
  for (int k = 1; k <= 200; ++k) ASSERT_EQ(doc.Find(L"big", L"key" + std::to_wstring(k)), std::to_wstring(k)) << k;
  EXPECT_FALSE(doc.Find(L"Big", L"Key201").has_value());
  EXPECT_FALSE(doc.Find(L"Big", L"Bare").has_value());
  EXPECT_EQ(doc.KeyNumbers(L"Big", L"KEY").size(), 200u);
  for (int n = 1; n <= kSections; ++n) {
    const std::wstring section = L"item_" + std::to_wstring(n);
    ASSERT_EQ(doc.Find(section, L"TITLE_ENG"), L"title " + std::to_wstring(n)) << n;
    ASSERT_EQ(doc.KeyNumbers(section, L"hw_id_"), std::vector<int>{n}) << n;
    ASSERT_FALSE(doc.Find(section, L"Extra").has_value()) << n;
  }
  EXPECT_FALSE(doc.Find(L"Item_0", L"Title_ENG").has_value());
  EXPECT_EQ(doc.ItemSectionNumbers().size(), static_cast<size_t>(kSections));
  EXPECT_EQ(doc.SectionNames().size(), static_cast<size_t>(kSections) + 1);  // and Big
  EXPECT_EQ(doc.KeyNames(L"Item_7"), (std::vector<std::wstring>{L"Title_ENG", L"HW_ID_7", L"title_eng"}));
}

// A short section is read from its lines at each lookup and a long one from
// the table built at the parse: sections on either side of the boundary, with
// every kind of line, read alike.
TEST(IniDocumentTest, ShortAndLongSectionsReadAlike) {
  std::wstring text;
  for (const int lines : {1, 31, 32, 33, 40}) {
    text += L"[S" + std::to_wstring(lines) + L"]\r\n";
    const std::wstring special[] = {L"bare", L"bare=hidden", L";c=comment", L" K2  =  two ", L"k2=hidden",
                                    L"[open=x", L"=empty name", std::wstring(L"nul\0cut=v\0w", 11)};
    int written = 0;
    for (const std::wstring& line : special) {
      if (written++ == lines) break;
      text += line + L"\r\n\r\n";
    }
    for (; written < lines; ++written) text += L"K" + std::to_wstring(written) + L"=" + std::to_wstring(written) + L"\n";
  }
  const IniDocument doc = IniDocument::Parse(text);
  for (const int lines : {31, 32, 33, 40}) {
    const std::wstring section = L"s" + std::to_wstring(lines);
    const std::string what = "S" + std::to_string(lines);
    EXPECT_FALSE(doc.Find(section, L"bare").has_value()) << what;
    EXPECT_EQ(doc.Find(section, L";C"), L"comment") << what;
    EXPECT_EQ(doc.Find(section, L"k2"), L"two") << what;
    EXPECT_EQ(doc.Find(section, L"[OPEN"), L"x") << what;
    EXPECT_EQ(doc.Find(section, L""), L"empty name") << what;
    EXPECT_EQ(doc.Find(section, L"nul"), L"v") << what;
    EXPECT_EQ(doc.Find(section, L"K" + std::to_wstring(lines - 1)), std::to_wstring(lines - 1)) << what;
    EXPECT_FALSE(doc.Find(section, L"K" + std::to_wstring(lines)).has_value()) << what;
    std::vector<std::wstring> names = {L"bare", L"K2", L"k2", L"[open", L"", L"nul"};
    for (int k = 8; k < lines; ++k) names.push_back(L"K" + std::to_wstring(k));
    EXPECT_EQ(doc.KeyNames(section), names) << what;
    std::vector<int> numbers = {2};  // K2 and k2
    for (int k = 8; k < lines; ++k) numbers.push_back(k);
    EXPECT_EQ(doc.KeyNumbers(section, L"k"), numbers) << what;
  }
  EXPECT_EQ(doc.KeyNames(L"S1"), std::vector<std::wstring>{});
  EXPECT_FALSE(doc.Find(L"S1", L"K1").has_value());
}

TEST(IniDocumentTest, ValuesAreCutToTheBuffer) {
  const std::wstring longValue(70000, L'v');
  const IniDocument doc = IniDocument::Parse(L"[S]\r\nk=" + longValue + L"\r\nq=\"abcdef\"\r\n");
  EXPECT_EQ(Read(doc, L"S", L"k").size(), 65535u);
  EXPECT_EQ(Read(doc, L"S", L"k", 254).size(), 253u);
  EXPECT_EQ(Read(doc, L"S", L"q", 4), L"abc");
  EXPECT_EQ(Read(doc, L"S", L"q", 7), L"abcde");  // inner text exactly filling the buffer loses a character
  EXPECT_EQ(Read(doc, L"S", L"q", 8), L"abcdef");
}

// One string serves for many values read one after another: each is what a
// read of its own gives, whatever the read before left in the string.
TEST(IniDocumentTest, ValuesReadIntoOneStringAreThoseReadEachOnItsOwn) {
  const IniDocument doc = IniDocument::Parse(L"[S]\r\nlong=a long value, longer than the rest\r\nq=\"abcdef\"\r\n"
                                             L"e=\r\nbare\r\n");
  const struct {
    const wchar_t* key;
    const wchar_t* defaultValue;
    size_t buffer;
  } reads[] = {{L"long", L"", 100},   {L"missing", L"dflt  ", 100}, {L"long", L"", 100}, {L"q", L"", 7},
               {L"long", L"", 0},     {L"e", L"x", 100},            {L"long", L"", 5},   {L"bare", L"\"d\"", 100},
               {L"long", L"", 100},   {L"missing", L"", 100},       {L"q", L"", 8}};
  const IniDocument::SectionRef section = doc.SectionNamed(L"S");
  std::wstring value = L"left from before";
  for (const auto& read : reads) {
    GetProfileValueInto(section, read.key, read.defaultValue, read.buffer, value);
    EXPECT_EQ(value, GetProfileValue(&doc, L"S", read.key, read.defaultValue, read.buffer))
        << read.key << " " << read.buffer;
  }
}

TEST(IniDocumentTest, DefaultsLoseTrailingSpacesAndEnclosingQuotes) {
  const IniDocument doc = IniDocument::Parse(L"[S]\r\n");
  EXPECT_EQ(GetProfileValue(&doc, L"S", L"k", L"dflt  ", 100), L"dflt");
  EXPECT_EQ(GetProfileValue(&doc, L"S", L"k", L"dflt\t", 100), L"dflt\t");
  EXPECT_EQ(GetProfileValue(&doc, L"S", L"k", L" ", 100), L" ");
  EXPECT_EQ(GetProfileValue(&doc, L"S", L"k", L"\"dflt\"", 100), L"dflt");
}

TEST(IniDocumentTest, KeyNamesListOnlyLinesWithEqualsAndNoComments) {
  const IniDocument doc = IniDocument::Parse(L"[S]\r\na=1\r\nbare\r\n;c=2\r\nb=\r\n");
  EXPECT_EQ(doc.KeyNames(L"s"), (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_TRUE(doc.KeyNames(L" S ").empty());  // the listing takes the section name as given
}

TEST(IniDocumentTest, SectionNamesAreListedOnceInFileOrder) {
  const IniDocument doc = IniDocument::Parse(L"k=before any\n[ B ]\n[a]\n[b]\n[ [c] ]\n[unclosed\n");
  EXPECT_EQ(doc.SectionNames(), (std::vector<std::wstring>{L"B", L"a", L"[c]"}));
}

TEST(IniDocumentTest, ItemSectionNumbersAreThoseItemPercentDFormats) {
  const IniDocument doc = IniDocument::Parse(L"[Item_3]\n[ITEM_1]\n[Item_01]\n[Item_x]\n[Item_]\n[Item_12]\n");
  EXPECT_EQ(doc.ItemSectionNumbers(), (std::vector<int>{1, 3, 12}));
}

TEST(IniDocumentTest, KeyNumbersAreThoseOfKeysPrefixPercentDFormats) {
  const IniDocument doc = IniDocument::Parse(
      L"[S]\nhw_id_7=a\nHW_ID_2=\nHW_ID_02=x\nHW_ID_=x\nHW_ID_3x=x\nHW_ID_2147483647=x\nHW_ID_2147483648=x\n"
      L"Version_5=x\n[T]\nHW_ID_1=x\n");
  EXPECT_EQ(doc.KeyNumbers(L"s", L"HW_ID_"), (std::vector<int>{2, 7, 2147483647}));
  EXPECT_EQ(doc.KeyNumbers(L"S", L"Version_"), (std::vector<int>{5}));
  EXPECT_TRUE(doc.KeyNumbers(L"U", L"HW_ID_").empty());
}

// A driver's three lists are numbered by one reading of its keys: the numbers
// of the prefixes together are those of each prefix on its own, joined, in a
// short section and in a long one.
TEST(IniDocumentTest, KeyNumbersOfManyPrefixesAreThoseOfEachJoined) {
  std::wstring keys = L"hw_id_7=a\nHW_ID_2=\nHW_ID_02=x\nVersion_2=x\nversion_9=x\nDate_3=x\nDATE_7=x\n"
                      L"Date_2147483648=x\nHW_ID_=x\nVersion_1x=x\nDate_11=x\n";
  std::wstring longKeys = keys;
  for (int k = 0; k < 40; ++k) longKeys += L"Other" + std::to_wstring(k) + L"=x\n";
  const IniDocument doc = IniDocument::Parse(L"[Short]\n" + keys + L"[Long]\n" + longKeys);
  const std::wstring_view prefixes[] = {L"HW_ID_", L"Version_", L"Date_"};
  for (const wchar_t* section : {L"Short", L"Long", L"Missing"}) {
    std::vector<int> joined;
    for (const std::wstring_view prefix : prefixes) {
      for (const int k : doc.KeyNumbers(section, prefix)) joined.push_back(k);
    }
    std::sort(joined.begin(), joined.end());
    joined.erase(std::unique(joined.begin(), joined.end()), joined.end());
    EXPECT_EQ(doc.SectionNamed(section).KeyNumbers(prefixes), joined) << section;
  }
  EXPECT_EQ(doc.SectionNamed(L"Short").KeyNumbers(prefixes), (std::vector<int>{2, 3, 7, 9, 11}));
}

// Everything the document tells, compared between two parses.
void ExpectSameDocument(const IniDocument& expected, const IniDocument& actual, const std::string& what) {
  const auto sections = expected.SectionNames();
  ASSERT_EQ(actual.SectionNames(), sections) << what;
  EXPECT_EQ(actual.ItemSectionNumbers(), expected.ItemSectionNumbers()) << what;
  for (const std::wstring& section : sections) {
    const auto keys = expected.KeyNames(section);
    ASSERT_EQ(actual.KeyNames(section), keys) << what;
    EXPECT_EQ(actual.KeyNumbers(section, L"K"), expected.KeyNumbers(section, L"K")) << what;
    for (const std::wstring& key : keys) ASSERT_EQ(actual.Find(section, key), expected.Find(section, key)) << what;
  }
}

class IniFileTest : public SimTest {};

TEST_F(IniFileTest, EncodingsAreRecognisedByTheirMark) {
  WriteUtf16File(L"D:\\u16.ini", L"[S]\r\nk=\u20ac \u00e9 \u4e2d\r\n");
  WriteFile(L"D:\\ansi.ini", "[S]\r\nk=\x80 \xe9\r\n");
  WriteFile(L"D:\\utf8.ini", "\xEF\xBB\xBF[S]\r\nk=\xE2\x82\xAC \xC3\xA9\r\n");
  EXPECT_EQ(ReadProfileString(L"D:\\u16.ini", L"S", L"k", L"", 100), L"\u20ac \u00e9 \u4e2d");
  EXPECT_EQ(ReadProfileString(L"D:\\ansi.ini", L"S", L"k", L"", 100), L"\u20ac \u00e9");
  EXPECT_EQ(ReadProfileString(L"D:\\utf8.ini", L"S", L"k", L"", 100), L"\u20ac \u00e9");
}

// ASCII text of exactly that many characters, ending inside a value.
std::wstring Prefix(size_t chars) {
  std::wstring text = L"[Big]\r\nlong=";
  return text + std::wstring(chars - text.size(), L'a');
}

// The end of that value, then sections whose characters need one, then two,
// then (where wchar_t has 32 bits) four bytes each to be kept.
std::wstring Rest() {
  std::wstring text = L"|\r\n";
  for (int n = 1; n <= 3000; ++n) {
    const std::wstring number = std::to_wstring(n);
    text += L"[Item_" + number + L"]\r\nK" + number + L"=v " + number + L"\r\n";
    if (n == 1000) text += L"latin=\u00e9\u00ff\r\n";
    if (n == 2000) text += L"cjk=\u4e2d\u6587\r\n";
    if (n == 2500) text += L"astral=\U0001F600 x\r\n";
  }
  return text;
}

// A big file is decoded a piece at a time (64 KiB); wherever the pieces meet
// (inside a surrogate pair or a UTF-8 sequence, or inside an unfinished one)
// and whenever the kept text has to widen, every value is what decoding the
// whole file at once gives.
TEST_F(IniFileTest, ParsingBytesGivesWhatDecodingThemWholeGives) {
  const std::string le = "\xFF\xFE";
  const std::string bom8 = "\xEF\xBB\xBF";
  std::vector<std::pair<std::string, std::string>> files;
  // UTF-16: a surrogate pair whose leading unit ends the first piece, and two
  // leading units in a row there (the first stands alone, the second pairs).
  files.emplace_back("UTF-16LE, split pair", le + ToUtf16LE(Prefix(32767) + L"\U0001F600" + Rest()));
  files.emplace_back("UTF-16LE, two leading units",
                     le + ToUtf16LE(Prefix(32766)) + std::string("\x3D\xD8\x3D\xD8\x00\xDE", 6) + ToUtf16LE(Rest()));
  std::string big = files[0].second;
  for (size_t i = 0; i + 1 < big.size(); i += 2) std::swap(big[i], big[i + 1]);
  files.emplace_back("UTF-16BE, split pair", big);
  // UTF-8: a three-byte character across the piece's end, and one cut short.
  files.emplace_back("UTF-8, split character", bom8 + ToUtf8(Prefix(65535) + L"\u20ac" + Rest()));
  files.emplace_back("UTF-8, unfinished character", bom8 + ToUtf8(Prefix(65534)) + "\xE2\x82" + "A" + ToUtf8(Rest()));
  // The system's code page: one byte a character, 0x80 to 0x9F included.
  std::string ansi = "[Big]\r\n";
  for (int n = 1; n <= 9000; ++n) ansi += "[Item_" + std::to_string(n) + "]\r\nK" + std::to_string(n) + "=\x80\x9f\xe9 v\r\n";
  files.emplace_back("ANSI", ansi);
  for (const auto& [what, bytes] : files) {
    ASSERT_GT(bytes.size(), 2u * 65536u) << what;
    ExpectSameDocument(IniDocument::Parse(DecodeIniBytes(bytes)), IniDocument::ParseBytes(bytes), what);
  }
  const auto endOfLong = [](const std::string& bytes) {
    const std::wstring value = IniDocument::ParseBytes(bytes).Find(L"Big", L"long").value_or(L"");
    return value.substr(value.find_last_of(L'a') + 1);
  };
  EXPECT_EQ(endOfLong(files[0].second), L"\U0001F600|");
  EXPECT_EQ(endOfLong(files[2].second), L"\U0001F600|");
  EXPECT_EQ(endOfLong(files[3].second), L"\u20ac|");
  EXPECT_EQ(endOfLong(files[4].second), L"\uFFFDA|");
  const IniDocument wide = IniDocument::ParseBytes(files[3].second);
  EXPECT_EQ(wide.Find(L"Item_1000", L"latin"), L"\u00e9\u00ff");
  EXPECT_EQ(wide.Find(L"Item_2000", L"cjk"), L"\u4e2d\u6587");
  EXPECT_EQ(wide.Find(L"Item_2500", L"astral"), L"\U0001F600 x");
  EXPECT_EQ(IniDocument::ParseBytes(ansi).Find(L"Item_9000", L"K9000"), L"\u20ac\u0178\u00e9 v");
}

TEST_F(IniFileTest, AFileIsParsedOnceAndAgainWhenItChanges) {
  WriteFile(L"D:\\Lib\\Omnirun.ini", "[S]\r\nk=1\r\n");
  const size_t before = IniParseCount();
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(ReadProfileString(L"D:\\LIB\\OMNIRUN.INI", L"S", L"k", L"", 10), L"1");
  }
  EXPECT_EQ(IniParseCount() - before, 1u);

  WriteFile(L"D:\\Lib\\Omnirun.ini", "[S]\r\nk=22\r\n");  // another size: seen as changed
  EXPECT_EQ(ReadProfileString(L"D:\\Lib\\Omnirun.ini", L"S", L"k", L"", 10), L"22");
  EXPECT_EQ(IniParseCount() - before, 2u);

  machine_->files.Delete(L"D:\\Lib\\Omnirun.ini");
  EXPECT_EQ(ReadProfileString(L"D:\\Lib\\Omnirun.ini", L"S", L"k", L"gone", 10), L"gone");
}

}  // namespace
}  // namespace quorvel
