#include <gtest/gtest.h>

#include <utility>

#include "support/packed_text_printer.h"
#include "text/packed_text.h"

namespace quorvel {
namespace {

TEST(PackedText, KeepsEveryCharacterNarrowOrWide) {
  const std::wstring cases[] = {
      L"",
      L"Synthetic item 7",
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
  PackedText a(L"\u4e2d first");
  PackedText copy(a);
  EXPECT_EQ(copy, a);
  PackedText moved(std::move(copy));
  EXPECT_EQ(moved.str(), L"\u4e2d first");
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty

  a = a;  // NOLINT(clang-diagnostic-self-assign-overloaded)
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

}  // namespace
}  // namespace quorvel
