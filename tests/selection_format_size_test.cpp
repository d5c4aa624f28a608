#include <gtest/gtest.h>

#include "selection/selection_rules.h"
#include "support/selection_window.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

TEST(FormatSizeTest, KilobytesAreShownInMegabytesOrGigabytesWithTruncatedDecimals) {
  const struct {
    long long kilobytes;
    const wchar_t* number;
    const wchar_t* unit;
  } cases[] = {
      {0, L"0.00", L"MB"},
      {1075, L"1.04", L"MB"},       // hundredths are truncated, never rounded
      {1512, L"1.47", L"MB"},
      {1536, L"1.50", L"MB"},
      {10239, L"9.99", L"MB"},
      {10240, L"10.0", L"MB"},      // from ten megabytes on, tenths
      {20480, L"20.0", L"MB"},
      {102399, L"99.9", L"MB"},
      {102400, L"100", L"MB"},      // from a hundred on, whole megabytes
      {150000, L"146", L"MB"},
      {1023999, L"999", L"MB"},
      {1024000, L"0.97", L"GB"},    // a thousand megabytes switch to gigabytes
      {1048575, L"0.99", L"GB"},
      {1048576, L"1.00", L"GB"},
      {2097152, L"2.00", L"GB"},
      {10485760, L"10.0", L"GB"},
      {104857600, L"100", L"GB"},
  };
  for (const auto& c : cases) {
    const FormattedSize size = FormatSize(c.kilobytes);
    EXPECT_EQ(size.number, c.number) << c.kilobytes;
    EXPECT_EQ(size.unit, c.unit) << c.kilobytes;
  }
}

using SelectedSizeTest = testing::SelectionWindowTest;

TEST_F(SelectedSizeTest, SizeLabelsAddUpTheTickedItemsAndTextThatIsNoNumberCountsNothing) {
  const struct {
    std::vector<std::wstring> sizes;  // of items ticked in turn
    const wchar_t* number;
    const wchar_t* unit;
  } cases[] = {
      {{L"512", L"1000"}, L"1.47", L"MB"},
      {{L"150000"}, L"146", L"MB"},
      {{L"2097152"}, L"2.00", L"GB"},
      {{L"1075", L"unknown", L""}, L"1.04", L"MB"},
  };
  for (const auto& c : cases) {
    window_.m_items.Clear();
    int number = 1;
    for (const std::wstring& size : c.sizes) {
      Add(number++, L"Driver", L"Item", testing::Offer::kOffered, size).m_bChecked = true;
    }
    Add(number, L"Driver", L"Unticked", testing::Offer::kOffered, L"4096");
    UpdateSelectedSize(window_);
    EXPECT_EQ(Text(kIdcSizeNumber), c.number) << ToUtf8(c.sizes.front());
    EXPECT_EQ(Text(kIdcSizeUnit), c.unit) << ToUtf8(c.sizes.front());
  }
}

}  // namespace
}  // namespace quorvel
