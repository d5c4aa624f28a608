// The registry port against the registry of a 64-bit Windows as a 32-bit
// program sees it: two views of HKLM\SOFTWARE, typed values, read limits.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/system_errors.h"
#include "platform/win32/win32_registry.h"
#include "port_test_support.h"
#include "text/wide_text.h"

namespace quorvel::wine_tests {
namespace {

const std::wstring kParent = L"SOFTWARE\\QuorvelPortTests";

class Win32RegistryTest : public ::testing::Test {
 protected:
  std::wstring TestKey() const { return kParent + L"\\" + UniqueName(L"key"); }

  // Creates the key in the view and remembers it (and the shared parent,
  // removed once no test uses it) for deletion.
  RegHandle Create(RegistryCleanup& cleanup, const std::wstring& subKey, uint32_t view) {
    cleanup.Add(kParent);
    cleanup.Add(subKey);
    RegHandle key = 0;
    EXPECT_EQ(registry_.CreateKey(RegRoot::LocalMachine, subKey, kKeyAllAccess | view, &key), kErrorSuccess);
    return key;
  }

  win32::Win32Registry registry_;
};

std::string Text(const std::wstring& text) { return ToUtf16LE(text) + std::string(2, '\0'); }

TEST_F(Win32RegistryTest, AValueWrittenInThe64BitViewIsNotSeenFromTheDefaultView) {
  const std::wstring subKey = TestKey();
  RegistryCleanup cleanup64(registry_, RegRoot::LocalMachine, kKeyWow64_64Key);
  RegistryCleanup cleanup32(registry_, RegRoot::LocalMachine, kKeyWow64_32Key);
  const RegHandle key64 = Create(cleanup64, subKey, kKeyWow64_64Key);
  ASSERT_EQ(registry_.SetValue(key64, L"Version", kRegSz, Text(L"64-bit")), kErrorSuccess);
  registry_.CloseKey(key64);

  RegHandle key = 0;
  EXPECT_EQ(registry_.OpenKey(RegRoot::LocalMachine, subKey, kKeyAllAccess, &key), kErrorFileNotFound);

  // The same path created in the default view is another key, with its own value.
  const RegHandle key32 = Create(cleanup32, subKey, 0);
  ASSERT_EQ(registry_.SetValue(key32, L"Version", kRegSz, Text(L"32-bit")), kErrorSuccess);
  registry_.CloseKey(key32);

  struct Case {
    uint32_t view;
    const wchar_t* seen;
  };
  for (const Case& c : {Case{0, L"32-bit"}, Case{kKeyWow64_32Key, L"32-bit"}, Case{kKeyWow64_64Key, L"64-bit"}}) {
    ASSERT_EQ(registry_.OpenKey(RegRoot::LocalMachine, subKey, kKeyRead | c.view, &key), kErrorSuccess) << c.view;
    std::string data;
    EXPECT_EQ(registry_.QueryValue(key, L"Version", 80, nullptr, &data), kErrorSuccess);
    EXPECT_EQ(data, Text(c.seen)) << c.view;
    registry_.CloseKey(key);
  }
}

TEST_F(Win32RegistryTest, TypedValuesComeBackWithTheirTypeAndBytes) {
  RegistryCleanup cleanup(registry_, RegRoot::LocalMachine, 0);
  const RegHandle key = Create(cleanup, TestKey(), 0);
  const struct {
    const wchar_t* name;
    uint32_t type;
    std::string bytes;
  } values[] = {
      {L"Text", kRegSz, Text(L"1.2.3")},
      {L"Expand", kRegExpandSz, Text(L"%SystemRoot%\\x")},
      {L"Binary", kRegBinary, std::string("\x00\xFF\r\n", 4)},
      {L"Dword", kRegDword, std::string("\x03\x00\x01\x00", 4)},
      {L"Multi", kRegMultiSz, Text(L"a") + Text(L"b") + std::string(2, '\0')},
      {L"Qword", kRegQword, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
      {L"", kRegSz, Text(L"default value")},
  };
  for (const auto& v : values) ASSERT_EQ(registry_.SetValue(key, v.name, v.type, v.bytes), kErrorSuccess) << v.type;
  for (const auto& v : values) {
    uint32_t type = 0;
    std::string data;
    EXPECT_EQ(registry_.QueryValue(key, v.name, 1024, &type, &data), kErrorSuccess) << v.type;
    EXPECT_EQ(type, v.type);
    EXPECT_EQ(data, v.bytes) << v.type;
  }
  EXPECT_EQ(registry_.DeleteValue(key, L"Text"), kErrorSuccess);
  std::string data = "left over";
  EXPECT_EQ(registry_.QueryValue(key, L"Text", 80, nullptr, &data), kErrorFileNotFound);
  EXPECT_EQ(data, "");
  EXPECT_EQ(registry_.DeleteValue(key, L"Text"), kErrorFileNotFound);
  registry_.CloseKey(key);
}

TEST_F(Win32RegistryTest, TextOfThirtyNineCharactersIsTheMostThatEightyBytesHold) {
  RegistryCleanup cleanup(registry_, RegRoot::LocalMachine, 0);
  const RegHandle key = Create(cleanup, TestKey(), 0);
  ASSERT_EQ(registry_.SetValue(key, L"Fits", kRegSz, Text(std::wstring(39, L'9'))), kErrorSuccess);
  ASSERT_EQ(registry_.SetValue(key, L"Long", kRegSz, Text(std::wstring(40, L'9'))), kErrorSuccess);
  uint32_t type = 0;
  std::string data;
  EXPECT_EQ(registry_.QueryValue(key, L"Fits", 80, &type, &data), kErrorSuccess);
  EXPECT_EQ(data.size(), 80u);
  data = "left over";
  EXPECT_EQ(registry_.QueryValue(key, L"Long", 80, &type, &data), kErrorMoreData);
  EXPECT_EQ(type, kRegSz);  // the type is told even when the data does not fit
  EXPECT_EQ(data, "");
  EXPECT_EQ(registry_.QueryValue(key, L"Missing", 80, &type, &data), kErrorFileNotFound);
  registry_.CloseKey(key);

  RegHandle missing = 0;
  EXPECT_EQ(registry_.OpenKey(RegRoot::LocalMachine, kParent + L"\\NoSuchKey", kKeyAllAccess, &missing),
            kErrorFileNotFound);
}

TEST_F(Win32RegistryTest, SubkeysEnumerateUntilNoMoreItemsAndLongNamesAskForMoreRoom) {
  const std::wstring subKey = TestKey();
  RegistryCleanup cleanup(registry_, RegRoot::LocalMachine, 0);
  registry_.CloseKey(Create(cleanup, subKey, 0));
  const std::set<std::wstring> names = {L"1.0.2", L"10.4", L"Beta"};
  for (const auto& name : names) registry_.CloseKey(Create(cleanup, subKey + L"\\" + name, 0));

  RegHandle key = 0;
  ASSERT_EQ(registry_.OpenKey(RegRoot::LocalMachine, subKey, kKeyRead, &key), kErrorSuccess);
  std::vector<std::wstring> order;
  std::wstring name;
  while (registry_.EnumSubKey(key, static_cast<uint32_t>(order.size()), 260, &name) == kErrorSuccess) {
    order.push_back(name);
  }
  EXPECT_EQ(std::set<std::wstring>(order.begin(), order.end()), names);
  EXPECT_EQ(order.size(), names.size());
  EXPECT_EQ(registry_.EnumSubKey(key, static_cast<uint32_t>(order.size()), 260, &name), kErrorNoMoreItems);
  // "1.0.2" has five characters: it needs room for six, with the terminator.
  const auto at = static_cast<uint32_t>(std::find(order.begin(), order.end(), L"1.0.2") - order.begin());
  EXPECT_EQ(registry_.EnumSubKey(key, at, 5, &name), kErrorMoreData);
  EXPECT_EQ(registry_.EnumSubKey(key, at, 6, &name), kErrorSuccess);
  EXPECT_EQ(name, L"1.0.2");
  registry_.CloseKey(key);
}

TEST_F(Win32RegistryTest, AKeyWithSubkeysIsNotDeletedAndAnEmptyOneIs) {
  const std::wstring subKey = TestKey();
  RegistryCleanup cleanup(registry_, RegRoot::LocalMachine, 0);
  registry_.CloseKey(Create(cleanup, subKey + L"\\Child", 0));
  EXPECT_NE(registry_.DeleteKey(RegRoot::LocalMachine, subKey, 0), kErrorSuccess);
  EXPECT_EQ(registry_.DeleteKey(RegRoot::LocalMachine, subKey + L"\\Child", 0), kErrorSuccess);
  EXPECT_EQ(registry_.DeleteKey(RegRoot::LocalMachine, subKey, 0), kErrorSuccess);
  RegHandle key = 0;
  EXPECT_EQ(registry_.OpenKey(RegRoot::LocalMachine, subKey, kKeyRead, &key), kErrorFileNotFound);
  EXPECT_EQ(registry_.DeleteKey(RegRoot::LocalMachine, subKey, 0), kErrorFileNotFound);
}

TEST_F(Win32RegistryTest, CurrentUserKeysAreOpenedAndWrittenLikeMachineKeys) {
  const std::wstring subKey = L"Software\\QuorvelPortTests\\" + UniqueName(L"user");
  RegistryCleanup cleanup(registry_, RegRoot::CurrentUser, kKeyWow64_64Key);
  cleanup.Add(L"Software\\QuorvelPortTests");
  cleanup.Add(subKey);
  RegHandle key = 0;
  ASSERT_EQ(registry_.CreateKey(RegRoot::CurrentUser, subKey, kKeyAllAccess | kKeyWow64_64Key, &key), kErrorSuccess);
  EXPECT_EQ(registry_.SetValue(key, L"VuDidIvi", kRegSz, Text(L"C:\\Windows\\Temp\\VuDidIvi.exe")), kErrorSuccess);
  registry_.CloseKey(key);
  // The user's Software key is shared by both views.
  ASSERT_EQ(registry_.OpenKey(RegRoot::CurrentUser, subKey, kKeyRead, &key), kErrorSuccess);
  std::string data;
  EXPECT_EQ(registry_.QueryValue(key, L"VuDidIvi", 1024, nullptr, &data), kErrorSuccess);
  EXPECT_EQ(data, Text(L"C:\\Windows\\Temp\\VuDidIvi.exe"));
  registry_.CloseKey(key);
}

}  // namespace
}  // namespace quorvel::wine_tests
