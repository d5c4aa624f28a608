// The privilege part of a restart; the restart itself would end every program
// of the prefix, this test run included.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_system_actions.h"

namespace quorvel::wine_tests {
namespace {

void DisableShutdownPrivilege() {
  HANDLE token = nullptr;
  ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = 0;
  ::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid);
  EXPECT_TRUE(::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr));
  ::CloseHandle(token);
}

bool ShutdownPrivilegeEnabled() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  LUID shutdown{};
  ::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &shutdown);
  PRIVILEGE_SET wanted{};
  wanted.PrivilegeCount = 1;
  wanted.Control = PRIVILEGE_SET_ALL_NECESSARY;
  wanted.Privilege[0].Luid = shutdown;
  BOOL held = FALSE;
  const BOOL checked = ::PrivilegeCheck(token, &wanted, &held);
  ::CloseHandle(token);
  return checked && held;
}

TEST(Win32ShutdownTest, TheShutdownPrivilegeIsEnabledForTheProcess) {
  DisableShutdownPrivilege();
  ASSERT_FALSE(ShutdownPrivilegeEnabled());
  const RestartAttempt attempt = win32::EnableShutdownPrivilege();
  EXPECT_EQ(attempt.openTokenError, 0u);
  EXPECT_EQ(attempt.privilegeError, 0u);
  EXPECT_FALSE(attempt.restartAccepted);  // nothing was asked of the system yet
  EXPECT_TRUE(ShutdownPrivilegeEnabled());
}

}  // namespace
}  // namespace quorvel::wine_tests
