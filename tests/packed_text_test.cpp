#include <gtest/gtest.h>

#include <utility>

#include "support/record_printers.h"
#include "records/item_number_list.h"
#include "text/packed_text.h"

namespace quorvel {
namespace {

TEST(PackedText, KeepsEveryCharacterNarrowOrWide) {
  const std::wstring cases[] = {
      L"",
      L"Synthetic item 7",
      L"1.2.3.4",                               // short texts are kept in place of an address
      L"1.2.3.45",
      L"\u00e9",
      L"Caf\u00e9 \u00ff\u0080",               // the upper Latin-1 half still fits a byte
      L"Title \u4e2d\u6587",                    // one character past U+00FF widens the whole text
      std::wstring(L"a\0b", 3),                 // an inner null is a character like any other
      std::wstring(70000, L'x') + L"\u0100",    // long, and widened by its last character
  };
  for (const std::wstring& text : cases) {
    const PackedText packed(text);
    EXPECT_EQ(packed.str(), text);
    EXPECT_EQ(packed.size(), text.size());
    EXPECT_EQ(packed.empty(), text.empty());
    EXPECT_TRUE(packed == text);
    EXPECT_FALSE(packed == text + L"!");
    if (!text.empty()) {
      std::wstring other = text;
      other.back() = other.back() == L'a' ? L'b' : L'a';
      EXPECT_FALSE(packed == other) << "a text differing in its last character";
    }
  }
}

TEST(PackedText, CopiesMovesAndReassignsOwnStorage) {
  PackedText shortText(L"107");
  PackedText shortCopy(shortText);
  shortText = L"2";
  EXPECT_EQ(shortCopy.str(), L"107");
  EXPECT_EQ(shortText.str(), L"2");

  PackedText a(L"\u4e2d first");
  PackedText copy(a);
  EXPECT_EQ(copy, a);
  PackedText moved(std::move(copy));
  EXPECT_EQ(moved.str(), L"\u4e2d first");
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty

  const PackedText& itself = a;
  a = itself;  // assigned to itself
  EXPECT_EQ(a.str(), L"\u4e2d first");
  a = a.str().substr(1);
  EXPECT_EQ(a.str(), L" first");
  a = L"narrow again";
  EXPECT_EQ(a.str(), L"narrow again");
  a = std::wstring();
  EXPECT_TRUE(a.empty());
  a.clear();
  EXPECT_EQ(a.str(), L"");
}

TEST(ItemNumberList, KeepsNumbersInOrderAndCopiesThem) {
  ItemNumberList list;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.vec(), std::vector<uint32_t>{});
  list = std::vector<uint32_t>{3, 0, 5};
  ItemNumberList copy(list);
  list = {7};
  EXPECT_EQ(copy, (std::vector<uint32_t>{3, 0, 5}));
  EXPECT_EQ(list, (std::vector<uint32_t>{7}));
  list = std::vector<uint32_t>{};
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.size(), 0u);
}

}  // namespace
}  // namespace quorvel
