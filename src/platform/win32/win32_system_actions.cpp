#include "platform/win32/win32_system_actions.h"

#include <windows.h>

#include "platform/win32/win32_handle.h"

namespace quorvel::win32 {

RestartAttempt EnableShutdownPrivilege() {
  RestartAttempt attempt;
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    attempt.openTokenError = ::GetLastError();
    return attempt;
  }
  const UniqueHandle owned(token);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!::LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
    attempt.privilegeError = ::GetLastError();
    return attempt;
  }
  // Succeeds even when the account lacks the privilege; only the last error
  // (ERROR_NOT_ALL_ASSIGNED) tells.
  ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
  attempt.privilegeError = ::GetLastError();
  return attempt;
}

RestartAttempt Win32Shutdown::RestartWithPrivilege() {
  RestartAttempt attempt = EnableShutdownPrivilege();
  // Asked for even when the privilege could not be had: the system then
  // refuses and says why.
  attempt.restartAccepted = ::ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0) != FALSE;
  attempt.restartError = attempt.restartAccepted ? 0 : ::GetLastError();
  return attempt;
}

bool Win32Resources::Read(const std::wstring& type, uint16_t id, std::string* bytes) {
  HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), type.c_str());
  if (found == nullptr) return false;
  const DWORD size = ::SizeofResource(nullptr, found);
  HGLOBAL loaded = ::LoadResource(nullptr, found);
  if (loaded == nullptr) return false;
  const void* data = ::LockResource(loaded);
  if (size == 0) {
    bytes->clear();
    return true;
  }
  if (data == nullptr) {
    ::SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return false;
  }
  bytes->assign(static_cast<const char*>(data), size);
  return true;
}

}  // namespace quorvel::win32
