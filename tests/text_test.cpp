#include <gtest/gtest.h>

#include <climits>

#include "text/wide_text.h"

namespace quorvel {
namespace {

TEST(WideText, ParseDecimalIntReadsLeadingDigitsLikeWtoi) {
  const struct {
    const wchar_t* text;
    int expected;
  } cases[] = {{L"5", 5}, {L"5s", 5}, {L"abc", 0}, {L"", 0}, {L"  -12x", -12}, {L"+7", 7},
               {L"99999999999", 2147483647}, {L"-99999999999", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(ParseDecimalInt(c.text), c.expected) << c.text;
}

TEST(WideText, UpperCaseCoversAsciiAndLatinLetters) {
  EXPECT_EQ(ToUpper(L"model-a \u00e9\u00ff\u0101\u013a"), L"MODEL-A \u00c9\u0178\u0100\u0139");
  EXPECT_EQ(ToUpper(L"\u00f7\u00df"), L"\u00f7\u00df");  // no single upper-case form
  EXPECT_TRUE(EqualsNoCase(L"Item_Quantity", L"ITEM_QUANTITY"));
  EXPECT_FALSE(EqualsNoCase(L"Item", L"Items"));
}

TEST(WideText, TrimWhiteRemovesTabsAndUnicodeSpaces) {
  EXPECT_EQ(TrimWhite(L"\t a b \u3000\r\n"), L"a b");
  EXPECT_EQ(TrimWhite(L" \t "), L"");
}

TEST(WideText, Utf16RoundTripKeepsCharactersBeyondTheBasicPlane) {
  const std::wstring text = L"A\u00e9\u20ac\U0001F600";
  const std::string bytes = ToUtf16LE(text);
  EXPECT_EQ(bytes.size(), 10u);  // the last character takes a surrogate pair
  EXPECT_EQ(bytes.substr(0, 2), std::string("A\0", 2));
  EXPECT_EQ(FromUtf16LE(bytes), text);
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

// Long texts go block by block: a character outside the basic plane must give
// its surrogate pair wherever it stands, before, in or after a whole block.
TEST(WideText, Utf16OfLongTextsHasEachPairWhereItsCharacterIs) {
  const size_t positions[] = {0, 15, 16, 63, 64, 130, 199, 1000};  // 1000: none in the text
  for (const size_t at : positions) {
    std::wstring text;
    for (size_t i = 0; i < 200; ++i) text.push_back(static_cast<wchar_t>(i % 3 == 0 ? 0x20AC : L'a' + i % 26));
    std::string expected;
    for (size_t i = 0; i < text.size(); ++i) {
      if (i == at) expected += std::string("\x3D\xD8\x00\xDE", 4);  // U+1F600
      const auto u = static_cast<uint32_t>(text[i]);
      expected.push_back(static_cast<char>(u & 0xFF));
      expected.push_back(static_cast<char>(u >> 8));
    }
    if (at < text.size()) text.insert(at, L"\U0001F600");  // one unit or a pair, as wchar_t has it
    EXPECT_EQ(ToUtf16LE(text), expected) << "astral character at " << at;
    EXPECT_EQ(FromUtf16LE(ToUtf16LE(text)), text) << "astral character at " << at;
  }
}

// A unit beyond U+10FFFF (only a 32-bit wchar_t holds one) is no character:
// it gives its low 16 bits wherever it stands, and the pairs after it stay whole.
TEST(WideText, Utf16OfLongTextsGivesUnitsBeyondUnicodeTheirLowBits) {
  if constexpr (sizeof(wchar_t) == 4) {
    for (const size_t at : {size_t{0}, size_t{17}, size_t{40}}) {
      std::wstring text(48, L'x');
      text[at] = static_cast<wchar_t>(0x123456);
      text += L"\U0001F600";
      std::string expected;
      for (size_t i = 0; i < 48; ++i) expected += i == at ? std::string("\x56\x34", 2) : std::string("x\0", 2);
      expected += std::string("\x3D\xD8\x00\xDE", 4);
      EXPECT_EQ(ToUtf16LE(text), expected) << "unit at " << at;
    }
  }
}

// Bytes appended piece by piece are the bytes of the pieces' text converted
// whole, a pair for a character beyond the basic plane wherever it falls.
TEST(WideText, Utf16AppendedPieceByPieceIsTheWholeTextsUtf16) {
  const std::wstring pieces[] = {L"01/02 03:04:05\t", std::wstring(40, L'a') + L"\U0001F600" + std::wstring(20, L'b'),
                                 L"", L"\U0001F600", std::wstring(17, L'\u00E9'), L"\r\n"};
  std::string appended = "\xFF\xFE";
  std::wstring whole;
  for (const std::wstring& piece : pieces) {
    AppendUtf16LE(appended, piece);
    whole += piece;
  }
  EXPECT_EQ(appended, "\xFF\xFE" + ToUtf16LE(whole));
  EXPECT_EQ(FromUtf16LE(std::string_view(appended).substr(2)), whole);
}

TEST(WideText, DecimalTextIsWhatPercentLldWrites) {
  for (const long long value : {0LL, 7LL, 10LL, 2147483647LL, -1LL, -2147483648LL, LLONG_MAX, LLONG_MIN}) {
    EXPECT_EQ(DecimalText(value), FormatW(L"%lld", value)) << value;
  }
}

// Each piece ends where "%ls" stops reading it, at its first NUL.
TEST(WideText, JoinTextIsWhatPercentLsPiecesWrite) {
  const std::wstring withNul(L"ab\0cd", 5);
  const std::wstring cases[][3] = {
      {L"", L"", L""}, {L"Item: ", L"x", L" end"}, {withNul, L" - ", withNul}, {std::wstring(L"\0z", 2), L"", L"q"},
      {std::wstring(600, L'w'), L"\u00e9\u4e2d", L"\r\n"}};
  for (const auto& c : cases) {
    EXPECT_EQ(JoinText({c[0], c[1], c[2]}), FormatW(L"%ls%ls%ls", c[0].c_str(), c[1].c_str(), c[2].c_str()));
  }
}

TEST(WideText, Windows1252MapsItsOwnUpperHalf) {
  EXPECT_EQ(DecodeWindows1252("\x80\x9f\xe9"), L"\u20ac\u0178\u00e9");
}

// A catalog is decoded many bytes at a time where a run of them is ASCII:
// each byte, wherever it stands in a run, decodes as it does alone.
TEST(WideText, Windows1252DecodesEachByteAsAloneWhereverItStands) {
  for (const size_t size : {size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{64}, size_t{100}}) {
    for (int value = 0; value < 256; ++value) {
      for (const size_t at : {size_t{0}, size_t{size / 2}, size_t{size - 1}}) {
        std::string bytes(size, 'a');
        bytes[at] = static_cast<char>(value);
        std::wstring expected(size, L'a');
        expected[at] = DecodeWindows1252(std::string(1, static_cast<char>(value)))[0];
        ASSERT_EQ(DecodeWindows1252(bytes), expected) << size << " " << value << " " << at;
      }
    }
  }
}

// Log lines are converted many characters at a time where a run of them lies
// in the basic plane: each character, wherever it stands, gives the bytes it
// gives alone.
TEST(WideText, Utf16LEGivesEachCharacterItsOwnBytesWhereverItStands) {
  std::vector<wchar_t> odd = {L'\0', L'a', static_cast<wchar_t>(0x00FF), static_cast<wchar_t>(0x0100),
                              static_cast<wchar_t>(0xD7FF), static_cast<wchar_t>(0xFFFF)};
  if constexpr (sizeof(wchar_t) == 4) odd.push_back(static_cast<wchar_t>(0x1F600));
  for (size_t size = 1; size <= 20; ++size) {
    for (const wchar_t c : odd) {
      for (size_t at = 0; at < size; ++at) {
        std::wstring text(size, L'x');
        text[at] = c;
        std::string expected;
        for (const wchar_t each : text) expected += ToUtf16LE(std::wstring(1, each));
        std::string out = "kept";
        AppendUtf16LE(out, text);
        ASSERT_EQ(out, "kept" + expected) << size << " " << static_cast<uint32_t>(c) << " " << at;
      }
    }
  }
}

TEST(WideText, FormatHandlesWideStringsAndLongOutput) {
  EXPECT_EQ(FormatW(L"[%ls] %d", L"x", 5), L"[x] 5");
  const std::wstring longText(5000, L'z');
  EXPECT_EQ(FormatW(L"%ls!", longText.c_str()).size(), 5001u);
}

// A text is written on the stack when it is short and to a growing buffer
// otherwise: every length around the points where one gives way to the other
// comes out whole, its last character included.
TEST(WideText, FormatKeepsEveryCharacterAcrossBufferSizes) {
  for (size_t length : {0u, 1u, 510u, 511u, 512u, 513u, 2047u, 2048u, 2049u, 8191u, 8192u, 8193u, 70000u}) {
    std::wstring text(length, L'a');
    for (size_t i = 0; i < length; i += 97) text[i] = static_cast<wchar_t>(L'b' + i % 20);
    const std::wstring formatted = FormatW(L"<%ls>%d", text.c_str(), 7);
    EXPECT_EQ(formatted, L"<" + text + L">7") << "length " << length;
  }
}

}  // namespace
}  // namespace quorvel
