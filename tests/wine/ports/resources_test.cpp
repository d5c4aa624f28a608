// Resources of this test program: the bytes come back exactly as embedded.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_system_actions.h"
#include "port_test_support.h"

namespace quorvel::wine_tests {
namespace {

TEST(Win32ResourcesTest, AnEmbeddedResourceReadsBackByteForByte) {
  const std::string expected = ReadFileBytes(QUORVEL_RESOURCE_PAYLOAD);
  ASSERT_GT(expected.size(), 256u) << "cannot read the payload file beside the tests";
  win32::Win32Resources resources;
  std::string bytes;
  ASSERT_TRUE(resources.Read(L"EXE", 133, &bytes)) << ::GetLastError();
  EXPECT_EQ(bytes, expected);
  // Type names are found without regard to case.
  ASSERT_TRUE(resources.Read(L"exe", 133, &bytes));
  EXPECT_EQ(bytes, expected);
}

TEST(Win32ResourcesTest, AMissingResourceSaysWhetherTheTypeOrTheIdIsMissing) {
  win32::Win32Resources resources;
  std::string bytes = "untouched";
  const struct {
    const wchar_t* type;
    uint16_t id;
    DWORD error;
  } cases[] = {{L"EXE", 134, ERROR_RESOURCE_NAME_NOT_FOUND}, {L"NOTHING", 133, ERROR_RESOURCE_TYPE_NOT_FOUND}};
  for (const auto& c : cases) {
    EXPECT_FALSE(resources.Read(c.type, c.id, &bytes)) << c.id;
    EXPECT_EQ(::GetLastError(), c.error) << c.id;
    EXPECT_EQ(bytes, "untouched");
  }
}

}  // namespace
}  // namespace quorvel::wine_tests
