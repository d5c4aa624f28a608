// Version facts of a default Wine prefix: Windows 7 SP1 on a 64-bit system.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_basics.h"

namespace quorvel::wine_tests {
namespace {

TEST(Win32VersionFactsTest, ADefaultPrefixIsWindows7ServicePack1Workstation) {
  win32::Win32SystemInfo system;
  const auto extended = system.OsVersion(true);
  ASSERT_TRUE(extended.has_value());
  EXPECT_EQ(extended->major, 6u);
  EXPECT_EQ(extended->minor, 1u);
  EXPECT_EQ(extended->build, 7601u);
  EXPECT_EQ(extended->platformId, 2u);
  EXPECT_EQ(extended->servicePackText, L"Service Pack 1");
  EXPECT_EQ(extended->servicePackMajor, 1u);
  EXPECT_EQ(extended->productType, 1u);

  const auto plain = system.OsVersion(false);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->major, 6u);
  EXPECT_EQ(plain->minor, 1u);
  EXPECT_EQ(plain->build, 7601u);
  EXPECT_EQ(plain->productType, 0u);  // the plain record has none
}

TEST(Win32VersionFactsTest, ThisThirtyTwoBitProgramRunsUnderWow64OnAnAmd64System) {
  win32::Win32SystemInfo system;
  EXPECT_EQ(system.IsWow64Process(), std::optional<bool>(true));
  EXPECT_EQ(system.NativeProcessorArchitecture(), std::optional<uint16_t>(kProcessorArchitectureAmd64));
  EXPECT_TRUE(system.GetProductInfo(6, 1, 0, 0).has_value());
  const auto uiLanguage = system.UserDefaultUILanguage();
  ASSERT_TRUE(uiLanguage.has_value());
  EXPECT_NE(*uiLanguage, 0u);
  // The system's own UI language is the prefix's language too.
  EXPECT_EQ(system.SystemDefaultUILanguage(), static_cast<uint16_t>(::GetSystemDefaultUILanguage()));
  EXPECT_NE(system.SystemDefaultUILanguage(), 0u);
}

}  // namespace
}  // namespace quorvel::wine_tests
